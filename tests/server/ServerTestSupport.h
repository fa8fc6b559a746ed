#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RankingServer.h"
#include "Text.h"

namespace quenor::ranking::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The worked example of a cleared run: "ab cd" with one character miss, one
// surplus key and one word miss, cleared in 10 s at level 2 (WORD): score 210.
Fields workedExample(const std::string& user, const std::string& password);
// Replaces (or, with an empty value and remove, drops) one field.
Fields with(Fields fields, const std::string& name, const std::string& value);
Fields without(Fields fields, const std::string& name);
// The body the game sends: names as they are, every byte of each value
// (converted to code page 932) escaped as %XX.
std::string gameBody(const Fields& fields);
// A consistent cleared run with the given counts (rates and score computed as the game does).
Fields clearedRun(const std::string& user, const std::string& password, int kind, int level, int inputWords,
                  int inputLetters, int seconds);

// The game's reading of a reply: status, message and link.
struct Reply {
    std::string status;
    std::string message;
    std::string link;
};
Reply readReply(const std::string& cp932Body);

// A ranking server on a free loopback port, serving from a thread of its own.
class RunningServer {
public:
    explicit RunningServer(std::unique_ptr<Storage> storage, ServerConfig config = {});
    ~RunningServer();
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int port() const { return port_; }
    RankingServer& server() { return *server_; }
    httplib::Client client() const;
    // Registers through the page, as a person would; returns the recovery code ("" on failure).
    std::string registerUser(const std::string& name, const std::string& password);
    // Posts a result as the game does and reads the reply as the game does.
    Reply submit(const Fields& fields);

private:
    std::unique_ptr<RankingServer> server_;
    std::thread thread_;
    int port_ = -1;
};

// Percent-encodes UTF-8 form text for the registration pages ("a b" gives "a%20b").
std::string webForm(const Fields& fields);

}  // namespace quenor::ranking::test
