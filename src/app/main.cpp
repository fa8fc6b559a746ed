// The composition root: the one place where real devices meet the ports.
#include "app/Main.h"
#include "app/ProductionPorts.h"
#include "core/Platform.h"
#include "core/ui/QtMessageBox.h"
#include "core/ui/ScreenRegistry.h"
#include "results/QtPrinterPort.h"
#include "sound/SdlAudioBackend.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenor Typing"));

    quenor::QtMessageBox messages;
    quenor::ThreadSleep sleep;
    quenor::SystemWallClock wallClock;
    quenor::MonotonicKeyClock keyClock;
    quenor::MersenneRandom random;
    quenor::DesktopUrl url;
    quenor::SdlAudioBackend audio;
    quenor::QtPrinterPort printer;

    quenor::Platform p;
    p.messages = &messages;
    p.sleep = &sleep;
    p.wallClock = &wallClock;
    p.keyClock = &keyClock;
    p.random = &random;
    p.url = &url;
    p.audio = &audio;
    p.printer = &printer;
    p.programFolder = QCoreApplication::applicationDirPath();
    quenor::installPlatform(p);

    auto& screens = quenor::ScreenRegistry::instance();
    screens.setProgramEndHandler([] { QCoreApplication::exit(0); });
    quenor::defineScreens();
    quenor::Main();
    const int rc = screens.programEnded() ? 0 : QApplication::exec();
    screens.reset();
    return rc;
}
