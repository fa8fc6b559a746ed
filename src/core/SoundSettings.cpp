/*
 * Reads and stores the sound settings (BGMON, SEON, QMODE) and, with them, the free-romaji flag,
 * all in the management row (KanriKey 0) of T50_KANRIMST.
 */
#include "core/SoundSettings.h"

#include "core/Database.h"
#include "core/Lookup.h"
#include "core/RomajiSetting.h"

namespace quenor {

namespace {
// Turns a flag into the 0 or 1 that the columns hold.
int checkValue(bool on) {
    return on ? 1 : 0;
}
}  // namespace

SoundSettings readSoundSettings() {
    Connection db = Connection::open();
    const Recordset rs = db.openRecordset(
        QStringLiteral("SELECT BGMON\n     , SEON\n     , QMODE\n  FROM T50_KANRIMST\n WHERE KANRIKEY = 0"));
    SoundSettings settings;
    // Any value above 0 counts as on.
    settings.bgmOn = toInt32(rs.field(QStringLiteral("BGMON"))) > 0;
    settings.seOn = toInt32(rs.field(QStringLiteral("SEON"))) > 0;
    settings.qModeOn = toInt32(rs.field(QStringLiteral("QMODE"))) > 0;
    return settings;
}

void storeSettings(const std::optional<SoundSettings>& sound, bool romajiFree) {
    Connection db = Connection::open();
    // When `sound` is empty, only the romaji flag is written and the sound columns keep their
    // stored values.
    if (sound)
        db.execute(msKanriUpdateSql(checkValue(sound->bgmOn), checkValue(sound->seOn), checkValue(sound->qModeOn)));
    db.execute(msRomajiFreeUpdateSql(checkValue(romajiFree)));
    db.close();
}

// The values go into the statement as decimal numbers.
QString msKanriUpdateSql(int bgmOn, int seOn, int qmode) {
    return QStringLiteral("UPDATE T50_KanriMST\n   SET BGMON = ") + QString::number(bgmOn) +
           QStringLiteral("\n     , SEON = ") + QString::number(seOn) + QStringLiteral("\n     , QMODE = ") +
           QString::number(qmode) + QStringLiteral("\n WHERE KanriKey = 0");
}

}  // namespace quenor
