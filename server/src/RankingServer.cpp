/*
 * Serves the ranking site on HttpServer: route dispatches by path and method to the game's
 * submission handler, which answers in code page 932 plain text, and to browser pages for
 * registration, password reset, login, logout and the ranking. Every password check goes through
 * checkLogin, which asks two LoginThrottle counters (one per name, one per client address) before
 * PasswordChecker and records the outcome afterwards. Browser forms count only when Origin or
 * Referer names this site. Typed names and passwords are passed through asGameSendsIt, so they
 * match what the game later sends. A good login stores the token's digest as a session and the raw
 * token as a cookie.
 */
#include "RankingServer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "FormDecoder.h"
#include "Pages.h"
#include "Submission.h"
#include "Text.h"

namespace quenor::ranking {
namespace {

// This body limit replaces whatever maxBodyBytes the configured HttpLimits carry.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
// Used both for the stored expiry and for the cookie's Max-Age, so the two end together.
constexpr std::int64_t kSessionSeconds = 24 * 3600;
constexpr const char* kSessionCookie = "qtsession";
constexpr const char* kWrongLogin = "ユーザーIDまたはパスワードが違います。";
constexpr const char* kTooManyFailures =
    "ログインの失敗が続いたため、しばらく受け付けません。1分ほどおいてからもう一度試してください。";
constexpr const char* kOtherSite = "このページから送ってください（ほかのサイトからの送信は受け付けません）。";
constexpr const char* kBusy = "サーバが混み合っています。しばらくしてからもう一度送ってください。";

void reply(HttpResponse& res, const std::string& utf8) {
    // The game reads the reply as code page 932; every message here converts.
    res.status = 200;
    // If a message cannot be converted, the body degrades to "ERR:", which the game still reads as
    // an error.
    res.setContent(utf8ToCp932(utf8).value_or("ERR:"), "text/plain; charset=Shift_JIS");
}

void page(HttpResponse& res, const std::string& html, int status = 200) {
    res.status = status;
    res.setHeader("Cache-Control", "no-store");
    res.setHeader("Content-Security-Policy",
                  "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    res.setHeader("X-Content-Type-Options", "nosniff");
    // Browsers then send our own origin with our forms (and "null" from other sites).
    res.setHeader("Referrer-Policy", "same-origin");
    res.setContent(html, "text/html; charset=utf-8");
}

// "scheme://host[:port]" of a URL, lower-cased; "" when it has none.
std::string originOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    std::string out(url.substr(0, end));
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

// The date the game can have written: the user's local date, at most UTC+14.
std::string latestPossibleDate() {
    // UTC+14 is the furthest-ahead zone, so shifting now by 14 hours gives the latest calendar
    // date anywhere. At 11:00 UTC that is already the next day, so a result dated tomorrow is
    // still accepted.
    const std::time_t t = std::time(nullptr) + 14 * 3600;
    std::tm tm{};
    // gmtime_r writes into the local tm instead of a shared buffer, since request threads run this
    // in parallel.
    gmtime_r(&t, &tm);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Splits the Cookie header on ";", skips leading spaces, and returns the first part starting with
// "name=". For example, "a=1; qtsession=ab" gives "ab". A missing cookie gives "".
std::string cookieValue(const HttpRequest& req, const std::string& name) {
    const std::string header = req.header("Cookie");
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string part = header.substr(start, end - start);
        start = end + 1;
        const auto first = part.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        part = part.substr(first);
        if (part.compare(0, name.size() + 1, name + "=") == 0) return part.substr(name.size() + 1);
    }
    return {};
}

// The static empty string lets a missing field and an empty field both read as "", with a
// reference that outlives the call.
const std::string& field(const DecodedForm& form, const char* name) {
    static const std::string empty;
    const auto it = form.fields.find(name);
    return it == form.fields.end() ? empty : it->second;
}

}  // namespace

// Empty when either conversion fails, which callers take as "cannot be sent".
std::string asGameSendsIt(const std::string& utf8) {
    const auto bytes = utf8ToCp932(utf8);
    if (!bytes) return {};
    return cp932ToUtf8(*bytes).value_or(std::string());
}

// Checks run in order and the first problem is returned. Lengths count code points, so a
// 20-character Japanese name passes. The round-trip tests come after the length tests, rejecting
// text with characters code page 932 lacks. Passwords get no hidden-character test.
std::string checkNewCredentials(const std::string& name, const std::string& password, const std::string& again) {
    const std::size_t nameLength = codePointCount(name);
    if (nameLength == 0 || nameLength > 20 || !hasNoControlCharacters(name) || !hasNoHiddenCharacters(name)) {
        return "ユーザーIDは1〜20文字で、前後に空白を置かずに入力してください。";
    }
    if (asGameSendsIt(name).empty()) return "ユーザーIDにゲームから送れない文字が含まれています。";
    const std::size_t passwordLength = codePointCount(password);
    if (passwordLength < 8 || passwordLength > 64 || !hasNoControlCharacters(password)) {
        return "パスワードは8〜64文字で入力してください。";
    }
    if (asGameSendsIt(password).empty()) return "パスワードにゲームから送れない文字が含まれています。";
    if (password != again) return "確認のパスワードが一致しません。";
    return {};
}

// passwords_ reads config_.parallelHashes, which works because config_ is declared first in the
// class and is therefore already moved in.
RankingServer::RankingServer(ServerConfig config, std::unique_ptr<Storage> storage)
    : config_(std::move(config)),
      storage_(std::move(storage)),
      passwords_(config_.parallelHashes),
      nameThrottle_(config_.nameThrottle),
      addressThrottle_(config_.addressThrottle) {
    HttpLimits limits = config_.http;
    limits.maxBodyBytes = kMaxRequestBytes;
    // Zero worker threads would serve nothing, so it becomes one.
    limits.workerThreads = config_.threads == 0 ? 1 : config_.threads;
    limits.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
    http_ = std::make_unique<HttpServer>(limits);
    // The handler and the logger capture this, so the destructor stops the server before the
    // members go away.
    http_->setHandler([this](const HttpRequest& req, HttpResponse& res) { route(req, res); });
    if (config_.logRequests) {
        // Method, path without the query (the login link carries the password there) and status.
        http_->setLogger([](const HttpRequest& req, const HttpResponse& res) {
            std::fprintf(stderr, "%s %s %s %d\n", utcTimestamp().c_str(), req.method.c_str(), req.path.c_str(),
                         res.status);
        });
    }
}

RankingServer::~RankingServer() {
    stop();
}

int RankingServer::bind() {
    // Stored so that publicUrl can name the real port when port 0 let the system choose one.
    boundPort_ = http_->bind(config_.bindAddress, config_.port);
    return boundPort_;
}

bool RankingServer::run() {
    return http_->run();
}

void RankingServer::stop() {
    if (http_) http_->stop();
}

std::string RankingServer::publicUrl() const {
    if (!config_.publicUrl.empty()) return config_.publicUrl;
    // Before a successful bind, boundPort_ is -1 and appears in this fallback URL.
    return "http://" + config_.bindAddress + ":" + std::to_string(boundPort_);
}

void RankingServer::route(const HttpRequest& req, HttpResponse& res) {
    // HEAD is routed like GET. Any path or method not matched below falls through to the 404 page.
    const bool get = req.method == "GET" || req.method == "HEAD";
    const bool post = req.method == "POST";
    const std::string& path = req.path;
    try {
        if (path == config_.submitPath && post) return submit(req, res);
        if (path == "/typing/newuser.asp" && get) return page(res, pages::registrationForm());
        if (path == "/typing/newuser.asp" && post) return registration(req, res);
        if (path == "/typing/passsend.asp" && get) return page(res, pages::passwordReminder());
        if (path == "/typing/passsend.asp" && post) return passwordReset(req, res);
        if (path == "/typing/login.asp" && (get || post)) return login(req, res);
        if (path == "/typing/logout.asp" && (get || post)) return logout(req, res);
        if (path == "/typing/Ranking.asp" && get) return rankingPage(req, res);
        if (path == "/" && get) return res.redirect("/typing/Ranking.asp", 303);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "request failed: %s\n", e.what());
        // Cleared first so that headers a handler had already set, such as Set-Cookie, do not go
        // out with the error page.
        res = HttpResponse{};
        return page(res, "<!DOCTYPE html><meta charset=\"utf-8\"><p>サーバで問題が起きました。</p>", 500);
    }
    page(res, "<!DOCTYPE html><meta charset=\"utf-8\"><p>ページが見つかりません。</p>", 404);
}

std::string RankingServer::clientAddress(const HttpRequest& req) const {
    if (config_.trustProxy) {
        const std::string forwarded = req.header("X-Real-IP");
        // The header is used only when trustProxy is on and it is non-empty and at most 64 bytes;
        // otherwise the socket's peer address serves. The result is the key of the address
        // throttle.
        if (!forwarded.empty() && forwarded.size() <= 64) return forwarded;
    }
    return req.peerAddress;
}

bool RankingServer::postedFromOwnSite(const HttpRequest& req) const {
    std::string origin = req.header("Origin");
    // An Origin of "null" is refused outright, since the Referer is consulted only when Origin is
    // absent.
    if (origin.empty() || origin == "null") {
        // Older browsers send no Origin but a Referer (our pages ask for it on our own site).
        if (origin.empty()) origin = originOf(req.header("Referer"));
        if (origin.empty() || origin == "null") return false;
    }
    // A value without "://" normalizes to "" and is refused.
    origin = originOf(origin + "/");
    if (origin.empty()) return false;
    if (origin == originOf(publicUrl() + "/")) return true;
    // The address the browser itself put in Host: a page of another site cannot claim it as its origin.
    const std::string host = originOf("http://" + req.header("Host") + "/").substr(7);
    return !host.empty() && (origin == "http://" + host || origin == "https://" + host);
}

RankingServer::LoginResult RankingServer::checkLogin(const std::string& name, const std::string& password,
                                                     const std::string& client) {
    // When either counter asks for a wait, the check ends here with no lookup and no hashing, and
    // the counters are not touched.
    const auto now = LoginThrottle::Clock::now();
    LoginResult result;
    if (nameThrottle_.waitBeforeTry(name, now) > LoginThrottle::Clock::duration::zero() ||
        addressThrottle_.waitBeforeTry(client, now) > LoginThrottle::Clock::duration::zero()) {
        result.outcome = Login::Throttled;
        return result;
    }
    // An empty name is never looked up. result.user keeps the record whatever the outcome, but
    // callers read it only after Good.
    result.user = name.empty() ? std::nullopt : storage_->findUser(name);
    PasswordChecker::Check check = PasswordChecker::Check::Wrong;
    // Empty passwords and passwords over 256 bytes count as Wrong without any hashing, and they
    // still advance both failure counters below.
    if (password.empty() || password.size() > 256) {
        check = PasswordChecker::Check::Wrong;
    } else if (result.user) {
        check = passwords_.check(result.user->id, result.user->passwordHash, password);
    } else {
        // An unknown name costs as much as a known one.
        check = passwords_.checkUnknownUser(password);
    }
    switch (check) {
        // Success resets only the name counter; the address counter keeps its earlier failures.
        case PasswordChecker::Check::Good:
            nameThrottle_.succeeded(name);
            result.outcome = Login::Good;
            break;
        // Busy means no hash ran, so neither counter changes.
        case PasswordChecker::Check::Busy:
            result.outcome = Login::Busy;
            break;
        case PasswordChecker::Check::Wrong:
            nameThrottle_.failed(name, now);
            addressThrottle_.failed(client, now);
            result.outcome = Login::Wrong;
            break;
    }
    return result;
}

void RankingServer::submit(const HttpRequest& req, HttpResponse& res) {
    // The game posts form fields escaped in code page 932. Decode and parse errors go back as
    // "ERR:" text the game shows.
    const DecodedForm form = decodeForm(req.body, Charset::Cp932);
    if (!form.ok) return reply(res, "ERR:" + form.error);
    // The parser receives the latest date any time zone can have reached, as the bound for the
    // result's play date.
    const ParsedSubmission parsed = parseSubmission(form.fields, latestPossibleDate());
    if (!parsed.result) return reply(res, "ERR:" + parsed.error);
    const SubmittedResult& result = *parsed.result;
    try {
        const LoginResult login = checkLogin(result.userName, result.password, clientAddress(req));
        // The same answer for an unknown name and a wrong password.
        switch (login.outcome) {
            case Login::Good:
                break;
            case Login::Wrong:
                return reply(res, std::string("NG:") + kWrongLogin + "登録がまだの方はこちらから。<A>" + publicUrl() +
                                      "/typing/newuser.asp");
            case Login::Throttled:
                return reply(res, std::string("NG:") + kTooManyFailures + "<A>" + publicUrl() + "/typing/passsend.asp");
            case Login::Busy:
                return reply(res, std::string("ERR:") + kBusy);
        }
        // True when the stored best changed, which picks which of the two OK messages is sent.
        const bool better = storage_->keepBest(login.user->id, result, utcTimestamp());
        reply(res, better ? "OK:記録を登録しました。" : "OK:これまでの記録の方が上です。");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "submission failed: %s\n", e.what());
        reply(res, "ERR:サーバで問題が起きました。しばらくしてからもう一度送ってください。");
    }
}

void RankingServer::registration(const HttpRequest& req, HttpResponse& res) {
    // The origin is checked before the body is even decoded.
    if (!postedFromOwnSite(req)) return page(res, pages::registrationForm(kOtherSite), 403);
    const DecodedForm form = decodeForm(req.body, Charset::Utf8);
    if (!form.ok) return page(res, pages::registrationForm(form.error), 400);
    const std::string& name = field(form, "ctlID");
    const std::string& password = field(form, "ctlPass");
    const std::string problem = checkNewCredentials(name, password, field(form, "ctlPass2"));
    if (!problem.empty()) return page(res, pages::registrationForm(problem), 400);
    // Ten random bytes give a 20-character hex recovery code. It is shown once on the result page,
    // and only its digest is stored.
    const std::string code = randomToken(10);
    const std::string gameName = asGameSendsIt(name);
    // The stored name and the password hashed are both the round-tripped forms, so they equal what
    // the game later posts.
    if (!storage_->addUser(gameName, passwords_.hash(asGameSendsIt(password)), tokenDigest(code))) {
        return page(res, pages::registrationForm("このユーザーIDはすでに使われています。"), 409);
    }
    page(res, pages::registrationDone(gameName, code));
}

void RankingServer::passwordReset(const HttpRequest& req, HttpResponse& res) {
    if (!postedFromOwnSite(req)) return page(res, pages::passwordReminder(kOtherSite), 403);
    const DecodedForm form = decodeForm(req.body, Charset::Utf8);
    if (!form.ok) return page(res, pages::passwordReminder(form.error), 400);
    // A name the game cannot send becomes "", which is swapped for "?" only to get past the name
    // rules. The lookup of "" then fails with the generic wrong-code message.
    const std::string name = asGameSendsIt(field(form, "ctlID"));
    const std::string& code = field(form, "ctlCode");
    const std::string& password = field(form, "ctlPass");
    const std::string problem = checkNewCredentials(name.empty() ? "?" : name, password, field(form, "ctlPass2"));
    if (!problem.empty()) return page(res, pages::passwordReminder(problem), 400);
    const auto user = storage_->findUser(name);
    // Codes over 64 bytes are refused before hashing. The stored digest and the digest of the
    // typed code are compared in constant time.
    if (!user || code.size() > 64 || !constantTimeEquals(user->recoveryHash, tokenDigest(code))) {
        return page(res, pages::passwordReminder("ユーザーIDまたは再設定コードが違います。"), 403);
    }
    const std::string newCode = randomToken(10);
    // setSecrets also ends every session of the user. forget then drops the cached good login, so
    // the old password stops matching.
    storage_->setSecrets(user->id, passwords_.hash(asGameSendsIt(password)), tokenDigest(newCode));
    passwords_.forget(user->id);
    page(res, pages::passwordResetDone(name, newCode));
}

void RankingServer::login(const HttpRequest& req, HttpResponse& res) {
    const std::string client = clientAddress(req);
    if (req.method == "POST") {
        if (!postedFromOwnSite(req)) return page(res, pages::loginForm(kOtherSite), 403);
        const DecodedForm form = decodeForm(req.body, Charset::Utf8);
        if (!form.ok) return page(res, pages::loginForm(form.error), 400);
        // Browser form fields arrive in UTF-8 and are converted to the game's form. The game's
        // link below is already in that form and is used as decoded.
        return signIn(asGameSendsIt(field(form, "ctlID")), asGameSendsIt(field(form, "ctlPass")), client, res);
    }
    const std::string_view query = queryOf(req.target);
    if (query.empty()) return page(res, pages::loginForm());
    // The game's link: ctlCmd=*&ctlID=…&ctlPass=…&ctlReturn=Ranking.asp, every byte escaped in code page 932.
    const DecodedForm form = decodeForm(query, Charset::Cp932);
    if (!form.ok) return page(res, pages::loginForm(form.error), 400);
    signIn(field(form, "ctlID"), field(form, "ctlPass"), client, res);
}

void RankingServer::signIn(const std::string& name, const std::string& password, const std::string& client,
                           HttpResponse& res) {
    const LoginResult login = checkLogin(name, password, client);
    switch (login.outcome) {
        case Login::Good:
            break;
        case Login::Wrong:
            return page(res, pages::loginForm(kWrongLogin), 403);
        case Login::Throttled:
            return page(res, pages::loginForm(kTooManyFailures), 429);
        case Login::Busy:
            return page(res, pages::loginForm(kBusy), 503);
    }
    // 32 bytes give a 64-character hex token; logout and rankingPage look up only cookies of
    // exactly that length.
    const std::string token = randomToken(32);
    storage_->addSession(tokenDigest(token), login.user->id, nowSeconds() + kSessionSeconds);
    // The cookie is marked Secure only when the public URL is https.
    const bool secure = publicUrl().rfind("https://", 0) == 0;
    res.setHeader("Set-Cookie", std::string(kSessionCookie) + "=" + token +
                                    "; Path=/typing; HttpOnly; SameSite=Lax; Max-Age=" +
                                    std::to_string(kSessionSeconds) + (secure ? "; Secure" : ""));
    // The game's login link carries the password in its query: never pass it on.
    res.setHeader("Referrer-Policy", "no-referrer");
    // Only our own ranking page is a target: ctlReturn never leads elsewhere.
    res.redirect("/typing/Ranking.asp", 303);
}

// Accepts GET as well as POST.
void RankingServer::logout(const HttpRequest& req, HttpResponse& res) {
    const std::string token = cookieValue(req, kSessionCookie);
    if (token.size() == 64) storage_->endSession(tokenDigest(token));
    // The cookie is always cleared, with the same Path as when it was set, even when no session
    // was found.
    res.setHeader("Set-Cookie", std::string(kSessionCookie) + "=; Path=/typing; HttpOnly; SameSite=Lax; Max-Age=0");
    res.setHeader("Cache-Control", "no-store");
    res.redirect("/typing/Ranking.asp", 303);
}

void RankingServer::rankingPage(const HttpRequest& req, HttpResponse& res) {
    std::string signedInAs;
    const std::string token = cookieValue(req, kSessionCookie);
    if (token.size() == 64) signedInAs = storage_->sessionUser(tokenDigest(token), nowSeconds()).value_or("");
    std::vector<pages::RankingTable> tables;
    // Three kinds by ten levels, each with its top 50 rows: thirty ranking reads, each borrowing a
    // storage connection of its own.
    for (int kind = 0; kind < 3; ++kind) {
        for (int level = 1; level <= 10; ++level) {
            tables.push_back({kind, level, storage_->ranking(kind, level, 50)});
        }
    }
    page(res, pages::ranking(tables, signedInAs));
}

}  // namespace quenor::ranking
