/*
 * The worker loop takes each job under the mutex but runs it outside the lock, and the destructor
 * sets ending_ and joins.
 */
#include "sound/SerialWorker.h"

namespace quenor {

SerialWorker::~SerialWorker() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            // The queue is checked before ending_, so jobs queued before destruction still run.
            if (jobs_.empty()) return;  // ending, nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace quenor
