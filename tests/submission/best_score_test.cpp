/*
 * Checks the best-score query text, the date and single-precision text forms and the ranking
 * addresses as pure functions, then runs mbGetBestScore against a temporary program folder seeded
 * with three users and six runs. The lookups must pick the highest cleared score of one user,
 * level and kind, report nothing without an error where no such run exists, and show one error box
 * and fail when the best row holds a NULL. The server settings are read back from the management
 * row, with an empty name and path and port 0 once it is deleted.
 */
#include "SubmissionFixtures.h"
#include "core/Database.h"
#include "submission/BestScore.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QDateTime>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quenor;
using test::StoredRun;

TEST(BestScoreStatement, IsWrittenWithTheFullWidthUserIdColumnAndQuotedValues) {
    // The name is quoted with its apostrophe doubled in both the outer query and the subquery, and
    // the user ID column is written with a full-width hyphen.
    EXPECT_EQ(bestScoreStatement(QStringLiteral("O'Brien"), 3, QStringLiteral("文章")),
              QStringLiteral("SELECT S.* FROM T20_名前 AS N, T30_成績 AS S\n"
                             "WHERE N.USER－ID = S.USERID\n"
                             "  AND N.名前 = 'O''Brien'\n"
                             "  AND S.LEVEL = 3\n"
                             "  AND S.種別 = '文章'\n"
                             "  AND S.Clear = 'clear'\n"
                             "  AND S.SCORE = (\n"
                             " SELECT MAX(Z.SCORE) FROM T20_名前 AS Y, T30_成績 AS Z\n"
                             " WHERE Y.USER－ID = Z.USERID\n"
                             "   AND Y.名前 = 'O''Brien'\n"
                             "   AND Z.LEVEL = 3\n"
                             "   AND Z.Clear = 'clear'\n"
                             "   AND Z.種別 = '文章')"));
    EXPECT_EQ(kindText(0), QStringLiteral("単語"));
    EXPECT_EQ(kindText(1), QStringLiteral("文章"));
    EXPECT_EQ(kindText(2), QStringLiteral("ﾗﾝﾀﾞﾑ"));
}

TEST(SubmissionValues, DatesAndSinglesTakeTheirTextForms) {
    // Dates become yyyy/MM/dd, with a time the hour has no leading zero ("9:05:03"), ISO strings
    // are converted the same way, and a null or unparsable value throws AppError. Singles keep up
    // to seven significant digits without trailing zeros, so 1/3 gives "0.3333333" and 100 gives
    // "100".
    EXPECT_EQ(submissionDateText(QDate(2026, 12, 1)), QStringLiteral("2026/12/01"));
    EXPECT_EQ(submissionDateText(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 3))), QStringLiteral("2026/01/02 9:05:03"));
    EXPECT_EQ(submissionDateText(QStringLiteral("2026-03-04")), QStringLiteral("2026/03/04"));
    EXPECT_EQ(submissionDateText(QStringLiteral("2026-03-04T23:59:00")), QStringLiteral("2026/03/04 23:59:00"));
    EXPECT_THROW(submissionDateText(QVariant()), AppError);
    EXPECT_THROW(submissionDateText(QStringLiteral("yesterday")), AppError);
    EXPECT_EQ(singleText(97.5f), QStringLiteral("97.5"));
    EXPECT_EQ(singleText(1.0f / 3.0f), QStringLiteral("0.3333333"));
    EXPECT_EQ(singleText(95.83333f), QStringLiteral("95.83333"));
    EXPECT_EQ(singleText(100.0f), QStringLiteral("100"));
    EXPECT_EQ(singleText(0.0f), QStringLiteral("0"));
}

TEST(RankingAddresses, AreBuiltOnTheConfiguredServer) {
    const QString host = rankingHost(QStringLiteral("rank.example"), 8080);
    EXPECT_EQ(host, QStringLiteral("http://rank.example:8080"));
    // Port 0 leaves the port out of the host.
    EXPECT_EQ(rankingHost(QStringLiteral("rank.example"), 0), QStringLiteral("http://rank.example"));
    EXPECT_EQ(registrationPageUrl(host), QStringLiteral("http://rank.example:8080/typing/newuser.asp"));
    EXPECT_EQ(passwordReminderUrl(host), QStringLiteral("http://rank.example:8080/typing/passsend.asp"));
    // Every byte of the ID and the password is percent-encoded, letters included, so the '&' in
    // "p&w" stays inside its field.
    EXPECT_EQ(rankingPageUrl(host, QStringLiteral("taro"), QStringLiteral("p&w")),
              QStringLiteral("http://rank.example:8080/typing/login.asp?ctlCmd=*&ctlID=%74%61%72%6F"
                             "&ctlPass=%70%26%77&ctlReturn=Ranking.asp"));
}

namespace {

// Members initialise in declaration order, so the folder with its seeded database exists before
// the fake platform is pointed at its path.
class BestScoreTest : public ::testing::Test {
protected:
    static QStringList data() {
        // Designated initialisers must follow the member order of StoredRun, which is why clear
        // comes before score and score before date.
        QStringList s = {test::userInsert(1, QStringLiteral("たろう")), test::userInsert(2, QStringLiteral("O'Brien")),
                         test::userInsert(3, QStringLiteral("はなこ"))};
        // たろう, level 1, 単語: 150 is the best cleared; 300 timed out; はなこ has 900.
        s << StoredRun{.number = 1, .user = 1, .level = 1, .score = 100}.insert()
          << StoredRun{.number = 2, .user = 1, .level = 1, .score = 150, .date = QStringLiteral("2026-12-05")}.insert()
          << StoredRun{.number = 3, .user = 1, .level = 1, .clear = QStringLiteral("Time Out"), .score = 300}.insert()
          << StoredRun{.number = 1, .user = 3, .level = 1, .score = 900}.insert()
          // A LESSON-like kind that is never one of the three.
          << StoredRun{.number = 4, .user = 1, .level = 2, .kind = QStringLiteral("LESSON"), .score = 500}.insert()
          << StoredRun{.number = 1, .user = 2, .level = 4, .kind = QStringLiteral("ﾗﾝﾀﾞﾑ"), .score = 77}.insert();
        return s;
    }

    test::TempProgramFolder folder{data()};
    test::FakePlatform fake{folder.path()};
};

}  // namespace

// Run 2 wins: 100 is lower, 300 timed out and 900 belongs to another user. Its ISO date comes back
// as "2026/12/05", and MissLetters 2 is its run number.
TEST_F(BestScoreTest, FindsTheUsersBestClearedRunOfTheLevelAndKind) {
    bool found = false;
    BestResult r;
    ASSERT_TRUE(mbGetBestScore(QStringLiteral("たろう"), 1, 0, found, r));
    ASSERT_TRUE(found);
    EXPECT_EQ(r.score, 150);
    EXPECT_EQ(r.date, QStringLiteral("2026/12/05"));
    EXPECT_EQ(r.missLetters, 2);
    EXPECT_EQ(r.type, QStringLiteral("単語"));
    EXPECT_EQ(r.clear, QStringLiteral("clear"));
    EXPECT_EQ(r.level, 1);

    // The login name and password come first, then the run's values as text in kFieldOrder order.
    const auto fields = submissionFields(QStringLiteral("taro"), QStringLiteral("pw"), r);
    const QList<QPair<QString, QString>> expected = {
        {"UserName", "taro"},
        {"Password", "pw"},
        {"Date", "2026/12/05"},
        {"AllLetters", "120"},
        {"InputLetters", "118"},
        {"AllWords", "24"},
        {"InputWords", "23"},
        {"MissLetters", "2"},
        {"MissWords", "1"},
        {"CorrectLetters", "97.5"},
        {"CorrectWords", "95.83333"},
        {"LPerSecond", "3.25"},
        {"WPerMinute", "38.4"},
        {"FastKey", "J"},
        {"LateKey", "Q"},
        {"SurplusKey", "2"},
        {"Type", "単語"},
        {"AllTime", "37"},
        {"Level", "1"},
        {"Clear", "clear"},
        {"Score", "150"},
    };
    EXPECT_EQ(fields, expected);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(BestScoreTest, FindsNothingWhereNoClearedRunOfThatKindExists) {
    struct Case {
        const char* name;
        qint16 level, kind;
    };
    // Kind 1 was never stored, level 2 has only the LESSON run, level 10 has nothing and the last
    // name is unknown. found starts true to show the call resets it, and the call still succeeds.
    const Case cases[] = {{"たろう", 1, 1}, {"たろう", 2, 0}, {"たろう", 2, 2}, {"たろう", 10, 2}, {"誰か", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = true;
        BestResult r;
        EXPECT_TRUE(mbGetBestScore(QString::fromUtf8(c.name), c.level, c.kind, found, r));
        EXPECT_FALSE(found);
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(BestScoreTest, ANameWithAnApostropheIsFoundLikeAnyOther) {
    bool found = false;
    BestResult r;
    ASSERT_TRUE(mbGetBestScore(QStringLiteral("O'Brien"), 4, 2, found, r));
    EXPECT_TRUE(found);
    EXPECT_EQ(r.score, 77);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

// Two runs both score 150; one result comes back, and which run it is isn't checked.
TEST_F(BestScoreTest, RunsSharingTheBestScoreGiveOneResult) {
    Connection::open().execute(
        StoredRun{.number = 9, .user = 1, .level = 1, .score = 150, .date = QStringLiteral("2026-12-09")}.insert());
    bool found = false;
    BestResult r;
    ASSERT_TRUE(mbGetBestScore(QStringLiteral("たろう"), 1, 0, found, r));
    EXPECT_TRUE(found);
    EXPECT_EQ(r.score, 150);
}

TEST_F(BestScoreTest, AnUnreadableRowIsReportedByTheQueryAndFails) {
    // Setting a column of run 2, the best row, to NULL makes reading it fail: the call returns
    // false, found is false and exactly one error box is shown.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET 速いKey = NULL WHERE UserID = 1 AND 回数 = 2"));
    bool found = true;
    BestResult r;
    EXPECT_FALSE(mbGetBestScore(QStringLiteral("たろう"), 1, 0, found, r));
    EXPECT_FALSE(found);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt,
              QStringLiteral("frmSend mbGetBestScore\r\nErr : 94 Null の使い方が不正です。"));
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("エラー"));
}

TEST_F(BestScoreTest, TheServerSettingsComeFromTheManagementRow) {
    // The getters read the management row; once it is deleted they give an empty name and path and
    // port 0 without showing any message.
    Connection::open().execute(test::serverUpdate(QStringLiteral("rank.example"), 8081, QStringLiteral("/x.asp")));
    EXPECT_EQ(msGetServerName(), QStringLiteral("rank.example"));
    EXPECT_EQ(miGetPortNo(), 8081);
    EXPECT_EQ(msGetPath(), QStringLiteral("/x.asp"));
    Connection::open().execute(QStringLiteral("DELETE FROM T50_KANRIMST"));
    EXPECT_EQ(msGetServerName(), QString());
    EXPECT_EQ(miGetPortNo(), 0);
    EXPECT_EQ(msGetPath(), QString());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}
