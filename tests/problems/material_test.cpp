/*
 * Tests the material loader, the SQL statements it produces from the shipped text files under
 * assets/data, and the problem builders run against that material. ShippedMaterial loads the
 * material once per suite, and each test then builds a test::Program from those statements and
 * queries the result through Connection::open(). The builder tests set the globals giMondai and
 * giLevel and queue random draws on the fake platform before each call. MaterialFiles copies the
 * shipped files into a temporary folder, appends one bad line at a time, and reads back the
 * loader's AppError text.
 */
#include "problems/Material.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Utilities.h"
#include "keyboard/KeyTable.h"
#include "problems/ProblemFixtures.h"
#include "problems/ProblemSources.h"
#include "problems/TextLayout.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;
namespace mat = quenor::material;

namespace {

// Both fixtures read the same shipped folder, so these tests break whenever the shipped files
// break the loader's rules.
QString materialFolder() {
    return test::sourcePath(QStringLiteral("assets/data"));
}

// A program folder whose database holds the shipped material, made the way
// the database tool makes it.
class ShippedMaterial : public ::testing::Test {
protected:
    // Runs before any fixture object exists, so the static statements_ is filled by the time each
    // test's member p is built from it.
    static void SetUpTestSuite() { statements_ = mat::materialStatements(mat::loadMaterial(materialFolder())); }
    static QStringList statements_;
    test::Program p{statements_};

    // Collects only the first column of every row, as text, which is all these tests compare.
    QStringList column(const QString& sql) {
        Recordset rs = Connection::open().openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
        return out;
    }
};
// The static member needs this definition outside the class, or the program fails to link.
QStringList ShippedMaterial::statements_;

// Random pools need exactly IDs 1 to 10, and the time-limit table needs levels 1 to 10 for each
// timed genre 0 to 2. The word and fragment counts are lower bounds so the level windows have rows
// to draw from.
TEST_F(ShippedMaterial, HoldsEnoughRowsForEveryTable) {
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM T10_RANDAM ORDER BY ID")).join(u','),
              QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    EXPECT_GE(column(QStringLiteral("SELECT 問題 FROM T11_WORD")).size(), 1500);
    for (int b = 1; b <= 3; ++b)
        EXPECT_GE(column(QStringLiteral("SELECT 問題 FROM T12_STORY WHERE Bunrui = %1").arg(b)).size(), 150) << b;
    for (int genre = 0; genre <= 2; ++genre)
        EXPECT_EQ(
            column(QStringLiteral("SELECT Level FROM T40_タイムアウト WHERE Mondai = %1 ORDER BY Level").arg(genre))
                .join(u','),
            QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
}

TEST_F(ShippedMaterial, EveryWordAndFragmentIsTypedOnTheKeyboardAndNoneRepeats) {
    const QStringList words = column(QStringLiteral("SELECT 問題 FROM T11_WORD"));
    // Converting to a set drops duplicates, so equal sizes mean no word repeats.
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), words.size());
    for (const QString& w : words) {
        EXPECT_FALSE(w.isEmpty());
        // Words may use only unshifted keys, while fragments below are checked against the whole
        // keyboard.
        for (const QChar c : w) EXPECT_TRUE(kUnshiftedLayout.contains(c)) << w.toStdString();
    }
    for (int b = 1; b <= 3; ++b) {
        const QStringList parts = column(QStringLiteral("SELECT 問題 FROM T12_STORY WHERE Bunrui = %1").arg(b));
        EXPECT_EQ(QSet<QString>(parts.begin(), parts.end()).size(), parts.size()) << b;
        for (const QString& f : parts) {
            // QString::simplified trims the ends and turns every inner run of whitespace into one
            // space. So equality holds only when words are split by single spaces: "kouen  no
            // naka" would fail.
            EXPECT_EQ(f, f.simplified()) << f.toStdString();
            for (const QChar c : f) EXPECT_TRUE(mat::isKeyboardCharacter(c)) << f.toStdString();
        }
    }
}

TEST_F(ShippedMaterial, EveryWordAndFragmentCarriesItsWrittenFormAndReading) {
    for (const QString& table : {QStringLiteral("T11_WORD"), QStringLiteral("T12_STORY")}) {
        // Picks out any row whose written form or reading is Null or empty, so the list names the
        // offending rows.
        const QStringList missing =
            column(QStringLiteral("SELECT 問題 FROM ") + table +
                   QStringLiteral(" WHERE 表記 IS NULL OR 表記 = '' OR 読み IS NULL OR 読み = ''"));
        EXPECT_TRUE(missing.isEmpty()) << table.toStdString() << ": " << missing.join(u',').toStdString();
    }
    // Joining both columns with '/' checks the written form and the reading of one row in a single
    // comparison.
    EXPECT_EQ(column(QStringLiteral("SELECT 表記 || '/' || 読み FROM T11_WORD WHERE 問題 = 'ryoushi'")),
              QStringList{QStringLiteral("漁師/りょうし")});
    EXPECT_EQ(column(QStringLiteral("SELECT 表記 || '/' || 読み FROM T12_STORY WHERE 問題 = 'tonari no hito'")),
              QStringList{QStringLiteral("隣 の 人/となり の ひと")});
}

// Each level's pool extends the one before it with at least one more character. Level 1 is the
// home row, and level 10 covers every shifted and unshifted character and nothing that is not a
// key.
TEST_F(ShippedMaterial, ThePoolsGrowLevelByLevelToTheWholeKeyboard) {
    const QStringList pools = column(QStringLiteral("SELECT 問題 FROM T10_RANDAM ORDER BY ID"));
    ASSERT_EQ(pools.size(), 10);
    EXPECT_EQ(pools[0], QStringLiteral("asdfghjkl;"));
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(pools[i].startsWith(pools[i - 1])) << "level " << i + 1;
        EXPECT_GT(pools[i].size(), pools[i - 1].size()) << "level " << i + 1;
    }
    for (const QChar c : kUnshiftedLayout + kShiftedLayout)
        EXPECT_TRUE(pools[9].contains(c)) << QString(c).toStdString();
    for (const QChar c : pools[9]) EXPECT_TRUE(mat::isKeyboardCharacter(c) && c != u' ');
}

TEST_F(ShippedMaterial, EveryGenreAndLevelBuildsAProblemThatFitsTheLinesAndTheTime) {
    // A fixed seed keeps the forty builds the same on every run.
    std::mt19937 gen(42);
    for (const qint16 genre : {MondaiRandom, MondaiWord, MondaiText, MondaiLesson}) {
        for (qint16 level = 1; level <= 10; ++level) {
            giMondai = genre;
            giLevel = level;
            test::feedUniform(p.fake.random, gen, 1000);
            QString text;
            ASSERT_TRUE(mbMondaiFetch(text)) << "genre " << genre << " level " << level;
            // The display only adds line breaks, so removing them with gsDelCrLf must give back
            // the fetched text.
            const QString display = gsMondaiBuild(text, 54, LayoutWordWrap);
            EXPECT_EQ(gsDelCrLf(display), text);
            // Starts at -1 because the lesson genre leaves the limit untouched, which is why its
            // positive-limit check is skipped.
            qint16 limit = -1;
            ASSERT_TRUE(mbGetLimitTime(qint16(text.size()), limit));
            if (genre == MondaiLesson) continue;
            EXPECT_GT(limit, 0);
            // Drops the draws this round did not use, so the next round consumes only its own.
            p.fake.random.values.clear();
        }
    }
    // None of the forty builds may have shown an error box.
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

// The limit must give 25% more than the time needed at the level's target speed, so a fifth of the
// limit is left over. For example, a target of 300 keys per minute needs 1000 × 60 / 300 = 200 s,
// so the limit must be between 248 and 252.
TEST_F(ShippedMaterial, ATypistAtTheLevelsTargetSpeedClearsWithAFifthOfTheTimeToSpare) {
    const mat::Material m = mat::loadMaterial(materialFolder());
    for (const mat::TimeLimitRow& row : m.limits) {
        // A long problem, so truncation to whole seconds does not count.
        const qint16 length = 1000;
        giMondai = row.mondai;
        giLevel = row.level;
        qint16 limit = 0;
        ASSERT_TRUE(mbGetLimitTime(length, limit));
        const double secondsAtTarget = length * 60.0 / row.targetKeysPerMinute;
        EXPECT_GE(limit, secondsAtTarget * 1.24) << row.mondai << "/" << row.level;
        EXPECT_LE(limit, secondsAtTarget * 1.26) << row.mondai << "/" << row.level;
    }
}

// Every pair of rows is compared, and only pairs of the same genre with consecutive levels are
// checked. A higher level may not grant more milliseconds per character.
TEST_F(ShippedMaterial, HigherLevelsAreNoFasterToTypeAndAllowNoMoreTime) {
    const mat::Material m = mat::loadMaterial(materialFolder());
    for (const mat::TimeLimitRow& a : m.limits)
        for (const mat::TimeLimitRow& b : m.limits)
            if (a.mondai == b.mondai && b.level == a.level + 1) {
                EXPECT_LE(b.msPerChar, a.msPerChar);
            }
}

// ---- the difficulty formula -----------------------------------------------

TEST(Difficulty, CostsKeysRowsRareLettersChangesAndRepeats) {
    struct Case {
        QString text;
        qint32 difficulty;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("a"), 1},       // home row
        {QStringLiteral("ka"), 2},      // two home keys, same row
        {QStringLiteral("aa"), 3},      // the repeated key
        {QStringLiteral("A"), 3},       // shifted
        {QStringLiteral("1"), 3},       // digit row
        {QStringLiteral("qa"), 6},      // upper 2, rare 2, home 1, row change 1
        {QStringLiteral("inu"), 8},     // 2 + 2 + 2 and two row changes
        {QStringLiteral("a b"), 5},     // the space costs 1 and does not hide the row change
        {QStringLiteral("kk"), 3},      // a doubled consonant
        {QStringLiteral("\u00e9"), 5},  // off the keyboard
    };
    // Each case pins the exact cost, and the comparisons below check only the order of two pairs.
    for (const Case& c : cases) EXPECT_EQ(mat::difficulty(c.text), c.difficulty) << c.text.toStdString();
    EXPECT_LT(mat::difficulty(QStringLiteral("kasa")), mat::difficulty(QStringLiteral("kasabuta")));
    EXPECT_LT(mat::difficulty(QStringLiteral("kaki")), mat::difficulty(QStringLiteral("kyaku")));
}

// Rebuilds the exact INSERT the tool should emit for the first word, with ID 1 and its computed
// difficulty, and requires it to appear verbatim among the statements.
TEST(Difficulty, IsWhatTheToolStoresForEveryWord) {
    const mat::Material m = mat::loadMaterial(materialFolder());
    const QStringList statements = mat::materialStatements(m);
    const QString first = m.words.first();
    const QString expected =
        QStringLiteral("INSERT INTO T11_WORD (ID, 問題, Difficulty, 表記, 読み) VALUES (1, '%1', %2, '%3', '%4')")
            .arg(first)
            .arg(mat::difficulty(first))
            .arg(m.wordJapanese.first().written, m.wordJapanese.first().reading);
    EXPECT_TRUE(statements.contains(expected)) << expected.toStdString();
}

// ---- the loader refuses broken material -----------------------------------

class MaterialFiles : public ::testing::Test {
protected:
    // Every test starts from untouched copies, so a fault added by one case never carries into the
    // next.
    void SetUp() override { restore(); }
    // Fresh copies of the shipped files.
    void restore() {
        for (const char* name : {"T10_RANDAM.txt", "T11_WORD.txt", "T12_STORY.txt", "T40_TIMEOUT.txt"}) {
            const QString target = QDir(dir.path()).filePath(QString::fromLatin1(name));
            // QFile::copy refuses to overwrite an existing file, so the old copy is removed first.
            QFile::remove(target);
            QFile::copy(QDir(materialFolder()).filePath(QString::fromLatin1(name)), target);
            // Makes the copy writable by its owner so append can open it even if the source files
            // are read-only.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void append(const char* name, const QString& text) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        // Because this helper returns void, a failed ASSERT here aborts only the helper, not the
        // calling test.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text.toUtf8());
    }
    // Returns an empty string when loading succeeds, otherwise the AppError description.
    QString loadError() {
        try {
            mat::loadMaterial(dir.path());
        } catch (const AppError& e) {
            return e.description();
        }
        return {};
    }
    QTemporaryDir dir;
};

TEST_F(MaterialFiles, AreRefusedWithTheFileAndLineOfTheFault) {
    struct Case {
        const char* file;
        QString appended;
        QString errorStart;
    };
    const Case cases[] = {
        {"T11_WORD.txt", QStringLiteral("\ninu\t犬\tいぬ\n"), QStringLiteral("T11_WORD.txt:")},
        {"T11_WORD.txt", QStringLiteral("\nTokyo\t東京\tとうきょう\n"), QStringLiteral("T11_WORD.txt:")},
        {"T11_WORD.txt", QStringLiteral("\nko-hi-\tコーヒー\tコーヒー\n"), QStringLiteral("T11_WORD.txt:")},
        {"T11_WORD.txt", QStringLiteral("\nneko\n"), QStringLiteral("T11_WORD.txt:")},
        {"T11_WORD.txt", QStringLiteral("\nneko\t猫\n"), QStringLiteral("T11_WORD.txt:")},
        {"T12_STORY.txt", QStringLiteral("\n[3]\nikimasu\t行きます\tいきます\n"), QStringLiteral("T12_STORY.txt:")},
        {"T12_STORY.txt", QStringLiteral("\n[2]\nkouen  no naka\t公園  の 中\tこうえん  の なか\n"),
         QStringLiteral("T12_STORY.txt:")},
        {"T10_RANDAM.txt", QStringLiteral("3\tx\n"), QStringLiteral("T10_RANDAM.txt:")},
        {"T40_TIMEOUT.txt", QStringLiteral("1 5 100\n"), QStringLiteral("T40_TIMEOUT.txt:")},
        {"T40_TIMEOUT.txt", QStringLiteral("3 1 100\n"), QStringLiteral("T40_TIMEOUT.txt:")},
    };
    // The unmodified copies must load cleanly, or the cases below would prove nothing.
    EXPECT_EQ(loadError(), QString());
    for (const Case& c : cases) {
        // Restoring before each case keeps exactly one fault in the files at a time.
        restore();
        append(c.file, c.appended);
        const QString error = loadError();
        EXPECT_TRUE(error.startsWith(c.errorStart)) << c.appended.toStdString() << " -> " << error.toStdString();
    }
}

// The romaji must be the game's own spelling of the reading, so a slip in
// either stops the build at its line.
TEST_F(MaterialFiles, AreRefusedWhenTheRomajiIsNotTheSpellingOfTheReading) {
    struct Case {
        const char* file;
        QString line;
        QString why;
    };
    // Each case gives the text the error must contain, mostly the spelling the loader expects for
    // the reading.
    const Case cases[] = {
        {"T11_WORD.txt", QStringLiteral("seketsu\t清潔\tせいけつ"), QStringLiteral("'seiketsu'")},  // a lost vowel
        {"T11_WORD.txt", QStringLiteral("kinyoubi\t金曜日\tきんようび"), QStringLiteral("'kinnyoubi'")},  // n before y
        {"T11_WORD.txt", QStringLiteral("genin\t原因\tげんいん"), QStringLiteral("'gennin'")},  // n before a vowel
        {"T11_WORD.txt", QStringLiteral("bonodori\t盆踊り\tぼんおどり"), QStringLiteral("'bonnodori'")},
        {"T11_WORD.txt", QStringLiteral("gyoushi\t漁師\tりょうし"), QStringLiteral("'ryoushi'")},  // wrong word
        {"T11_WORD.txt", QStringLiteral("kouhii\tコーヒー\tコーヒー"), QStringLiteral("'koohii'")},
        {"T11_WORD.txt", QStringLiteral("gakkou\t学校\t学校"), QStringLiteral("'学'")},  // reading not in kana
        {"T12_STORY.txt", QStringLiteral("[1]\ntonari no hito\t隣の人\tとなり の ひと"), QStringLiteral("words")},
        {"T12_STORY.txt", QStringLiteral("[1]\ntonari no hito\t隣 の 人\tとなりのひと"), QStringLiteral("words")},
        {"T12_STORY.txt", QStringLiteral("[1]\nonna no hito\t女 の 人\tおんな の ひと"),
         QStringLiteral("'onnna no hito'")},
    };
    for (const Case& c : cases) {
        restore();
        // The surrounding newlines put the added line on a line of its own, however the copied
        // file ends.
        append(c.file, u'\n' + c.line + u'\n');
        const QString error = loadError();
        SCOPED_TRACE(c.line.toStdString() + " -> " + error.toStdString());
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.file) + u':'));
        EXPECT_TRUE(error.contains(c.why));
    }
}

TEST_F(MaterialFiles, AreRefusedWhenALevelIsMissing) {
    QFile f(QDir(dir.path()).filePath(QStringLiteral("T40_TIMEOUT.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Leaves only genre 0 level 1, so each genre lacks most of its ten levels.
    f.write("0 1 50\n");
    f.close();
    EXPECT_TRUE(loadError().contains(QStringLiteral("ten levels")));
}

// Pool 10 holds a quote and a percent sign. A quote would end an SQL string literal and a percent
// sign starts a QString::arg marker, so the row must come back exactly as loaded.
TEST_F(MaterialFiles, QuotesAndPercentSignsOfThePoolsReachTheDatabaseIntact) {
    const mat::Material m = mat::loadMaterial(dir.path());
    test::Program p(mat::materialStatements(m));
    Recordset rs = Connection::open().openRecordset(QStringLiteral("SELECT 問題 FROM T10_RANDAM WHERE ID = 10"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toString(), m.pools[9]);
    EXPECT_TRUE(m.pools[9].contains(u'\''));
    EXPECT_TRUE(m.pools[9].contains(u'%'));
}

}  // namespace
