/*
 * Serves HTTP/1.1 on one listening socket, with one epoll event thread and a pool of worker
 * threads. The event thread accepts connections and reads bytes until parseRequestHead finds a
 * whole head and body. It then takes the socket out of epoll and queues a Job; a worker runs the
 * handler, serializes the answer, queues a Done and wakes the event thread through an eventfd.
 * takeFinished hands each Done back to its connection, and writeTo sends it, then closes the
 * connection or returns it to reading. bind must come before run, and stop ends run.
 */
#include "HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace quenor::ranking {
namespace {

using Clock = std::chrono::steady_clock;

// Lowercases ASCII A to Z only; other bytes, UTF-8 included, pass unchanged. Header names are
// compared in this form.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A token is non-empty printable ASCII (33 to 126) without any of the listed separators; it is
// used for the method and for header names.
bool isToken(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c > 32 && c < 127 && !std::strchr("()<>@,;:\\\"/[]?={}", c); });
}

// Codes not listed get the generic phrase "Status".
const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 303:
            return "See Other";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Content-Length always comes from the body, even when withBody is false for HEAD, so the headers
// match the GET answer. The handler's headers go first in the order they were set, followed by
// Content-Length and Connection.
std::string serialize(const HttpResponse& res, bool keepAlive, bool withBody = true) {
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + ' ' + reasonOf(res.status) + "\r\n";
    for (const auto& [name, value] : res.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (withBody) out += res.body;
    return out;
}

// Always says Connection: close, and every caller closes the socket after sending it.
std::string errorReply(int status) {
    HttpResponse res;
    res.status = status;
    res.setContent(std::string(reasonOf(status)) + "\n", "text/plain; charset=utf-8");
    return serialize(res, false);
}

// Gives the peer's numeric address, or "?" when it cannot be read; all such peers share the "?"
// entry in the per-address counts.
std::string peerOf(int fd) {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return "?";
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&addr), size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return "?";
    return host;
}

// Many slow clients each hold a descriptor: use all the process may have.
// Returns how many descriptors the process may hold.
std::size_t raiseDescriptorLimit() {
    rlimit limit{};
    // If the limit cannot be read, 1024 is assumed.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    // Raises the soft limit to the hard one, then reads it back, so the value returned is the one
    // in effect even if setrlimit failed.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

// parseRequestHead stores names lowercased, so the wanted name is lowercased too and the first
// match is returned. A missing header and an empty value both give "".
std::string HttpRequest::header(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (key == wanted) return value;
    }
    return {};
}

void HttpResponse::setHeader(std::string name, std::string value) {
    // A header value never carries a line break into the reply.
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }), value.end());
    headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::setContent(std::string content, std::string contentType) {
    body = std::move(content);
    setHeader("Content-Type", std::move(contentType));
}

// Sets only the status and the Location header; the body is left as it is.
void HttpResponse::redirect(const std::string& location, int code) {
    status = code;
    setHeader("Location", location);
}

// head is the text before the blank line; process cuts it off at "\r\n\r\n". The request line is
// split at its first and last spaces: "GET /a?b=c HTTP/1.1" gives GET, /a?b=c and HTTP/1.1. A
// failure is reported as a nonzero errorStatus.
ParsedHead parseRequestHead(std::string_view head, const HttpLimits& limits) {
    ParsedHead out;
    auto fail = [&out](int status) {
        out.errorStatus = status;
        return out;
    };
    if (head.size() > limits.maxHeaderBytes) return fail(431);
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // Equal positions mean the line holds only one space, so it cannot have three parts.
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return fail(400);
    HttpRequest& req = out.request;
    req.method = std::string(requestLine.substr(0, firstSpace));
    req.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    req.version = std::string(requestLine.substr(lastSpace + 1));
    if (!isToken(req.method) || req.target.empty() || req.target[0] != '/') return fail(400);
    if (req.version != "HTTP/1.1" && req.version != "HTTP/1.0") return fail(400);
    // A target that contained spaces, being everything between the first and last space, is
    // refused here.
    if (std::any_of(req.target.begin(), req.target.end(), [](unsigned char c) { return c <= 32 || c == 127; }))
        return fail(400);
    req.path = req.target.substr(0, req.target.find('?'));

    bool haveLength = false;
    std::string connection;
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
        if (line.empty()) continue;
        if (req.headers.size() >= limits.maxHeaderCount) return fail(431);
        const std::size_t colon = line.find(':');
        // No folded lines, no space before the colon: both have smuggled requests past proxies.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return fail(400);
        const std::string name = lower(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 32 && c != '\t'; }))
            return fail(400);
        // Any Transfer-Encoding gets 501, so a body is only ever delimited by Content-Length.
        if (name == "transfer-encoding") return fail(501);
        if (name == "content-length") {
            std::size_t length = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole trimmed value must be decimal digits: "+5", "5x" and an empty value give
            // 400. A number too large for size_t makes from_chars report an error and is refused
            // as well.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty()) return fail(400);
            // A repeated Content-Length is accepted only if it repeats the same number.
            if (haveLength && length != out.contentLength) return fail(400);
            haveLength = true;
            out.contentLength = length;
        }
        if (name == "connection") connection = lower(value);
        req.headers.emplace_back(name, std::string(value));
    }
    // Checked after every header has been read; an absent Content-Length leaves the length at its
    // default.
    if (out.contentLength > limits.maxBodyBytes) return fail(413);
    // Substring tests: HTTP/1.1 keeps the connection unless the last Connection value contains
    // "close", and HTTP/1.0 keeps it only if that value contains "keep-alive".
    if (req.version == "HTTP/1.1") {
        out.keepAlive = connection.find("close") == std::string::npos;
    } else {
        out.keepAlive = connection.find("keep-alive") != std::string::npos;
    }
    return out;
}

struct HttpServer::Impl {
    // Reading, then Working (the request is with a worker and the socket is out of epoll), then
    // Writing, then back to Reading or closed.
    enum class State { Reading, Working, Writing };

    // in holds unread bytes, which may include the start of the next pipelined request. out and
    // written track how much of the answer has been sent, and deadline means a different timeout
    // in each state.
    struct Connection {
        std::uint64_t id = 0;
        int fd = -1;
        std::string peer;
        std::string in;
        std::string out;
        std::size_t written = 0;
        State state = State::Reading;
        bool closeAfterWrite = false;
        // Whether epoll is watching this socket for EPOLLOUT, so the registration is changed only
        // once per answer.
        bool watchingWrite = false;
        Clock::time_point deadline;
    };

    // Jobs and answers name connections by id, not descriptor. Ids come from nextId and are never
    // reused, so an answer for a connection closed meanwhile finds no entry and is dropped.
    struct Job {
        std::uint64_t connection = 0;
        HttpRequest request;
        bool keepAlive = false;
    };

    struct Done {
        std::uint64_t connection = 0;
        std::string bytes;
        bool keepAlive = false;
    };

    explicit Impl(HttpLimits l) : limits(l) {}

    ~Impl() {
        for (int fd : {listenFd, wakeFd, epollFd}) {
            if (fd >= 0) ::close(fd);
        }
    }

    HttpLimits limits;
    Handler handler;
    Logger logger;
    int listenFd = -1;
    int wakeFd = -1;
    int epollFd = -1;
    std::atomic<bool> stopping{false};

    // Event thread only.
    std::unordered_map<std::uint64_t, Connection> connections;
    // byFd maps descriptor to id; perAddress counts the open connections of each peer address, for
    // maxConnectionsPerAddress.
    std::unordered_map<int, std::uint64_t> byFd;
    std::unordered_map<std::string, std::size_t> perAddress;
    std::uint64_t nextId = 1;
    // Atomic because openConnections may read it from other threads.
    std::atomic<std::size_t> openCount{0};

    // Shared with the workers.
    std::mutex mutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    std::deque<Done> done;
    std::vector<std::thread> workers;

    // Epoll keys: connection ids start at 1 and count upward, so they do not meet the listening
    // key 0 or the wake key, all bits set.
    static constexpr std::uint64_t kListenKey = 0;
    static constexpr std::uint64_t kWakeKey = ~std::uint64_t(0);

    void watch(int fd, std::uint64_t key, std::uint32_t events, int op) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = key;
        ::epoll_ctl(epollFd, op, fd, &ev);
    }

    // Adds to the eventfd counter so that epoll_wait in loop returns; loop reads the counter back
    // to clear it.
    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    // Does nothing for an unknown id, so paths that may already have closed the connection can
    // call it again.
    void closeConnection(std::uint64_t id) {
        const auto it = connections.find(id);
        if (it == connections.end()) return;
        Connection& c = it->second;
        const int fd = c.fd;
        ::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        byFd.erase(fd);
        if (--perAddress[c.peer] == 0) perAddress.erase(c.peer);
        connections.erase(it);
        --openCount;
        // Closed last: a peer that sees the end of its connection finds it
        // already gone from the counts.
        ::close(fd);
    }

    void acceptAll() {
        for (;;) {
            // Accepts until none are pending, since the listening socket is non-blocking and epoll
            // reports it once per batch.
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;  // EAGAIN, or out of descriptors: the rest wait in the backlog
            std::string peer = peerOf(fd);
            if (connections.size() >= limits.maxConnections || perAddress[peer] >= limits.maxConnectionsPerAddress) {
                // Best effort, never blocking: this address holds enough already.
                const std::string busy = errorReply(503);
                [[maybe_unused]] const ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                ::close(fd);
                // perAddress[peer] above inserted a zero entry for a new address; it is removed so
                // the map holds only open addresses.
                if (perAddress[peer] == 0) perAddress.erase(peer);
                continue;
            }
            // Replies are small; without Nagle's delay they are sent at once.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            Connection c;
            c.id = nextId++;
            c.fd = fd;
            c.peer = std::move(peer);
            // Set at accept, so a client that connects and sends nothing is closed by
            // closeExpired.
            c.deadline = Clock::now() + limits.requestDeadline;
            ++perAddress[c.peer];
            byFd[fd] = c.id;
            watch(fd, c.id, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
            connections.emplace(c.id, std::move(c));
            ++openCount;
        }
    }

    // Drops any unread input, so nothing after the error is parsed, and closes once the reply is
    // sent.
    void replyAndClose(Connection& c, int status) {
        c.out = errorReply(status);
        c.written = 0;
        c.closeAfterWrite = true;
        c.in.clear();
        startWriting(c);
    }

    // Looks for a whole request in what was read; hands it to the workers.
    void process(Connection& c) {
        if (c.state != State::Reading) return;
        const std::size_t headEnd = c.in.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            // Without a blank line in the first maxHeaderBytes + 4 bytes, any head that ends later
            // would already be over the limit.
            if (c.in.size() > limits.maxHeaderBytes + 4) replyAndClose(c, 431);
            return;
        }
        ParsedHead head = parseRequestHead(std::string_view(c.in).substr(0, headEnd), limits);
        if (head.errorStatus != 0) return replyAndClose(c, head.errorStatus);
        // The head, its four-byte blank line and the body: a 100-byte head with Content-Length 20
        // needs 124 bytes.
        const std::size_t total = headEnd + 4 + head.contentLength;
        if (c.in.size() < total) return;
        head.request.body = c.in.substr(headEnd + 4, head.contentLength);
        head.request.peerAddress = c.peer;
        // Only this request is removed; bytes after it stay for the next request on the
        // connection.
        c.in.erase(0, total);
        c.state = State::Working;
        ::epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        {
            std::lock_guard lock(mutex);
            jobs.push_back(Job{c.id, std::move(head.request), head.keepAlive});
        }
        jobReady.notify_one();
    }

    void readFrom(Connection& c) {
        const std::uint64_t id = c.id;
        char buffer[16 * 1024];
        for (;;) {
            if (c.state != State::Reading) return;
            // Never hold more than one request's worth of unread bytes.
            if (c.in.size() > limits.maxHeaderBytes + limits.maxBodyBytes + 8) return replyAndClose(c, 413);
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            // recv returning 0 means the peer closed its side.
            if (n == 0) return closeConnection(c.id);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                if (errno == EINTR) continue;
                return closeConnection(c.id);
            }
            // The first byte of a request starts its deadline.
            if (c.in.empty()) c.deadline = Clock::now() + limits.requestDeadline;
            c.in.append(buffer, static_cast<std::size_t>(n));
            process(c);
            // An answer that closes the connection has freed c.
            if (connections.find(id) == connections.end()) return;
        }
    }

    void startWriting(Connection& c) {
        c.state = State::Writing;
        c.deadline = Clock::now() + limits.writeTimeout;
        writeTo(c);
    }

    // Sends what is left of the answer. `op` says how the socket is watched:
    // EPOLL_CTL_MOD when it is in epoll already (for reading or writing),
    // EPOLL_CTL_ADD for the first attempt after the work, when it is not.
    void writeTo(Connection& c, int op = EPOLL_CTL_MOD) {
        // Sends until the whole answer is out or the socket would block. A blocked send registers
        // for EPOLLOUT, and loop calls back here when it can write again.
        while (c.written < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    if (!c.watchingWrite) {
                        watch(c.fd, c.id, EPOLLOUT | EPOLLRDHUP, op);
                        c.watchingWrite = true;
                    }
                    return;
                }
                return closeConnection(c.id);
            }
            c.written += static_cast<std::size_t>(n);
        }
        if (c.closeAfterWrite) return closeConnection(c.id);
        // Back to reading the next request on this connection.
        const std::uint64_t id = c.id;
        c.out.clear();
        c.written = 0;
        c.state = State::Reading;
        // The idle timeout applies when nothing is buffered, the request deadline when a pipelined
        // request has already begun.
        c.deadline = Clock::now() + (c.in.empty() ? limits.idleTimeout : limits.requestDeadline);
        watch(c.fd, c.id, EPOLLIN | EPOLLRDHUP, op);
        c.watchingWrite = false;
        // A request already buffered is handled first, then the socket is drained; process may
        // have closed the connection or queued a job, so it is looked up again.
        process(c);
        const auto it = connections.find(id);
        if (it != connections.end() && it->second.state == State::Reading) readFrom(it->second);
    }

    void takeFinished() {
        std::deque<Done> finished;
        {
            std::lock_guard lock(mutex);
            // Swaps the queue under the lock so the sending below happens without holding the
            // mutex against the workers.
            finished.swap(done);
        }
        for (Done& d : finished) {
            const auto it = connections.find(d.connection);
            if (it == connections.end()) continue;
            Connection& c = it->second;
            c.out = std::move(d.bytes);
            c.written = 0;
            c.closeAfterWrite = !d.keepAlive;
            c.watchingWrite = false;
            c.state = State::Writing;
            c.deadline = Clock::now() + limits.writeTimeout;
            // Not in epoll while working: the first write attempt decides.
            writeTo(c, EPOLL_CTL_ADD);
        }
    }

    // Ids are collected first because closeConnection erases entries from connections.
    void closeExpired() {
        const auto now = Clock::now();
        std::vector<std::uint64_t> expired;
        for (const auto& [id, c] : connections) {
            if (c.state != State::Working && now >= c.deadline) expired.push_back(id);
        }
        for (const std::uint64_t id : expired) {
            Connection& c = connections.at(id);
            // A request that began but did not end in time is told so; an idle one just ends.
            if (c.state == State::Reading && !c.in.empty()) {
                const std::string late = errorReply(408);
                // Best-effort non-blocking send before closing; whether it arrives is not checked.
                [[maybe_unused]] const ssize_t n = ::send(c.fd, late.data(), late.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            closeConnection(id);
        }
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // Wakes for a job or for stopping. Stopping is checked first, so jobs still queued
                // when the server stops are never run.
                jobReady.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            HttpResponse res;
            try {
                handler(job.request, res);
            } catch (const std::exception&) {
                // Discards whatever the handler had set before throwing an exception derived from
                // std::exception.
                res = HttpResponse{};
                res.status = 500;
                res.setContent("Internal Server Error\n", "text/plain; charset=utf-8");
            }
            // The logger sees the response as sent, including the 500 fallback.
            if (logger) logger(job.request, res);
            // A HEAD request gets the headers of the GET answer only.
            std::string bytes = serialize(res, job.keepAlive, job.request.method != "HEAD");
            {
                std::lock_guard lock(mutex);
                done.push_back(Done{job.connection, std::move(bytes), job.keepAlive});
            }
            wake();
        }
    }

    void loop() {
        epoll_event events[256];
        auto nextSweep = Clock::now();
        while (!stopping) {
            // The 100 ms timeout lets stopping and the expiry sweep be checked even when no socket
            // is active.
            const int n = ::epoll_wait(epollFd, events, 256, 100);
            for (int i = 0; i < n && !stopping; ++i) {
                const std::uint64_t key = events[i].data.u64;
                if (key == kListenKey) {
                    acceptAll();
                    continue;
                }
                if (key == kWakeKey) {
                    std::uint64_t count = 0;
                    [[maybe_unused]] const ssize_t r = ::read(wakeFd, &count, sizeof count);
                    continue;
                }
                const auto it = connections.find(key);
                if (it == connections.end()) continue;
                Connection& c = it->second;
                const std::uint32_t ev = events[i].events;
                if (c.state == State::Writing && (ev & EPOLLOUT)) {
                    writeTo(c);
                } else if (c.state == State::Reading && (ev & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
                    readFrom(c);
                } else if (ev & (EPOLLHUP | EPOLLERR)) {
                    closeConnection(key);
                }
            }
            // Runs after every wait, woken or timed out, so finished answers are picked up even if
            // a wake event was merged.
            takeFinished();
            if (Clock::now() >= nextSweep) {
                closeExpired();
                nextSweep = Clock::now() + std::chrono::milliseconds(100);
            }
        }
    }
};

HttpServer::HttpServer(HttpLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::setHandler(Handler handler) {
    impl_->handler = std::move(handler);
}

void HttpServer::setLogger(Logger logger) {
    impl_->logger = std::move(logger);
}

// Caps maxConnections below the descriptor limit: 1024 descriptors leave 960, and 100 leave 50.
// AI_NUMERICHOST means address must be a numeric literal, and only the first lookup result is
// tried. Returns the bound port, or -1 on failure.
int HttpServer::bind(const std::string& address, int port) {
    // Never accept more than the descriptors allow (with room for the
    // database, logs and workers): beyond that, connections are turned away
    // instead of failing in accept() again and again.
    const std::size_t descriptors = raiseDescriptorLimit();
    const std::size_t room = descriptors > 128 ? descriptors - 64 : descriptors / 2;
    impl_->limits.maxConnections = std::min(impl_->limits.maxConnections, room);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
              ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 1024) == 0;
    ::freeaddrinfo(found);
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ok = ok && ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) == 0;
    if (!ok) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    impl_->listenFd = fd;
    // The port is read back from the socket, so asking for port 0 returns the port the kernel
    // chose.
    if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// Needs bind and a handler first, and blocks in loop until stop. stopping is then set under the
// mutex so a worker between its check and its wait cannot miss notify_all. The workers are joined
// and every remaining connection is closed.
bool HttpServer::run() {
    Impl& s = *impl_;
    if (s.listenFd < 0 || !s.handler) return false;
    s.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    s.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.epollFd < 0 || s.wakeFd < 0) return false;
    s.watch(s.listenFd, Impl::kListenKey, EPOLLIN, EPOLL_CTL_ADD);
    s.watch(s.wakeFd, Impl::kWakeKey, EPOLLIN, EPOLL_CTL_ADD);
    // At least one worker, even when workerThreads is 0.
    const unsigned threads = std::max(1u, s.limits.workerThreads);
    for (unsigned i = 0; i < threads; ++i) s.workers.emplace_back([&s] { s.work(); });
    if (!s.stopping) s.loop();
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.jobReady.notify_all();
    for (std::thread& t : s.workers) t.join();
    s.workers.clear();
    std::vector<std::uint64_t> open;
    for (const auto& entry : s.connections) open.push_back(entry.first);
    for (const std::uint64_t id : open) s.closeConnection(id);
    return true;
}

// Sets the atomic flag and wakes epoll_wait through the eventfd, so it can be called from another
// thread. Before run there is no eventfd yet, and only the flag is set, which makes run return
// without looping.
void HttpServer::stop() {
    impl_->stopping = true;
    if (impl_->wakeFd >= 0) impl_->wake();
}

// An atomic load, so any thread may call it.
std::size_t HttpServer::openConnections() const {
    return impl_->openCount.load();
}

}  // namespace quenor::ranking
