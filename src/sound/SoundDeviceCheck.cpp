#include "sound/SoundDeviceCheck.h"

#include "core/AudioBackend.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/Platform.h"

namespace quenor {

bool mbCheckSoundDevice() {
    gbBgmOn = false;
    gbSeOn = false;
    gbQModeOn = false;
    gbSoundDevice = platform().audio && platform().audio->waveOutDeviceCount() > 0;
    if (!gbSoundDevice) return true;  // the settings are not read at all
    try {
        Connection db = Connection::open();
        Recordset rs =
            db.openRecordset(QStringLiteral("SELECT BGMON\n     , SEON\n     , QMODE\n  FROM T50_KANRIMST\n"
                                            " WHERE KANRIKEY = 0"));
        gbBgmOn = toInt32(rs.field(QStringLiteral("BGMON"))) > 0;
        gbSeOn = toInt32(rs.field(QStringLiteral("SEON"))) > 0;
        gbQModeOn = toInt32(rs.field(QStringLiteral("QMODE"))) > 0;
    } catch (const AppError& e) {
        giMsgBox(errorTextC(QStringLiteral("mbCheckSoundDevice"), e.number(), e.description()));
        return false;
    }
    return true;
}

}  // namespace quenor
