#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace quenor::test {

// A real HTTP server on 127.0.0.1 and a random port below 32768, run in a thread of the
// test. It keeps the exact bytes of every request and answers each with the
// next scripted reply (then with the fallback reply).
class LoopbackHttpServer {
public:
    struct Reply {
        QByteArray bytes;        // everything written back, status line included
        qsizetype splitAt = -1;  // write the bytes in two parts, the second a moment later
        bool silent = false;     // read the request, then never answer
        // After the first splitAt bytes, the rest one byte at a time at this pace (0: at once).
        std::chrono::milliseconds dribble{0};
        bool resetAtEnd = false;  // end the connection with a reset instead of a close

        // "HTTP/1.0 <status> <reason>", a Shift-JIS HTML type, the length and the body.
        static Reply http(int status, const QByteArray& body, const QByteArray& extraHeaders = {});
        static Reply neverAnswers();
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const { return port_; }
    void script(Reply reply);
    void setFallback(Reply reply);
    // Every request received so far, header and body, byte for byte.
    QList<QByteArray> requests() const;
    // The bodies of the requests.
    QList<QByteArray> bodies() const;

private:
    void serve();
    void handle(int client);
    Reply nextReply();
    bool waitReadable(int fd, std::chrono::milliseconds limit) const;

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::deque<Reply> script_;
    Reply fallback_;
    QList<QByteArray> requests_;
    std::thread thread_;
};

}  // namespace quenor::test
