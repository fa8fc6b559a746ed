#pragma once

// The database key, derived by the program itself instead of by SQLCipher.
//
// SQLCipher turns a passphrase into the page key with PBKDF2-HMAC-SHA1 over
// the 16-byte salt at the start of the file (64 000 rounds, 32 bytes). Its
// own derivation goes through OpenSSL's generic HMAC for every round, which
// costs a start of the game several times what the rounds themselves need.
// This file computes the same key with the two HMAC pad states prepared once,
// so a round is two SHA-1 block transforms, and hands SQLCipher the result as
// a raw key ("x'…'"): the same page key, the same file, the same strength.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quenor::dbkey {

// The rounds and key length SQLCipher 3 uses for a passphrase.
constexpr int kSqlCipherRounds = 64000;
constexpr int kSqlCipherKeyBytes = 32;
constexpr int kSaltBytes = 16;

// Which SHA-1 transform the rounds run on: the processor's SHA extensions
// when it has them, else OpenSSL's.
enum class Sha1Engine { Fastest, OpenSsl };

// PBKDF2 with HMAC-SHA1 (RFC 2898), keyLength bytes.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int keyLength,
                          Sha1Engine engine = Sha1Engine::Fastest);

// The salt of an existing SQLCipher file: its first 16 bytes. Nothing for a
// missing, unreadable or shorter file (SQLCipher then derives it itself).
std::optional<QByteArray> sqlCipherSalt(const QString& path);

// What to give sqlite3_key for this password and file salt: the raw key
// "x'<64 hex digits>'" SQLCipher would derive from the passphrase. Nothing
// when there is no salt or the password is itself written in the raw-key
// form (SQLCipher must read that one as it always did).
std::optional<QByteArray> sqlCipherRawKey(const QByteArray& password, const std::optional<QByteArray>& salt);

}  // namespace quenor::dbkey
