#pragma once

#include "core/ui/Navigator.h"

#include <QStringList>

#include <functional>

namespace quenor::test {

// Stands in front of the installed navigator for its lifetime: records every
// hand-over in order ("showMenu", "startRun", "showResult Menu",
// "openHelp frmType", …) and passes it on, unless the test answers a run
// start itself.
class RecordingNavigator : public Navigator {
public:
    RecordingNavigator();
    ~RecordingNavigator() override;
    RecordingNavigator(const RecordingNavigator&) = delete;
    RecordingNavigator& operator=(const RecordingNavigator&) = delete;

    int count(const QString& handOver) const { return int(handOvers.count(handOver)); }

    QStringList handOvers;
    // When set, answers a run start instead of the typing screen.
    std::function<bool()> answerStartRun;

    void showUserScreen() override;
    void showMenu() override;
    bool startRun() override;
    void showResult(ResultReturn back) override;
    bool showGraph(qint32 mode) override;
    void returnFromGraph() override;
    void openHelp(Screen& over) override;
    void openSettings(Screen& over) override;
    void openSend(Screen& over, const QString& userName) override;
    void openServerMessage(Screen& over, const QString& message, const QString& link) override;
    void showSendingNotice(const std::function<void()>& cancel) override;
    void closeSendingNotice() override;

private:
    Navigator* next_;
};

}  // namespace quenor::test
