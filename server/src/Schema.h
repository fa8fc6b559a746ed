/*
 * SQL text for the ranking store: definitions of the users, results and sessions tables, the index
 * behind the ranking query, and every statement the storage binds values into. The "{ID}" marker
 * in the users table is filled in with the caller's column type for the id (the SQLite storage
 * passes INTEGER). Results hold one row per user, level and kind, and kKeepBest overwrites that
 * row only with a strictly higher score. Session rows carry an expiry in seconds that the lookup
 * and the cleanup compare against a bound time.
 */
#pragma once

namespace quenor::ranking::sql {

// Statements shared by SQLite and PostgreSQL; "?" marks a bound value
// (PostgreSQL's $1, $2 … are derived from them).
inline constexpr const char* kCreateUsers =
    "CREATE TABLE IF NOT EXISTS users ("
    " id {ID} PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE,"
    " password_hash TEXT NOT NULL,"
    " recovery_hash TEXT NOT NULL,"
    " created_at TEXT NOT NULL)";
// The primary key (user_id, level, kind) is the conflict target that kKeepBest relies on, so each
// user has at most one stored result per level and kind.
inline constexpr const char* kCreateResults =
    "CREATE TABLE IF NOT EXISTS results ("
    " user_id BIGINT NOT NULL REFERENCES users(id),"
    " level INTEGER NOT NULL,"
    " kind INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " words_per_minute DOUBLE PRECISION NOT NULL,"
    " letters_per_second DOUBLE PRECISION NOT NULL,"
    " correct_letters DOUBLE PRECISION NOT NULL,"
    " correct_words DOUBLE PRECISION NOT NULL,"
    " all_letters INTEGER NOT NULL, input_letters INTEGER NOT NULL,"
    " all_words INTEGER NOT NULL, input_words INTEGER NOT NULL,"
    " miss_letters INTEGER NOT NULL, miss_words INTEGER NOT NULL,"
    " surplus_keys INTEGER NOT NULL,"
    " fast_key TEXT NOT NULL, late_key TEXT NOT NULL,"
    " all_time INTEGER NOT NULL,"
    " played_on TEXT NOT NULL,"
    " received_at TEXT NOT NULL,"
    " PRIMARY KEY (user_id, level, kind))";
// Columns follow kRanking's filter (kind, level) and then its ordering (score DESC, received_at),
// so the query can read rows already in order and stop at its LIMIT.
inline constexpr const char* kCreateRankingIndex =
    "CREATE INDEX IF NOT EXISTS results_ranking ON results (kind, level, score DESC, received_at)";
inline constexpr const char* kCreateSessions =
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_digest TEXT PRIMARY KEY,"
    " user_id BIGINT NOT NULL REFERENCES users(id),"
    " expires_at BIGINT NOT NULL)";

// ON CONFLICT (name) DO NOTHING turns a taken name into zero changed rows instead of an error; the
// caller tells the two cases apart by the change count.
inline constexpr const char* kInsertUser =
    "INSERT INTO users (name, password_hash, recovery_hash, created_at) VALUES (?, ?, ?, ?)"
    " ON CONFLICT (name) DO NOTHING";
inline constexpr const char* kFindUser = "SELECT id, name, password_hash, recovery_hash FROM users WHERE name = ?";
inline constexpr const char* kSetSecrets = "UPDATE users SET password_hash = ?, recovery_hash = ? WHERE id = ?";
// The twenty values bind in the order of the column list. The WHERE on the update leaves an equal
// or lower score untouched: with 500 stored, a new 500 changes nothing and reports zero changed
// rows, while a new 501 replaces every column of the row.
inline constexpr const char* kKeepBest =
    "INSERT INTO results (user_id, level, kind, score, words_per_minute, letters_per_second,"
    " correct_letters, correct_words, all_letters, input_letters, all_words, input_words,"
    " miss_letters, miss_words, surplus_keys, fast_key, late_key, all_time, played_on, received_at)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
    " ON CONFLICT (user_id, level, kind) DO UPDATE SET"
    " score = excluded.score, words_per_minute = excluded.words_per_minute,"
    " letters_per_second = excluded.letters_per_second, correct_letters = excluded.correct_letters,"
    " correct_words = excluded.correct_words, all_letters = excluded.all_letters,"
    " input_letters = excluded.input_letters, all_words = excluded.all_words,"
    " input_words = excluded.input_words, miss_letters = excluded.miss_letters,"
    " miss_words = excluded.miss_words, surplus_keys = excluded.surplus_keys,"
    " fast_key = excluded.fast_key, late_key = excluded.late_key, all_time = excluded.all_time,"
    " played_on = excluded.played_on, received_at = excluded.received_at"
    " WHERE excluded.score > results.score";
// Binds kind, level and limit in that order. Equal scores go to the earlier received_at, then to
// the lower user id, so the order is fully determined.
inline constexpr const char* kRanking =
    "SELECT u.name, r.score, r.words_per_minute, r.correct_letters, r.correct_words, r.played_on"
    " FROM results r JOIN users u ON u.id = r.user_id"
    " WHERE r.kind = ? AND r.level = ?"
    " ORDER BY r.score DESC, r.received_at ASC, u.id ASC LIMIT ?";
inline constexpr const char* kAddSession = "INSERT INTO sessions (token_digest, user_id, expires_at) VALUES (?, ?, ?)";
inline constexpr const char* kEndUserSessions = "DELETE FROM sessions WHERE user_id = ?";
inline constexpr const char* kEndSession = "DELETE FROM sessions WHERE token_digest = ?";
// Deletes every session whose expiry is at or before the bound time.
inline constexpr const char* kDropExpiredSessions = "DELETE FROM sessions WHERE expires_at <= ?";
// A session counts as live only while expires_at is strictly greater than the bound time, so at
// its exact expiry second it is already dead.
inline constexpr const char* kSessionUser =
    "SELECT u.name FROM sessions s JOIN users u ON u.id = s.user_id"
    " WHERE s.token_digest = ? AND s.expires_at > ?";

}  // namespace quenor::ranking::sql
