// Server processes on one PostgreSQL database, as deployed behind a proxy:
// two processes under concurrent posts keep every user's true best, and a
// database restart costs the posts made meanwhile (ERR:) but never the server.
// Each test starts a private cluster on loopback with pg_cluster.sh.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"
#include "Storage.h"

namespace quenor::ranking {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Reads the whole file and strips every trailing newline, so a one-line file written with `echo`
// compares equal to its text; a file that cannot be opened yields an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A throw-away cluster of its own, removed at the end.
class Cluster {
public:
    // The state directory lives inside the temporary directory. Tests learn whether the start
    // worked through absent() and conninfo(), not through the script's exit status.
    Cluster() {
        state_ = dir_.path() / "pg";
        run("start");
    }
    // Runs before the members are destroyed, so the cluster is stopped while its state directory
    // under dir_ still exists.
    ~Cluster() { run("stop"); }
    // The presence of an `absent` file in the state directory is what marks PostgreSQL as
    // unavailable; its text is the reason shown when the test is skipped.
    bool absent() const { return std::filesystem::exists(state_ / "absent"); }
    std::string absentReason() const { return readFile(state_ / "absent"); }
    std::string conninfo() const { return readFile(state_ / "conninfo"); }
    // Passes the action and the single-quoted state path to the cluster script, and returns true
    // only when the command exits with status 0.
    bool run(const std::string& action) const {
        const std::string command = std::string(QUENOR_PG_CLUSTER) + " " + action + " '" + state_.string() + "'";
        return std::system(command.c_str()) == 0;
    }

private:
    test::TempDir dir_;
    std::filesystem::path state_;
};

// The server program in a process of its own on a free loopback port.
class ServerProcess {
public:
    // Forks the server with port 0 and --print-port, then blocks until the child's first stdout
    // line gives the port it bound.
    explicit ServerProcess(const std::string& conninfo) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        // In the child, stdout becomes the pipe's write end before exec. If exec fails, the child
        // exits with 127, the pipe closes without a line, and port_ stays -1.
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("QUENOR_RANKING_POSTGRES", conninfo.c_str(), 1);
            ::execl(QUENOR_RANKING_SERVER, QUENOR_RANKING_SERVER, "--listen", "127.0.0.1", "--port", "0",
                    "--print-port", "--quiet", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') text += c;
        ::close(out[0]);
        // -1 marks a server that printed no port; the tests reject it with ASSERT_GT(port(), 0).
        port_ = text.empty() ? -1 : std::stoi(text);
    }
    // SIGTERM followed by a blocking waitpid, so no child outlives the test or stays as a zombie.
    ~ServerProcess() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    // kill(pid, 0) still succeeds for an exited but unreaped child, so waitpid with WNOHANG must
    // also return 0 (still running). A child found exited is reaped here.
    bool alive() const { return ::kill(pid_, 0) == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Transport failures come back as status "no reply" or "HTTP <code>", so callers compare one
    // status string whatever went wrong. readSeconds bounds how long a stalled server is waited
    // for.
    test::Reply post(const test::Fields& fields, int readSeconds = 30) const {
        httplib::Client c("127.0.0.1", port_);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(readSeconds, 0);
        const auto res = c.Post("/typing/regist.asp", test::gameBody(fields), "application/x-www-form-urlencoded");
        if (!res) return test::Reply{"no reply", {}, {}};
        if (res->status != 200) return test::Reply{"HTTP " + std::to_string(res->status), {}, {}};
        return test::readReply(res->body);
    }
    // The Origin header names the server's own address and port. Success means HTTP 200 only; the
    // body is not inspected.
    bool registerUser(const std::string& name, const std::string& password) const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        const auto res = c.Post("/typing/newuser.asp", {{"Origin", "http://127.0.0.1:" + std::to_string(port_)}},
                                test::webForm({{"ctlID", name}, {"ctlPass", password}, {"ctlPass2", password}}),
                                "application/x-www-form-urlencoded");
        return res && res->status == 200;
    }

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

// Returns -1 when the fields carry no Score entry.
int scoreOf(const test::Fields& fields) {
    for (const auto& [name, value] : fields) {
        if (name == "Score") return std::stoi(value);
    }
    return -1;
}

}  // namespace

TEST(ScaleOut, TwoServerProcessesOnOnePostgresKeepEveryUsersTrueBest) {
    Cluster cluster;
    if (cluster.absent()) GTEST_SKIP() << "PostgreSQL is not installed: " << cluster.absentReason();
    ASSERT_FALSE(cluster.conninfo().empty());
    ServerProcess a(cluster.conninfo());
    ServerProcess b(cluster.conninfo());
    ASSERT_GT(a.port(), 0);
    ASSERT_GT(b.port(), 0);
    constexpr int kUsers = 6;
    for (int u = 0; u < kUsers; ++u) ASSERT_TRUE(a.registerUser("user" + std::to_string(u), "load-pass-1"));
    // Each process checks each password in full once (the slow check), before the load.
    std::map<std::tuple<int, int, int>, int> best;
    // Each user's first run goes to both processes, so each does its slow password check before
    // the timed load. The run counts as the starting best for kind 0, level 1.
    for (int u = 0; u < kUsers; ++u) {
        const test::Fields first = test::clearedRun("user" + std::to_string(u), "load-pass-1", 0, 1, 5, 25, 60);
        ASSERT_EQ(a.post(first).status, "OK");
        ASSERT_EQ(b.post(first).status, "OK");
        best[{u, 0, 1}] = scoreOf(first);
    }

    // 12 clients post random cleared runs of two levels and kinds, each
    // request to either process; the highest score posted per user, level and kind is kept here.
    std::mutex mutex;
    // Shared by all client threads without the mutex; the mutex guards only the best map.
    std::atomic<int> errors{0};
    std::atomic<int> posted{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 12; ++t) {
        clients.emplace_back([&, t] {
            // Each thread gets its own fixed seed, so a failing run can be repeated exactly.
            std::mt19937 random(static_cast<unsigned>(t) * 7919U + 1U);
            for (int i = 0; i < 40; ++i) {
                // Draws user 0–5, kind 0 or 1, level 1 or 2, and 10–59 words. The score is
                // whatever clearedRun derives from these and is read back with scoreOf.
                const int user = static_cast<int>(random() % kUsers);
                const int kind = static_cast<int>(random() % 2);
                const int level = 1 + static_cast<int>(random() % 2);
                const int words = 10 + static_cast<int>(random() % 50);
                const test::Fields run =
                    test::clearedRun("user" + std::to_string(user), "load-pass-1", kind, level, words, words * 5, 60);
                // A coin flip per request picks which process receives the post, so both processes
                // update the same user rows concurrently.
                const test::Reply reply = (random() % 2 ? a : b).post(run);
                ++posted;
                if (reply.status != "OK") {
                    ++errors;
                    ADD_FAILURE() << reply.status << ":" << reply.message;
                    continue;
                }
                std::lock_guard lock(mutex);
                // operator[] creates a missing key as 0, so the first accepted score for a key
                // becomes its best.
                int& top = best[{user, kind, level}];
                top = std::max(top, scoreOf(run));
            }
        });
    }
    for (auto& c : clients) c.join();
    // 12 threads × 40 posts = 480. Each post is counted whether or not it succeeded.
    EXPECT_EQ(posted, 480);
    EXPECT_EQ(errors, 0);

    auto storage = openPostgresStorage(cluster.conninfo(), 1);
    for (int kind = 0; kind < 2; ++kind) {
        for (int level = 1; level <= 2; ++level) {
            // A limit of 50 covers all six users, so every stored best is compared.
            for (const RankingRow& row : storage->ranking(kind, level, 50)) {
                // substr(4) drops the "user" prefix, leaving the index used as the key, e.g.
                // "user3" → 3.
                const int user = std::stoi(row.name.substr(4));
                EXPECT_EQ(row.score, (best[{user, kind, level}])) << row.name << " kind " << kind << " level " << level;
            }
        }
    }
}

TEST(ScaleOut, APostgresRestartCostsOnlyThePostsMadeWhileItIsDown) {
    Cluster cluster;
    if (cluster.absent()) GTEST_SKIP() << "PostgreSQL is not installed: " << cluster.absentReason();
    ServerProcess server(cluster.conninfo());
    ASSERT_GT(server.port(), 0);
    ASSERT_TRUE(server.registerUser("taro", "secret123"));
    const test::Fields run = test::clearedRun("taro", "secret123", 0, 1, 20, 100, 60);
    ASSERT_EQ(server.post(run).status, "OK");

    ASSERT_TRUE(cluster.run("pause"));
    const auto down = Clock::now();
    // The 20-second read timeout is longer than the 15 seconds allowed below, so a reply that is
    // late but within the timeout still fails the test as too slow.
    const test::Reply during = server.post(run, 20);
    EXPECT_EQ(during.status, "ERR") << "a post while the database is down";
    EXPECT_LT(Clock::now() - down, 15s);
    EXPECT_TRUE(server.alive());

    ASSERT_TRUE(cluster.run("resume"));
    const auto back = Clock::now();
    std::string status;
    // Polls every 200 ms for up to 20 s. The loop keeps the last status so the check after it
    // reports why it never succeeded.
    while (Clock::now() - back < 20s) {
        status = server.post(run, 20).status;
        if (status == "OK") break;
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(status, "OK");
    // Measured from the resume, so time spent in failed polls counts against the 5-second limit.
    EXPECT_LT(Clock::now() - back, 5s) << "posts succeed again within seconds of the database's return";
    EXPECT_TRUE(server.alive());
}

}  // namespace quenor::ranking
