#include "typing/FreeRomaji.h"

#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "problems/Kana.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"
#include "typing/TypeRun.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

constexpr qsizetype kAllTyped = -1;
constexpr qsizetype kUnfinished = -2;

// Types `keys` against `reading` the way a run does: a key is right when it
// is the expected character after the matcher had its say. Gives the index
// of the first refused key, kAllTyped when every key was right and the whole
// text typed, kUnfinished when the keys stop early.
qsizetype refusedAt(const QString& reading, const QString& keys, QString* finalText = nullptr) {
    FreeRomaji free = FreeRomaji::forReading(reading);
    qsizetype pos = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        free.respell(pos, keys.at(i));
        if (pos >= free.text().size() || free.text().at(pos) != keys.at(i)) return i;
        ++pos;
    }
    if (finalText) *finalText = free.text();
    return pos == free.text().size() ? kAllTyped : kUnfinished;
}

QString u16(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Every row of the table, typed alone, takes each of its spellings; and the
// game's spelling with its last letter changed to one that continues no
// spelling is refused at that letter.
TEST(FreeRomajiTable, EveryRowAcceptsEachOfItsSpellingsAndRefusesAWrongLastLetter) {
    const auto& rows = kana::KanaTable::builtIn().rows();
    ASSERT_GT(rows.size(), 150);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QString& kanaText = it.key();
        SCOPED_TRACE(kanaText.toStdString());
        const QStringList accepted = kana::syllables(kanaText).front().accepted;
        for (const QString& spelling : it.value())
            EXPECT_EQ(refusedAt(kanaText, spelling), kAllTyped) << spelling.toStdString();
        const QString prefix = it.value().front().chopped(1);
        QChar wrong;
        for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz-'")) {
            const bool continues = std::any_of(accepted.cbegin(), accepted.cend(),
                                               [&](const QString& a) { return a.startsWith(prefix + c); });
            if (!continues) {
                wrong = c;
                break;
            }
        }
        ASSERT_FALSE(wrong.isNull());
        EXPECT_EQ(refusedAt(kanaText, prefix + wrong), prefix.size());
    }
}

TEST(FreeRomaji, TakesTheWholeWordsOfEveryCommonSpellingAndRefusesAJoinedN) {
    struct Case {
        const char16_t* reading;
        const char* keys;
        qsizetype refused;
    };
    const Case cases[] = {
        {u"がっこう", "gakkou", kAllTyped},
        {u"がっこう", "gaxtukou", kAllTyped},
        {u"がっこう", "galtsukou", kAllTyped},
        {u"がっこう", "gakou", 3},  // っ must be typed
        {u"しんぶん", "shinbun", kAllTyped},
        {u"しんぶん", "sinbun", kAllTyped},
        {u"しんぶん", "sinnbun", kAllTyped},
        {u"しんぶん", "shin'bunn", kAllTyped},
        {u"きんようび", "kinnyoubi", kAllTyped},
        {u"きんようび", "kinyoubi", 3},  // a single n would join よ
        {u"きんようび", "kin'youbi", kAllTyped},
        {u"げんいん", "genin", 3},
        {u"げんいん", "gennin", kAllTyped},
        {u"おんな", "onna", 3},  // nor な
        {u"おんな", "onnna", kAllTyped},
        {u"ほん", "hon", kAllTyped},  // at the end a single n is enough
        {u"ほん", "honn", kAllTyped},
        {u"ほん", "hoxn", kAllTyped},
        {u"しゅっちょう", "syuttyou", kAllTyped},
        {u"しゅっちょう", "shucchou", kAllTyped},
        {u"しゅっちょう", "shuxtuchou", kAllTyped},
        {u"じしょ", "zisyo", kAllTyped},
        {u"じしょ", "jishixyo", kAllTyped},
        {u"じしょ", "jisho", kAllTyped},
        {u"ちゃいろ", "tyairo", kAllTyped},
        {u"ちゃいろ", "cyairo", kAllTyped},
        {u"じゃま", "jyama", kAllTyped},
        {u"ふね", "hune", kAllTyped},
        {u"つくえ", "tucue", kAllTyped},
        {u"くつ", "qutu", kAllTyped},
        {u"せかい", "cecai", kAllTyped},
        {u"ラーメン", "ra-men", kAllTyped},
        {u"ラーメン", "raamen", kAllTyped},
        {u"ラーメン", "ramen", 2},  // ー must be typed
        {u"ほん を よむ", "hon wo yomu", kAllTyped},
        {u"ほん を よむ", "hon o yomu", 4},  // を is wo
        {u"わたし は", "watasi wa", 7},      // は is ha, as the text shows it
        {u"すし", "susi", kAllTyped},
        {u"すし", "susu", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(refusedAt(u16(c.reading), QString::fromLatin1(c.keys)), c.refused) << c.keys;
}

TEST(FreeRomaji, RespellsOnlyTheSyllableBeingTypedAndKeepsTheGamesSpellingForTheRest) {
    FreeRomaji free = FreeRomaji::forReading(u16(u"しつ ふじ しつ"));
    EXPECT_EQ(free.text(), QStringLiteral("shitsu fuji shitsu"));
    EXPECT_FALSE(free.respell(0, u's'));  // the expected key changes nothing
    const auto change = free.respell(1, u'i');
    ASSERT_TRUE(change);
    EXPECT_EQ(change->start, 0);
    EXPECT_EQ(change->removed, 3);
    EXPECT_EQ(change->inserted, QStringLiteral("si"));
    EXPECT_EQ(free.text(), QStringLiteral("sitsu fuji shitsu"));
    ASSERT_TRUE(free.respell(3, u'u'));
    EXPECT_EQ(free.text(), QStringLiteral("situ fuji shitsu"));
    ASSERT_TRUE(free.respell(5, u'h'));
    EXPECT_EQ(free.text(), QStringLiteral("situ huji shitsu"));
    EXPECT_FALSE(free.respell(6, u'q'));  // a miss leaves the text alone
    EXPECT_EQ(free.text(), QStringLiteral("situ huji shitsu"));
}

TEST(FreeRomaji, IsNotUsedWhenTheReadingsDoNotSpellTheText) {
    const QList<JapanesePiece> pieces{{0, QStringLiteral("neko"), QStringLiteral("猫"), QStringLiteral("ねこ"), 0},
                                      {5, QStringLiteral("inu"), QStringLiteral("犬"), QStringLiteral("いぬ"), 1}};
    EXPECT_TRUE(FreeRomaji::forText(QStringLiteral("neko inu"), pieces));
    EXPECT_FALSE(FreeRomaji::forText(QStringLiteral("neko inu x"), pieces));
    EXPECT_FALSE(FreeRomaji::forText(QStringLiteral("neko inu"), {}));
    EXPECT_FALSE(FreeRomaji::forText(QStringLiteral("neko"),
                                     {{0, QStringLiteral("neko"), QStringLiteral("猫"), QStringLiteral("猫"), 0}}));
}

// ---- a run judged with free romaji -------------------------------------

class NullView : public TypeRunView {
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
    void runFinished(bool) override {}
};

class FreeRomajiRun : public ::testing::Test {
protected:
    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};
    NullView view;
    // Two words: すし and つくえ.
    QList<JapanesePiece> pieces{{0, QStringLiteral("sushi"), QStringLiteral("寿司"), QStringLiteral("すし"), 0},
                                {6, QStringLiteral("tsukue"), QStringLiteral("机"), QStringLiteral("つくえ"), 1}};
    TypeRun run{view, source()};

    void SetUp() override {
        giUserID = 3;
        giLevel = 2;
        giMondai = MondaiWord;
        gbRomajiFreeOn = true;
        QImage keyboard(448, 152, QImage::Format_RGB32);
        keyboard.fill(Qt::gray);
        run.guide.setKeyboards(keyboard, keyboard, keyboard);
    }
    void TearDown() override { gbRomajiFreeOn = false; }

    ProblemSource source() {
        ProblemSource s;
        s.fetch = [](QString& text) {
            text = QStringLiteral("sushi tsukue");
            return true;
        };
        s.limit = [](qint16 len, qint16& l) {
            l = len;  // one second per character of the text as fetched
            return true;
        };
        s.layout = [](const QString& text) { return text; };
        s.wordCount = [](const QString& text) { return qint16(text.split(u' ', Qt::SkipEmptyParts).size()); };
        s.japanese = [this] { return pieces; };
        return s;
    }
    void type(const QString& keys) {
        for (QChar k : keys) {
            fake.keyClock.ms += 100;
            run.Form_KeyPress(k);
        }
    }
    QVariant stored(const QString& column) {
        QVariant v;
        gbDLookUp(QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=3 AND 回数=1").arg(column), &v);
        return v;
    }
};

TEST_F(FreeRomajiRun, AKunreiSpellingIsRightRedrawnAndCountedAsTyped) {
    ASSERT_TRUE(run.mzMondaiSet());
    EXPECT_TRUE(run.freeRomaji());
    EXPECT_EQ(run.miLimit, 12);
    type(QStringLiteral("sus"));
    EXPECT_EQ(run.expectedChar(), u'h');
    type(QStringLiteral("i"));  // si for し: right, and the window shows it
    EXPECT_EQ(run.miRireki, 0);
    EXPECT_EQ(run.msMondai, QStringLiteral("susi tsukue"));
    EXPECT_EQ(run.rtc.windowLines().join(u'|'), QStringLiteral("susi_tsukue"));
    type(QStringLiteral(" t"));
    EXPECT_EQ(run.expectedChar(), u's');  // the guide still shows the game's spelling
    type(QStringLiteral("u"));
    EXPECT_EQ(run.msMondai, QStringLiteral("susi tukue"));
    EXPECT_EQ(run.expectedChar(), u'k');  // ... and then the player's
    type(QStringLiteral("x"));            // a wrong key is one miss at the position
    EXPECT_EQ(run.miRireki, 2);
    EXPECT_EQ(run.japanese().at(1).romaji, QStringLiteral("tukue"));
    type(QStringLiteral("cue"));
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(run.miLimit, 12);  // the limit stays the one of the game's spelling
    EXPECT_EQ(stored(QStringLiteral("総文字数")).toInt(), 10);
    EXPECT_EQ(stored(QStringLiteral("入力文字数")).toInt(), 10);
    EXPECT_EQ(stored(QStringLiteral("総単語数")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("入力単語数")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("文字ミス数")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("単語ミス数")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("余分Key")).toInt(), 0);
}

TEST_F(FreeRomajiRun, OffOrInTheRandomGenreTheTextIsJudgedExactlyAsShown) {
    for (const auto& [on, genre] : {std::pair{false, MondaiWord}, std::pair{true, MondaiRandom}}) {
        gbRomajiFreeOn = on;
        giMondai = genre;
        ASSERT_TRUE(run.mzMondaiSet());
        EXPECT_FALSE(run.freeRomaji());
        type(QStringLiteral("susi"));
        EXPECT_EQ(run.msMondai, QStringLiteral("sushi tsukue"));
        EXPECT_EQ(run.miRireki, 2);
        EXPECT_EQ(run.mtResult.文字ミス数, 1);
    }
}

}  // namespace
