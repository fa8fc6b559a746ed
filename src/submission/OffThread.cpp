#include "submission/OffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace quenor {

void runOffScreenThread(const std::function<void()>& work) {
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        // Queued: the loop may not be running yet, and then it ends as soon as it starts.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    while (!done.load()) loop.exec();
    worker.join();
}

}  // namespace quenor
