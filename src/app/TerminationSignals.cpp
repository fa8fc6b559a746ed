/*
 * Turns termination signals into a call on the Qt event loop. The handler writes the signal number
 * as one byte to a nonblocking socket pair. A QSocketNotifier on the read end wakes readSignal,
 * which drains the waiting bytes and calls onSignal once. When socketpair fails, no handler is
 * installed and the destructor does nothing.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace quenor {

namespace {

// The write end of the socket pair, for the handler (only one instance is
// installed at a time).
volatile sig_atomic_t writeFd = -1;

extern "C" void onTerminationSignal(int signal) {
    // errno is saved and restored because write may change it under the interrupted code.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (writeFd >= 0) {
        const ssize_t written = ::write(writeFd, &byte, 1);
        (void)written;  // a full socket already holds a signal to handle
    }
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        fds_[0] = fds_[1] = -1;
        return;
    }
    writeFd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i) ::sigaction(Signals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
    if (fds_[0] < 0) return;
    for (size_t i = 0; i < std::size(Signals); ++i) ::sigaction(Signals[i], &previous_[i], nullptr);
    writeFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void TerminationSignals::readSignal() {
    unsigned char buffer[16];
    bool received = false;
    while (::read(fds_[0], buffer, sizeof buffer) > 0) received = true;
    if (received && onSignal_) onSignal_();
}

}  // namespace quenor
