/*
 * Wraps libcurl into a blocking client that keeps one share handle for name look-ups and one
 * configured template handle per server, duplicating the template for every request. bInitInet
 * loads the library once per process and makes the share handle; bStartHTTPSession checks the host
 * and configures the template; zSetPostParam gathers fields. bSendRequest builds the URL and
 * headers, runs the transfer under the tighter of the request time-outs and the submission
 * deadline, and parses the collected header blocks and body into reply_. Callbacks fill a
 * per-transfer Transfer record, and cancel() reaches a running transfer through an atomic flag
 * polled by the progress callback.
 */
#include "submission/cHttp.h"

#include "core/Logging.h"
#include "submission/Cp932.h"
#include "submission/CurlLibrary.h"
#include "submission/FormEncoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace quenor {

namespace {

const char* const kUserAgent = "quenor HTTP Agent";
const char* const kFormContentType = "Content-Type: application/x-www-form-urlencoded";

// Step descriptions shown to the user after "送信中にエラーが発生しました".
const QString kInitFailed = QStringLiteral("wininet初期失敗");
const QString kSessionFailed = QStringLiteral("HTTPｾｯｼｮﾝ開始失敗");
const QString kRequestOpenFailed = QStringLiteral("HTTPﾘｸｴｽﾄ作成失敗");
const QString kSendFailed = QStringLiteral("ﾘｸｴｽﾄ送信失敗");
const QString kReceiveFailed = QStringLiteral("応答の受信に失敗しました");
const QString kTimedOut = QStringLiteral("ﾀｲﾑｱｳﾄ：時間内に応答がありませんでした");
const QString kTooLarge = QStringLiteral("応答が大きすぎます");
const QString kCancelled = QStringLiteral("送信を取り消しました");

// Process-wide defaults copied by each new client's constructor; atomic, so writing them on one
// thread while another constructs a client does not race.
std::atomic<long long> gDefaultConnectMs{cHttp::DefaultConnectTimeout.count()};
std::atomic<long long> gDefaultTotalMs{cHttp::DefaultTotalTimeout.count()};

// Loads libcurl and runs its global init once per process; the first outcome, success or failure,
// is returned to every later caller, so a failed load is not retried.
CURLcode globalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once,
                   [] { result = CurlLibrary::load() ? curl().global_init(CURL_GLOBAL_DEFAULT) : CURLE_FAILED_INIT; });
    return result;
}

// Deleters that hand each libcurl object back to its own cleanup function through the loaded
// library, for use with unique_ptr.
struct ShareCleanup {
    void operator()(CURLSH* h) const { curl().share_cleanup(h); }
};
struct EasyCleanup {
    void operator()(CURL* h) const { curl().easy_cleanup(h); }
};
struct SlistCleanup {
    void operator()(curl_slist* l) const { curl().slist_free_all(l); }
};
struct UrlCleanup {
    void operator()(CURLU* u) const { curl().url_cleanup(u); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistCleanup>;

// A host name, an IPv4 address or a bracketed IPv6 address; nothing that
// could carry a user name, a path or a second host into the address.
bool isPlainHost(const QString& host) {
    // Empty names are refused; "name:80" fails on the colon and "user@name" on the at sign.
    if (host.isEmpty()) return false;
    if (host.startsWith(u'[')) {
        // At least one character must sit between the brackets, and inside only ASCII hex digits,
        // colons and dots pass; the check below 128 keeps out digits of other scripts, which
        // isDigit would accept.
        if (!host.endsWith(u']') || host.size() < 3) return false;
        for (qsizetype i = 1; i + 1 < host.size(); ++i) {
            const QChar c = host[i];
            if (!(c.isDigit() && c.unicode() < 128) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F') &&
                c != u':' && c != u'.')
                return false;
        }
        return true;
    }
    // Outside brackets only ASCII letters, digits, dots, hyphens and underscores pass, which keeps
    // out a port, '@', '/' and non-ASCII names.
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' ||
                        u == u'-' || u == u'_';
        if (!ok) return false;
    }
    return true;
}

// Strips only the space character at both ends, unlike QString::trimmed, so tabs and line ends
// around the body stay.
QString trimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

// The header block of one reply or request as lines without their line ends.
QList<QByteArray> headerLines(const QByteArray& block) {
    // Splitting on LF and dropping a trailing CR handles both CR LF and bare LF; empty lines,
    // including the blank one that ends a block, are dropped.
    QList<QByteArray> lines;
    for (const QByteArray& line : block.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r')) l.chop(1);
        if (!l.isEmpty()) lines.append(l);
    }
    return lines;
}

// The value of the first header of that name (the first line is the status or
// request line), or empty when there is none.
QString headerValue(const QList<QByteArray>& lines, const QByteArray& name) {
    // Starting at 1 skips the status or request line; names match case-insensitively and the value
    // is decoded from CP932.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        if (line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0) continue;
        return fromCp932(line.mid(colon + 1).trimmed());
    }
    return {};
}

// Each line is followed by the separator and one more ends the block: lines "A" and "B" with CR LF
// give "A\r\nB\r\n\r\n".
QString joinLines(const QList<QByteArray>& lines, const QByteArray& separator) {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + separator;
    out += separator;
    return fromCp932(out);
}

// What one transfer collects through libcurl's callbacks.
struct Transfer {
    QByteArray responseBlock;  // status line and headers of the final reply
    // Set by the blank line after the final reply's headers; it tells a receive failure from a
    // send failure.
    bool headersComplete = false;
    // Set by either write callback at the size cap, so the failure is reported as too large rather
    // than only by libcurl's write-error code.
    bool tooLarge = false;
    QByteArray body;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::atomic<bool>* cancelled = nullptr;
    // Set when onProgress stops the transfer for the deadline, since libcurl then reports an
    // aborted callback, not a time-out.
    bool pastDeadline = false;
    QByteArray requestBlock;  // request line and headers as sent
    // libcurl writes its detailed error text here; zero-filled so an unwritten buffer reads as
    // empty.
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // libcurl passes one header line per call, line end included, for every reply of the transfer.
    const QByteArray line(data, qsizetype(n));
    if (line.startsWith("HTTP/")) {
        // A new status line: an interim (1xx) reply before it is forgotten.
        t->responseBlock.clear();
        t->headersComplete = false;
    }
    // The blank line ending a block is not stored, so responseBlock holds only the status line and
    // headers.
    if (line == "\r\n" || line == "\n") {
        t->headersComplete = true;
    } else {
        // The cap counts header bytes of the current reply only: 65536 bytes are allowed, one more
        // aborts the transfer.
        if (t->responseBlock.size() + qsizetype(n) > cHttp::MaxReplyBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->responseBlock += line;
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body has its own cap of 65536 bytes; a chunk that would pass it aborts the transfer
    // instead of being cut.
    if (t->body.size() + qsizetype(n) > cHttp::MaxReplyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, qsizetype(n));
    return n;
}

// Called often while a transfer runs, also when nothing arrives: the place
// where a cancel or the submission's deadline stops it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Returning non-zero makes libcurl abort the transfer; cancel is checked before the deadline.
    auto* t = static_cast<Transfer*>(user);
    if (t->cancelled && t->cancelled->load()) return 1;
    if (t->deadline && std::chrono::steady_clock::now() >= *t->deadline) {
        t->pastDeadline = true;
        return 1;
    }
    return 0;
}

// Only the request's header block is kept; the body (with the password) is
// never looked at here.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // CURLINFO_HEADER_OUT carries the request line and headers as sent; other types are ignored
    // and 0 lets the transfer go on.
    if (type == CURLINFO_HEADER_OUT) static_cast<Transfer*>(user)->requestBlock.append(data, qsizetype(size));
    return 0;
}

}  // namespace

// The share handle and the template easy handle, plus the host and port recorded by
// bStartHTTPSession for building each URL.
struct cHttp::Handles {
    std::unique_ptr<CURLSH, ShareCleanup> internet;
    // Declared after the internet handle, so it is released first.
    EasyHandle connection;
    // Latin-1 bytes of a host that isPlainHost already limited to ASCII.
    QByteArray host;
    quint16 port = 0;
};

// Only clients constructed afterwards see these, since the constructor copies them.
void cHttp::setDefaultTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    gDefaultConnectMs = connect.count();
    gDefaultTotalMs = total.count();
}

std::chrono::milliseconds cHttp::defaultConnectTimeout() {
    return std::chrono::milliseconds(gDefaultConnectMs.load());
}
std::chrono::milliseconds cHttp::defaultTotalTimeout() {
    return std::chrono::milliseconds(gDefaultTotalMs.load());
}

// Copies the current default time-outs and starts with no deadline and an unset cancel flag.
cHttp::cHttp()
    : handles_(std::make_unique<Handles>()),
      connectTimeout_(defaultConnectTimeout()),
      totalTimeout_(defaultTotalTimeout()),
      cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

cHttp::~cHttp() = default;

void cHttp::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    connectTimeout_ = connect;
    totalTimeout_ = total;
}

void cHttp::setDeadline(std::chrono::steady_clock::time_point deadline) {
    deadline_ = deadline;
}

void cHttp::cancel() {
    cancelled_->store(true);
}

bool cHttp::Cancelled() const {
    return cancelled_->load();
}

// A given detail, such as libcurl's error buffer or URL error text, wins; otherwise libcurl's text
// for the code, or the load error when the library could not be loaded.
void cHttp::mzSetErr(const QString& description, qint32 code, const QString& detail) {
    errDesc_ = description;
    errCd_ = code;
    if (!detail.isEmpty()) {
        errMsg_ = detail;
    } else if (CurlLibrary::load()) {
        errMsg_ = QString::fromUtf8(curl().easy_strerror(CURLcode(code)));
    } else {
        errMsg_ = CurlLibrary::loadError();
    }
    qCDebug(lcNet) << description << code << errMsg_;
}

void cHttp::clearParams() {
    names_.clear();
    values_.clear();
}

bool cHttp::bInitInet() {
    const CURLcode init = globalInit();
    if (init != CURLE_OK) {
        mzSetErr(kInitFailed, init);
        return false;
    }
    // The template is dropped before the share handle is replaced, because it was set to share the
    // old one.
    handles_->connection.reset();
    handles_->internet.reset(curl().share_init());
    if (!handles_->internet) {
        mzSetErr(kInitFailed, CURLE_OUT_OF_MEMORY);
        return false;
    }
    // Requests of one client share name look-ups.
    curl().share_setopt(handles_->internet.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    return true;
}

bool cHttp::bStartHTTPSession(const QString& vsServerName, qint16 viPortNo) {
    // The old template goes first, so a failed call leaves no server and a later send fails at
    // request creation.
    handles_->connection.reset();
    if (!handles_->internet) {
        mzSetErr(kSessionFailed, CURLE_FAILED_INIT);
        return false;
    }
    if (!isPlainHost(vsServerName)) {
        mzSetErr(kSessionFailed, CURLE_URL_MALFORMAT);
        return false;
    }
    EasyHandle connection(curl().easy_init());
    if (!connection) {
        mzSetErr(kSessionFailed, CURLE_FAILED_INIT);
        return false;
    }
    CURL* h = connection.get();
    // A negative qint16 lands in the upper range: -1 becomes 65535.
    const quint16 port = quint16(viPortNo);  // the port is an unsigned 16-bit number on the wire
    curl().easy_setopt(h, CURLOPT_SHARE, handles_->internet.get());
    curl().easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
    // HTTP/1.0, http only and no redirects; NOSIGNAL keeps libcurl from using signals, which
    // matters when the transfer runs on a worker thread.
    curl().easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Port 0 leaves libcurl's own default for http, 80.
    if (port != 0) curl().easy_setopt(h, CURLOPT_PORT, long(port));
    handles_->connection = std::move(connection);
    handles_->host = vsServerName.toLatin1();
    handles_->port = port;
    return true;
}

// Setting A, B and then A again sends A with its new value first and B second.
void cHttp::zSetPostParam(const QString& vsCtlName, const QString& vsData) {
    const qsizetype at = names_.indexOf(vsCtlName);
    if (at >= 0) {
        values_[at] = vsData;
        return;
    }
    names_.append(vsCtlName);
    values_.append(vsData);
}

bool cHttp::bSendRequest(qint32 veMethod, const QString& vsURLDir) {
    // The fields are gone after every send, whatever its outcome.
    struct ClearOnExit {
        cHttp* self;
        ~ClearOnExit() { self->clearParams(); }
    } clearOnExit{this};

    timedOut_ = false;
    // A cancel stays set for the client, so every later send is refused here without touching the
    // network.
    if (Cancelled()) {
        mzSetErr(kCancelled, CURLE_ABORTED_BY_CALLBACK);
        return false;
    }
    // The submission's time is up: nothing more goes out.
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
        timedOut_ = true;
        mzSetErr(kTimedOut, CURLE_OPERATION_TIMEDOUT);
        return false;
    }

    // Each request runs on a duplicate of the template, so its options and callbacks never stick
    // to the template; without a session the null duplicate fails as request creation.
    EasyHandle request(handles_->connection ? curl().easy_duphandle(handles_->connection.get()) : nullptr);
    if (!request) {
        mzSetErr(kRequestOpenFailed, CURLE_FAILED_INIT);
        return false;
    }
    // The path is encoded to CP932 and made to start with '/': "a/b.asp" becomes "/a/b.asp".
    QByteArray path = toCp932(vsURLDir);
    if (!path.startsWith('/')) path.prepend('/');
    const QByteArray url = "http://" + handles_->host + path;
    {
        // libcurl's URL parser checks the assembled address before any transfer; its error text
        // goes to ErrMsg.
        std::unique_ptr<CURLU, UrlCleanup> parsed(curl().url());
        const CURLUcode uc =
            parsed ? curl().url_set(parsed.get(), CURLUPART_URL, url.constData(), 0) : CURLUE_OUT_OF_MEMORY;
        if (uc != CURLUE_OK) {
            mzSetErr(kRequestOpenFailed, CURLE_URL_MALFORMAT, QString::fromUtf8(curl().url_strerror(uc)));
            return false;
        }
    }

    // Only PostForm builds a body; any other method still sends a POST, with an empty body and no
    // Content-Type.
    const bool form = veMethod == PostForm;
    const QByteArray body = form ? makePostData(names_, values_) : QByteArray();
    HeaderList headers;
    // Appends to the list held by headers; a failed append leaves it null, which the check below
    // reports.
    auto addHeader = [&headers](const char* h) { headers.reset(curl().slist_append(headers.release(), h)); };
    // "Content-Type:" with nothing after it keeps libcurl from adding its own.
    addHeader(form ? kFormContentType : "Content-Type:");
    addHeader("Pragma: no-cache");  // always from the server, never from a cache
    // Empty Accept and Expect values remove the headers libcurl would add by default.
    addHeader("Accept:");
    addHeader("Expect:");
    if (!headers) {
        mzSetErr(kRequestOpenFailed, CURLE_OUT_OF_MEMORY);
        return false;
    }

    // Every callback gets this record's address, so it lives on this frame until easy_perform
    // returns.
    Transfer t;
    CURL* h = request.get();
    curl().easy_setopt(h, CURLOPT_URL, url.constData());
    curl().easy_setopt(h, CURLOPT_POST, 1L);
    // POSTFIELDS keeps only a pointer, so body must stay alive until the transfer ends, which it
    // does within this function.
    curl().easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // The request's own limits, never beyond the deadline of the whole submission.
    long connectMs = long(connectTimeout_.count());
    long totalMs = long(totalTimeout_.count());
    bool limitedByDeadline = false;
    if (deadline_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
        const long leftMs = std::max(1L, long(left.count()));
        connectMs = std::min(connectMs, leftMs);
        // Records whether the deadline rather than the request's own limit bounds the total time,
        // so a libcurl time-out can be charged to the whole submission.
        limitedByDeadline = leftMs <= totalMs;
        totalMs = std::min(totalMs, leftMs);
    }
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, totalMs);
    t.deadline = deadline_;
    t.cancelled = cancelled_.get();
    curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl().easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // Progress callbacks are off by default; turning them on makes onProgress poll for cancel and
    // deadline.
    curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl().easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
    curl().easy_setopt(h, CURLOPT_DEBUGDATA, &t);
    curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);  // feeds onDebug; prints nothing

    // Blocks until the transfer ends; a cancel() from another thread is seen at the next progress
    // call.
    const CURLcode rc = curl().easy_perform(h);
    // A reply cut short (fewer bytes than its Content-Length, a reset or a
    // time-out in the body) is no reply: half a line could read as "OK".
    if (rc != CURLE_OK) {
        const QString detail = QString::fromUtf8(t.errorText);
        // The size cap is checked first, then cancel, then time-out, since all of these end in an
        // abort or write code that the code alone does not tell apart.
        if (t.tooLarge) {
            mzSetErr(kTooLarge, rc, detail);
        } else if (cancelled_->load()) {
            mzSetErr(kCancelled, rc, detail);
        } else if (rc == CURLE_OPERATION_TIMEDOUT || t.pastDeadline) {
            timedOut_ = true;
            // libcurl's clock may end the request a moment before ours says
            // the deadline came: either way the submission's time is up.
            if (limitedByDeadline || t.pastDeadline) deadline_ = std::chrono::steady_clock::now();
            mzSetErr(kTimedOut, CURLE_OPERATION_TIMEDOUT, detail);
        } else {
            // A transfer that failed before a complete header block is blamed on sending, one
            // after it on receiving.
            mzSetErr(t.headersComplete ? kReceiveFailed : kSendFailed, rc, detail);
        }
        return false;
    }

    Reply r;
    const QList<QByteArray> response = headerLines(t.responseBlock);
    // "HTTP/1.1 200 OK" gives version "HTTP/1.1" and code "200", and the reason is everything
    // after the second space, "OK".
    const QByteArray statusLine = response.value(0);
    const QList<QByteArray> statusParts = statusLine.split(' ');
    r.version = QString::fromLatin1(statusParts.value(0));
    r.statusCode = QString::fromLatin1(statusParts.value(1));
    const qsizetype reasonAt = statusLine.indexOf(' ', statusLine.indexOf(' ') + 1);
    r.statusText = reasonAt < 0 ? QString() : fromCp932(statusLine.mid(reasonAt + 1));
    // Without a status line, libcurl's recorded response code is used, 0 when there was none.
    if (r.statusCode.isEmpty()) {
        long code = 0;
        curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
        r.statusCode = QString::number(code);
    }
    r.contentType = headerValue(response, "Content-Type");
    r.contentLength = headerValue(response, "Content-Length");
    r.lastModified = headerValue(response, "Last-Modified");
    // A NUL-separated and a CR LF copy of the same lines, each ending with one extra separator.
    r.rawHeaders = joinLines(response, QByteArray(1, '\0'));
    r.responseHeaders = joinLines(response, "\r\n");
    r.forwarded = headerValue(response, "Forwarded");
    r.server = headerValue(response, "Server");

    const QList<QByteArray> sent = headerLines(t.requestBlock);
    // The method is the first word of the request line as libcurl sent it.
    r.requestMethod = QString::fromLatin1(sent.value(0).split(' ').value(0));
    r.requestMethod2 = r.requestMethod;
    r.pragma = headerValue(sent, "Pragma");
    r.requestHeaders = fromCp932(t.requestBlock);
    r.userAgent = headerValue(sent, "User-Agent");

    bool numeric = false;
    // SendingFlag needs a numeric 200: "200" passes, while "" or "abc" parse to 0 and fail.
    r.sendingFlag = r.statusCode.toInt(&numeric) == 200 && numeric;
    // The body is decoded from CP932 and stripped of spaces; reply_ is replaced only on this path,
    // so a failed send keeps the previous reply's values.
    r.html = trimSpaces(fromCp932(t.body));
    reply_ = std::move(r);
    return true;
}

}  // namespace quenor
