/*
 * Registers a factory for every screen name and runs the start sequence. defineScreens must run
 * before Main, because Main loads screens by name through the registry. defineScreens also
 * installs a function-local static ScreenFlow as the navigator, which lives for the whole program.
 * The result screen's factory gives it renderResultSheet, which borrows the frmPic form for a
 * single page.
 */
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
// The result screen prints through the hidden sheet form, loaded for one
// page and unloaded again, also when the run cannot be rendered.
QImage renderResultSheet(const ShownRun& run) {
    auto& screens = ScreenRegistry::instance();
    auto* sheet = screens.form<FrmPic>(QStringLiteral("frmPic"));
    // The guard's destructor unloads the sheet even when renderPage throws.
    struct Unload {
        ScreenRegistry& screens;
        FrmPic* sheet;
        ~Unload() { screens.unload(sheet); }
    } unload{screens, sheet};
    return sheet->renderPage(run);
}

}  // namespace

void defineScreens() {
    static ScreenFlow flow;
    setNavigator(&flow);
    defineScreen<FrmWait>("frmWait");
    defineScreen<FrmName>("frmName");
    defineScreen<FrmMenu>("frmMenu");
    defineScreen<FrmType>("frmType");
    ScreenRegistry::instance().define(QStringLiteral("frmResult"), [] {
        auto* result = new FrmResult();
        result->setSheetRenderer(renderResultSheet);
        return result;
    });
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
    // Wall-clock milliseconds cut to 32 bits, so each start seeds differently.
    platform().random->seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    if (!mbCheckSoundDevice()) {
        gzUnloadAll();
        return false;
    }
    mzReadRomajiSetting();
    FrmName::prefetchBackground();
    screens.load(QStringLiteral("frmWait"));
    // frmWait is loaded first so its picture shows during these loads. A failed menu or typing
    // load ends the program.
    if (!screens.load(QStringLiteral("frmMenu"))->Loaded() || !screens.load(QStringLiteral("frmType"))->Loaded()) {
        gzUnloadAll();
        return false;
    }
    Screen* name = screens.load(QStringLiteral("frmName"));
    gzCenterForm(*name);
    name->FormIni();
    // The waiting picture goes only after the user screen is up.
    screens.unload(QStringLiteral("frmWait"));
    return true;
}

}  // namespace quenor
