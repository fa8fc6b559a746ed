/*
 * Reads and writes the free-romaji flag in the management row (KanriKey 0) of T50_KANRIMST.
 */
#include "core/RomajiSetting.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/GlobalState.h"

namespace quenor {

void mzReadRomajiSetting() {
    gbRomajiFreeOn = false;
    try {
        Connection db = Connection::open();
        Recordset rs = db.openRecordset(QStringLiteral("SELECT ROMAJIFREE\n  FROM T50_KANRIMST\n WHERE KanriKey = 0"));
        // A missing row, or a value of 0 or less, reads as off.
        gbRomajiFreeOn = !rs.eof() && rs.field(0).toInt() > 0;
    } catch (const AppError&) {
        gbRomajiFreeOn = false;
    }
}

// `on` goes into the statement as its decimal number; callers pass 0 or 1.
QString msRomajiFreeUpdateSql(int on) {
    return QStringLiteral("UPDATE T50_KanriMST\n   SET ROMAJIFREE = ") + QString::number(on) +
           QStringLiteral("\n WHERE KanriKey = 0");
}

}  // namespace quenor
