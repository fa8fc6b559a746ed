/*
 * Runs the whole result submission, gzSubmitBestResults, against a loopback server. A temporary
 * program folder holds stored users and runs, and fakes take the place of message boxes and URL
 * opening. The fixture writes the server's address into the database, so the flow reads its target
 * from there. Each test scripts replies, submits, then checks the requests that arrived, the boxes
 * shown, the refusals and notice closings that RecordingScreens records, and any page opened.
 * Together the tests fix which stored runs are sent, in what order, when sending stops and what
 * the user sees for each outcome.
 */
#include "LoopbackHttpServer.h"
#include "SubmissionFixtures.h"
#include "core/Database.h"
#include "submission/SubmissionFlow.h"
#include "submission/cHttp.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quenor;
using Server = test::LoopbackHttpServer;
using test::StoredRun;
using namespace std::chrono_literals;

namespace {

// Records the flow's screen calls instead of showing windows. closed counts sending-notice
// closings, and refusals keeps each refusal's message and link in call order.
struct RecordingScreens : SubmissionScreens {
    void closeSendingNotice() override { ++closed; }
    void showRefusal(const QString& message, const QString& link) override { refusals.append({message, link}); }
    int closed = 0;
    QList<QPair<QString, QString>> refusals;
};

// たろう has cleared level 1 単語 and 文章 and level 3 ﾗﾝﾀﾞﾑ; everything
// else is a time-out, a lower score or another user's run.
QStringList storedRuns() {
    // Run 2 loses to run 1's score of 120 at the same level and kind, and the level 5 run with 999
    // belongs to user 2. That leaves three posts for user 1.
    return {
        test::userInsert(1, QStringLiteral("たろう")),
        test::userInsert(2, QStringLiteral("じろう")),
        StoredRun{.number = 1, .level = 1, .kind = QStringLiteral("単語"), .score = 120}.insert(),
        StoredRun{.number = 2, .level = 1, .kind = QStringLiteral("単語"), .score = 80}.insert(),
        StoredRun{.number = 3, .level = 1, .kind = QStringLiteral("文章"), .score = 95}.insert(),
        StoredRun{
            .number = 4, .level = 2, .kind = QStringLiteral("単語"), .clear = QStringLiteral("Time Out"), .score = 60}
            .insert(),
        StoredRun{.number = 5,
                  .level = 3,
                  .kind = QStringLiteral("ﾗﾝﾀﾞﾑ"),
                  .score = 210,
                  .date = QStringLiteral("2026-12-10")}
            .insert(),
        StoredRun{.number = 1, .user = 2, .level = 5, .kind = QStringLiteral("単語"), .score = 999}.insert()};
}

class SubmissionFlowTest : public ::testing::Test {
protected:
    // Points the database at this fixture's server and sets the default time-outs to 2 s connect
    // and 5 s total. The destructor puts back the built-in defaults, so later tests do not inherit
    // values changed here or in a test.
    SubmissionFlowTest() {
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        Connection::open().execute(test::serverUpdate(QStringLiteral("127.0.0.1"), server.port()));
        cHttp::setDefaultTimeouts(2000ms, 5000ms);
    }
    ~SubmissionFlowTest() override {
        cHttp::setDefaultTimeouts(cHttp::DefaultConnectTimeout, cHttp::DefaultTotalTimeout);
    }

    // The password holds a space so the first test can check that it travels as %20 and comes back
    // decoded in the ranking page's query.
    void submit(const QString& userName = QStringLiteral("たろう")) {
        cHttp client;
        gzSubmitBestResults(client, QStringLiteral("taro"), QStringLiteral("pa ss"), userName, screens);
    }

    // Only the prompt texts, in the order the boxes were shown.
    QStringList prompts() const {
        QStringList out;
        for (const auto& m : fake.messages.shown) out << m.prompt;
        return out;
    }

    Server server;
    // fake is built from folder.path(), so folder must stay declared before fake; members are
    // built in declaration order.
    test::TempProgramFolder folder{storedRuns()};
    test::FakePlatform fake{folder.path()};
    RecordingScreens screens;
};

// The question asked after a submission ends, two lines joined by CRLF.
const QString kAskRanking = QStringLiteral("送信完了しました。\r\nランキングを見ますか？");

}  // namespace

TEST_F(SubmissionFlowTest, EachBestClearedResultIsPostedInLevelAndKindOrderThenTheRankingIsOffered) {
    // The first box shown gets Yes, so the flow goes on to open the ranking page.
    fake.messages.answerNext(vbYes);
    submit();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    // The first request byte for byte: the 21 fields in their order, every byte escaped.
    const QByteArray firstBody =
        "UserName=%74%61%72%6F&Password=%70%61%20%73%73&Date=%32%30%32%36%2F%31%32%2F%30%31"
        "&AllLetters=%31%32%30&InputLetters=%31%31%38&AllWords=%32%34&InputWords=%32%33&MissLetters=%31"
        "&MissWords=%31&CorrectLetters=%39%37%2E%35&CorrectWords=%39%35%2E%38%33%33%33%33&LPerSecond=%33%2E%32%35"
        "&WPerMinute=%33%38%2E%34&FastKey=%4A&LateKey=%51&SurplusKey=%32&Type=%92%50%8C%EA&AllTime=%33%37"
        "&Level=%31&Clear=%63%6C%65%61%72&Score=%31%32%30";
    EXPECT_EQ(requests[0],
              "POST /typing/regist.asp HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) +
                  "\r\nUser-Agent: quenor HTTP Agent\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                  "Pragma: no-cache\r\nContent-Length: " +
                  QByteArray::number(firstBody.size()) + "\r\n\r\n" + firstBody);

    struct Expected {
        const char* type;
        const char* level;
        const char* score;
        const char* date;
    };
    const Expected expected[] = {
        {"単語", "1", "120", "2026/12/01"}, {"文章", "1", "95", "2026/12/01"}, {"ﾗﾝﾀﾞﾑ", "3", "210", "2026/12/10"}};
    // The other two bodies are decoded and checked field by field, and all three keep the names in
    // test::kFieldOrder.
    const auto bodies = server.bodies();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto fields = test::decodeForm(bodies[i]);
        EXPECT_EQ(test::fieldNames(fields), test::kFieldOrder);
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("UserName")), QStringLiteral("taro"));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Password")), QStringLiteral("pa ss"));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Type")), QString::fromUtf8(expected[i].type));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Level")), QString::fromUtf8(expected[i].level));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Score")), QString::fromUtf8(expected[i].score));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Date")), QString::fromUtf8(expected[i].date));
    }

    // The sending notice is closed exactly once.
    EXPECT_EQ(screens.closed, 1);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, kAskRanking);
    EXPECT_EQ(fake.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(fake.messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Quenor Typing"));
    ASSERT_EQ(fake.url.opened.size(), 1);
    const QUrl page = fake.url.opened[0];
    // The ranking page is login.asp on the same host and port as the posts. Its query carries the
    // login, the password and Ranking.asp as the page to return to. ctlPass is read fully decoded
    // because the space is escaped in the URL.
    EXPECT_EQ(page.toString(QUrl::RemoveQuery),
              QStringLiteral("http://127.0.0.1:%1/typing/login.asp").arg(server.port()));
    const QUrlQuery query(page);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ctlCmd")), QStringLiteral("*"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ctlID")), QStringLiteral("taro"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ctlPass"), QUrl::FullyDecoded), QStringLiteral("pa ss"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("ctlReturn")), QStringLiteral("Ranking.asp"));
}

TEST_F(SubmissionFlowTest, WithoutAClearedResultNothingIsSentAndTheUserIsStillAsked) {
    // A user with no stored runs sends nothing, yet the ranking question is still asked, and the
    // No answer keeps the page closed.
    fake.messages.answerNext(vbNo);
    submit(QStringLiteral("さぶろう"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(prompts(), QStringList{kAskRanking});
    EXPECT_EQ(screens.closed, 1);
    EXPECT_TRUE(fake.url.opened.isEmpty());
}

TEST_F(SubmissionFlowTest, TheFirstReplyThatIsNotOkEndsTheSubmissionWithItsReport) {
    struct Case {
        const char* name;
        Server::Reply reply;
        QStringList boxes;
        QList<QPair<QString, QString>> refusals;
        int noticeClosed;
    };
    // Prefix of the box for failures found on the client side; a server's ERR text is shown
    // without it.
    const QString failed = QStringLiteral("送信中にエラーが発生しました。\r\n");
    // NG replies go to the refusal window with their link, and ERR replies to a box with the
    // server's text. An empty, colon-less or unknown reply gets the no-answer box. Only the failed
    // sends, 404 and silence, leave the notice open (noticeClosed 0).
    const Case cases[] = {
        {"refused with a link",
         Server::Reply::http(200, test::toCp932Bytes("NG:IDが違います<A>http://r/typing/newuser.asp")),
         {},
         {{QStringLiteral("IDが違います"), QStringLiteral("http://r/typing/newuser.asp")}},
         1},
        {"refused without a link",
         Server::Reply::http(200, test::toCp932Bytes("NG:締め切りました")),
         {},
         {{QStringLiteral("締め切りました"), QString()}},
         1},
        {"server error",
         Server::Reply::http(200, test::toCp932Bytes("ERR:データベースエラー")),
         {QStringLiteral("データベースエラー")},
         {},
         1},
        {"empty body",
         Server::Reply::http(200, ""),
         {failed + QStringLiteral("送信先サーバから応答がありませんでした。")},
         {},
         1},
        {"no colon",
         Server::Reply::http(200, "<html>hello</html>"),
         {failed + QStringLiteral("送信先サーバから応答がありませんでした。")},
         {},
         1},
        {"unknown code",
         Server::Reply::http(200, "WAIT:later"),
         {failed + QStringLiteral("送信先サーバから応答がありませんでした。")},
         {},
         1},
        {"status 404",
         Server::Reply::http(404, "OK:"),
         {failed + QStringLiteral("送信先のページがみつかりませんでした。")},
         {},
         0},
        {"silent server",
         Server::Reply::neverAnswers(),
         {failed + QStringLiteral("ﾀｲﾑｱｳﾄ：時間内に応答がありませんでした")},
         {},
         0},
        {"a long error, cut for its box",
         Server::Reply::http(200, "ERR:" + QByteArray(5000, 'e')),
         {QString(kShownReplyChars, u'e') + QStringLiteral("…")},
         {},
         1},
        {"a long refusal, cut for its window",
         Server::Reply::http(200, "NG:" + QByteArray(5000, 'n') + "<A>http://r/" + QByteArray(5000, 'l')),
         {},
         {{QString(kShownReplyChars, u'n') + QStringLiteral("…"),
           QStringLiteral("http://r/") + QString(kShownReplyChars - 9, u'l') + QStringLiteral("…")}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the silent server has to wait for the time-out.
        cHttp::setDefaultTimeouts(2000ms, c.reply.silent ? 1000ms : 5000ms);
        // Each case gets its own server and points the database at it, so requests() counts only
        // that case's posts.
        Server local;
        Connection::open().execute(test::serverUpdate(QStringLiteral("127.0.0.1"), local.port()));
        local.script(c.reply);
        fake.messages.shown.clear();
        // Reset so that closed and refusals count only this case.
        screens = RecordingScreens{};
        submit();
        // Nothing after the first result is sent.
        EXPECT_EQ(local.requests().size(), 1);
        EXPECT_EQ(prompts(), c.boxes);
        for (const auto& box : fake.messages.shown) {
            EXPECT_EQ(box.icon, MsgIcon::Critical);
            EXPECT_EQ(box.title, QStringLiteral("Quenor Typing"));
        }
        EXPECT_EQ(screens.refusals, c.refusals);
        EXPECT_EQ(screens.closed, c.noticeClosed);
        EXPECT_TRUE(fake.url.opened.isEmpty());
    }
}

namespace {
// Headers at once, then the body a byte at a time: a server that stalls mid-reply.
Server::Reply stalledReply() {
    Server::Reply r = Server::Reply::http(200, "OK:" + QByteArray(2000, 'x'));
    // Six past the start of the blank line puts "OK" in the first write. The other 2001 bytes at
    // 100 ms each would take over three minutes, longer than any limit used here.
    r.splitAt = r.bytes.indexOf("\r\n\r\n") + 6;
    r.dribble = 100ms;
    return r;
}
}  // namespace

TEST_F(SubmissionFlowTest, AStalledServerEndsTheWholeSubmissionAtItsTimeLimitWhileTheScreenThreadRuns) {
    // Each request alone could take 20 s; the submission as a whole has 1.5 s.
    cHttp::setDefaultTimeouts(2000ms, 20000ms);
    // The first run is accepted, so it is the second request that the time limit ends, and two
    // requests arrive.
    server.script(Server::Reply::http(200, "OK:"));
    server.script(stalledReply());
    // The timer ticks every 20 ms on this thread. More than 10 ticks during the blocking call show
    // that the flow kept the event loop running.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    const auto start = std::chrono::steady_clock::now();
    cHttp client;
    // The last argument, 1500 ms, limits the whole submission and not each request.
    gzSubmitBestResults(client, QStringLiteral("taro"), QStringLiteral("pw"), QStringLiteral("たろう"), screens,
                        1500ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_GT(ticks, 10) << "the screen thread handled its events while the requests ran";
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("送信中にエラーが発生しました。\r\nﾀｲﾑｱｳﾄ：時間内に応答がありませんでした")});
    // A time-out leaves the sending notice open, as the failed sends above do.
    EXPECT_EQ(screens.closed, 0);
}

TEST_F(SubmissionFlowTest, ACancelEndsTheSubmissionWithoutABox) {
    cHttp::setDefaultTimeouts(2000ms, 20000ms);
    server.script(stalledReply());
    cHttp client;
    // The single-shot cancel fires from this thread's event loop 300 ms in, while the first
    // request stalls.
    QTimer::singleShot(300ms, [&client] { client.cancel(); });
    const auto start = std::chrono::steady_clock::now();
    gzSubmitBestResults(client, QStringLiteral("taro"), QStringLiteral("pw"), QStringLiteral("たろう"), screens);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(server.requests().size(), 1) << "nothing is sent after the cancel";
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(screens.refusals.isEmpty());
    EXPECT_TRUE(fake.url.opened.isEmpty());
}

TEST_F(SubmissionFlowTest, AnAcceptedResultIsFollowedByTheNextAndAnyRefusalStopsThere) {
    server.script(Server::Reply::http(200, "OK:thanks"));
    // The second run's refusal ends the flow, so the third stored run is never sent.
    server.script(Server::Reply::http(200, "NG:no<A>http://r/"));
    submit();
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(fake.messages.shown.isEmpty());  // the server's OK text is not shown
    ASSERT_EQ(screens.refusals.size(), 1);
    EXPECT_EQ(screens.refusals[0].first, QStringLiteral("no"));
}

TEST_F(SubmissionFlowTest, AClientThatCannotConnectReportsTheStepWithoutAFullStop) {
    // An empty server name makes bStartHTTPSession fail. The box text then lacks the full stop
    // that the send-failure prefix has before its CRLF.
    Connection::open().execute(test::serverUpdate(QString(), 0));
    submit();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("送信中にエラーが発生しました\r\nHTTPｾｯｼｮﾝ開始失敗")});
    EXPECT_EQ(screens.closed, 0);
}

TEST_F(SubmissionFlowTest, AFailedBestResultQueryEndsTheSubmissionWithItsOwnReport) {
    // Level 1 単語 is sent; level 1 文章 cannot be read.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET 総時間 = NULL WHERE 回数 = 3 AND UserID = 1"));
    submit();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("frmSend mbGetBestScore\r\nErr : 94 Null の使い方が不正です。")});
    EXPECT_EQ(screens.closed, 0);
}

TEST_F(SubmissionFlowTest, ThePasswordAppearsInNoBoxWhateverHappens) {
    const QString password = QStringLiteral("s3cret-pw");
    // An ERR reply makes sure at least one box is shown, and the loop below then checks that none
    // of them holds the password.
    server.script(Server::Reply::http(200, "ERR:bad"));
    cHttp client;
    gzSubmitBestResults(client, QStringLiteral("taro"), password, QStringLiteral("たろう"), screens);
    ASSERT_FALSE(fake.messages.shown.isEmpty());
    for (const auto& box : fake.messages.shown) EXPECT_FALSE(box.prompt.contains(password));
}
