#pragma once

#include <memory>
#include <string>

#include "HttpServer.h"
#include "LoginThrottle.h"
#include "Passwords.h"
#include "Storage.h"

namespace quenor::ranking {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string submitPath = "/typing/regist.asp";
    std::string publicUrl;  // scheme and host for links; empty: http://bindAddress:port
    unsigned threads = 16;
    unsigned parallelHashes = 2;
    bool logRequests = true;
    // Connections one client address may hold open (raise it when a proxy
    // in front of the server is the only client).
    std::size_t maxConnectionsPerAddress = 64;
    // The client's address comes from X-Real-IP (set by our own proxy) instead
    // of the socket: only for a server that listens on loopback behind one.
    bool trustProxy = false;
    // Failures before the delays begin: few for one name, more for one
    // address (a school or an office shares one).
    LoginThrottle::Policy nameThrottle;
    LoginThrottle::Policy addressThrottle{.freeFailures = 10};
    // Deadlines and sizes of a request (threads and per-address limit above win).
    HttpLimits http;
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

    HttpServer& http() { return *http_; }

private:
    enum class Login { Good, Wrong, Throttled, Busy };
    struct LoginResult {
        Login outcome = Login::Wrong;
        std::optional<UserRecord> user;
    };

    void route(const HttpRequest& req, HttpResponse& res);
    void submit(const HttpRequest& req, HttpResponse& res);
    void registration(const HttpRequest& req, HttpResponse& res);
    void passwordReset(const HttpRequest& req, HttpResponse& res);
    void login(const HttpRequest& req, HttpResponse& res);
    void logout(const HttpRequest& req, HttpResponse& res);
    void rankingPage(const HttpRequest& req, HttpResponse& res);
    void signIn(const std::string& name, const std::string& password, const std::string& client, HttpResponse& res);
    // The name and password checked under the failure counters of the name and the client.
    LoginResult checkLogin(const std::string& name, const std::string& password, const std::string& client);
    std::string clientAddress(const HttpRequest& req) const;
    // A form posted from a page of this site, not from another site in the user's browser.
    bool postedFromOwnSite(const HttpRequest& req) const;

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    PasswordChecker passwords_;
    LoginThrottle nameThrottle_;
    LoginThrottle addressThrottle_;
    std::unique_ptr<HttpServer> http_;
    int boundPort_ = -1;
};

// Checks a name and password typed on the registration pages; returns the
// Japanese reason when they cannot be used, or "" when they can.
std::string checkNewCredentials(const std::string& name, const std::string& password, const std::string& again);
// The text as the game would send it back: through code page 932 and back,
// so that look-alike characters compare equal. Empty when it cannot be sent.
std::string asGameSendsIt(const std::string& utf8);

}  // namespace quenor::ranking
