// Start-up on a real program folder: the real executable starts and stays
// up, and the in-process start shows the user screen.
#include "app/Main.h"
#include "core/ui/ScreenRegistry.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The built executable is copied into a fresh folder and run headless as a separate process.
TEST(StartUpEndToEnd, TheProgramStartsOnItsFolderAndStaysUp) {
    test::TempProgramFolder folder({}, true);
    const QString exe = folder.file(QStringLiteral("quenor-typing"));
    ASSERT_TRUE(QFile::copy(QDir(test::builtProgramFolder()).filePath(QStringLiteral("quenor-typing")), exe));
    // Owner-execute is added to whatever permissions the copy ended up with.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform and the dummy SDL audio driver let the program run with no display
    // and no sound device.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    program.setProcessEnvironment(env);
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // Still running after start-up: no crash, no failed load.
    EXPECT_FALSE(program.waitForFinished(2500)) << program.readAllStandardError().toStdString();
    // The program is not meant to exit on its own, so it is killed and then reaped.
    program.kill();
    program.waitForFinished(5000);
}

// In-process start: Main must show frmName at 800 by 600. A user close then ends the program and
// leaves no screen loaded.
TEST(StartUpEndToEnd, TheUserScreenAppearsAndClosingItEndsTheProgram) {
    test::TempProgramFolder folder({}, true);
    test::FakePlatform fake(folder.path());
    auto& screens = ScreenRegistry::instance();
    screens.reset();
    defineScreens();
    Main();
    Screen* name = screens.find(QStringLiteral("frmName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(name));
    EXPECT_EQ(name->size(), QSize(800, 600));
    name->userClose();
    EXPECT_TRUE(screens.programEnded());
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
    // Resetting and flushing deletions leaves the shared registry empty for the tests that follow.
    screens.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
