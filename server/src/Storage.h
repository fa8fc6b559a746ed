#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Submission.h"

namespace quenor::ranking {

struct UserRecord {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::string recoveryHash;
};

struct RankingRow {
    std::string name;
    int score = 0;
    double wordsPerMinute = 0;
    double correctLetters = 0;
    double correctWords = 0;
    std::string playedOn;
};

// Users, their best cleared result per level and kind, and login sessions.
// Every statement binds its values; nothing outside is pasted into SQL.
class Storage {
public:
    virtual ~Storage() = default;

    // False when the name is taken.
    virtual bool addUser(const std::string& name, const std::string& passwordHash, const std::string& recoveryHash) = 0;
    virtual std::optional<UserRecord> findUser(const std::string& name) = 0;
    // A new password and recovery code; every session of the user ends with the old password.
    virtual void setSecrets(std::int64_t userId, const std::string& passwordHash, const std::string& recoveryHash) = 0;

    // Keeps the result when it beats the user's best of its level and kind
    // (an equal score keeps the earlier one). True when it was stored.
    virtual bool keepBest(std::int64_t userId, const SubmittedResult& result, const std::string& receivedAt) = 0;
    // Best results of one kind and level, highest score first (earlier first on a tie).
    virtual std::vector<RankingRow> ranking(int kind, int level, int limit) = 0;

    virtual void addSession(const std::string& tokenDigest, std::int64_t userId, std::int64_t expiresAt) = 0;
    // The user name of a live session.
    virtual std::optional<std::string> sessionUser(const std::string& tokenDigest, std::int64_t now) = 0;
    virtual void endSession(const std::string& tokenDigest) = 0;
};

// UTC time as "yyyy-mm-ddThh:mm:ss.uuuuuuZ": sorts like the time itself.
std::string utcTimestamp();

std::unique_ptr<Storage> openSqliteStorage(const std::string& path);
std::unique_ptr<Storage> openPostgresStorage(const std::string& connectionString, int connections = 4);

}  // namespace quenor::ranking
