// The ranking server on loopback, spoken to as the game and a browser do.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

using test::Fields;
using test::Reply;
using test::with;

// Form content type sent with every game and web-form post below; it is the same type an HTML form
// sends.
const std::string kForm = "application/x-www-form-urlencoded";

// Fixture with static state shared by all its tests. Results stored by one test stay in the
// database for the later ones, so each test uses its own kind and level or its own user where the
// counts matter.
class ProtocolTest : public ::testing::Test {
protected:
    // One server and two registered users for the whole suite: every
    // registration costs an Argon2 hash.
    static void SetUpTestSuite() {
        // Raw pointers because the objects must outlive each single test; TearDownTestSuite
        // deletes them, server first, so the database is closed before its temporary directory
        // goes away.
        dir_ = new test::TempDir;
        ServerConfig quiet;
        quiet.logRequests = false;
        server_ = new test::RunningServer(openSqliteStorage((dir_->path() / "ranking.db").string()), quiet);
        // registerUser returns the new user's recovery code and an empty string when registration
        // fails, so an empty code stops the whole suite here.
        taroCode_ = server_->registerUser("たろう", "secret123");
        ASSERT_FALSE(taroCode_.empty());
        // A second user whose name is made of HTML-special characters, used by
        // StoredTextsAreEscapedOnEveryPage to check escaping on the ranking page.
        ASSERT_FALSE(server_->registerUser("<b>&\"'", "escape-me-1").empty());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete dir_;
    }
    // Fetches the ranking page, optionally signed in through a Cookie header. Any failure or
    // non-200 status gives an empty string, so later find calls simply report npos instead of
    // dereferencing a missing response.
    static std::string rankingPage(const std::string& cookie = {}) {
        auto client = server_->client();
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        const auto res = client.Get("/typing/Ranking.asp", headers);
        return res && res->status == 200 ? res->body : std::string();
    }
    // Builds the login link as the game sends it: id and password are converted to code page 932
    // and every byte is percent-encoded. value() throws if a text has no code page 932 form, so
    // only convertible names may be passed.
    static std::string loginLink(const std::string& id, const std::string& password) {
        return "/typing/login.asp?ctlCmd=*&ctlID=" + percentEncodeAll(utf8ToCp932(id).value()) +
               "&ctlPass=" + percentEncodeAll(utf8ToCp932(password).value()) + "&ctlReturn=Ranking.asp";
    }

    static test::TempDir* dir_;
    static test::RunningServer* server_;
    static std::string taroCode_;
};
// Out-of-class definitions of the fixture's static members; they start empty and SetUpTestSuite
// fills them.
test::TempDir* ProtocolTest::dir_ = nullptr;
test::RunningServer* ProtocolTest::server_ = nullptr;
std::string ProtocolTest::taroCode_;

TEST_F(ProtocolTest, AGoodResultIsAcceptedInCodePage932AndListedOnTheRankingPage) {
    auto client = server_->client();
    // workedExample builds the first user's result fields and gameBody turns them into the form
    // body the game posts.
    const auto res =
        client.Post("/typing/regist.asp", test::gameBody(test::workedExample("たろう", "secret123")), kForm);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=Shift_JIS");
    EXPECT_EQ(res->body.substr(0, 3), "OK:");
    // Compares raw bytes: the expected message is converted to code page 932 first, matching the
    // Shift_JIS content type checked above.
    EXPECT_EQ(res->body, utf8ToCp932("OK:記録を登録しました。").value()) << "the reply travels in code page 932";

    const std::string page = rankingPage();
    // The table heading is found first and the row is searched from there, so the row must appear
    // in that table and not in another one.
    const auto table = page.find("単語 レベル2");
    ASSERT_NE(table, std::string::npos);
    const auto row = page.find(
        "<td>たろう</td><td class=\"n\">210</td><td class=\"n\">12.0</td>"
        "<td class=\"n\">66.7%</td><td class=\"n\">50.0%</td><td>2026-12-01</td>",
        table);
    EXPECT_NE(row, std::string::npos) << page;
}

TEST_F(ProtocolTest, OnlyABetterResultReplacesTheBestOne) {
    const Fields slow = test::clearedRun("たろう", "secret123", 2, 7, 20, 100, 60);  // 20 wpm: 500
    const Fields fast = test::clearedRun("たろう", "secret123", 2, 7, 40, 200, 60);  // 40 wpm: 700
    EXPECT_EQ(server_->submit(fast).status, "OK");
    const Reply again = server_->submit(slow);
    EXPECT_EQ(again.status, "OK");
    EXPECT_EQ(again.message, "これまでの記録の方が上です。");
    // The two leading arguments are the same kind and level the runs were built with; exactly one
    // row means the weaker run did not add a second entry.
    const auto rows = server_->server().storage().ranking(2, 7, 50);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].score, 700);
}

TEST_F(ProtocolTest, AnUnknownUserOrAWrongPasswordIsRefusedWithTheRegistrationLink) {
    const std::string link = "http://127.0.0.1:" + std::to_string(server_->port()) + "/typing/newuser.asp";
    // A wrong password for a known user and an unknown user get the same message and link, so the
    // reply never tells which of the two was wrong.
    for (const auto& [user, password] : {std::pair{"たろう", "secret124"}, std::pair{"だれ", "secret123"}}) {
        const Reply reply = server_->submit(test::workedExample(user, password));
        EXPECT_EQ(reply.status, "NG") << user;
        EXPECT_EQ(reply.message, "ユーザーIDまたはパスワードが違います。登録がまだの方はこちらから。") << user;
        EXPECT_EQ(reply.link, link) << user;
    }
    // The link leads to the registration page.
    auto client = server_->client();
    // Follows the link's path to show it serves the registration form that posts back to itself.
    const auto res = client.Get("/typing/newuser.asp");
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("<form method=\"post\" action=\"/typing/newuser.asp\">"), std::string::npos);
}

// Every refused case is answered with status 200 and an ERR reply in the body, not with an HTTP
// error status.
TEST_F(ProtocolTest, MalformedOrImpossibleResultsGetAnErrorMessage) {
    const Fields good = test::workedExample("たろう", "secret123");
    const struct {
        const char* why;
        std::string body;
    } cases[] = {
        {"broken escape", "UserName=%4"},
        {"field sent twice", test::gameBody(good) + "&Score=%32"},
        {"missing field", test::gameBody(test::without(good, "Level"))},
        {"score that does not match", test::gameBody(with(good, "Score", "999"))},
        {"time-out", test::gameBody(with(good, "Clear", "Time Out"))},
        {"superhuman speed", test::gameBody(test::clearedRun("たろう", "secret123", 0, 1, 100, 1000, 10))},
        {"empty body", ""},
    };
    auto client = server_->client();
    for (const auto& c : cases) {
        const auto res = client.Post("/typing/regist.asp", c.body, kForm);
        ASSERT_TRUE(res) << c.why;
        EXPECT_EQ(res->status, 200) << c.why;
        const Reply reply = test::readReply(res->body);
        EXPECT_EQ(reply.status, "ERR") << c.why;
        EXPECT_FALSE(reply.message.empty()) << c.why;
    }
    // Only the superhuman case was built for this kind and level, so an empty ranking there shows
    // it was refused and not stored.
    EXPECT_TRUE(server_->server().storage().ranking(0, 1, 50).empty()) << "nothing refused was stored";
}

TEST_F(ProtocolTest, OversizedRequestsAreRefusedBeforeTheyAreRead) {
    auto client = server_->client();
    // A body of about twenty thousand bytes, beyond the server's body limit; the server answers
    // 413 on the announced length.
    const auto res = client.Post("/typing/regist.asp", "UserName=" + std::string(20000, 'A'), kForm);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

TEST_F(ProtocolTest, TheGamesLoginLinkSignsInAndLeadsOnlyToTheRankingPage) {
    auto client = server_->client();
    const auto res = client.Get(loginLink("たろう", "secret123").c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(res->get_header_value("Location"), "/typing/Ranking.asp");
    const std::string cookie = res->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    // The session is the name=value part of Set-Cookie, everything before the first attribute
    // separator.
    const std::string session = cookie.substr(0, cookie.find(';'));
    EXPECT_NE(rankingPage(session).find("ようこそ、たろう さん"), std::string::npos);
    // A session value the server did not issue gets the page without the welcome line.
    EXPECT_EQ(rankingPage("qtsession=" + std::string(64, '0')).find("ようこそ"), std::string::npos);

    std::string toElsewhere = loginLink("たろう", "secret123");
    // Replaces only the return target with a page on another site; the redirect still goes to the
    // ranking page.
    toElsewhere = toElsewhere.substr(0, toElsewhere.find("&ctlReturn=")) + "&ctlReturn=http%3A%2F%2Fexample.invalid%2F";
    const auto elsewhere = client.Get(toElsewhere.c_str());
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->get_header_value("Location"), "/typing/Ranking.asp");

    // The login form of the pages posts UTF-8 and signs in the same way.
    const auto form =
        client.Post("/typing/login.asp", test::webForm({{"ctlID", "たろう"}, {"ctlPass", "secret123"}}), kForm);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 303);
    EXPECT_NE(form->get_header_value("Set-Cookie").find("qtsession="), std::string::npos);

    const auto wrong = client.Get(loginLink("たろう", "secret124").c_str());
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);
    // A failed sign-in sets no cookie at all, not even an empty session.
    EXPECT_FALSE(wrong->has_header("Set-Cookie"));
    EXPECT_NE(wrong->body.find("ユーザーIDまたはパスワードが違います。"), std::string::npos);
}

// Uses a server of its own with request logging on and a separate database, so the shared suite
// server stays quiet.
TEST_F(ProtocolTest, TheRequestLogNeverShowsAPassword) {
    test::TempDir dir;
    ServerConfig config;
    config.logRequests = true;
    testing::internal::CaptureStderr();
    {
        // The log line is written after the reply: stopping the server waits for it.
        test::RunningServer logged(openSqliteStorage((dir.path() / "r.db").string()), config);
        auto client = logged.client();
        // The user was never registered, so the link fails with 403, which the log must show
        // without the password in the query.
        client.Get(loginLink("nobody", "pass-in-the-link").c_str());
        // The game post is answered with 200 (an NG reply in the body); its password travels in
        // the body and must not reach the log either.
        client.Post("/typing/regist.asp", test::gameBody(test::workedExample("nobody", "pass-in-the-body")), kForm);
    }
    // Read only after the inner scope ends, when the logged server has stopped and written its
    // last line.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GET /typing/login.asp 403"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /typing/regist.asp 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("pass-in"), std::string::npos) << log;
    EXPECT_EQ(log.find("ctlPass"), std::string::npos) << log;
}

TEST_F(ProtocolTest, RegistrationRefusesTakenNamesAndMismatchedPasswords) {
    auto client = server_->client();
    const auto taken =
        client.Post("/typing/newuser.asp",
                    test::webForm({{"ctlID", "たろう"}, {"ctlPass", "other12345"}, {"ctlPass2", "other12345"}}), kForm);
    ASSERT_TRUE(taken);
    // A taken name gets 409, and a page with the message rather than a bare status.
    EXPECT_EQ(taken->status, 409);
    EXPECT_NE(taken->body.find("このユーザーIDはすでに使われています。"), std::string::npos);
    const auto mismatch =
        client.Post("/typing/newuser.asp",
                    test::webForm({{"ctlID", "じろう"}, {"ctlPass", "other12345"}, {"ctlPass2", "other"}}), kForm);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->status, 400);
    // Confirms the mismatched passwords created no account, not only that an error was shown.
    EXPECT_FALSE(server_->server().storage().findUser("じろう"));
}

TEST_F(ProtocolTest, StoredTextsAreEscapedOnEveryPage) {
    // Stores a result for the user with the HTML-special name so that name appears on the ranking
    // page.
    ASSERT_EQ(server_->submit(test::clearedRun("<b>&\"'", "escape-me-1", 0, 4, 30, 150, 60)).status, "OK");
    const std::string page = rankingPage();
    EXPECT_NE(page.find("<td>&lt;b&gt;&amp;&quot;&#39;</td>"), std::string::npos);
    // The raw characters must not appear anywhere on the page, not only in the row that was
    // checked.
    EXPECT_EQ(page.find("<b>&"), std::string::npos);
}

TEST_F(ProtocolTest, TheRecoveryCodeSetsANewPasswordAndIsUsedOnlyOnce) {
    // A fresh user keeps this test from changing the password of a user that other tests log in
    // as.
    const std::string code = server_->registerUser("しろう", "first-pass");
    ASSERT_FALSE(code.empty());
    auto client = server_->client();
    const auto page = client.Get("/typing/passsend.asp");
    ASSERT_TRUE(page);
    // The reset page states that no mail is sent; the recovery code shown at registration is the
    // only way to reset.
    EXPECT_NE(page->body.find("メールを送りません"), std::string::npos);

    const auto reset = [&](const std::string& withCode) {
        return client.Post(
            "/typing/passsend.asp",
            test::webForm(
                {{"ctlID", "しろう"}, {"ctlCode", withCode}, {"ctlPass", "second-pass"}, {"ctlPass2", "second-pass"}}),
            kForm);
    };
    // A code other than the one issued is refused with 403.
    const auto wrong = reset(std::string(20, '0'));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);
    const auto done = reset(code);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, 200);
    // A successful reset shows a new recovery code in the page, since the used one is no longer
    // valid.
    EXPECT_NE(done->body.find("<code>"), std::string::npos) << "a new code replaces the used one";
    const auto reused = reset(code);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->status, 403);

    // After the reset only the new password is accepted for submissions, and the old one now gets
    // NG.
    const Fields run = test::clearedRun("しろう", "second-pass", 1, 5, 20, 100, 60);
    EXPECT_EQ(server_->submit(run).status, "OK");
    EXPECT_EQ(server_->submit(test::clearedRun("しろう", "first-pass", 1, 5, 20, 100, 60)).status, "NG");
}

}  // namespace
}  // namespace quenor::ranking
