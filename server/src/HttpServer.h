#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quenor::ranking {

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // the target without its query
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    std::string peerAddress;

    // The first value of a header (the name in any case), or "".
    std::string header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    void setHeader(std::string name, std::string value);
    void setContent(std::string content, std::string contentType);
    void redirect(const std::string& location, int status = 303);
};

// What one client may send and hold. Every limit is enforced while reading,
// before the bytes beyond it are taken in.
struct HttpLimits {
    std::size_t maxHeaderBytes = 8 * 1024;  // request line and headers
    std::size_t maxHeaderCount = 64;
    std::size_t maxBodyBytes = 16 * 1024;
    // From a request's first byte (or the connection's start) to its last.
    std::chrono::milliseconds requestDeadline{10'000};
    // A kept-alive connection with no new request is closed after this.
    std::chrono::milliseconds idleTimeout{5'000};
    // Writing a reply to a client that does not read ends after this.
    std::chrono::milliseconds writeTimeout{5'000};
    std::size_t maxConnectionsPerAddress = 64;
    std::size_t maxConnections = 20'000;
    unsigned workerThreads = 8;
};

// A small HTTP/1.0 and 1.1 server: one thread reads every connection without
// blocking (so slow clients cost a buffer, never a thread), and complete
// requests go to a pool of worker threads. Bodies must have a Content-Length;
// Transfer-Encoding is refused before any body is read.
class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Every request goes to this handler (it does the routing); an exception
    // thrown from it becomes a 500.
    void setHandler(Handler handler);
    void setLogger(Logger logger);

    // Binds; port 0 picks a free one. The bound port, or -1.
    int bind(const std::string& address, int port);
    // Serves until stop(); returns true when it was stopped, false on a failure to start.
    bool run();
    // Ends run() promptly: open connections are closed, running handlers finish.
    // Safe from any thread; also from a signal handler (it only writes to an eventfd).
    void stop();

    // Open connections right now (for tests and figures).
    std::size_t openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads one request head (request line and headers, without the blank line).
// Empty error when it is usable; otherwise the status to answer with.
struct ParsedHead {
    int errorStatus = 0;
    HttpRequest request;
    std::size_t contentLength = 0;
    bool keepAlive = false;
};
ParsedHead parseRequestHead(std::string_view head, const HttpLimits& limits);

}  // namespace quenor::ranking
