// Speed of a key with free romaji on: the key benchmark of the typing screen
// in the word genre, typed in Kunrei spellings so that most words are
// re-spelled while they are typed (the matcher, the text window re-drawn, the
// band of the Japanese).
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "problems/Kana.h"
#include "support/FakePorts.h"
#include "typing/FrmType.h"
#include "typing/TypPictures.h"

#include "KeyTiming.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

// Words full of kana that Kunrei spells otherwise, about 600 characters.
QList<JapanesePiece> benchWords() {
    const QList<QPair<QString, QString>> words{
        {QStringLiteral("写真"), QStringLiteral("しゃしん")},
        {QStringLiteral("机"), QStringLiteral("つくえ")},
        {QStringLiteral("地図"), QStringLiteral("ちず")},
        {QStringLiteral("富士山"), QStringLiteral("ふじさん")},
        {QStringLiteral("出張"), QStringLiteral("しゅっちょう")},
        {QStringLiteral("学校"), QStringLiteral("がっこう")},
        {QStringLiteral("新聞"), QStringLiteral("しんぶん")},
        {QStringLiteral("金曜日"), QStringLiteral("きんようび")},
        {QStringLiteral("ラーメン"), QStringLiteral("ラーメン")},
        {QStringLiteral("自転車"), QStringLiteral("じてんしゃ")},
    };
    QList<JapanesePiece> pieces;
    qsizetype start = 0;
    for (int i = 0; start < 600; ++i) {
        const auto& [written, reading] = words.at(i % words.size());
        const QString romaji = kana::defaultRomaji(reading);
        pieces.append({start, romaji, written, reading, i});
        start += romaji.size() + 1;
    }
    return pieces;
}

QString kunrei(const kana::Syllable& s) {
    for (const QString& a : s.accepted)
        if (!a.contains(QStringLiteral("sh")) && !a.contains(QStringLiteral("ch")) &&
            !a.contains(QStringLiteral("ts")) && !a.contains(u'f') && !a.contains(u'j') && !a.contains(u'x') &&
            !a.contains(u'l') && !a.contains(u'c') && !a.contains(u'\''))
            return a;
    return s.spelling;
}

// 10 000 keys of a word run with free romaji on, one in ten wrong, each timed
// from the judging to the end of the synchronous repaints.
void BM_OneKeyWithFreeRomaji(benchmark::State& state) {
    test::TempProgramFolder folder{{}, true};
    test::ensureTypPictures(folder);
    test::FakePlatform fake(folder.path());
    auto& screens = ScreenRegistry::instance();
    screens.reset();
    defineScreens();
    giUserID = 1;
    giLevel = 1;
    giMondai = MondaiWord;
    gbRomajiFreeOn = true;
    const QList<JapanesePiece> pieces = benchWords();
    QString problem, reading;
    for (const JapanesePiece& p : pieces) {
        problem += (problem.isEmpty() ? QString() : QStringLiteral(" ")) + p.romaji;
        reading += (reading.isEmpty() ? QString() : QStringLiteral(" ")) + p.reading;
    }
    QString typed;
    for (const kana::Syllable& s : kana::syllables(reading)) typed += kunrei(s);
    auto* type = screens.form<FrmType>(QStringLiteral("frmType"));
    ProblemSource s;
    s.fetch = [&](QString& text) {
        text = problem;
        return true;
    };
    s.limit = [](qint16, qint16& limit) {
        limit = 30000;
        return true;
    };
    s.layout = bench::wrap54;
    s.wordCount = [](const QString& text) { return qint16(text.count(u' ') + 1); };
    s.japanese = [&] { return pieces; };
    type->setProblemSource(s);
    // A run that ends (clear) would store a row and go to the result screen:
    // start a fresh run before the last key instead.
    auto fresh = [&] {
        type->FormIni();
        if (!QTest::qWaitForWindowExposed(type)) state.SkipWithError("not exposed");
        QApplication::processEvents();
        if (!type->run().freeRomaji()) state.SkipWithError("free romaji is not judging");
    };
    fresh();
    bench::KeySamples samples(10000);
    int respelled = 0;
    for (auto _ : state) {
        samples.clear();
        int n = 0;
        qsizetype next = 0;  // index into `typed`
        while (samples.size() < 10000) {
            TypeRun& run = type->run();
            if (next + 1 >= typed.size()) {
                fresh();
                next = 0;
            }
            const bool wrong = ++n % 10 == 0;
            const QChar key = wrong ? QChar(u'#') : typed.at(next);
            const QString before = run.msMondai;
            fake.keyClock.ms += 150;
            samples.time([&] { run.Form_KeyPress(key); }, [] { return true; });
            if (!wrong) ++next;
            if (run.msMondai != before) ++respelled;
        }
    }
    state.counters["respelled_keys"] = double(respelled);
    samples.report(state);
    gbRomajiFreeOn = false;
    screens.reset();
}
BENCHMARK(BM_OneKeyWithFreeRomaji)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
