#pragma once

#include "core/ui/Navigator.h"

namespace quenor {

// The program's screen flow over the screen registry: the one place that
// knows which screen class answers which hand-over.
class ScreenFlow : public Navigator {
public:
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
};

}  // namespace quenor
