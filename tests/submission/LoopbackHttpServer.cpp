/*
 * A loopback HTTP server for tests: the constructor binds a random port in 20000–31999, makes a
 * wake pipe and starts a thread running serve. serve accepts one connection at a time and hands it
 * to handle, which reads the request up to its blank line plus Content-Length bytes, records the
 * raw bytes under the mutex, and answers with the next scripted reply or else the fallback,
 * written whole, in two parts, byte by byte or not at all. Every wait polls the wake pipe too; the
 * destructor writes one byte to it and sets stopping_ so the thread leaves any wait, then joins it
 * before closing the descriptors.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

namespace quenor::test {

namespace {

// Limit for each wait while reading a request; a client silent for longer has its partial request
// dropped without being recorded.
constexpr auto kRequestReadLimit = std::chrono::milliseconds(5000);

// Statuses other than the three listed still get a well-formed line, for example "HTTP/1.0 302
// Status".
QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send may write fewer bytes than asked, so it loops; an error or a closed peer ends the write
// silently, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return;
        data += n;
        size -= n;
    }
}

// The value of Content-Length in a request's header block, 0 when absent.
qsizetype contentLength(const QByteArray& head) {
    // Lines are split on '\n', so the '\r' is trimmed; the name match ignores case and the first
    // match wins, so "content-length: 42\r" yields 42, and a value that isn't a number yields 0.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        if (line.left(colon).trimmed().toLower() == "content-length") return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

}  // namespace

// http(404, "x") gives the status line "HTTP/1.0 404 Not Found", the type header, any extra
// headers exactly as passed, "Content-Length: 1", a blank line and "x".
LoopbackHttpServer::Reply LoopbackHttpServer::Reply::http(int status, const QByteArray& body,
                                                          const QByteArray& extraHeaders) {
    Reply r;
    r.bytes = "HTTP/1.0 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n" +
              "Content-Type: text/html; charset=Shift_JIS\r\n" + extraHeaders +
              "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return r;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::neverAnswers() {
    Reply r;
    r.silent = true;
    return r;
}

// Without a script or setFallback, every request is answered 200 with body "OK:".
LoopbackHttpServer::LoopbackHttpServer() {
    fallback_ = Reply::http(200, "OK:");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    // The program keeps the port in a 16-bit signed setting: stay below 32768.
    std::random_device seed;
    // The search starts at a random port and walks all 12000 candidates with wraparound: a start
    // of 31998 tries 31998, 31999, 20000, 20001 and so on, so every port tried stays at most
    // 31999.
    const int first = 20000 + int(seed() % 12000);
    for (int i = 0; i < 12000 && port_ == 0; ++i) {
        const int candidate = 20000 + (first - 20000 + i) % 12000;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(candidate));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) port_ = quint16(candidate);
    }
    if (port_ == 0 || ::listen(listener_, 8) != 0) throw std::runtime_error("bind");
    int pipeFds[2];
    // The read end is never drained, so after the destructor's single byte every later poll finds
    // it readable and returns at once.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // The thread starts only once the listener and both pipe ends exist, since serve uses all
    // three.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // stopping_ is set before the wake byte so the loop, woken by it, sees the flag and exits; the
    // join comes before the closes so the thread never polls a closed descriptor.
    stopping_ = true;
    const char wake = 'x';
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &wake, 1);
    thread_.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void LoopbackHttpServer::script(Reply reply) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

void LoopbackHttpServer::setFallback(Reply reply) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(reply);
}

QList<QByteArray> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The body is whatever follows the first blank line; a request cut off before its header ended
// gives an empty body.
QList<QByteArray> LoopbackHttpServer::bodies() const {
    QList<QByteArray> out;
    for (const QByteArray& r : requests()) {
        const qsizetype end = r.indexOf("\r\n\r\n");
        out.append(end < 0 ? QByteArray() : r.mid(end + 4));
    }
    return out;
}

LoopbackHttpServer::Reply LoopbackHttpServer::nextReply() {
    std::lock_guard lock(mutex_);
    // Scripted replies are used once each in order; after the queue empties, every request gets a
    // copy of the fallback.
    if (script_.empty()) return fallback_;
    Reply r = std::move(script_.front());
    script_.pop_front();
    return r;
}

// Waits until the socket has data (or was closed); false when the server is
// stopping or the limit passed.
bool LoopbackHttpServer::waitReadable(int fd, std::chrono::milliseconds limit) const {
    // A readable wake pipe wins even if the socket is also ready; a timeout or poll error also
    // gives false. A peer that closed counts as readable, and the following recv then returns 0.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, int(limit.count()));
    if (ready <= 0 || (fds[1].revents & POLLIN)) return false;
    return true;
}

// The 60-second wait only rechecks stopping_; connections are served one after another, so a
// second client waits in the backlog of 8 until handle returns.
void LoopbackHttpServer::serve() {
    while (!stopping_) {
        if (!waitReadable(listener_, std::chrono::milliseconds(60'000))) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::handle(int client) {
    // Disables Nagle so that the separate writes of a split or dribbled reply leave as separate
    // segments.
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    QByteArray request;
    // wanted stays -1 until the header end appears, then becomes header length + 4 +
    // Content-Length: a 100-byte head with Content-Length 20 gives 124. A client closing early
    // ends the loop and its partial request is still recorded.
    qsizetype wanted = -1;
    char buffer[4096];
    while (wanted < 0 || request.size() < wanted) {
        if (!waitReadable(client, kRequestReadLimit)) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (wanted < 0 && headEnd >= 0) wanted = headEnd + 4 + contentLength(request.left(headEnd));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.append(request);
    }
    const Reply reply = nextReply();
    if (reply.silent) {
        // Hold the connection without a word until the client gives up.
        while (waitReadable(client, std::chrono::milliseconds(60'000))) {
            if (::recv(client, buffer, sizeof buffer, 0) <= 0) break;
        }
        return;
    }
    // A negative splitAt sends nothing up front; each later byte is followed by a poll of up to
    // dribble milliseconds. A 50-byte reply at 10 ms takes about half a second. Data from the
    // client is read one byte and ignored, while a close or the wake pipe ends the reply.
    if (reply.dribble.count() > 0) {
        const qsizetype head = qMax<qsizetype>(0, reply.splitAt);
        writeAll(client, reply.bytes.constData(), head);
        for (qsizetype i = head; i < reply.bytes.size() && !stopping_; ++i) {
            if (::send(client, reply.bytes.constData() + i, 1, MSG_NOSIGNAL) != 1) return;
            // Ends early when the client gave up (its socket closed) or the server stops.
            pollfd p[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            if (::poll(p, 2, int(reply.dribble.count())) > 0) {
                char probe;
                if ((p[1].revents & POLLIN) || ::recv(client, &probe, 1, MSG_DONTWAIT) <= 0) return;
            }
        }
    } else if (reply.splitAt >= 0 && reply.splitAt < reply.bytes.size()) {
        writeAll(client, reply.bytes.constData(), reply.splitAt);
        // A pause so that the client reads the two parts separately.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        writeAll(client, reply.bytes.constData() + reply.splitAt, reply.bytes.size() - reply.splitAt);
    } else {
        writeAll(client, reply.bytes.constData(), reply.bytes.size());
    }
    if (reply.resetAtEnd) {
        // Linger on with a zero timeout makes the close in serve send a reset; returning skips the
        // shutdown below.
        const linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        return;
    }
    ::shutdown(client, SHUT_WR);
}

}  // namespace quenor::test
