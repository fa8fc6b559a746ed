#include "app/Main.h"

#include "app/FrmWait.h"
#include "app/ScreenFlow.h"
#include "core/GlobalState.h"
#include "core/Platform.h"
#include "core/RomajiSetting.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/FrmPic.h"
#include "results/FrmResult.h"
#include "screens/FrmCfg.h"
#include "screens/FrmHelp.h"
#include "screens/FrmMenu.h"
#include "screens/FrmName.h"
#include "sound/SoundDeviceCheck.h"
#include "submission/FrmMsg.h"
#include "submission/FrmSend.h"
#include "submission/FrmSending.h"
#include "typing/FrmType.h"

#include <QDateTime>

namespace quenor {

namespace {
template <class T>
void defineScreen(const char* name) {
    ScreenRegistry::instance().define(QString::fromLatin1(name), [] { return new T(); });
}
}  // namespace

void defineScreens() {
    static ScreenFlow flow;
    setNavigator(&flow);
    defineScreen<FrmWait>("frmWait");
    defineScreen<FrmName>("frmName");
    defineScreen<FrmMenu>("frmMenu");
    defineScreen<FrmType>("frmType");
    defineScreen<FrmResult>("frmResult");
    defineScreen<FrmGraph>("frmGraph");
    defineScreen<FrmPic>("frmPic");
    defineScreen<FrmCfg>("frmCfg");
    defineScreen<FrmHelp>("frmHelp");
    defineScreen<FrmSend>("frmSend");
    defineScreen<FrmSending>("frmSending");
    defineScreen<FrmMsg>("frmMsg");
}

bool Main() {
    auto& screens = ScreenRegistry::instance();
    giLevel = 1;
    platform().random->seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    if (!mbCheckSoundDevice()) {
        gzUnloadAll();
        return false;
    }
    mzReadRomajiSetting();
    screens.load(QStringLiteral("frmWait"));
    if (!screens.load(QStringLiteral("frmMenu"))->Loaded() || !screens.load(QStringLiteral("frmType"))->Loaded()) {
        gzUnloadAll();
        return false;
    }
    Screen* name = screens.load(QStringLiteral("frmName"));
    gzCenterForm(*name);
    name->FormIni();
    screens.unload(QStringLiteral("frmWait"));
    return true;
}

}  // namespace quenor
