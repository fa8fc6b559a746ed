/*
 * Implements a navigator that stands in front of whichever navigator was installed before it. The
 * constructor installs it through setNavigator and keeps that call's result as next_, which every
 * method then forwards to. Each method first appends a text hand-over to handOvers and then calls
 * next_. startRun is the one exception: a test can answer it through answerStartRun. The
 * destructor reinstalls next_.
 */
#include "support/RecordingNavigator.h"

#include "core/ui/Screen.h"

namespace quenor::test {

// next_ is whatever setNavigator returns when this object installs itself, and it is dereferenced
// without a check.
RecordingNavigator::RecordingNavigator() : next_(setNavigator(this)) {}

RecordingNavigator::~RecordingNavigator() {
    // Restoring next_ assumes recorders are destroyed in the reverse order of their creation;
    // otherwise a destroyed recorder could be reinstalled.
    setNavigator(next_);
}

void RecordingNavigator::showUserScreen() {
    handOvers << QStringLiteral("showUserScreen");
    next_->showUserScreen();
}

void RecordingNavigator::showMenu() {
    handOvers << QStringLiteral("showMenu");
    next_->showMenu();
}

bool RecordingNavigator::startRun() {
    handOvers << QStringLiteral("startRun");
    // With answerStartRun set, next_->startRun is never called, and the test's answer is returned.
    return answerStartRun ? answerStartRun() : next_->startRun();
}

void RecordingNavigator::showResult(ResultReturn back) {
    // Any ResultReturn other than Menu is recorded as "UserScreen".
    handOvers << (back == ResultReturn::Menu ? QStringLiteral("showResult Menu")
                                             : QStringLiteral("showResult UserScreen"));
    next_->showResult(back);
}

bool RecordingNavigator::showGraph(qint32 mode) {
    // The mode number is appended, for example "showGraph 2".
    handOvers << QStringLiteral("showGraph %1").arg(mode);
    return next_->showGraph(mode);
}

void RecordingNavigator::returnFromGraph() {
    handOvers << QStringLiteral("returnFromGraph");
    next_->returnFromGraph();
}

void RecordingNavigator::openHelp(Screen& over) {
    handOvers << QStringLiteral("openHelp ") + over.formName();
    next_->openHelp(over);
}

void RecordingNavigator::openSettings(Screen& over) {
    handOvers << QStringLiteral("openSettings ") + over.formName();
    next_->openSettings(over);
}

void RecordingNavigator::openSend(Screen& over, const QString& userName) {
    handOvers << QStringLiteral("openSend %1 %2").arg(over.formName(), userName);
    next_->openSend(over, userName);
}

void RecordingNavigator::openServerMessage(Screen& over, const QString& message, const QString& link) {
    // Only the screen name and the link are recorded, not the message. An empty link leaves a
    // trailing space: "openServerMessage frmX ".
    handOvers << QStringLiteral("openServerMessage %1 %2").arg(over.formName(), link);
    next_->openServerMessage(over, message, link);
}

void RecordingNavigator::showSendingNotice(const std::function<void()>& cancel) {
    handOvers << QStringLiteral("showSendingNotice");
    // The cancel callback is passed on unchanged and is never called here.
    next_->showSendingNotice(cancel);
}

void RecordingNavigator::closeSendingNotice() {
    handOvers << QStringLiteral("closeSendingNotice");
    next_->closeSendingNotice();
}

}  // namespace quenor::test
