#include "app/ScreenFlow.h"

#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/FrmResult.h"
#include "screens/FrmCfg.h"
#include "screens/FrmHelp.h"
#include "submission/FrmMsg.h"
#include "submission/FrmSend.h"
#include "submission/FrmSending.h"

#include <QPushButton>

namespace quenor {

namespace {
ScreenRegistry& screens() {
    return ScreenRegistry::instance();
}
}  // namespace

void ScreenFlow::showUserScreen() {
    screens().load(QStringLiteral("frmName"))->FormIni();
}

void ScreenFlow::showMenu() {
    screens().load(QStringLiteral("frmMenu"))->FormIni();
}

bool ScreenFlow::startRun() {
    return screens().load(QStringLiteral("frmType"))->FormIni();
}

void ScreenFlow::showResult(ResultReturn back) {
    // The result screen reads the newest run when it loads; one that is
    // still loaded would show an older run, so it is loaded afresh.
    screens().unload(QStringLiteral("frmResult"));
    auto* result = screens().form<FrmResult>(QStringLiteral("frmResult"));
    result->setFlgForm(back == ResultReturn::Menu ? QStringLiteral("Menu") : QStringLiteral("Name"));
    result->FormIni();
}

bool ScreenFlow::showGraph(qint32 mode) {
    auto* graph = screens().form<FrmGraph>(QStringLiteral("frmGraph"));
    if (!graph->Loaded()) {
        // A graph screen that could not read its data is not kept: the next
        // request loads it afresh and may succeed.
        screens().unload(graph);
        return false;
    }
    graph->setGraphMode(mode);
    graph->FormIni();
    return true;
}

void ScreenFlow::returnFromGraph() {
    if (Screen* result = screens().find(QStringLiteral("frmResult"))) result->show();
}

void ScreenFlow::openHelp(Screen& over) {
    screens().form<FrmHelp>(QStringLiteral("frmHelp"))->showModal(&over);
}

void ScreenFlow::openSettings(Screen& over) {
    auto* cfg = screens().form<FrmCfg>(QStringLiteral("frmCfg"));
    if (cfg->Loaded()) {
        cfg->showModal(&over);
    } else {
        screens().unload(cfg);  // the next press tries a fresh load
    }
}

void ScreenFlow::openSend(Screen& over, const QString& userName) {
    auto* send = screens().form<FrmSend>(QStringLiteral("frmSend"));
    send->setUserName(userName);
    if (send->Loaded()) send->showModal(&over);
}

void ScreenFlow::openServerMessage(Screen& over, const QString& message, const QString& link) {
    auto* msg = screens().form<FrmMsg>(QStringLiteral("frmMsg"));
    msg->initForm(message, link);
    msg->showModal(&over);
}

void ScreenFlow::showSendingNotice(const std::function<void()>& cancel) {
    Screen* sending = screens().load(QStringLiteral("frmSending"));
    if (auto* notice = qobject_cast<FrmSending*>(sending))
        QObject::connect(notice->cmdCancel(), &QPushButton::clicked, notice, cancel);
    sending->FormIni();
}

void ScreenFlow::closeSendingNotice() {
    screens().unload(QStringLiteral("frmSending"));
}

}  // namespace quenor
