#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <iterator>

class QSocketNotifier;

namespace quenor {

// Ends the program on SIGTERM, SIGINT and SIGHUP as the user's close command
// would, from the Qt event loop: the handler only writes one byte to a
// socket pair, whose notifier calls `onSignal` on the user-interface thread.
// The previous signal actions are restored when the object goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signals handled.
    static constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

private:
    void readSignal();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
    std::function<void()> onSignal_;
};

}  // namespace quenor
