#include "RankingServer.h"

#include <httplib.h>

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

constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr std::int64_t kSessionSeconds = 24 * 3600;
constexpr const char* kSessionCookie = "qtsession";
constexpr const char* kWrongLogin = "ユーザーIDまたはパスワードが違います。";

void reply(httplib::Response& res, const std::string& utf8) {
    // The game reads the reply as code page 932; every message here converts.
    res.status = 200;
    res.set_content(utf8ToCp932(utf8).value_or("ERR:"), "text/plain; charset=Shift_JIS");
}

void page(httplib::Response& res, const std::string& html, int status = 200) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(html, "text/html; charset=utf-8");
}

// The date the game can have written: the user's local date, at most UTC+14.
std::string latestPossibleDate() {
    const std::time_t t = std::time(nullptr) + 14 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string cookieValue(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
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

const std::string& field(const DecodedForm& form, const char* name) {
    static const std::string empty;
    const auto it = form.fields.find(name);
    return it == form.fields.end() ? empty : it->second;
}

}  // namespace

std::string asGameSendsIt(const std::string& utf8) {
    const auto bytes = utf8ToCp932(utf8);
    if (!bytes) return {};
    return cp932ToUtf8(*bytes).value_or(std::string());
}

std::string checkNewCredentials(const std::string& name, const std::string& password, const std::string& again) {
    const std::size_t nameLength = codePointCount(name);
    if (nameLength == 0 || nameLength > 20 || !hasNoControlCharacters(name) || name.front() == ' ' ||
        name.back() == ' ') {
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

RankingServer::RankingServer(ServerConfig config, std::unique_ptr<Storage> storage)
    : config_(std::move(config)),
      storage_(std::move(storage)),
      passwords_(config_.parallelHashes),
      http_(std::make_unique<httplib::Server>()) {
    const unsigned threads = config_.threads == 0 ? 1 : config_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(kMaxRequestBytes);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(10000);
    http_->set_keep_alive_timeout(5);
    // Replies are small and whole: send them at once instead of waiting for
    // the peer's delayed acknowledgement (40 ms per request otherwise).
    http_->set_tcp_nodelay(true);
    if (config_.logRequests) {
        // Method, path without the query (the login link carries the password there) and status.
        http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %s %d\n", utcTimestamp().c_str(), req.method.c_str(), req.path.c_str(),
                         res.status);
        });
    }
    routes();
}

RankingServer::~RankingServer() {
    stop();
}

int RankingServer::bind() {
    if (config_.port == 0) {
        boundPort_ = http_->bind_to_any_port(config_.bindAddress);
    } else {
        boundPort_ = http_->bind_to_port(config_.bindAddress, config_.port) ? config_.port : -1;
    }
    return boundPort_;
}

bool RankingServer::run() {
    return http_->listen_after_bind();
}

void RankingServer::stop() {
    if (http_) http_->stop();
}

std::string RankingServer::publicUrl() const {
    if (!config_.publicUrl.empty()) return config_.publicUrl;
    return "http://" + config_.bindAddress + ":" + std::to_string(boundPort_);
}

void RankingServer::routes() {
    http_->Post(config_.submitPath, [this](const auto& req, auto& res) { submit(req, res); });
    http_->Get("/typing/newuser.asp", [](const auto&, auto& res) { page(res, pages::registrationForm()); });
    http_->Post("/typing/newuser.asp", [this](const auto& req, auto& res) { registration(req, res); });
    http_->Get("/typing/passsend.asp", [](const auto&, auto& res) { page(res, pages::passwordReminder()); });
    http_->Post("/typing/passsend.asp", [this](const auto& req, auto& res) { passwordReset(req, res); });
    http_->Get("/typing/login.asp", [this](const auto& req, auto& res) { login(req, res); });
    http_->Post("/typing/login.asp", [this](const auto& req, auto& res) { login(req, res); });
    http_->Get("/typing/Ranking.asp", [this](const auto& req, auto& res) { rankingPage(req, res); });
    http_->Get("/", [](const auto&, auto& res) { res.set_redirect("/typing/Ranking.asp", 303); });
    http_->set_exception_handler([](const auto&, auto& res, std::exception_ptr) {
        page(res, "<!DOCTYPE html><meta charset=\"utf-8\"><p>サーバで問題が起きました。</p>", 500);
    });
}

void RankingServer::submit(const httplib::Request& req, httplib::Response& res) {
    const DecodedForm form = decodeForm(req.body, Charset::Cp932);
    if (!form.ok) return reply(res, "ERR:" + form.error);
    const ParsedSubmission parsed = parseSubmission(form.fields, latestPossibleDate());
    if (!parsed.result) return reply(res, "ERR:" + parsed.error);
    const SubmittedResult& result = *parsed.result;
    try {
        const auto user = storage_->findUser(result.userName);
        // The same answer for an unknown name and a wrong password.
        if (!user || !passwords_.verify(user->id, user->passwordHash, result.password)) {
            return reply(res, std::string("NG:") + kWrongLogin + "登録がまだの方はこちらから。<A>" + publicUrl() +
                                  "/typing/newuser.asp");
        }
        const bool better = storage_->keepBest(user->id, result, utcTimestamp());
        reply(res, better ? "OK:記録を登録しました。" : "OK:これまでの記録の方が上です。");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "submission failed: %s\n", e.what());
        reply(res, "ERR:サーバで問題が起きました。しばらくしてからもう一度送ってください。");
    }
}

void RankingServer::registration(const httplib::Request& req, httplib::Response& res) {
    const DecodedForm form = decodeForm(req.body, Charset::Utf8);
    if (!form.ok) return page(res, pages::registrationForm(form.error), 400);
    const std::string& name = field(form, "ctlID");
    const std::string& password = field(form, "ctlPass");
    const std::string problem = checkNewCredentials(name, password, field(form, "ctlPass2"));
    if (!problem.empty()) return page(res, pages::registrationForm(problem), 400);
    const std::string code = randomToken(10);
    const std::string gameName = asGameSendsIt(name);
    if (!storage_->addUser(gameName, passwords_.hash(asGameSendsIt(password)), tokenDigest(code))) {
        return page(res, pages::registrationForm("このユーザーIDはすでに使われています。"), 409);
    }
    page(res, pages::registrationDone(gameName, code));
}

void RankingServer::passwordReset(const httplib::Request& req, httplib::Response& res) {
    const DecodedForm form = decodeForm(req.body, Charset::Utf8);
    if (!form.ok) return page(res, pages::passwordReminder(form.error), 400);
    const std::string name = asGameSendsIt(field(form, "ctlID"));
    const std::string& code = field(form, "ctlCode");
    const std::string& password = field(form, "ctlPass");
    const std::string problem = checkNewCredentials(name.empty() ? "?" : name, password, field(form, "ctlPass2"));
    if (!problem.empty()) return page(res, pages::passwordReminder(problem), 400);
    const auto user = storage_->findUser(name);
    if (!user || code.size() > 64 || !constantTimeEquals(user->recoveryHash, tokenDigest(code))) {
        return page(res, pages::passwordReminder("ユーザーIDまたは再設定コードが違います。"), 403);
    }
    const std::string newCode = randomToken(10);
    storage_->setSecrets(user->id, passwords_.hash(asGameSendsIt(password)), tokenDigest(newCode));
    passwords_.forget(user->id);
    page(res, pages::passwordResetDone(name, newCode));
}

void RankingServer::login(const httplib::Request& req, httplib::Response& res) {
    if (req.method == "POST") {
        const DecodedForm form = decodeForm(req.body, Charset::Utf8);
        if (!form.ok) return page(res, pages::loginForm(form.error), 400);
        return signIn(asGameSendsIt(field(form, "ctlID")), asGameSendsIt(field(form, "ctlPass")), res);
    }
    const std::string_view query = queryOf(req.target);
    if (query.empty()) return page(res, pages::loginForm());
    // The game's link: ctlCmd=*&ctlID=…&ctlPass=…&ctlReturn=Ranking.asp, every byte escaped in code page 932.
    const DecodedForm form = decodeForm(query, Charset::Cp932);
    if (!form.ok) return page(res, pages::loginForm(form.error), 400);
    signIn(field(form, "ctlID"), field(form, "ctlPass"), res);
}

void RankingServer::signIn(const std::string& name, const std::string& password, httplib::Response& res) {
    const auto user = name.empty() ? std::nullopt : storage_->findUser(name);
    if (!user || password.empty() || password.size() > 256 ||
        !passwords_.verify(user->id, user->passwordHash, password)) {
        return page(res, pages::loginForm(kWrongLogin), 403);
    }
    const std::string token = randomToken(32);
    storage_->addSession(tokenDigest(token), user->id, nowSeconds() + kSessionSeconds);
    const bool secure = publicUrl().rfind("https://", 0) == 0;
    res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + token +
                                     "; Path=/typing; HttpOnly; SameSite=Lax; Max-Age=" +
                                     std::to_string(kSessionSeconds) + (secure ? "; Secure" : ""));
    res.set_header("Referrer-Policy", "no-referrer");
    // Only our own ranking page is a target: ctlReturn never leads elsewhere.
    res.set_redirect("/typing/Ranking.asp", 303);
}

void RankingServer::rankingPage(const httplib::Request& req, httplib::Response& res) {
    std::string signedInAs;
    const std::string token = cookieValue(req, kSessionCookie);
    if (token.size() == 64) signedInAs = storage_->sessionUser(tokenDigest(token), nowSeconds()).value_or("");
    std::vector<pages::RankingTable> tables;
    for (int kind = 0; kind < 3; ++kind) {
        for (int level = 1; level <= 10; ++level) {
            tables.push_back({kind, level, storage_->ranking(kind, level, 50)});
        }
    }
    page(res, pages::ranking(tables, signedInAs));
}

}  // namespace quenor::ranking
