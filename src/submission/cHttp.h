#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace quenor {

// The program's only network code: a small blocking HTTP client that posts a
// form as an HTTP/1.0 request to one server and keeps the reply.
//
//   cHttp http;
//   http.bInitInet();
//   http.bStartHTTPSession("ranking.example", 8080);
//   http.zSetPostParam("Level", "3");
//   if (http.bSendRequest(cHttp::PostForm, "/typing/regist.asp") && http.SendingFlag()) use(http.HTML());
//
// Every call blocks until the network operation ends; the connect and total
// time-outs bound each request and an optional deadline bounds them all, so a
// dead, silent or dribbling server ends in a failed send instead of a hang.
// Another thread may cancel() a running send.
class cHttp {
public:
    // veMethod 1: the fields go out as an application/x-www-form-urlencoded body.
    static constexpr qint32 PostForm = 1;

    // Time-outs of every request of clients made from now on.
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds DefaultTotalTimeout{20'000};
    static void setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    static std::chrono::milliseconds defaultConnectTimeout();
    static std::chrono::milliseconds defaultTotalTimeout();

    cHttp();
    ~cHttp();
    cHttp(const cHttp&) = delete;
    cHttp& operator=(const cHttp&) = delete;

    // Opens the library session (the internet handle).
    bool bInitInet();
    // Names the server; replaces any earlier one. Port 0 means the default, 80.
    bool bStartHTTPSession(const QString& vsServerName, qint16 viPortNo);
    // Sets a form field: a known name gets the new value at its old place, a
    // new name is appended.
    void zSetPostParam(const QString& vsCtlName, const QString& vsData);
    // Posts the fields (veMethod 1; any other method posts nothing) to the
    // path and reads the whole reply. True when the request went out and a
    // reply came back, whatever its status; the fields are emptied either way.
    bool bSendRequest(qint32 veMethod, const QString& vsURLDir);

    // The failure of the last failed step: the library's error code, our
    // description of the step and the library's text for the code.
    qint32 ErrCd() const { return errCd_; }
    const QString& ErrDesc() const { return errDesc_; }
    const QString& ErrMsg() const { return errMsg_; }

    // Values of the last successful send (empty when a header was absent).
    const QString& ContentType() const { return reply_.contentType; }
    const QString& ContentLength() const { return reply_.contentLength; }
    const QString& LastModified() const { return reply_.lastModified; }
    const QString& Version() const { return reply_.version; }
    const QString& StatusCode() const { return reply_.statusCode; }
    const QString& StatusText() const { return reply_.statusText; }
    // Status line and response headers, each followed by NUL; one more NUL ends them.
    const QString& RawHeaders() const { return reply_.rawHeaders; }
    // Status line and response headers, each followed by CR LF; one more CR LF ends them.
    const QString& ResponseHeaders() const { return reply_.responseHeaders; }
    const QString& Forwarded() const { return reply_.forwarded; }
    const QString& Server() const { return reply_.server; }
    const QString& RequestMethod() const { return reply_.requestMethod; }
    // Request header values as they were sent.
    const QString& Pragma() const { return reply_.pragma; }
    // Request line and request headers, CR LF separated, as sent.
    const QString& RequestHeaders() const { return reply_.requestHeaders; }
    const QString& UserAgent() const { return reply_.userAgent; }
    const QString& RequestMethod2() const { return reply_.requestMethod2; }
    // The body decoded from CP932, without surrounding spaces.
    const QString& HTML() const { return reply_.html; }
    // The last successful send got status 200.
    bool SendingFlag() const { return reply_.sendingFlag; }

    // The fields waiting to be sent (names and values in sending order).
    const QStringList& paramNames() const { return names_; }
    qint32 paramCount() const { return qint32(names_.size()); }

    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

    // The replies of the protocol are one line; anything beyond this is no
    // reply of a ranking server and ends the send as a failure.
    static constexpr qsizetype MaxReplyBytes = 64 * 1024;

    // One deadline for every request from now on (a whole submission): a
    // request still running then ends as a time-out.
    void setDeadline(std::chrono::steady_clock::time_point deadline);
    // Ends the running request (and refuses any later one) as cancelled.
    // Safe to call from any thread while a send runs on another.
    void cancel();
    bool Cancelled() const;
    // The last failure was a time-out (a request's own or the deadline).
    bool TimedOut() const { return timedOut_; }

private:
    struct Reply {
        QString contentType, contentLength, lastModified, version, statusCode, statusText;
        QString rawHeaders, responseHeaders, forwarded, server, requestMethod;
        QString pragma, requestHeaders, userAgent, requestMethod2, html;
        bool sendingFlag = false;
    };
    struct Handles;

    void mzSetErr(const QString& description, qint32 code, const QString& detail = {});
    void clearParams();

    std::unique_ptr<Handles> handles_;
    QStringList names_;
    QStringList values_;
    qint32 errCd_ = 0;
    QString errDesc_;
    QString errMsg_;
    Reply reply_;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    bool timedOut_ = false;
};

}  // namespace quenor
