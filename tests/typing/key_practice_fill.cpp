// Fills a program folder's database with ten RANDOM runs at level 3 typed
// through the run's own judging, with deliberate misses and hesitations on
// "e" and "n", for the heat map and weak-key practice screenshots:
//   key_practice_fill <program folder> <user name>
// Not a test.
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/SqlLiterals.h"
#include "problems/ProblemSources.h"
#include "problems/TextLayout.h"
#include "support/FakePorts.h"
#include "typing/TypeRun.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <random>

using namespace quenor;

namespace {

// A view that draws nothing and only notes that the run finished, so runs can be typed with no
// window.
class NoView : public TypeRunView {
public:
    void textChanged() override {}
    void keyboardChanged() override {}
    void fuseChanged() override {}
    void kaelChanged(const QString&) override {}
    void levelCharacterChanged(int) override {}
    void setTimerEnabled(bool) override {}
    void timeOutBegin() override {}
    void timeOutFrame(int) override {}
    void repaintNow() override {}
    void keyShown() override {}
    void runFinished(bool) override { finished = true; }
    bool finished = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: key_practice_fill <program folder> <user name>\n");
        return 2;
    }
    test::FakePlatform fake(QString::fromLocal8Bit(argv[1]));
    // The fake random source is filled with 200000 values in [0, 1): each 32-bit output is cut to
    // 24 bits and divided by 2 to the 24th, and the fixed seed gives the same sequence every time.
    std::mt19937 gen(2026);
    for (int i = 0; i < 200000; ++i) fake.random.values.push_back(float(gen() >> 8) / 16777216.0f);

    const QString name = QString::fromLocal8Bit(argv[2]);
    Connection::open().execute(QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('%1')").arg(gsSqlEscape(name)));
    qint16 user = 0;
    // The largest user ID is taken as the one just inserted.
    gbDLookUp(QStringLiteral("SELECT MAX([User-ID]) FROM T20_名前"), &user);
    giUserID = user;
    giLevel = 3;
    giMondai = MondaiRandom;

    ProblemSource source;
    source.fetch = [](QString& text) { return mbMondaiFetch(text); };
    source.limit = [](qint16 len, qint16& limit) { return mbGetLimitTime(len, limit); };
    // Problems are wrapped at 54 columns, the typing screen's line width.
    source.layout = [](const QString& text) { return gsMondaiBuild(text, 54, LayoutWordWrap); };
    source.wordCount = [](const QString& text) { return giWordCount(text); };

    int misses = 0;
    for (int n = 1; n <= 10; ++n) {
        NoView view;
        TypeRun run(view, source);
        // A blank picture serves as all three keyboards, since nothing is shown.
        QImage keyboard(448, 152, QImage::Format_RGB32);
        run.guide.setKeyboards(keyboard, keyboard, keyboard);
        if (!run.mzMondaiSet()) return 1;
        int seen = 0;
        // The run is ready before its first key and running after it, so this loop types until the
        // problem ends.
        while (run.mbRunning || run.mbReady) {
            // miPos is one-based, hence the minus one.
            const QChar expected = run.msMondai.at(run.miPos - 1);
            // Each key comes 180 ms after the one before on the fake key clock.
            fake.keyClock.ms += 180;
            if (expected == u'e' || expected == u'n') {
                fake.keyClock.ms += 420;  // a hesitation before the weak key
                if (++seen % 3 != 0) {    // and two of three of them missed
                    // The wrong key is 'w' for 'e' and 'b' for 'n'.
                    run.Form_KeyPress(expected == u'e' ? u'w' : u'b');
                    ++misses;
                    fake.keyClock.ms += 300;
                }
            }
            // Every twentieth position the wall clock moves 4 s on, lengthening the run's time.
            if (run.miPos % 20 == 0) fake.wallClock.time = fake.wallClock.time.addSecs(4);
            run.Form_KeyPress(expected);
        }
        // A run that never reported finishing ends the program with 1.
        if (!view.finished) return 1;
        std::printf("run %d: %d characters\n", n, int(run.miMondaiLen));
    }
    std::printf("user %d: %d deliberate misses\n", int(user), misses);
    releaseDatabase();
    return 0;
}
