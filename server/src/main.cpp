// quenor-ranking-server: the ranking site the game posts its best results to.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <sodium.h>

#include "Passwords.h"
#include "RankingServer.h"
#include "Text.h"

namespace {

using quenor::ranking::RankingServer;
using quenor::ranking::ServerConfig;

// main sets it before installing the signal handlers and clears it before the server is destroyed,
// so the handler never reaches a dead object.
RankingServer* gServer = nullptr;

// Only writes to the server's eventfd: safe inside a signal handler.
void stopOnSignal(int) {
    // A signal that comes after run() returns finds null and does nothing, since the handlers stay
    // installed.
    if (gServer) gServer->stop();
}

// Printed to standard error. main exits with 0 after it for --help and with 2 otherwise.
void usage() {
    std::fputs(
        "usage: quenor-ranking-server [options]\n"
        "  --listen ADDRESS     address to listen on (default 127.0.0.1)\n"
        "  --port N             port (default 8080; 0 picks a free one)\n"
        "  --database FILE      SQLite database (default ranking.db)\n"
        "  --path PATH          the game's form handler path (default /typing/regist.asp)\n"
        "  --public-url URL     scheme and host used in links (default http://ADDRESS:PORT)\n"
        "  --threads N          request threads (default 16)\n"
        "  --max-connections-per-address N  open connections one client address may hold (default 64)\n"
        "  --trust-proxy        take the client address from X-Real-IP (only behind our own proxy)\n"
        "  --print-port         print the bound port on standard output\n"
        "  --quiet              no request log\n"
        "  --reset-password NAME  set NAME's password from standard input and print a new recovery code\n"
        "PostgreSQL is used instead of SQLite when QUENOR_RANKING_POSTGRES holds a\n"
        "connection string (an environment variable, so no password shows in ps).\n",
        stderr);
}

// Accepts only whole base-10 text within minimum..maximum. Empty text and trailing characters
// fail, so "80x" is rejected. An overflowing value clamps to LONG_MAX or LONG_MIN, which is
// outside every range used here. out is left unchanged on failure.
bool readNumber(const char* text, int minimum, int maximum, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < minimum || value > maximum) return false;
    out = static_cast<int>(value);
    return true;
}

// Exit status is 2 for unusable input, 1 for an unknown user, and 0 once the new password hash and
// the recovery code digest are stored.
int resetPassword(quenor::ranking::Storage& storage, const std::string& name) {
    std::string password;
    // The same rule as the registration page: 8 to 64 characters the game can send.
    if (!std::getline(std::cin, password) || !quenor::ranking::isValidUtf8(password) ||
        !quenor::ranking::checkNewCredentials("?", password, password).empty()) {
        std::fputs("the new password (8 to 64 characters) is read from the first line of standard input\n", stderr);
        sodium_memzero(password.data(), password.size());
        return 2;
    }
    const auto user = storage.findUser(name);
    if (!user) {
        std::fputs("no such user\n", stderr);
        return 1;
    }
    quenor::ranking::PasswordChecker passwords;
    const std::string code = quenor::ranking::randomToken(10);
    // Only the digest of the recovery code is stored; the plain code appears only on standard
    // output below.
    storage.setSecrets(user->id, passwords.hash(quenor::ranking::asGameSendsIt(password)),
                       quenor::ranking::tokenDigest(code));
    sodium_memzero(password.data(), password.size());
    std::printf("new recovery code: %s\n", code.c_str());
    return 0;
}

}  // namespace

// An option that needs a value but stands last, or any unknown argument, falls to the final
// branch: usage, then exit 2, or 0 for --help.
int main(int argc, char** argv) {
    ServerConfig config;
    std::string database = "ranking.db";
    std::string resetName;
    bool printPort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--listen" && hasValue) {
            config.bindAddress = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!readNumber(argv[++i], 0, 65535, config.port)) return usage(), 2;
        } else if (arg == "--database" && hasValue) {
            database = argv[++i];
        } else if (arg == "--path" && hasValue) {
            config.submitPath = argv[++i];
            if (config.submitPath.empty() || config.submitPath[0] != '/') return usage(), 2;
        } else if (arg == "--public-url" && hasValue) {
            config.publicUrl = argv[++i];
            while (!config.publicUrl.empty() && config.publicUrl.back() == '/') config.publicUrl.pop_back();
        } else if (arg == "--threads" && hasValue) {
            int threads = 0;
            if (!readNumber(argv[++i], 1, 256, threads)) return usage(), 2;
            config.threads = static_cast<unsigned>(threads);
        } else if (arg == "--max-connections-per-address" && hasValue) {
            int limit = 0;
            if (!readNumber(argv[++i], 1, 1'000'000, limit)) return usage(), 2;
            config.maxConnectionsPerAddress = static_cast<std::size_t>(limit);
        } else if (arg == "--trust-proxy") {
            config.trustProxy = true;
        } else if (arg == "--print-port") {
            printPort = true;
        } else if (arg == "--quiet") {
            config.logRequests = false;
        } else if (arg == "--reset-password" && hasValue) {
            resetName = argv[++i];
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }

    try {
        // An empty variable counts as unset, and SQLite is used.
        const char* postgres = std::getenv("QUENOR_RANKING_POSTGRES");
        auto storage = postgres && *postgres ? quenor::ranking::openPostgresStorage(postgres)
                                             : quenor::ranking::openSqliteStorage(database);
        // Reset mode exits here without binding any socket.
        if (!resetName.empty()) return resetPassword(*storage, resetName);

        RankingServer server(config, std::move(storage));
        const int port = server.bind();
        if (port < 0) {
            std::fprintf(stderr, "cannot listen on %s port %d\n", config.bindAddress.c_str(), config.port);
            return 1;
        }
        // Flushed at once: standard output to a pipe is buffered, and a reader needs the bound
        // port (for example one picked by port 0) before the server runs.
        if (printPort) {
            std::printf("%d\n", port);
            std::fflush(stdout);
        }
        std::fprintf(stderr, "ranking server on %s (form handler %s)\n", server.publicUrl().c_str(),
                     config.submitPath.c_str());
        gServer = &server;
        std::signal(SIGINT, stopOnSignal);
        std::signal(SIGTERM, stopOnSignal);
        const bool ok = server.run();
        gServer = nullptr;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ranking server: %s\n", e.what());
        return 1;
    }
}
