// End to end: the game's own submission flow (its HTTP client, best-result
// query and reply handling) against the ranking server program, run as a
// separate process on a loopback port; then the ranking page the game opens
// lists the result.
//
// This program links the game's library (SQLCipher's sqlite3) and therefore
// not the server's library (plain sqlite3): the server is its executable.
#include <httplib.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <random>

#include <gtest/gtest.h>

#include "core/MessageBox.h"
#include "submission/SubmissionFlow.h"
#include "submission/cHttp.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

namespace quenor {
namespace {

// The ranking server program on a free port of 127.0.0.1, with its own database.
class ServerProcess {
public:
    // The game keeps the port in a 16-bit setting, so it must be below 32768:
    // try a few random ports of 20000 to 32767 until one is free.
    ServerProcess() {
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 10 && port_ == 0; ++attempt) {
            const int port = 20000 + static_cast<int>(random() % 12768);
            process_.setProgram(QStringLiteral(QUENOR_RANKING_SERVER));
            process_.setArguments({"--listen", "127.0.0.1", "--port", QString::number(port), "--print-port", "--quiet",
                                   "--database", dir_.filePath("ranking.db")});
            process_.start();
            // Bounded: the port line comes as soon as the socket is bound,
            // or the program ends at once when the port is taken.
            if (process_.waitForStarted(10000) && process_.waitForReadyRead(20000)) {
                port_ = process_.readLine().trimmed().toInt();
            } else {
                process_.waitForFinished(5000);
            }
        }
    }
    ~ServerProcess() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        // The registration form, as a browser sends it from the site's own page.
        c.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(port_)}});
        return c;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

class RecordingScreens : public SubmissionScreens {
public:
    void closeSendingNotice() override { ++closed; }
    void showRefusal(const QString& message, const QString& link) override { refusals.append({message, link}); }
    int closed = 0;
    QList<QPair<QString, QString>> refusals;
};

QString userInsert(int id, const QString& name) {
    return QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (%1, '%2')").arg(id).arg(name);
}

// 回数, UserID, 日付, 総文字数, 入力文字数, 総単語数, 入力単語数, 文字ミス数, 単語ミス数, 文字正解率,
// 単語正解率, 文字／秒, 単語／分, 速いKey, 遅いKey, 余分Key, 種別, 総時間, Level, Clear, Score
QString runInsert(const QString& values) {
    return QStringLiteral("INSERT INTO T30_成績 VALUES (%1)").arg(values);
}

QStringList storedRuns(int port, int wordScore = 210) {
    return {
        userInsert(1, QStringLiteral("たろう")),
        // The worked example: "ab cd" cleared in 10 s with a miss of each kind.
        runInsert(QStringLiteral("1, 1, '2026-12-01', 5, 5, 2, 2, 1, 1, 66.66666, 50, 0.5, 12, 'b', 'SPACE', 1, "
                                 "'単語', 10, 2, 'clear', %1")
                      .arg(wordScore)),
        // 27 words in 40 s without a miss: 40.5 words per minute, score 705.
        runInsert(QStringLiteral("2, 1, '2026-12-02', 150, 150, 27, 27, 0, 0, 100, 100, 3.75, 40.5, 'a', 'q', 0, "
                                 "'ﾗﾝﾀﾞﾑ', 40, 1, 'clear', 705")),
        // A time-out is never sent, whatever its score.
        runInsert(QStringLiteral("3, 1, '2026-12-03', 150, 90, 27, 16, 0, 0, 100, 100, 3, 32, 'a', 'q', 0, "
                                 "'文章', 30, 1, 'Time Out', 900")),
        QStringLiteral("UPDATE T50_KANRIMST SET SERVERNAME = '127.0.0.1', PORTNO = %1, PATH = '/typing/regist.asp'")
            .arg(port),
    };
}

class GameClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        qputenv("no_proxy", "127.0.0.1,localhost");
        ASSERT_GT(server.port(), 0) << "the ranking server did not start: " << server.errors().toStdString();
        auto c = server.client();
        const auto res =
            c.Post("/typing/newuser.asp", "ctlID=%E3%81%9F%E3%82%8D%E3%81%86&ctlPass=secret123&ctlPass2=secret123",
                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    // The submission as the send button runs it, with the user ID and password typed.
    void submit(const QString& password) {
        cHttp client;
        gzSubmitBestResults(client, QStringLiteral("たろう"), password, QStringLiteral("たろう"), screens);
    }

    ServerProcess server;
    RecordingScreens screens;
};

TEST_F(GameClientTest, TheGamesBestResultsReachTheRankingPageItOpens) {
    test::TempProgramFolder folder(storedRuns(server.port()));
    test::FakePlatform fake{folder.path()};
    fake.messages.answerNext(vbYes);
    submit(QStringLiteral("secret123"));

    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("送信完了しました。\r\nランキングを見ますか？"));
    EXPECT_TRUE(screens.refusals.isEmpty());
    ASSERT_EQ(fake.url.opened.size(), 1);

    // Open the page as the browser would: the login link signs in and leads to the ranking.
    const QUrl url = fake.url.opened[0];
    EXPECT_EQ(url.port(), server.port());
    const std::string target = (url.path(QUrl::FullyEncoded) + u'?' + url.query(QUrl::FullyEncoded)).toStdString();
    auto c = server.client();
    const auto login = c.Get(target.c_str());
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 303) << login->body;
    const std::string cookie = login->get_header_value("Set-Cookie");
    const auto page =
        c.Get(login->get_header_value("Location").c_str(), {{"Cookie", cookie.substr(0, cookie.find(';'))}});
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const std::string& html = page->body;
    EXPECT_NE(html.find("ようこそ、たろう さん"), std::string::npos);

    const auto row = [&](const std::string& section) {
        const auto at = html.find(section);
        const auto next = html.find("<h2", at + 1);
        return at == std::string::npos ? std::string() : html.substr(at, next - at);
    };
    EXPECT_NE(row("単語 レベル2")
                  .find("<td>たろう</td><td class=\"n\">210</td><td class=\"n\">12.0</td>"
                        "<td class=\"n\">66.7%</td><td class=\"n\">50.0%</td><td>2026-12-01</td>"),
              std::string::npos)
        << row("単語 レベル2");
    EXPECT_NE(row("ランダム レベル1").find("<td>たろう</td><td class=\"n\">705</td><td class=\"n\">40.5</td>"),
              std::string::npos);
    EXPECT_NE(row("文章 レベル1").find("まだ記録はありません。"), std::string::npos) << "the time-out was not sent";
}

TEST_F(GameClientTest, AWrongPasswordShowsTheServersRefusalWithTheRegistrationLink) {
    test::TempProgramFolder folder(storedRuns(server.port()));
    test::FakePlatform fake{folder.path()};
    submit(QStringLiteral("secret124"));

    ASSERT_EQ(screens.refusals.size(), 1);
    EXPECT_EQ(screens.refusals[0].first,
              QStringLiteral("ユーザーIDまたはパスワードが違います。登録がまだの方はこちらから。"));
    EXPECT_EQ(screens.refusals[0].second, QStringLiteral("http://127.0.0.1:%1/typing/newuser.asp").arg(server.port()));
    EXPECT_TRUE(fake.url.opened.isEmpty());
}

TEST_F(GameClientTest, AScoreThatDoesNotMatchItsRunIsRefusedWithTheServersMessage) {
    test::TempProgramFolder folder(storedRuns(server.port(), 999));
    test::FakePlatform fake{folder.path()};
    submit(QStringLiteral("secret123"));

    // Level 1 went through; level 2's doctored score stops the submission.
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("スコアが記録と合いません。"));
    EXPECT_TRUE(fake.url.opened.isEmpty());
    auto c = server.client();
    const auto page = c.Get("/typing/Ranking.asp");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>たろう</td><td class=\"n\">705</td>"), std::string::npos);
    EXPECT_EQ(page->body.find("<td class=\"n\">999</td>"), std::string::npos);
}

}  // namespace
}  // namespace quenor
