// The server's HTTP reader against hostile clients on loopback: oversized and
// endless headers, chunked bodies, slow and idle connections, many
// connections from one address, and a stop while all of that is open.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HttpServer.h"

namespace quenor::ranking {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A raw client socket; closed at the end of its scope.
class Socket {
public:
    Socket(int port, const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), connected_(other.connected_), pending_(std::move(other.pending_)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool connected() const { return connected_; }
    // False once the peer refuses more bytes (it closed the connection).
    bool send(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Everything until the peer closes or `limit` passes.
    std::string readUntilClosed(std::chrono::milliseconds limit = 5000ms) {
        std::string out;
        const auto end = Clock::now() + limit;
        char buffer[4096];
        while (Clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closedByPeer_ = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    // One response of a kept-alive connection (up to its body's end).
    std::string readResponse(std::chrono::milliseconds limit = 5000ms) {
        std::string& out = pending_;
        const auto end = Clock::now() + limit;
        char buffer[4096];
        while (Clock::now() < end) {
            const std::size_t head = out.find("\r\n\r\n");
            if (head != std::string::npos) {
                const std::size_t at = out.find("Content-Length: ");
                const std::size_t length = at == std::string::npos ? 0 : std::stoul(out.substr(at + 16));
                if (out.size() >= head + 4 + length) {
                    // A second response that came along stays for the next call.
                    std::string response = out.substr(0, head + 4 + length);
                    out.erase(0, head + 4 + length);
                    return response;
                }
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return std::exchange(out, std::string());
    }
    bool closedByPeer() const { return closedByPeer_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByPeer_ = false;
    std::string pending_;
};

std::string statusOf(const std::string& response) {
    return response.substr(0, response.find("\r\n"));
}

const std::string kPost = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";

// An HTTP server on a free loopback port whose handler echoes the body.
class EchoServer {
public:
    explicit EchoServer(HttpLimits limits) : server_(limits) {
        server_.setHandler([this](const HttpRequest& req, HttpResponse& res) {
            ++handled_;
            res.setContent("echo:" + req.body, "text/plain");
        });
        port_ = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.run(); });
    }
    ~EchoServer() { stop(); }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    HttpServer& http() { return server_; }
    int handled() const { return handled_; }

private:
    HttpServer server_;
    std::atomic<int> handled_{0};
    int port_ = -1;
    std::thread thread_;
};

HttpLimits quickLimits() {
    HttpLimits l;
    l.requestDeadline = 600ms;
    l.idleTimeout = 600ms;
    l.workerThreads = 2;
    return l;
}

}  // namespace

TEST(HttpRequestHead, LimitsAndFramingAreCheckedBeforeAnyBodyIsRead) {
    HttpLimits limits;
    limits.maxHeaderCount = 4;
    limits.maxHeaderBytes = 256;
    limits.maxBodyBytes = 100;
    struct Case {
        const char* why;
        std::string head;
        int status;
    };
    const std::string line = "POST /typing/regist.asp HTTP/1.1\r\nHost: x";
    const std::vector<Case> cases = {
        {"a plain post", line + "\r\nContent-Length: 10", 0},
        {"four headers are the limit", line + "\r\nA: 1\r\nB: 2\r\nC: 3", 0},
        {"five are too many", line + "\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4", 431},
        {"a head beyond its size", line + "\r\nA: " + std::string(300, 'a'), 431},
        {"a chunked body, in any spelling", line + "\r\nTransfer-ENCODING: chunked", 501},
        {"a body beyond its size", line + "\r\nContent-Length: 101", 413},
        {"two different lengths", line + "\r\nContent-Length: 5\r\nContent-Length: 6", 400},
        {"a length that is no number", line + "\r\nContent-Length: 5x", 400},
        {"a negative length", line + "\r\nContent-Length: -1", 400},
        {"a folded header line", line + "\r\n folded", 400},
        {"a space before the colon", line + "\r\nContent-Length : 5", 400},
        {"an unknown protocol", "POST / HTTP/2.0\r\nHost: x", 400},
        {"a target that is no path", "GET http://evil/ HTTP/1.1\r\nHost: x", 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseRequestHead(c.head, limits).errorStatus, c.status) << c.why;
    }
    const ParsedHead ok = parseRequestHead("GET /a/b?x=1 HTTP/1.0\r\nConnection: Keep-Alive\r\nX-Y: z", limits);
    EXPECT_EQ(ok.request.path, "/a/b");
    EXPECT_EQ(ok.request.target, "/a/b?x=1");
    EXPECT_EQ(ok.request.header("x-y"), "z");
    EXPECT_TRUE(ok.keepAlive) << "HTTP/1.0 keeps the connection only when asked";
    EXPECT_FALSE(parseRequestHead("GET / HTTP/1.0", limits).keepAlive);
    EXPECT_FALSE(parseRequestHead("GET / HTTP/1.1\r\nConnection: close", limits).keepAlive);
}

TEST(HttpServerLimits, AChunkedOrEndlessRequestIsAnsweredAndClosedWithoutReadingIt) {
    EchoServer server(quickLimits());
    {
        // 512 MiB announced in chunks: refused on the head alone.
        Socket s(server.port());
        ASSERT_TRUE(s.send("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n20000000\r\n"));
        const std::string reply = s.readUntilClosed();
        EXPECT_EQ(statusOf(reply), "HTTP/1.1 501 Not Implemented");
        EXPECT_TRUE(s.closedByPeer());
    }
    {
        // Headers without end: the server stops at its limit instead of storing them.
        Socket s(server.port());
        std::size_t sent = 0;
        const std::string header = "X-Fill: " + std::string(100, 'f') + "\r\n";
        bool accepted = s.send("POST /echo HTTP/1.1\r\n");
        for (int i = 0; i < 20000 && accepted; ++i) {
            accepted = s.send(header);
            sent += header.size();
        }
        // How much the kernel's socket buffers take in before the close
        // arrives depends on the machine's load; a server that stored every
        // header would take all 2 MB.
        EXPECT_FALSE(accepted) << sent << " bytes of headers were taken in";
    }
    {
        // A body beyond the limit is refused on its length.
        Socket s(server.port());
        ASSERT_TRUE(s.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n"));
        EXPECT_EQ(statusOf(s.readUntilClosed()), "HTTP/1.1 413 Content Too Large");
    }
    EXPECT_EQ(server.handled(), 0);
    // And the server still answers a good request.
    Socket s(server.port());
    ASSERT_TRUE(s.send(kPost));
    const std::string reply = s.readResponse();
    EXPECT_EQ(statusOf(reply), "HTTP/1.1 200 OK");
    EXPECT_NE(reply.find("echo:hello"), std::string::npos);
}

TEST(HttpServerLimits, ARequestThatDoesNotArriveInTimeIsClosedWhateverItsPace) {
    EchoServer server(quickLimits());
    Socket idle(server.port());
    Socket dribbling(server.port());
    const auto start = Clock::now();
    // One byte every 50 ms keeps the connection busy but never ends a request.
    std::atomic<bool> closed{false};
    std::thread dribble([&] {
        const std::string head = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n";
        for (std::size_t i = 0; i < 200 && !closed; ++i) {
            if (!dribbling.send(std::string(1, head[i % head.size()]))) closed = true;
            std::this_thread::sleep_for(50ms);
        }
    });
    const std::string late = dribbling.readUntilClosed(5000ms);
    closed = true;
    dribble.join();
    EXPECT_TRUE(dribbling.closedByPeer());
    EXPECT_EQ(statusOf(late), "HTTP/1.1 408 Request Timeout");
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(idle.readUntilClosed(3000ms), "") << "an idle connection just ends";
    EXPECT_TRUE(idle.closedByPeer());
    EXPECT_EQ(server.http().openConnections(), 0u);
}

TEST(HttpServerLimits, OneAddressHoldsOnlyItsShareOfConnectionsAndSlowOnesStarveNobody) {
    HttpLimits limits;
    limits.maxConnectionsPerAddress = 50;
    limits.workerThreads = 2;
    EchoServer server(limits);
    // 50 half-sent requests from one address: more than the worker threads.
    std::vector<Socket> slow;
    for (int i = 0; i < 50; ++i) {
        slow.emplace_back(server.port(), "127.0.0.2");
        ASSERT_TRUE(slow.back().send("POST /echo HTTP/1.1\r\nHost: x\r\n"));
    }
    // The 51st from there is turned away at once.
    Socket extra(server.port(), "127.0.0.2");
    EXPECT_EQ(statusOf(extra.readUntilClosed(2000ms)), "HTTP/1.1 503 Service Unavailable");
    // Another address is served at once, also over a kept-alive connection with two requests at a time.
    Socket good(server.port(), "127.0.0.3");
    ASSERT_TRUE(good.send(kPost + kPost));
    const auto start = Clock::now();
    EXPECT_NE(good.readResponse().find("echo:hello"), std::string::npos);
    EXPECT_NE(good.readResponse().find("echo:hello"), std::string::npos);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(server.handled(), 2);
    // The slow ones are still open (and still get their answer once they finish).
    ASSERT_TRUE(slow.front().send("Content-Length: 5\r\n\r\nhello"));
    EXPECT_NE(slow.front().readResponse().find("echo:hello"), std::string::npos);
}

TEST(HttpServerLimits, StopEndsTheServerPromptlyWithConnectionsOpen) {
    EchoServer server(HttpLimits{});
    std::vector<Socket> open;
    for (int i = 0; i < 40; ++i) {
        open.emplace_back(server.port());
        ASSERT_TRUE(open.back().send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhe"));
    }
    while (server.http().openConnections() < 40) std::this_thread::sleep_for(5ms);
    const auto start = Clock::now();
    server.stop();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(open.front().readUntilClosed(1000ms), "");
    EXPECT_TRUE(open.front().closedByPeer());
}

}  // namespace quenor::ranking
