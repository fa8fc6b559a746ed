#include "screens/MenuRules.h"

#include <Qt>

namespace quenor {

LevelKeyOutcome levelAfterKey(int value, int key, int minimum, int maximum) {
    if (key == Qt::Key_Up) return {value < maximum ? value + 1 : value, true};
    if (key == Qt::Key_Down) return {value > minimum ? value - 1 : value, true};
    return {value, false};
}

OpeningStep openingStepAfter(const QString& tag) {
    // The tag is read as a number; anything unreadable counts as frame 0.
    if (tag.trimmed().toInt() == 0) return {1, true};
    return {0, false};
}

QString menuFramePath(const QString& prefix, int index) {
    return QStringLiteral("pic/menu/") + prefix + (QStringLiteral("00") + QString::number(index)).right(2) +
           QStringLiteral(".bmp");
}

}  // namespace quenor
