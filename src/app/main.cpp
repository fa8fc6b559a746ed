// The composition root: the one place where real devices meet the ports.
#include "app/Main.h"
#include "app/ProductionPorts.h"
#include "app/QtJapanese.h"
#include "app/StartDatabase.h"
#include "app/TerminationSignals.h"
#include "core/Database.h"
#include "core/Platform.h"
#include "core/StartHelper.h"
#include "core/ui/Artwork.h"
#include "core/ui/QtMessageBox.h"
#include "core/ui/ScreenRegistry.h"
#include "results/QtPrinterPort.h"
#include "sound/SdlAudioBackend.h"
#include "sound/SdlLibrary.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QTextStream>

#include <cstring>
#include <thread>

namespace {
// `--paths` prints every folder and file the program uses (for support) and
// needs no display.
bool wantsPaths(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--paths") == 0) return true;
    return false;
}
}  // namespace

int main(int argc, char* argv[]) {
    if (wantsPaths(argc, argv)) {
        QCoreApplication core(argc, argv);
        QTextStream(stdout) << quenor::describeDataPaths(quenor::currentDataPaths());
        return 0;
    }
    // The mixer's libraries are opened beside the window system's start.
    const quenor::SdlLibrary::Preload soundLibraries;
    // Deriving the database key takes tens of milliseconds: it runs while the
    // window system starts. A database that is not there yet, or fails, is
    // made or reported by mbPrepareDatabase as always.
    const quenor::DataPaths paths = quenor::currentDataPaths();
    const QString password = quenor::passwordInSettings(paths.settingsFile());
    if (!password.isEmpty() && QFileInfo::exists(paths.databaseFile()))
        quenor::openDatabaseEarly(paths.databaseFile(), password);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenor Typing"));
    const auto qtJapanese = quenor::installQtJapanese();
    // Qt reads the font list when the first text is measured, and connects to
    // the session bus (for accessibility) when the first window shows: both
    // start here, beside the database, the sound device and the wait screen.
    const std::jthread fontList([] {
        quenor::runAsStartHelper();
        quenor::loadFontList();
    });
    // The bus thread keeps the screen thread's priority: the connection's own
    // thread, which it starts, serves the session for as long as the game runs.
    const std::jthread sessionBus([] { QDBusConnection::sessionBus(); });
    // A desktop logout, `kill` or Ctrl+C close the game as the user would;
    // leaving every event loop also ends a message box that is still open
    // (during start-up there may be no screen yet to unload).
    const quenor::TerminationSignals endOnSignals([] {
        quenor::gzUnloadAll();
        QCoreApplication::exit(0);
    });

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
    p.programFolder = paths.programFolder;
    p.dataFolder = paths.dataFolder;
    quenor::installPlatform(p);
    if (!quenor::mbPrepareDatabase(paths)) return 1;

    auto& screens = quenor::ScreenRegistry::instance();
    screens.setProgramEndHandler([] { QCoreApplication::exit(0); });
    quenor::defineScreens();
    if (!quenor::Main()) {
        screens.reset();
        quenor::releaseDatabase();
        return 1;
    }
    const int rc = screens.programEnded() ? 0 : QApplication::exec();
    screens.reset();
    quenor::releaseDatabase();
    return rc;
}
