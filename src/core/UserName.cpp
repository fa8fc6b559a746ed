/*
 * Looks up a User-ID's name in T20_名前 through gbDLookUp; the name stays empty when nothing is
 * found.
 */
#include "core/UserName.h"

#include "core/Lookup.h"

namespace quenor {

QString userNameOf(qint16 userId) {
    QString name;
    gbDLookUp(QStringLiteral("SELECT 名前 FROM T20_名前 WHERE [User-ID] = ") + QString::number(userId), &name);
    return name;
}

}  // namespace quenor
