/*
 * Drives cHttp against a loopback server that records each request byte for byte and plays
 * scripted replies. A test opens the library session with bInitInet, points the client at the
 * server with bStartHTTPSession, sets fields with zSetPostParam and sends with bSendRequest. It
 * then reads the reply's status, headers and decoded body through the accessors. The tests pin the
 * exact HTTP/1.0 POST on the wire and how fields are ordered and cleared. They also cover which
 * reply counts as a success, the reply size limit, per-request time-outs, a shared deadline, a
 * cancel from another thread and one error description per failed step.
 */
#include "LoopbackHttpServer.h"
#include "submission/Cp932.h"
#include "submission/cHttp.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

#include <thread>

using namespace quenor;
using Server = test::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/typing/regist.asp");

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests to the loopback server never go through a proxy of the machine.
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        qputenv("no_proxy", "127.0.0.1,localhost");
        // The first value is the connect limit and the second the total limit per request. A test
        // that needs a quick time-out lowers the total itself.
        http.setTimeouts(2000ms, 5000ms);
    }

    // The two set-up steps must run in this order, because bStartHTTPSession fails before
    // bInitInet (see EachFailedStepHasItsOwnDescription). ASSERT inside a void helper only leaves
    // the helper, so the calling test goes on after a failed connect.
    void connect() {
        ASSERT_TRUE(http.bInitInet());
        ASSERT_TRUE(http.bStartHTTPSession(QStringLiteral("127.0.0.1"), qint16(server.port())));
    }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server.port()); }

    // The request as this client puts it on the wire.
    QByteArray expectedRequest(const QByteArray& body, bool form = true) const {
        return "POST /typing/regist.asp HTTP/1.0\r\n"
               "Host: " +
               host() +
               "\r\n"
               "User-Agent: quenor HTTP Agent\r\n" +
               QByteArray(form ? "Content-Type: application/x-www-form-urlencoded\r\n" : "") +
               "Pragma: no-cache\r\n"
               "Content-Length: " +
               QByteArray::number(body.size()) +
               "\r\n"
               "\r\n" +
               body;
    }

    // Declared before http, so the server is built first and destroyed after the client that talks
    // to it.
    Server server;
    cHttp http;
};

}  // namespace

TEST_F(HttpTest, AFormGoesOutAsAnHttp10PostWithExactlyTheseHeadersAndBody) {
    connect();
    http.zSetPostParam(QStringLiteral("Level"), QStringLiteral("3"));
    http.zSetPostParam(QStringLiteral("Type"), QStringLiteral("単語"));
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    ASSERT_EQ(server.requests().size(), 1);
    // The name Level stays as written while each value byte, even the digit 3, becomes an escape.
    EXPECT_EQ(server.requests()[0], expectedRequest("Level=%33&Type=%92%50%8C%EA"));
}

// Setting A again keeps its first slot but takes the value 9, while a is a field of its own, so
// four fields go out. An empty QString still sends its name with nothing after "=".
TEST_F(HttpTest, FieldsKeepTheOrderOfTheirFirstSettingAndTakeTheLastValue) {
    connect();
    http.zSetPostParam(QStringLiteral("A"), QStringLiteral("1"));
    http.zSetPostParam(QStringLiteral("B"), QStringLiteral("2"));
    http.zSetPostParam(QStringLiteral("a"), QStringLiteral("x"));  // names are case-sensitive
    http.zSetPostParam(QStringLiteral("A"), QStringLiteral("9"));
    http.zSetPostParam(QStringLiteral("Empty"), QString());
    EXPECT_EQ(http.paramCount(), 4);
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_EQ(server.bodies().value(0), QByteArray("A=%39&B=%32&a=%78&Empty="));
    // A successful send empties the field list.
    EXPECT_EQ(http.paramCount(), 0);
}

TEST_F(HttpTest, WithoutFieldsOrWithAnotherMethodTheBodyIsEmpty) {
    connect();
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    // The fields are emptied by every send: a later send without new fields sends none.
    http.zSetPostParam(QStringLiteral("Level"), QStringLiteral("3"));
    // Method 0 is not PostForm, so the request goes out without the form Content-Type and with an
    // empty body, although Level was set just before.
    ASSERT_TRUE(http.bSendRequest(0, kPath));
    // A path without its leading slash still reaches the server as /typing/regist.asp, the same
    // request line as kPath.
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, QStringLiteral("typing/regist.asp")));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0], expectedRequest(""));
    EXPECT_EQ(requests[1], expectedRequest("", false));
    EXPECT_EQ(requests[2], expectedRequest(""));
}

TEST_F(HttpTest, EveryReplyValueIsKeptFromTheLastSuccessfulSend) {
    // The reply body is CP932 bytes padded with spaces, so HTML() has to decode it and trim it.
    const QByteArray body = "  OK:" + toCp932(QStringLiteral("受け付けました")) + "\r\n  ";
    server.script(Server::Reply::http(200, body,
                                      "Server: TestServer/1.0\r\n"
                                      "Last-Modified: Sat, 12 Dec 2026 10:00:00 GMT\r\n"
                                      "Forwarded: for=127.0.0.1\r\n"));
    connect();
    http.zSetPostParam(QStringLiteral("Level"), QStringLiteral("1"));
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_TRUE(http.SendingFlag());
    EXPECT_EQ(http.StatusCode(), QStringLiteral("200"));
    EXPECT_EQ(http.StatusText(), QStringLiteral("OK"));
    EXPECT_EQ(http.Version(), QStringLiteral("HTTP/1.0"));
    EXPECT_EQ(http.ContentType(), QStringLiteral("text/html; charset=Shift_JIS"));
    // ContentLength is the header's text, the byte count of the CP932 body, not the length of the
    // decoded string.
    EXPECT_EQ(http.ContentLength(), QString::number(body.size()));
    EXPECT_EQ(http.LastModified(), QStringLiteral("Sat, 12 Dec 2026 10:00:00 GMT"));
    EXPECT_EQ(http.Forwarded(), QStringLiteral("for=127.0.0.1"));
    EXPECT_EQ(http.Server(), QStringLiteral("TestServer/1.0"));
    // The header lines in the order they arrived; Reply::http puts Content-Type before the three
    // extra headers and Content-Length after them.
    const QString lines[] = {
        QStringLiteral("HTTP/1.0 200 OK"),          QStringLiteral("Content-Type: text/html; charset=Shift_JIS"),
        QStringLiteral("Server: TestServer/1.0"),   QStringLiteral("Last-Modified: Sat, 12 Dec 2026 10:00:00 GMT"),
        QStringLiteral("Forwarded: for=127.0.0.1"), QStringLiteral("Content-Length: ") + http.ContentLength()};
    QString raw, crlf;
    for (const QString& l : lines) {
        raw += l + QChar(0);
        crlf += l + QStringLiteral("\r\n");
    }
    // RawHeaders ends each line with a NUL and the whole block with one more, while
    // ResponseHeaders uses CRLF and a closing blank line as on the wire.
    EXPECT_EQ(http.RawHeaders(), raw + QChar(0));
    EXPECT_EQ(http.ResponseHeaders(), crlf + QStringLiteral("\r\n"));
    EXPECT_EQ(http.RequestMethod(), QStringLiteral("POST"));
    // RequestMethod2 gives the same text as RequestMethod.
    EXPECT_EQ(http.RequestMethod2(), QStringLiteral("POST"));
    EXPECT_EQ(http.Pragma(), QStringLiteral("no-cache"));
    EXPECT_EQ(http.UserAgent(), QStringLiteral("quenor HTTP Agent"));
    const QByteArray sent = server.requests().value(0);
    // RequestHeaders is the sent request up to and including the blank line, without the body.
    EXPECT_EQ(http.RequestHeaders(), QString::fromLatin1(sent.left(sent.indexOf("\r\n\r\n") + 4)));
    // Spaces around the body go, line breaks stay.
    EXPECT_EQ(http.HTML(), QStringLiteral("OK:受け付けました\r\n"));
}

// bSendRequest returns true because a reply arrived, even with status 404. SendingFlag, true here
// only after a 200, is what marks success, and ErrDesc stays empty.
TEST_F(HttpTest, AStatusOtherThan200IsAReplyButNotASuccessfulSending) {
    server.script(Server::Reply::http(404, "missing"));
    connect();
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_FALSE(http.SendingFlag());
    EXPECT_EQ(http.StatusCode(), QStringLiteral("404"));
    EXPECT_EQ(http.StatusText(), QStringLiteral("Not Found"));
    EXPECT_EQ(http.HTML(), QStringLiteral("missing"));
    EXPECT_EQ(http.ErrDesc(), QString());
}

TEST_F(HttpTest, ALongBodyArrivingInPiecesIsDecodedAsOneText) {
    // 2047 ASCII bytes, then "あ" (0x82 0xA0) across the 2048-byte mark and
    // across the two writes of the server, then more text.
    const QByteArray head(2047, 'x');
    const QByteArray tail = QByteArray(3000, 'y') + toCp932(QStringLiteral("終わり"));
    Server::Reply reply = Server::Reply::http(200, head + "\x82\xA0" + tail);
    // splitAt one past the lead byte ends the server's first write between the two bytes of あ. The
    // client must join the pieces before decoding to get あ back instead of replacement characters.
    reply.splitAt = reply.bytes.indexOf("\x82\xA0") + 1;
    server.script(reply);
    connect();
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_EQ(http.HTML(),
              QString::fromLatin1(head) + QStringLiteral("あ") + QString(3000, u'y') + QStringLiteral("終わり"));
}

TEST_F(HttpTest, ASilentServerEndsInAFailedSendNamedAsATimeOut) {
    server.script(Server::Reply::http(200, "OK:first"));
    server.script(Server::Reply::neverAnswers());
    connect();
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    // The first send leaves a good reply behind; the second gets a 1 s total limit against a
    // server that never answers.
    http.setTimeouts(2000ms, 1000ms);
    http.zSetPostParam(QStringLiteral("Password"), QStringLiteral("secret"));
    EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_TRUE(http.TimedOut());
    // ErrDesc names the time-out in half-width katakana and ErrCd carries libcurl's code. ErrMsg
    // holds a non-empty text that does not include the field value.
    EXPECT_TRUE(http.ErrDesc().contains(QStringLiteral("ﾀｲﾑｱｳﾄ")));
    EXPECT_EQ(http.ErrCd(), qint32(CURLE_OPERATION_TIMEDOUT));
    EXPECT_FALSE(http.ErrMsg().isEmpty());
    EXPECT_FALSE(http.ErrMsg().contains(QStringLiteral("secret")));
    // The fields are gone and the earlier reply stays.
    EXPECT_EQ(http.paramCount(), 0);
    EXPECT_EQ(http.HTML(), QStringLiteral("OK:first"));
    EXPECT_TRUE(http.SendingFlag());
    // Both requests reached the server, so the time-out came while waiting for the reply, not
    // while connecting.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(HttpTest, AReplyCutShortAfterItsHeadersIsAFailedSend) {
    struct Case {
        const char* why;
        Server::Reply reply;
        QString desc;
    };
    Server::Reply shortBody;
    // Content-Length promises 100 bytes, but only the seven of "OK:part" arrive before the
    // connection ends.
    shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nOK:part";
    Server::Reply reset = shortBody;
    // The same short reply, ended by a connection reset instead of a close.
    reset.resetAtEnd = true;
    // The headers at once, then a byte every 300 ms: the request's time-out ends it.
    Server::Reply stalled = Server::Reply::http(200, "OK:" + QByteArray(200, 'x'));
    // Six past the start of the blank line puts "OK" in the first write. The other 201 bytes at
    // 300 ms each would take about a minute against the 1.5 s limit.
    stalled.splitAt = stalled.bytes.indexOf("\r\n\r\n") + 6;
    stalled.dribble = 300ms;
    const Case cases[] = {
        {"a body shorter than its length", shortBody, QStringLiteral("応答の受信に失敗しました")},
        {"a reset in the body", reset, QStringLiteral("応答の受信に失敗しました")},
        {"a time-out in the body", stalled, QStringLiteral("ﾀｲﾑｱｳﾄ：時間内に応答がありませんでした")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A good reply first in each case, so the test can show that the cut reply does not
        // replace it.
        server.script(Server::Reply::http(200, "OK:earlier"));
        server.script(c.reply);
        // The session is started again for each case before its pair of sends.
        connect();
        http.setTimeouts(2000ms, 1500ms);
        ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
        EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
        EXPECT_EQ(http.ErrDesc(), c.desc);
        EXPECT_EQ(http.HTML(), QStringLiteral("OK:earlier")) << "the cut reply is never taken as the reply";
    }
}

TEST_F(HttpTest, ARepliesBeyond64KiBAreRefusedWithoutReadingThemWhole) {
    struct Case {
        const char* why;
        Server::Reply reply;
        bool accepted;
    };
    // The four bytes of "ERR:" plus MaxReplyBytes - 4 filler bytes make a body of exactly the
    // limit.
    const QByteArray fits = "ERR:" + QByteArray(cHttp::MaxReplyBytes - 4, 'e');
    const Case cases[] = {
        {"a body of exactly 64 KiB", Server::Reply::http(200, fits), true},
        {"one byte more", Server::Reply::http(200, fits + "e"), false},
        {"50 MB", Server::Reply::http(200, "NG:" + QByteArray(50 * 1000 * 1000, 'n')), false},
        {"headers without end", Server::Reply::http(200, "OK:", "X-Fill: " + QByteArray(70 * 1024, 'h') + "\r\n"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        server.script(c.reply);
        connect();
        const bool sent = http.bSendRequest(cHttp::PostForm, kPath);
        EXPECT_EQ(sent, c.accepted);
        if (c.accepted) {
            // The size in UTF-16 units equals the byte count here only because every byte is
            // ASCII.
            EXPECT_EQ(http.HTML().size(), cHttp::MaxReplyBytes);
        } else {
            EXPECT_EQ(http.ErrDesc(), QStringLiteral("応答が大きすぎます"));
        }
    }
}

// The reply would need about 50 s: 501 bytes after "OK" at 100 ms each. So only the 700 ms
// deadline from setDeadline, not the 20 s request limits, can end the send in time.
TEST_F(HttpTest, OneDeadlineEndsEveryLaterRequestAndACancelEndsTheRunningOne) {
    Server::Reply stalled = Server::Reply::http(200, "OK:" + QByteArray(500, 'x'));
    stalled.splitAt = stalled.bytes.indexOf("\r\n\r\n") + 6;
    stalled.dribble = 100ms;
    server.script(stalled);
    connect();
    http.setTimeouts(20000ms, 20000ms);
    auto start = std::chrono::steady_clock::now();
    http.setDeadline(start + 700ms);
    EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_TRUE(http.TimedOut());
    EXPECT_EQ(http.ErrDesc(), QStringLiteral("ﾀｲﾑｱｳﾄ：時間内に応答がありませんでした"));
    // 3 s leaves room above the 700 ms deadline while staying far below the 20 s request limits.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // Past the deadline the next request ends at once as well, without going out.
    const qsizetype sentBefore = server.requests().size();
    EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_TRUE(http.TimedOut());
    EXPECT_EQ(server.requests().size(), sentBefore);

    // A cancel from another thread ends a stalled request.
    cHttp other;
    other.setTimeouts(20000ms, 20000ms);
    ASSERT_TRUE(other.bInitInet());
    ASSERT_TRUE(other.bStartHTTPSession(QStringLiteral("127.0.0.1"), qint16(server.port())));
    server.script(stalled);
    start = std::chrono::steady_clock::now();
    // cancel() runs on a second thread while other is blocked in bSendRequest on this one.
    std::thread canceller([&other] {
        std::this_thread::sleep_for(300ms);
        other.cancel();
    });
    EXPECT_FALSE(other.bSendRequest(cHttp::PostForm, kPath));
    canceller.join();
    // A cancel is reported as Cancelled, not as TimedOut, and it stays in effect: the later send
    // below fails without a request.
    EXPECT_TRUE(other.Cancelled());
    EXPECT_FALSE(other.TimedOut());
    EXPECT_EQ(other.ErrDesc(), QStringLiteral("送信を取り消しました"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    const qsizetype sent = server.requests().size();
    EXPECT_FALSE(other.bSendRequest(cHttp::PostForm, kPath)) << "a cancelled client sends nothing more";
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(HttpTest, EachFailedStepHasItsOwnDescription) {
    // Connecting before the library session is open.
    EXPECT_FALSE(http.bStartHTTPSession(QStringLiteral("127.0.0.1"), 80));
    EXPECT_EQ(http.ErrDesc(), QStringLiteral("HTTPｾｯｼｮﾝ開始失敗"));
    ASSERT_TRUE(http.bInitInet());
    // A request without a server.
    http.zSetPostParam(QStringLiteral("Level"), QStringLiteral("1"));
    // With no session the request cannot be built, yet the fields are still cleared.
    EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_EQ(http.ErrDesc(), QStringLiteral("HTTPﾘｸｴｽﾄ作成失敗"));
    EXPECT_EQ(http.paramCount(), 0);
    // Server names that are no plain host never become part of an address.
    for (const char* bad : {"", "user@evil.example", "host/path", "host:81", "a b", "[::1", "ホスト"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(http.bStartHTTPSession(QString::fromUtf8(bad), 80));
        EXPECT_EQ(http.ErrDesc(), QStringLiteral("HTTPｾｯｼｮﾝ開始失敗"));
        EXPECT_EQ(http.ErrCd(), qint32(CURLE_URL_MALFORMAT));
    }
    // Nothing listens on a port that was just closed.
    quint16 closedPort = 0;
    {
        // The server is destroyed at the end of this block, so nothing listens on its port when
        // the send below runs.
        Server gone;
        closedPort = gone.port();
    }
    // Starting the session succeeds on the closed port; only the send fails, with
    // CURLE_COULDNT_CONNECT.
    ASSERT_TRUE(http.bStartHTTPSession(QStringLiteral("127.0.0.1"), qint16(closedPort)));
    EXPECT_FALSE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_EQ(http.ErrDesc(), QStringLiteral("ﾘｸｴｽﾄ送信失敗"));
    EXPECT_EQ(http.ErrCd(), qint32(CURLE_COULDNT_CONNECT));
}

TEST_F(HttpTest, ANewSessionReplacesTheServer) {
    Server other;
    other.script(Server::Reply::http(200, "OK:other"));
    connect();
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    // A second bStartHTTPSession on the same client replaces both the address and the Host header,
    // and the first server gets no further request.
    ASSERT_TRUE(http.bStartHTTPSession(QStringLiteral("localhost"), qint16(other.port())));
    ASSERT_TRUE(http.bSendRequest(cHttp::PostForm, kPath));
    EXPECT_EQ(http.HTML(), QStringLiteral("OK:other"));
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_TRUE(other.requests()[0].contains("\r\nHost: localhost:" + QByteArray::number(other.port()) + "\r\n"));
}
