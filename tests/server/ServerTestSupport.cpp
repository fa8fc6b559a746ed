/*
 * Test helpers for the ranking server: they build game result forms, encode them the way the game
 * posts them, read the replies, and run a server inside the test process on a loopback port. A
 * test usually starts from workedExample or clearedRun, changes fields with with or without, and
 * then calls RunningServer::submit. submit turns the fields into a code page 932 percent-encoded
 * body through gameBody and parses the answer with readReply. RunningServer owns both the server
 * and the thread that serves it: it binds before starting the thread, and its destructor stops the
 * server and then joins the thread. TempDir gives each test a private folder that is deleted at
 * the end.
 */
#include "ServerTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Submission.h"

namespace quenor::ranking::test {

// mkdtemp rewrites the trailing XXXXXX inside the buffer, so the pattern must be a mutable string.
// path_ is taken from it only after mkdtemp succeeds.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenor-ranking-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

// The error_code overload keeps a removal failure from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Fields workedExample(const std::string& user, const std::string& password) {
    return {{"UserName", user},     {"Password", password},
            {"Date", "2026/12/01"}, {"AllLetters", "5"},
            {"InputLetters", "5"},  {"AllWords", "2"},
            {"InputWords", "2"},    {"MissLetters", "1"},
            {"MissWords", "1"},     {"CorrectLetters", "66.66666"},
            {"CorrectWords", "50"}, {"LPerSecond", "0.5"},
            {"WPerMinute", "12"},   {"FastKey", "b"},
            {"LateKey", "SPACE"},   {"SurplusKey", "1"},
            {"Type", "単語"},       {"AllTime", "10"},
            {"Level", "2"},         {"Clear", "clear"},
            {"Score", "210"}};
}

// Replaces the value of the first field with this name and returns right away. Only when no field
// matches is the pair appended at the end, so the worked example's field order is kept.
Fields with(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [n, v] : fields) {
        if (n == name) {
            v = value;
            return fields;
        }
    }
    fields.emplace_back(name, value);
    return fields;
}

// Removes every field with this name, duplicates included.
Fields without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// Fields are joined with '&' in list order and names go in raw. Each value is converted to code
// page 932 and every byte is escaped as %XX. A value with no code page 932 form throws instead of
// being sent.
std::string gameBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        const auto bytes = utf8ToCp932(value);
        if (!bytes) throw std::runtime_error("test value not in code page 932: " + value);
        body += name + "=" + percentEncodeAll(*bytes);
    }
    return body;
}

namespace {
// %.7g gives at most seven significant digits and drops trailing zeros: 40.5 prints as "40.5" and
// 100/60 letters per second prints as "1.666667".
std::string shortest(float value) {
    // The game prints a Single with up to 7 significant digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}
}  // namespace

Fields clearedRun(const std::string& user, const std::string& password, int kind, int level, int inputWords,
                  int inputLetters, int seconds) {
    const float correctWords = 100.0F;
    // The division is done in double before narrowing to float. For example, 20 words in 60 s give
    // 20, and 27 words in 40 s give 40.5.
    const float wpm = static_cast<float>(inputWords / (seconds / 60.0));
    // rawScore is floored to an int, with word accuracy fixed at 100 because this helper always
    // describes a run without misses.
    const int score = static_cast<int>(std::floor(rawScore(wpm, correctWords)));
    Fields f = workedExample(user, password);
    f = with(f, "AllLetters", std::to_string(inputLetters));
    f = with(f, "InputLetters", std::to_string(inputLetters));
    f = with(f, "AllWords", std::to_string(inputWords));
    f = with(f, "InputWords", std::to_string(inputWords));
    f = with(f, "MissLetters", "0");
    f = with(f, "MissWords", "0");
    f = with(f, "SurplusKey", "0");
    f = with(f, "CorrectLetters", "100");
    f = with(f, "CorrectWords", "100");
    f = with(f, "LPerSecond", shortest(static_cast<float>(static_cast<double>(inputLetters) / seconds)));
    f = with(f, "WPerMinute", shortest(wpm));
    // kind is used directly as an index into kKindNames, so callers must pass a valid index.
    f = with(f, "Type", kKindNames[kind]);
    f = with(f, "AllTime", std::to_string(seconds));
    f = with(f, "Level", std::to_string(level));
    f = with(f, "Score", std::to_string(score));
    return f;
}

// Decodes from code page 932, trims spaces at both ends, and splits at the first colon into status
// and message. Anything after "<A>" in the message becomes the link. An undecodable, blank or
// colon-less body gives an empty Reply.
Reply readReply(const std::string& cp932Body) {
    Reply reply;
    const auto text = cp932ToUtf8(cp932Body);
    if (!text) return reply;
    std::string body = *text;
    const auto first = body.find_first_not_of(' ');
    if (first == std::string::npos) return reply;
    body = body.substr(first, body.find_last_not_of(' ') - first + 1);
    const auto colon = body.find(':');
    if (colon == std::string::npos) return reply;
    reply.status = body.substr(0, colon);
    reply.message = body.substr(colon + 1);
    const auto anchor = reply.message.find("<A>");
    if (anchor != std::string::npos) {
        reply.link = reply.message.substr(anchor + 3);
        reply.message = reply.message.substr(0, anchor);
    }
    return reply;
}

// The port and bind address are overwritten whatever the caller passed. Port 0 lets bind pick a
// free port and return it, and a negative result throws before any thread exists.
RunningServer::RunningServer(std::unique_ptr<Storage> storage, ServerConfig config) {
    config.port = 0;
    config.bindAddress = "127.0.0.1";
    server_ = std::make_unique<RankingServer>(config, std::move(storage));
    port_ = server_->bind();
    if (port_ < 0) throw std::runtime_error("the test server cannot bind a loopback port");
    // The thread captures this, so the object must outlive it. The destructor's stop followed by
    // join makes sure it does.
    thread_ = std::thread([this] { server_->run(); });
}

RunningServer::~RunningServer() {
    server_->stop();
    thread_.join();
}

// Each call builds a new client. Its Origin header matches the server's own address, so the
// form-origin check accepts its posts.
httplib::Client RunningServer::client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(30, 0);
    // As a browser showing one of the site's own pages sends it with a form.
    client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(port_)}});
    return client;
}

std::string webForm(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += name + "=" + percentEncodeAll(value);
    }
    return body;
}

std::string RunningServer::registerUser(const std::string& name, const std::string& password) {
    auto c = client();
    const auto res =
        c.Post("/typing/newuser.asp", webForm({{"ctlID", name}, {"ctlPass", password}, {"ctlPass2", password}}),
               "application/x-www-form-urlencoded");
    if (!res || res->status != 200) return {};
    const auto start = res->body.find("<code>");
    const auto end = res->body.find("</code>");
    if (start == std::string::npos || end == std::string::npos) return {};
    // 6 is the length of "<code>". Any HTTP failure or a missing tag pair yields an empty string.
    return res->body.substr(start + 6, end - start - 6);
}

Reply RunningServer::submit(const Fields& fields) {
    auto c = client();
    const auto res = c.Post("/typing/regist.asp", gameBody(fields), "application/x-www-form-urlencoded");
    if (!res) throw std::runtime_error("no reply from the test server");
    // A non-200 answer becomes status "HTTP <code>" with an empty message, while no answer at all
    // throws instead.
    if (res->status != 200) return Reply{"HTTP " + std::to_string(res->status), {}, {}};
    return readReply(res->body);
}

}  // namespace quenor::ranking::test
