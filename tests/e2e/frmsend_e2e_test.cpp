// The submission screens driven with real key and mouse events on a real
// program folder, posting to a real HTTP server on the loopback interface.
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmResult.h"
#include "submission/FrmMsg.h"
#include "submission/FrmSend.h"
#include "submission/FrmSending.h"
#include "submission/LinkLabel.h"
#include "submission/LoopbackHttpServer.h"
#include "submission/SubmissionFixtures.h"
#include "submission/cHttp.h"
#include "support/FakePorts.h"
#include "support/RecordingNavigator.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace quenor;
using Server = test::LoopbackHttpServer;
using test::StoredRun;
using namespace std::chrono_literals;

namespace {

// These are the SQL inserts for user 1 and four stored runs. The fourth has the highest score but
// is marked Time Out, so the sending tests expect only the first three to be posted.
QStringList storedRuns() {
    return {
        test::userInsert(1, QStringLiteral("たろう")),
        StoredRun{.number = 1, .level = 1, .kind = QStringLiteral("文章"), .score = 90}.insert(),
        StoredRun{.number = 2, .level = 3, .kind = QStringLiteral("単語"), .score = 140}.insert(),
        StoredRun{.number = 3, .level = 3, .kind = QStringLiteral("ﾗﾝﾀﾞﾑ"), .score = 70}.insert(),
        StoredRun{
            .number = 4, .level = 3, .kind = QStringLiteral("ﾗﾝﾀﾞﾑ"), .clear = QStringLiteral("Time Out"), .score = 300}
            .insert()};
}

// Members are initialised in declaration order before the constructor body runs. The loopback
// server therefore has its port, and the folder's database exists, when the body writes the server
// setting.
class FrmSendEndToEnd : public ::testing::Test {
protected:
    FrmSendEndToEnd() {
        // This keeps loopback addresses out of any proxy configured in the environment.
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        // The stored server setting is pointed at the loopback server, so submissions and the
        // links the screens build use its address and port.
        Connection::open().execute(test::serverUpdate(QStringLiteral("127.0.0.1"), server.port()));
        screens.reset();
        defineScreens();
        // User 1 is the user the stored runs were inserted for.
        giUserID = 1;
        result = screens.form<FrmResult>(QStringLiteral("frmResult"));
        result->lblName()->setText(QStringLiteral("たろう"));
        // The result screen is loaded with a name and shown, because openSend copies its user name
        // from there.
        result->show();
    }
    ~FrmSendEndToEnd() override {
        // The default timeouts are set through a static setter, and some tests shorten them, so
        // they are restored here before the next test.
        cHttp::setDefaultTimeouts(cHttp::DefaultConnectTimeout, cHttp::DefaultTotalTimeout);
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads the send screen as the result screen's send button does.
    FrmSend* openSend() {
        // The form is loaded through the registry, so screens.find reports it until it is closed.
        auto* send = screens.form<FrmSend>(QStringLiteral("frmSend"));
        send->setUserName(result->userName());
        EXPECT_TRUE(send->Loaded());
        send->show();
        QApplication::setActiveWindow(send);
        EXPECT_TRUE(QTest::qWaitForWindowActive(send));
        return send;
    }

    void type(QLineEdit* box, const QString& text) {
        // The focus is set on the box before typing, so the key clicks are delivered to it.
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    // Runs `act` once the screen is loaded and visible (a modal screen runs
    // its own event loop, so the test acts from a timer).
    void whenShown(const QString& formName, std::function<void(Screen*)> act) {
        // The poll timer is parented to the result screen, so it goes away with that screen if the
        // awaited form never appears. Every 5 ms it checks whether the named screen is loaded and
        // visible. It stops and schedules its own deletion before calling act, so act runs only
        // once.
        auto* poll = new QTimer(result);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, formName, act] {
            Screen* s = screens.find(formName);
            if (!s || !s->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            act(s);
        });
        poll->start();
    }

    QStringList prompts() const {
        QStringList out;
        for (const auto& m : fake.messages.shown) out << m.prompt;
        return out;
    }

    // The server is declared first, so its port exists when the folder and constructor need it,
    // and it is destroyed after them.
    Server server;
    test::TempProgramFolder folder{storedRuns(), true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
    FrmResult* result = nullptr;
};

TEST_F(FrmSendEndToEnd, EnterSendsEscCancelsAndAFocusedButtonTakesItsOwnEnter) {
    // Enter in a box sends.
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));
    // The queued No answers the ranking question, so no ranking page is opened.
    fake.messages.answerNext(vbNo);
    QTest::keyClick(send->txtPassword(), Qt::Key_Return);
    // Three bodies arrive, one for each best cleared result; the Time Out run is not sent.
    EXPECT_EQ(server.bodies().size(), 3);
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);

    // Esc cancels, and so does Enter on the focused cancel button.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "Enter on cancel");
        send = openSend();
        type(send->txtUserID(), QStringLiteral("taro"));
        type(send->txtPassword(), QStringLiteral("pw"));
        if (escape) {
            QTest::keyClick(send->txtUserID(), Qt::Key_Escape);
        } else {
            send->cmdCancel()->setFocus();
            QTest::keyClick(send->cmdCancel(), Qt::Key_Return);
        }
        EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
        EXPECT_EQ(server.bodies().size(), 3);  // nothing more was sent
        EXPECT_FALSE(screens.programEnded());
    }
}

TEST_F(FrmSendEndToEnd, WithoutAUserNameNothingIsSentAndTheUserIsToldSo) {
    // A failed step through the history leaves the result screen without a name.
    result->lblName()->clear();
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("ユーザー名がないため、送信する成績はありません。")});
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Quenor Typing"));
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), result);
}

}  // namespace

TEST_F(FrmSendEndToEnd, SendingPostsEveryBestResultInOrderThenOffersTheRankingAndReturnsToTheResults) {
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    // The password containing a space is posted exactly as typed.
    type(send->txtPassword(), QStringLiteral("pa ss"));
    EXPECT_EQ(send->txtPassword()->echoMode(), QLineEdit::Password);
    fake.messages.answerNext(vbYes);
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);

    const auto bodies = server.bodies();
    ASSERT_EQ(bodies.size(), 3);
    // The expected order is level 1 first; within level 3 the word run comes before the random
    // run. The Time Out run with score 300 is absent.
    const char* order[][3] = {{"1", "文章", "90"}, {"3", "単語", "140"}, {"3", "ﾗﾝﾀﾞﾑ", "70"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto fields = test::decodeForm(bodies[i]);
        // Every body has the same field names in the same order as kFieldOrder.
        EXPECT_EQ(test::fieldNames(fields), test::kFieldOrder);
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("UserName")), QStringLiteral("taro"));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Password")), QStringLiteral("pa ss"));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Level")), QString::fromUtf8(order[i][0]));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Type")), QString::fromUtf8(order[i][1]));
        EXPECT_EQ(test::fieldValue(fields, QStringLiteral("Score")), QString::fromUtf8(order[i][2]));
    }
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("送信完了しました。\r\nランキングを見ますか？")});
    // Answering Yes to the completion question opens exactly one URL, the ranking login page for
    // the typed user id on the configured host and port.
    ASSERT_EQ(fake.url.opened.size(), 1);
    EXPECT_TRUE(fake.url.opened[0].toString().startsWith(
        QStringLiteral("http://127.0.0.1:%1/typing/login.asp?ctlCmd=*&ctlID=taro").arg(server.port())));
    // Back on the result screen: the send screen and the notice are gone.
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmSending")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), result);
    // The override cursor set while sending has been restored by the time control returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(screens.programEnded());
}

TEST_F(FrmSendEndToEnd, TheNoticeIsShownAndClosedThroughTheScreenFlow) {
    // The recorder is created after the fixture's constructor has shown the result screen, so it
    // sees only the hand-overs of the send.
    test::RecordingNavigator flow;
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));
    fake.messages.answerNext(vbNo);
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_EQ(server.bodies().size(), 3);
    ASSERT_FALSE(flow.handOvers.isEmpty());
    EXPECT_EQ(flow.handOvers.first(), QStringLiteral("showSendingNotice"));
    EXPECT_EQ(flow.count(QStringLiteral("showSendingNotice")), 1);
    // The notice is opened once through the screen flow and closed through it as the last
    // hand-over.
    EXPECT_EQ(flow.handOvers.last(), QStringLiteral("closeSendingNotice"));
    EXPECT_EQ(screens.find(QStringLiteral("frmSending")), nullptr);
}

TEST_F(FrmSendEndToEnd, WithoutAClearedResultNoRequestGoesOutAndTheUserIsStillAsked) {
    // With every run marked Time Out there is nothing to post. The user still gets the completion
    // question, and answering No opens nothing.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET Clear = 'Time Out'"));
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));
    fake.messages.answerNext(vbNo);
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("送信完了しました。\r\nランキングを見ますか？")});
    EXPECT_TRUE(fake.url.opened.isEmpty());
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
}

TEST_F(FrmSendEndToEnd, ABlankBoxIsReportedAndTheScreenStaysForCorrection) {
    FrmSend* send = openSend();
    type(send->txtPassword(), QStringLiteral("pw"));
    // The first click has an empty ID. The second click has an ID of spaces only, which is also
    // refused with the ID prompt. In both cases the focus goes back to the ID box.
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    type(send->txtUserID(), QStringLiteral("   "));
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_TRUE(send->txtUserID()->hasFocus());
    send->txtUserID()->clear();
    send->txtPassword()->clear();
    type(send->txtUserID(), QStringLiteral("taro"));
    // A password of spaces only is refused with the password prompt and the focus moves to that
    // box.
    type(send->txtPassword(), QStringLiteral("  "));
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_TRUE(send->txtPassword()->hasFocus());

    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("ユーザーIDを入力してください"),
                                      QStringLiteral("ユーザーIDを入力してください"),
                                      QStringLiteral("パスワードを入力してください")}));
    // Every refusal is shown with the critical icon and the program's title.
    for (const auto& box : fake.messages.shown) {
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.title, QStringLiteral("Quenor Typing"));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), send);
    EXPECT_TRUE(send->isVisible());
}

TEST_F(FrmSendEndToEnd, ARefusalShowsTheServersMessageAndLinkInTheMessageWindow) {
    // The refusal body is CP932 text made of an "NG:" prefix, the message, an <A> separator and a
    // link. The message window shows the message and the link separately.
    server.script(Server::Reply::http(
        200, test::toCp932Bytes("NG:IDかパスワードが違います<A>http://127.0.0.1/typing/passsend.asp")));
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("wrong"));

    QString shownMessage, shownLink;
    bool sendHidden = false, noticeGone = false;
    // The handler is registered before the click, because the message window runs its own modal
    // loop and the click does not return until that window closes.
    whenShown(QStringLiteral("frmMsg"), [&](Screen* shown) {
        auto* msg = qobject_cast<FrmMsg*>(shown);
        ASSERT_NE(msg, nullptr);
        shownMessage = msg->lblMsg()->text();
        shownLink = msg->lblLink()->text();
        // While the message window is up, the send screen is already hidden and the sending notice
        // is already gone.
        sendHidden = !send->isVisible();
        noticeGone = screens.find(QStringLiteral("frmSending")) == nullptr;
        QTest::mouseClick(msg->lblLink(), Qt::LeftButton);
        QTest::mouseClick(msg->cmdOK(), Qt::LeftButton);
    });
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);

    EXPECT_EQ(shownMessage, QStringLiteral("IDかパスワードが違います"));
    EXPECT_EQ(shownLink, QStringLiteral("http://127.0.0.1/typing/passsend.asp"));
    EXPECT_TRUE(sendHidden);
    EXPECT_TRUE(noticeGone);
    // Clicking the link label opens exactly the server's link, and nothing goes through a message
    // box.
    EXPECT_EQ(fake.url.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1/typing/passsend.asp"))});
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(screens.find(QStringLiteral("frmMsg")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
}

TEST_F(FrmSendEndToEnd, TheRefusalWindowOpensOnlyWebLinksOfTheRankingServer) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/typing/newuser.asp", true},
        {"https://127.0.0.1/typing/passsend.asp", true},
        {"file:///etc/passwd", false},
        {"http://evil.example/typing/newuser.asp", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://user@127.0.0.1/", false},
        {"javascript:alert(1)", false},
        {"smb://127.0.0.1/share", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fake.url.opened.clear();
        // Each pass scripts a fresh refusal and opens a new send screen, because the previous one
        // closed after its refusal.
        server.script(Server::Reply::http(200, "NG:no<A>" + QByteArray(c.link)));
        FrmSend* send = openSend();
        type(send->txtUserID(), QStringLiteral("taro"));
        type(send->txtPassword(), QStringLiteral("wrong"));
        bool looksLikeALink = false;
        whenShown(QStringLiteral("frmMsg"), [&](Screen* shown) {
            auto* msg = qobject_cast<FrmMsg*>(shown);
            ASSERT_NE(msg, nullptr);
            looksLikeALink = msg->lblLink()->opensCaption();
            QTest::mouseClick(msg->lblLink(), Qt::LeftButton);
            QTest::mouseClick(msg->cmdOK(), Qt::LeftButton);
        });
        QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
        EXPECT_EQ(looksLikeALink, c.opens);
        EXPECT_EQ(fake.url.opened.size(), c.opens ? 1 : 0);
    }
}

TEST_F(FrmSendEndToEnd, TheNoticePaintsWhileSendingAndItsCancelButtonEndsTheSubmission) {
    // A 2 s connect and 20 s total timeout leave the stalled request running long after the
    // notice's checks.
    cHttp::setDefaultTimeouts(2000ms, 20000ms);
    Server::Reply stalled = Server::Reply::http(200, "OK:" + QByteArray(2000, 'x'));
    // The split point is the index of the blank line plus 6: the 4 bytes of "\r\n\r\n" and the 2
    // bytes "OK". The first part ends there, and the rest follows with dribble set to 100 ms, so
    // the request is still open when the notice is checked.
    stalled.splitAt = stalled.bytes.indexOf("\r\n\r\n") + 6;
    stalled.dribble = 100ms;
    server.script(stalled);
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));

    int paintsBefore = -1, paintsAfter = -1;
    bool restOfGameBlocked = false;
    whenShown(QStringLiteral("frmSending"), [&](Screen* shown) {
        auto* notice = qobject_cast<FrmSending*>(shown);
        ASSERT_NE(notice, nullptr);
        // After 300 ms the test checks that the notice is the active modal window, records its
        // paint count and asks for a repaint. 200 ms later it reads the count again and presses
        // the notice's cancel button.
        QTimer::singleShot(300ms, notice, [&, notice] {
            restOfGameBlocked = QApplication::activeModalWidget() == notice;
            paintsBefore = notice->paintCount();
            notice->update();
            QTimer::singleShot(200ms, notice, [&, notice] {
                paintsAfter = notice->paintCount();
                QTest::mouseClick(notice->cmdCancel(), Qt::LeftButton);
            });
        });
    });
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    // The click must return in under 5 s, well before the 20 s total timeout, so the cancel, not
    // the timeout, ended the submission.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_GT(paintsAfter, paintsBefore) << "the notice repainted while the request ran";
    EXPECT_TRUE(restOfGameBlocked) << "the notice is the only window taking input";
    // Cancelling from the notice shows no message box and closes both the send screen and the
    // notice.
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmSending")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmSendEndToEnd, ASilentServerEndsInTheSendFailureAndNeverFreezesTheGame) {
    // Both timeouts are 1 s, so a server that never answers ends the send with the timeout error
    // prompt, and both screens close with the cursor restored.
    cHttp::setDefaultTimeouts(1000ms, 1000ms);
    server.script(Server::Reply::neverAnswers());
    FrmSend* send = openSend();
    type(send->txtUserID(), QStringLiteral("taro"));
    type(send->txtPassword(), QStringLiteral("pw"));
    QTest::mouseClick(send->cmdSend(), Qt::LeftButton);
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("送信中にエラーが発生しました。\r\nﾀｲﾑｱｳﾄ：時間内に応答がありませんでした")});
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmSending")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmSendEndToEnd, TheLinksLeadToTheRankingSitesPagesAndCancelSendsNothing) {
    FrmSend* send = openSend();
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    // Both link labels are built from the configured host and port, and clicking each opens that
    // page.
    EXPECT_EQ(send->lblLink(0)->text(), host + QStringLiteral("/typing/newuser.asp"));
    EXPECT_EQ(send->lblLink(1)->text(), host + QStringLiteral("/typing/passsend.asp"));
    QTest::mouseClick(send->lblLink(0), Qt::LeftButton);
    QTest::mouseClick(send->lblLink(1), Qt::LeftButton);
    EXPECT_EQ(fake.url.opened, (QList<QUrl>{QUrl(host + QStringLiteral("/typing/newuser.asp")),
                                            QUrl(host + QStringLiteral("/typing/passsend.asp"))}));

    // Pasted line breaks are taken out of both boxes.
    send->txtUserID()->setText(QStringLiteral("ta\r\nro"));
    send->txtPassword()->setText(QStringLiteral("p\nw\r"));
    EXPECT_EQ(send->txtUserID()->text(), QStringLiteral("taro"));
    EXPECT_EQ(send->txtPassword()->text(), QStringLiteral("pw"));

    // Cancel closes the send screen without any request, message box or program end.
    QTest::mouseClick(send->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(screens.find(QStringLiteral("frmSend")), nullptr);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_FALSE(screens.programEnded());
}
