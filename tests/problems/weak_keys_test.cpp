/*
 * Tests the weak-key drill from tally to practice text. weakKeyWeights scores each drillable key
 * by its miss rate and by how slow it is against the player's pooled mean interval. weakKeyText
 * turns the weighted keys into thirty space-separated groups mixed with home-row characters, and
 * mbMondaiFetch uses that text in the lesson genre only while gbWeakKeys is set. Random draws come
 * from the fake source inside Program, either scripted or fed from a seeded generator, so each
 * result repeats.
 */
#include "core/GlobalState.h"
#include "problems/ProblemFixtures.h"
#include "problems/ProblemSources.h"
#include "problems/WeakKeys.h"

#include <gtest/gtest.h>

using namespace quenor;
using test::drawFor;
using test::Program;

namespace {

// Copies key and weight into standard pairs in the order weakKeyWeights returned them, so the
// assertions can index and compare them directly.
std::vector<std::pair<QChar, double>> asPairs(const QVector<WeakKey>& keys) {
    std::vector<std::pair<QChar, double>> out;
    for (const WeakKey& k : keys) out.emplace_back(k.key, k.weight);
    return out;
}

TEST(WeakKeyWeights, MissRateAndSlownessAgainstThePlayersMeanMakeTheWeight) {
    // Going by the arithmetic in the comments, each entry holds four counts: times shown, misses,
    // summed interval in ms and number of intervals.
    KeyTally t;
    t.add(u'a', {100, 0, 20000, 100});   // 200 ms, never missed: not weak
    t.add(u'j', {100, 20, 20000, 100});  // 20 % missed: 10 x 0.2
    t.add(u'q', {50, 0, 20000, 50});     // 400 ms against a mean of 240 ms: 2 x (400 / 240 - 1)
    t.add(u' ', {100, 50, 0, 0});        // the space is no key to drill
    t.add(u'あ', {10, 10, 0, 0});        // nor a character of no key
    const auto weights = asPairs(weakKeyWeights(t));
    // The mean is pooled: 60000 ms over 250 intervals gives 240 ms. So 'a', at 200 ms with no
    // misses, scores zero and is dropped, and 'j' at 2.0 sorts ahead of 'q' at about 1.33.
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(weights[0].first, u'j');
    EXPECT_DOUBLE_EQ(weights[0].second, 2.0);
    EXPECT_EQ(weights[1].first, u'q');
    EXPECT_NEAR(weights[1].second, 2.0 * (400.0 / 240.0 - 1.0), 1e-12);

    // At most the eight weakest keys, heaviest first.
    KeyTally many;
    const QString keys = QStringLiteral("qwertyuiop");
    // Key i misses i + 1 of 100 and has no intervals, so only the miss term counts and the weights
    // rise from 'q' to 'p'; the cut keeps indices 2 to 9, that is 'p' down to 'e'.
    for (int i = 0; i < keys.size(); ++i) many.add(keys.at(i), {100, i + 1, 0, 0});
    const auto top = asPairs(weakKeyWeights(many));
    ASSERT_EQ(top.size(), 8u);
    EXPECT_EQ(top.front().first, u'p');
    EXPECT_EQ(top.back().first, u'e');
    EXPECT_TRUE(weakKeyWeights(KeyTally{}).isEmpty());
}

TEST(WeakKeyText, HomeRowCharactersMixWithWeakKeysDrawnByWeight) {
    Program p({});
    const QVector<WeakKey> keys{{u'j', 3.0}, {u'q', 1.0}};
    // Group 1: two characters, a home-row 'a', then a weak key from the top
    // quarter of the weights ('q'); group 2: one weak key from the lower
    // three quarters ('j'). Every later draw is 0.5: five-character groups of
    // the heavier key.
    p.fake.random.values = {drawFor(2, 1, 8),
                            drawFor(0, 0, 2),
                            drawFor(0, 0, 7),
                            drawFor(2, 0, 2),
                            0.8f,
                            drawFor(1, 1, 8),
                            drawFor(1, 0, 2),
                            0.7f};
    const QString text = weakKeyText(keys);
    const QStringList groups = text.split(u' ');
    ASSERT_EQ(groups.size(), 30);
    EXPECT_EQ(groups[0], QStringLiteral("aq"));
    EXPECT_EQ(groups[1], QStringLiteral("j"));
    for (int g = 2; g < 30; ++g) EXPECT_EQ(groups[g], QStringLiteral("jjjjj"));
}

TEST(WeakKeyText, OverManyDrawsTheKeysComeInProportionToTheirWeight) {
    Program p({});
    // A fixed seed and 20000 fed values make the counts the same on every run of the test.
    std::mt19937 gen(11);
    test::feedUniform(p.fake.random, gen, 20000);
    int home = 0, heavy = 0, light = 0, all = 0;
    for (int run = 0; run < 20; ++run) {
        for (const QChar c : weakKeyText({{u'p', 3.0}, {u'q', 1.0}})) {
            if (c == u' ') continue;
            ++all;
            if (c == u'p') ++heavy;
            if (c == u'q') ++light;
            if (kHomeRow.contains(c)) ++home;
        }
    }
    ASSERT_GT(all, 1000);
    // The sum only matches if 'p' and 'q' lie outside kHomeRow and no other character appears, so
    // each character is counted exactly once.
    EXPECT_EQ(home + heavy + light, all);
    // A third of the characters are home-row ones; the other two thirds split 3 to 1 by weight,
    // giving 0.5 for 'p' and about 0.167 for 'q'.
    EXPECT_NEAR(double(home) / all, 1.0 / 3.0, 0.03);
    EXPECT_NEAR(double(heavy) / all, 2.0 / 3.0 * 0.75, 0.03);
    EXPECT_NEAR(double(light) / all, 2.0 / 3.0 * 0.25, 0.03);
}

// Seeds a pool and optional key records, and sets the globals that send mbMondaiFetch to the
// lesson genre.
class WeakKeyPractice : public ::testing::Test {
protected:
    static QStringList statements(bool withKeys, bool onlyStrongKeys = false) {
        // The pool row's ID 4 matches giLevel in practise(). The key rows give user 3 a 'p' missed
        // 5 of 10 times (never when onlyStrongKeys is set) and an 'a' never missed, both averaging
        // 100 ms.
        QStringList sql{QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (4, 'gh')")};
        if (withKeys) {
            sql << QStringLiteral(
                       "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) "
                       "VALUES (3, 1, 1, 'p', 10, %1, 1000, 10), (3, 1, 1, 'a', 10, 0, 1000, 10)")
                       .arg(onlyStrongKeys ? 0 : 5);
        }
        return sql;
    }
    // The program's fakes reset the global state: the genre comes after them.
    static void practise(bool weakKeys = true) {
        giUserID = 3;
        giLevel = 4;
        giMondai = MondaiLesson;
        gbWeakKeys = weakKeys;
    }
};

TEST_F(WeakKeyPractice, TheLessonGenreWithWeakKeysDrillsTheMissedKey) {
    Program p(statements(true));
    practise();
    QString text;
    ASSERT_TRUE(mbMondaiFetch(text));
    // Only 'p' misses and both keys share the 100 ms mean, so 'p' is the single weak key and must
    // appear.
    EXPECT_TRUE(text.contains(u'p'));
    for (const QChar c : text) EXPECT_TRUE(c == u' ' || c == u'p' || kHomeRow.contains(c)) << text.toStdString();
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

TEST_F(WeakKeyPractice, WithoutRecordsOrWeakKeysItSaysSoAndPractisesTheLevelsPool) {
    struct Case {
        bool withKeys;
        const char* says;
    };
    for (const Case& c :
         {Case{false, "まだキーの記録がありません。"}, Case{true, "苦手なキーは見つかりませんでした。"}}) {
        // onlyStrongKeys zeroes the misses of 'p', so the second case has records but every weight
        // is zero; both cases fall back to the 'gh' pool of level 4 after one message.
        Program p(statements(c.withKeys, true));
        practise();
        QString text;
        ASSERT_TRUE(mbMondaiFetch(text));
        ASSERT_EQ(p.fake.messages.shown.size(), 1);
        EXPECT_TRUE(p.fake.messages.shown[0].prompt.startsWith(QString::fromUtf8(c.says)));
        EXPECT_EQ(text.split(u' ').size(), 30);
        for (const QChar ch : text) EXPECT_TRUE(QStringLiteral("gh ").contains(ch)) << text.toStdString();
    }
}

TEST_F(WeakKeyPractice, ThePlainLessonKeepsItsPool) {
    Program p(statements(true));
    // With gbWeakKeys cleared the weak 'p' is ignored and no message is shown.
    practise(false);
    QString text;
    ASSERT_TRUE(mbMondaiFetch(text));
    for (const QChar ch : text) EXPECT_TRUE(QStringLiteral("gh ").contains(ch)) << text.toStdString();
    EXPECT_TRUE(p.fake.messages.shown.isEmpty());
}

}  // namespace
