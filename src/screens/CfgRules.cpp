#include "screens/CfgRules.h"

namespace quenor {

QString msKanriUpdateSql(int bgmOn, int seOn, int qmode) {
    return QStringLiteral("UPDATE T50_KanriMST\n   SET BGMON = ") + QString::number(bgmOn) +
           QStringLiteral("\n     , SEON = ") + QString::number(seOn) + QStringLiteral("\n     , QMODE = ") +
           QString::number(qmode) + QStringLiteral("\n WHERE KanriKey = 0");
}

int checkValueFor(bool enabled, bool flag) {
    return enabled && flag ? 1 : 0;
}

}  // namespace quenor
