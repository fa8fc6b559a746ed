// The real executable on a copied program folder: how it ends.
#include "core/Database.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace quenor;

namespace {

class ProgramRun : public ::testing::Test {
protected:
    test::TempProgramFolder folder{{}, true};
    QProcess program;

    void start() {
        // The shipped data the program prepares its database from.
        const QDir shipped(QDir(test::builtProgramFolder()).filePath(QStringLiteral("data")));
        QDir(folder.path()).mkpath(QStringLiteral("data"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), folder.file(QStringLiteral("data/") + name));
        const QString exe = folder.file(QStringLiteral("quenor-typing"));
        ASSERT_TRUE(QFile::copy(QDir(test::builtProgramFolder()).filePath(QStringLiteral("quenor-typing")), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        program.setProcessEnvironment(env);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(5000));
        // Up and waiting for the user (or for the answer to an error box).
        ASSERT_FALSE(program.waitForFinished(2500)) << program.readAllStandardError().toStdString();
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    // Ends the program with `signal`; whether it ended by itself.
    bool endWith(int signal) {
        ::kill(pid_t(program.processId()), signal);
        return program.waitForFinished(10000);
    }
};

TEST_F(ProgramRun, EndingSignalsCloseTheGameAsTheUserWouldAndLeaveASoundDatabase) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(endWith(signal));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        QFile::remove(folder.file(QStringLiteral("quenor-typing")));

        // The file is closed and unlocked, and whole.
        test::FakePlatform fake(folder.path());
        Connection db = Connection::open();
        Recordset check = db.openRecordset(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_FALSE(check.eof());
        EXPECT_EQ(check.field(0).toString(), QStringLiteral("ok"));
        db.close();
        releaseDatabase();
    }
}

TEST_F(ProgramRun, AFailedStartUpEndsWithAFailureStatus) {
    // The typing screen cannot load: its error box is up; the session then
    // ends the program.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("pic/Typ/KLA2.bmp"))));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(endWith(SIGTERM));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
}

}  // namespace
