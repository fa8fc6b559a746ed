#pragma once

#include <QString>

#include <functional>

namespace quenor {

class Screen;

// Where the result screen's Back leads.
enum class ResultReturn { Menu, UserScreen };

// Every hand-over from one screen to another. A screen asks for the next one
// by what it is, never by its class; the program's one implementation over the
// screen registry is in app/ (ScreenFlow), and tests put a recorder in front.
class Navigator {
public:
    virtual ~Navigator() = default;

    // A fresh user screen.
    virtual void showUserScreen() = 0;
    // The genre and level menu, started afresh.
    virtual void showMenu() = 0;
    // The typing screen prepares a run of the chosen genre and level; false
    // when it could not (it has said why).
    virtual bool startRun() = 0;
    // The result viewer, whose Back returns to `back`.
    virtual void showResult(ResultReturn back) = 0;
    // The graphs of the current user in a mode; false when the graph screen
    // could not read its data (it is not kept).
    virtual bool showGraph(qint32 mode) = 0;
    // Back from the graphs to the result viewer under them.
    virtual void returnFromGraph() = 0;
    // Modal screens over `over`.
    virtual void openHelp(Screen& over) = 0;
    virtual void openSettings(Screen& over) = 0;
    virtual void openSend(Screen& over, const QString& userName) = 0;
    // The server's message with its link, over the send screen.
    virtual void openServerMessage(Screen& over, const QString& message, const QString& link) = 0;
    // The notice shown, painted at once, while results are sent; `cancel`
    // runs when its own button is pressed. Closing it when it is not up does
    // nothing.
    virtual void showSendingNotice(const std::function<void()>& cancel) = 0;
    virtual void closeSendingNotice() = 0;
};

// The navigator the screens use.
Navigator& navigator();
// Installs a navigator (the program's at start-up, a recorder in tests) and
// returns the one it replaces.
Navigator* setNavigator(Navigator* next);

}  // namespace quenor
