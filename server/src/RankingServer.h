#pragma once

#include <memory>
#include <string>

#include "Passwords.h"
#include "Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quenor::ranking {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string submitPath = "/typing/regist.asp";
    std::string publicUrl;  // scheme and host for links; empty: http://bindAddress:port
    unsigned threads = 32;
    unsigned parallelHashes = 2;
    bool logRequests = true;
};

// The ranking site: the game's submission handler and the pages a browser opens.
class RankingServer {
public:
    RankingServer(ServerConfig config, std::unique_ptr<Storage> storage);
    ~RankingServer();
    RankingServer(const RankingServer&) = delete;
    RankingServer& operator=(const RankingServer&) = delete;

    // Binds the socket; returns the port, or -1 when it cannot.
    int bind();
    // Serves until stop(); call after bind().
    bool run();
    void stop();

    PasswordChecker& passwords() { return passwords_; }
    Storage& storage() { return *storage_; }
    std::string publicUrl() const;

private:
    void routes();
    void submit(const httplib::Request& req, httplib::Response& res);
    void registration(const httplib::Request& req, httplib::Response& res);
    void passwordReset(const httplib::Request& req, httplib::Response& res);
    void login(const httplib::Request& req, httplib::Response& res);
    void rankingPage(const httplib::Request& req, httplib::Response& res);
    void signIn(const std::string& name, const std::string& password, httplib::Response& res);

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    PasswordChecker passwords_;
    std::unique_ptr<httplib::Server> http_;
    int boundPort_ = -1;
};

// Checks a name and password typed on the registration pages; returns the
// Japanese reason when they cannot be used, or "" when they can.
std::string checkNewCredentials(const std::string& name, const std::string& password, const std::string& again);
// The text as the game would send it back: through code page 932 and back,
// so that look-alike characters compare equal. Empty when it cannot be sent.
std::string asGameSendsIt(const std::string& utf8);

}  // namespace quenor::ranking
