// The administrator's password reset of the server program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "Passwords.h"
#include "ServerTestSupport.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

// Runs --reset-password with `password` as the first line of standard input; the exit code.
int resetPassword(const std::filesystem::path& database, const std::string& name, const std::string& password) {
    // Runs the server executable through the shell, with the database and name in single quotes
    // and all output discarded. The password is written as one line to the child's standard input.
    // The exit code is returned only for a normal exit, and -1 otherwise or when popen fails.
    const std::string command = std::string(QUENOR_RANKING_SERVER) + " --database '" + database.string() +
                                "' --reset-password '" + name + "' > /dev/null 2>&1";
    FILE* in = ::popen(command.c_str(), "w");
    if (!in) return -1;
    std::fputs((password + "\n").c_str(), in);
    const int status = ::pclose(in);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The user and a session are stored inside a scope, so that storage is released before any child
// process opens the file.
TEST(AdminReset, KeepsTheStatedLengthRuleAndEndsTheUsersSessions) {
    test::TempDir dir;
    const auto database = dir.path() / "ranking.db";
    {
        auto storage = openSqliteStorage(database.string());
        ASSERT_TRUE(storage->addUser("taro", "old-hash", "old-code"));
        storage->addSession(tokenDigest("a-session"), storage->findUser("taro")->id, 4'000'000'000);
    }
    struct Case {
        const char* why;
        std::string password;
        int exitCode;
    };
    // Each refused password must exit with 2: seven characters, six kana taking eighteen bytes,
    // sixty-five characters, and an emoji. The two checks afterwards require the old hash and the
    // session to be left untouched.
    const std::vector<Case> cases = {
        {"seven characters", "1234567", 2},
        {"six characters in eighteen bytes", "あいうえおか", 2},
        {"65 characters", std::string(65, 'p'), 2},
        {"a character the game cannot send", "password😀", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(resetPassword(database, "taro", c.password), c.exitCode) << c.why;
    {
        auto storage = openSqliteStorage(database.string());
        EXPECT_EQ(storage->findUser("taro")->passwordHash, "old-hash") << "no refused password was stored";
        EXPECT_TRUE(storage->sessionUser(tokenDigest("a-session"), 0).has_value());
    }
    // Eight kana are accepted with exit 0, and an unknown name gives 1. Afterwards the stored hash
    // must verify the new password, and the earlier session must be gone.
    EXPECT_EQ(resetPassword(database, "taro", "ああああああああ"), 0) << "eight characters";
    EXPECT_EQ(resetPassword(database, "nobody", "long-enough-1"), 1);
    auto storage = openSqliteStorage(database.string());
    PasswordChecker checker;
    EXPECT_TRUE(checker.verifyUncached(storage->findUser("taro")->passwordHash, "ああああああああ"));
    EXPECT_FALSE(storage->sessionUser(tokenDigest("a-session"), 0).has_value()) << "the old sessions ended";
}

}  // namespace quenor::ranking
