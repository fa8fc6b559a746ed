// The ranking server against a password guesser and a hostile web site:
// failure counters, cross-site form posts, sessions that end.
#include <gtest/gtest.h>

#include <chrono>

#include "ServerTestSupport.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

const std::string kForm = "application/x-www-form-urlencoded";

class AbuseTest : public ::testing::Test {
protected:
    // Each test gets a fresh database in its own temporary folder, with request logging off. dir_
    // is declared before server_, so it is built first and destroyed last, and the folder outlives
    // the server that uses it.
    AbuseTest() {
        ServerConfig quiet;
        quiet.logRequests = false;
        server_ =
            std::make_unique<test::RunningServer>(openSqliteStorage((dir_.path() / "ranking.db").string()), quiet);
    }

    // A client that sends exactly the headers it is given (no Origin of its own).
    httplib::Client bareClient() const {
        httplib::Client c("127.0.0.1", server_->port());
        c.set_read_timeout(30, 0);
        return c;
    }
    // The Origin that a page of this server would send.
    std::string own() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }

    // Signs in with a GET whose name is sent in code page 932; value() throws if the name has no
    // such form. Success is a 303. Only the name=value part of Set-Cookie before the first ';' is
    // kept for later requests, and any other outcome gives an empty string.
    std::string sessionCookie(const std::string& name, const std::string& password) {
        auto c = server_->client();
        const auto res = c.Get(("/typing/login.asp?ctlCmd=*&ctlID=" + percentEncodeAll(utf8ToCp932(name).value()) +
                                "&ctlPass=" + percentEncodeAll(password) + "&ctlReturn=Ranking.asp")
                                   .c_str());
        if (!res || res->status != 303) return {};
        const std::string set = res->get_header_value("Set-Cookie");
        return set.substr(0, set.find(';'));
    }
    // Returns the ranking page body for that cookie, or an empty string if there was no response.
    // Tests look for the welcome text to tell whether the session is still alive.
    std::string rankingPage(const std::string& cookie) {
        auto c = server_->client();
        const auto res = c.Get("/typing/Ranking.asp", {{"Cookie", cookie}});
        return res ? res->body : std::string();
    }

    test::TempDir dir_;
    std::unique_ptr<test::RunningServer> server_;
};

}  // namespace

// Each case posts a registration with only its listed headers. A 200 must create the user and a
// 403 must not. Another port on the same host, the literal "null", a foreign Referer and no header
// at all are refused. A matching Referer without any Origin is accepted.
TEST_F(AbuseTest, FormsAreTakenOnlyFromTheSitesOwnPages) {
    struct Case {
        const char* why;
        httplib::Headers headers;
        int status;
    };
    const std::vector<Case> cases = {
        {"our own page", {{"Origin", own()}}, 200},
        {"our own page by its Host", {{"Origin", "http://127.0.0.1:" + std::to_string(server_->port())}}, 200},
        {"an older browser with our Referer", {{"Referer", own() + "/typing/newuser.asp"}}, 200},
        {"another site", {{"Origin", "http://evil.example"}}, 403},
        {"another site on our host name with another port", {{"Origin", "http://127.0.0.1:1"}}, 403},
        {"a page that hides its origin", {{"Origin", "null"}}, 403},
        {"another site's Referer", {{"Referer", "http://evil.example/x"}}, 403},
        {"neither Origin nor Referer", {}, 403},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto client = bareClient();
        // A distinct name per case keeps one case's stored user from deciding the next case's
        // findUser check.
        const std::string name = "csrf" + std::to_string(++n);
        const auto res = client.Post(
            "/typing/newuser.asp", c.headers,
            test::webForm({{"ctlID", name}, {"ctlPass", "secret123"}, {"ctlPass2", "secret123"}}), kForm.c_str());
        ASSERT_TRUE(res) << c.why;
        EXPECT_EQ(res->status, c.status) << c.why;
        EXPECT_EQ(server_->server().storage().findUser(name).has_value(), c.status == 200) << c.why;
    }
    // Login and password reset the same way.
    ASSERT_FALSE(server_->registerUser("taro", "secret123").empty());
    auto client = bareClient();
    // With a foreign Origin, login must answer 403 and set no cookie, and the password reset is
    // refused whatever its code.
    const httplib::Headers evil = {{"Origin", "http://evil.example"}};
    const auto login = client.Post("/typing/login.asp", evil,
                                   test::webForm({{"ctlID", "taro"}, {"ctlPass", "secret123"}}), kForm.c_str());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 403);
    EXPECT_FALSE(login->has_header("Set-Cookie"));
    const auto reset = client.Post(
        "/typing/passsend.asp", evil,
        test::webForm({{"ctlID", "taro"}, {"ctlCode", "0"}, {"ctlPass", "other-pass"}, {"ctlPass2", "other-pass"}}),
        kForm.c_str());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->status, 403);
}

// Two cookies come from two separate logins of one user. Logout expires the cookie it receives
// (Max-Age=0) and ends only that session, while the second one stays signed in until the password
// reset ends it.
TEST_F(AbuseTest, APasswordResetEndsEverySessionAndLogoutEndsItsOwn) {
    const std::string code = server_->registerUser("はなこ", "first-pass");
    ASSERT_FALSE(code.empty());
    const std::string first = sessionCookie("はなこ", "first-pass");
    const std::string second = sessionCookie("はなこ", "first-pass");
    ASSERT_FALSE(first.empty());
    const std::string page = rankingPage(first);
    EXPECT_NE(page.find("ようこそ、はなこ"), std::string::npos);
    EXPECT_NE(page.find("href=\"/typing/logout.asp\""), std::string::npos);

    // Logout ends this session only.
    auto c = server_->client();
    const auto out = c.Get("/typing/logout.asp", {{"Cookie", first}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 303);
    EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
    EXPECT_EQ(rankingPage(first).find("ようこそ"), std::string::npos);
    EXPECT_NE(rankingPage(second).find("ようこそ、はなこ"), std::string::npos);

    // A new password ends every other session.
    const auto reset =
        c.Post("/typing/passsend.asp",
               test::webForm(
                   {{"ctlID", "はなこ"}, {"ctlCode", code}, {"ctlPass", "second-pass"}, {"ctlPass2", "second-pass"}}),
               kForm);
    ASSERT_TRUE(reset);
    ASSERT_EQ(reset->status, 200);
    EXPECT_EQ(rankingPage(second).find("ようこそ"), std::string::npos);
}

// Failures are counted per name and per address. After four wrong passwords, even the right one is
// answered NG, with the reset page as its link, and nothing reaches the ranking. Meanwhile
// "honest" from the same address still gets OK.
TEST_F(AbuseTest, GuessesAreSlowedPerUserAndPerAddressAndTheGameStillGetsItsAnswer) {
    ASSERT_FALSE(server_->registerUser("guessme", "right-pass").empty());
    ASSERT_FALSE(server_->registerUser("honest", "honest-pass").empty());
    const auto start = std::chrono::steady_clock::now();
    // Three failures are free; the fourth makes the name wait.
    for (int i = 0; i < 4; ++i) {
        const test::Reply wrong =
            server_->submit(test::clearedRun("guessme", "wrong-" + std::to_string(i), 0, 1, 20, 100, 60));
        EXPECT_EQ(wrong.status, "NG");
        EXPECT_NE(wrong.message.find("パスワードが違います"), std::string::npos);
    }
    // Now even the right password waits: the guesser learns nothing.
    const test::Reply held = server_->submit(test::clearedRun("guessme", "right-pass", 0, 1, 20, 100, 60));
    EXPECT_EQ(held.status, "NG");
    EXPECT_NE(held.message.find("しばらく受け付けません"), std::string::npos);
    EXPECT_EQ(held.link, server_->server().publicUrl() + "/typing/passsend.asp");
    EXPECT_TRUE(server_->server().storage().ranking(0, 1, 50).empty());
    // Another user from the same address is not held back by those four.
    EXPECT_EQ(server_->submit(test::clearedRun("honest", "honest-pass", 0, 1, 20, 100, 60)).status, "OK");

    // An unknown name costs a full check too, and counts for the address.
    const std::size_t slow = server_->server().passwords().slowVerifications();
    EXPECT_EQ(server_->submit(test::clearedRun("nobody", "any-pass-1", 0, 1, 20, 100, 60)).status, "NG");
    EXPECT_EQ(server_->server().passwords().slowVerifications(), slow + 1);

    // Guessing across many names: the address itself is held after ten failures.
    for (int i = 0; i < 7; ++i)
        server_->submit(test::clearedRun("n" + std::to_string(i), "any-pass-1", 0, 1, 20, 100, 60));
    const test::Reply address = server_->submit(test::clearedRun("honest", "honest-pass", 0, 2, 20, 100, 60));
    EXPECT_EQ(address.status, "NG");
    EXPECT_NE(address.message.find("しばらく受け付けません"), std::string::npos);
    // Every answer came back promptly: no reply waits out the delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace quenor::ranking
