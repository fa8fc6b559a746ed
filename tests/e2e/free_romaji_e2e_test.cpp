// A sentence run on the shipped material with free romaji on, typed into the
// real typing screen in Kunrei spellings (si, ti, tu, hu, zi, sya ...): it
// clears without a miss and stores the counts of the text as typed.
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/ui/PictureBox.h"
#include "core/ui/ScreenRegistry.h"
#include "problems/Kana.h"
#include "problems/Material.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"
#include "typing/FrmType.h"
#include "typing/JapaneseBandView.h"
#include "typing/TypPictures.h"

#include <QApplication>
#include <QTest>

#include <random>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The Kunrei spelling of a syllable where it has one, the game's otherwise.
QString kunrei(const kana::Syllable& s) {
    // The first accepted spelling without any of the marked letters (sh, ch, ts, f, j, x, l, c or
    // an apostrophe) is returned. For example, if accepted were {"shi", "si"}, "shi" is skipped
    // for its "sh" and "si" is returned. When every accepted spelling is marked, the syllable's
    // own spelling is used.
    for (const QString& a : s.accepted) {
        const bool hepburn = a.contains(QStringLiteral("sh")) || a.contains(QStringLiteral("ch")) ||
                             a.contains(QStringLiteral("ts")) || a.contains(u'f') || a.contains(u'j') ||
                             a.contains(u'x') || a.contains(u'l') || a.contains(u'c') || a.contains(u'\'');
        if (!hepburn) return a;
    }
    return s.spelling;
}

// This fixture loads the typing screen directly, without going through start-up, for a fixed user
// 4 whose first stored run the checks read.
class FreeRomajiEndToEnd : public ::testing::Test {
protected:
    test::TempProgramFolder folder{
        material::materialStatements(material::loadMaterial(test::sourcePath(QStringLiteral("assets/data")))), true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    void SetUp() override {
        // The typing screen's pictures are put in the folder before any screen is defined.
        test::ensureTypPictures(folder);
        screens.reset();
        defineScreens();
        giUserID = 4;
        // All sound flags are switched on.
        gbSoundDevice = gbSeOn = gbBgmOn = true;
    }
    void TearDown() override {
        // gbRomajiFreeOn is a global, so it is switched off again and later tests start with free
        // romaji off.
        gbRomajiFreeOn = false;
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The genre and level globals are set first. The typing form is then loaded, initialised with
    // FormIni and made the active window so key clicks reach it.
    FrmType* start(qint16 genre, qint16 level) {
        giMondai = genre;
        giLevel = level;
        auto* type = screens.form<FrmType>(QStringLiteral("frmType"));
        EXPECT_TRUE(type->Loaded());
        EXPECT_TRUE(type->FormIni());
        QApplication::setActiveWindow(type);
        EXPECT_TRUE(QTest::qWaitForWindowActive(type));
        return type;
    }
    QVariant stored(const QString& column) {
        QVariant v;
        // This reads a column of user 4's first stored run, the run this fixture's test produces.
        gbDLookUp(QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=4 AND 回数=1").arg(column), &v);
        return v;
    }
};

TEST_F(FreeRomajiEndToEnd, ASentenceRunTypedInKunreiClearsWithNoMissAndStoresTheTypedCounts) {
    // Free romaji is set before the run starts, and the run reports it through freeRomaji().
    gbRomajiFreeOn = true;
    // Draws that vary, so that the sentences differ from one another.
    std::mt19937 gen(7);
    // Each draw keeps the top 24 bits of a 32-bit value and divides by 2^24, giving a float in [0,
    // 1). For example, 0xFFFFFFFF gives 16777215 / 16777216. The fixed seed makes the drawn
    // sentences the same on every run.
    for (int i = 0; i < 200; ++i) fake.random.values.push_back(float(gen() >> 8) / 16777216.0f);
    FrmType* type = start(MondaiText, 7);
    TypeRun& run = type->run();
    ASSERT_TRUE(run.freeRomaji());
    // The shown text and the time limit are saved before typing, so the redraw and the unchanged
    // limit can be checked afterwards.
    const QString shown = run.msMondai;
    const qint16 limit = run.miLimit;
    QString reading;
    // The pieces' readings are joined with single spaces, matching how the shown text separates
    // its words.
    for (const JapanesePiece& piece : run.japanese())
        reading += (reading.isEmpty() ? QString() : QStringLiteral(" ")) + piece.reading;
    QString typed;
    for (const kana::Syllable& s : kana::syllables(reading)) typed += kunrei(s);
    ASSERT_NE(typed, shown);  // the text holds kana that Kunrei spells otherwise
    // The word count is the number of space-separated pieces in the shown text; the stored word
    // counts must equal it.
    const qint16 words = qint16(shown.split(u' ').size());

    EXPECT_TRUE(type->japaneseBand()->isVisible());
    const QString firstSentence = type->japaneseBand()->content().written;
    fake.wallClock.time = fake.wallClock.time.addSecs(60);
    // Integer halving: a 41-character typed text is sent as 20 characters now and 21 later. After
    // the first half, the shown text is re-drawn to match the spellings as typed, and the Japanese
    // band has moved on from the first sentence.
    QTest::keyClicks(type->picKael(), typed.left(typed.size() / 2));
    EXPECT_EQ(run.msMondai.left(typed.size() / 2), typed.left(typed.size() / 2));  // re-drawn as typed
    EXPECT_NE(type->japaneseBand()->content().written, firstSentence);             // the band moved on
    QTest::keyClicks(type->picKael(), typed.mid(typed.size() / 2));

    // Typing the rest ends the run. The screen hides, no message box appears and the limit is
    // unchanged.
    EXPECT_FALSE(type->isVisible());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(run.miLimit, limit);
    EXPECT_EQ(stored(QStringLiteral("Clear")).toString(), QStringLiteral("clear"));
    // The stored character counts are the length of the Kunrei text as typed, not of the text
    // first shown.
    EXPECT_EQ(stored(QStringLiteral("総文字数")).toInt(), typed.size());
    EXPECT_EQ(stored(QStringLiteral("入力文字数")).toInt(), typed.size());
    EXPECT_EQ(stored(QStringLiteral("総単語数")).toInt(), words);
    EXPECT_EQ(stored(QStringLiteral("入力単語数")).toInt(), words);
    EXPECT_EQ(stored(QStringLiteral("文字ミス数")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("単語ミス数")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("余分Key")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("文字正解率")).toDouble(), 100.0);
    EXPECT_EQ(stored(QStringLiteral("種別")).toString(), QStringLiteral("文章"));
}

// A word run shows its first piece's written form and reading in the band, while a random run
// hides the band.
TEST_F(FreeRomajiEndToEnd, TheBandShowsTheWordOfAWordRunAndNothingInARandomRun) {
    FrmType* type = start(MondaiWord, 3);
    ASSERT_TRUE(type->japaneseBand()->isVisible());
    const JapanesePiece& first = type->run().japanese().front();
    EXPECT_EQ(type->japaneseBand()->content().written, first.written);
    EXPECT_EQ(type->japaneseBand()->content().reading, first.reading);
    EXPECT_FALSE(type->run().freeRomaji());  // the setting is off
    // The registry is reset and the screens defined again, so the random run gets a fresh typing
    // screen.
    screens.reset();
    defineScreens();
    type = start(MondaiRandom, 3);
    EXPECT_FALSE(type->japaneseBand()->isVisible());
}

}  // namespace
