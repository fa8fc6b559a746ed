/*
 * Tests the key derivation used for the SQLCipher database. pbkdf2HmacSha1 is checked against
 * known vectors and against OpenSSL's PBKDF2 under both SHA-1 engines, then sqlCipherSalt and
 * sqlCipherRawKey are tried on a real file. RawKeyTest makes a database keyed from a passphrase by
 * SQLCipher itself. A raw key derived here must open it, while keys from another password or salt
 * must not.
 */
#include "core/DatabaseKey.h"
#include "core/Sha1Block.h"

#include <QTemporaryDir>

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

using namespace quenor;

namespace {

// Takes an explicit size so embedded NUL bytes survive; the const char* constructor would stop at
// the first one.
QByteArray bytes(const char* text, int size) {
    return QByteArray(text, size);
}

struct Pbkdf2Case {
    QByteArray password;
    QByteArray salt;
    int rounds;
    int keyLength;
    QByteArray expectedHex;
};

// Both ways of running the rounds: the SHA extensions (where this processor
// has them) and OpenSSL's transform, each block on a thread of its own.
const dbkey::Sha1Engine kEngines[] = {dbkey::Sha1Engine::Fastest, dbkey::Sha1Engine::OpenSsl};

// When the processor lacks SHA extensions the Fastest engine is labelled as OpenSSL, so a failure
// names the transform that ran.
const char* engineName(dbkey::Sha1Engine engine) {
    if (engine == dbkey::Sha1Engine::OpenSsl) return "OpenSSL";
    return dbkey::shaExtensionsAvailable() ? "SHA extensions" : "OpenSSL (no SHA extensions here)";
}

TEST(DatabaseKey, Pbkdf2GivesThePublishedTestVectors) {
    const Pbkdf2Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {bytes("pass\0word", 9), bytes("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const dbkey::Sha1Engine engine : kEngines) {
        for (const Pbkdf2Case& c : cases) {
            EXPECT_EQ(dbkey::pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.keyLength, engine).toHex(), c.expectedHex)
                << engineName(engine) << ": " << c.password.toStdString() << " / " << c.rounds;
        }
    }
}

// Passwords around the HMAC block size (a longer one is hashed first) and
// key lengths that end inside a block, against OpenSSL's own PBKDF2.
TEST(DatabaseKey, Pbkdf2AgreesWithOpenSslForEveryPasswordLength) {
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // 0, 1, 63, 64, 65 and 200 straddle the 64-byte block. Key lengths 20 and 80 fill one and four
    // 20-byte SHA-1 blocks, while 32 and 41 end part way into the second and third.
    for (int passwordLength : {0, 1, 63, 64, 65, 200}) {
        for (int keyLength : {20, 32, 41, 80}) {
            QByteArray password;
            // Characters cycle from '!' to 'z' (33 to 122), so every password is printable and the
            // same on each run.
            for (int i = 0; i < passwordLength; ++i) password.append(char('!' + i % 90));
            QByteArray expected(keyLength, '\0');
            // OpenSSL returns 1 on success; its output is the reference for both engines.
            ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                             1000, keyLength, reinterpret_cast<unsigned char*>(expected.data())),
                      1);
            for (const dbkey::Sha1Engine engine : kEngines) {
                EXPECT_EQ(dbkey::pbkdf2HmacSha1(password, salt, 1000, keyLength, engine).toHex(), expected.toHex())
                    << engineName(engine) << ": password of " << passwordLength << " bytes, key of " << keyLength;
            }
        }
    }
}

struct DbClose {
    // The deleter closes the handle on every return path, including the early return in readsRow.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

Db openWithKey(const QString& path, const QByteArray& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db handle(db);
    // SQLCipher takes a key of the form x'…' as a raw key, and any other bytes as a passphrase it
    // derives a key from.
    sqlite3_key(db, key.constData(), int(key.size()));
    return handle;
}

bool readsRow(const QString& path, const QByteArray& key) {
    Db db = openWithKey(path, key);
    sqlite3_stmt* stmt = nullptr;
    // A wrong key leaves the file unreadable, so preparing or stepping fails and false results;
    // true needs the first row to be かえる.
    if (sqlite3_prepare_v2(db.get(), "SELECT 名前 FROM T20_名前", -1, &stmt, nullptr) != SQLITE_OK) return false;
    const bool found = sqlite3_step(stmt) == SQLITE_ROW &&
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == u"かえる";
    sqlite3_finalize(stmt);
    return found;
}

class RawKeyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("typDB.db"));
    QByteArray password = QStringLiteral("かえるの鍵'2").toUtf8();

    void SetUp() override {
        // SQLCipher derives this file's key from the passphrase itself, giving the reference the
        // derived raw key must match.
        Db db = openWithKey(path, password);  // keyed from the passphrase by SQLCipher itself
        ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE T20_名前 (名前 TEXT); INSERT INTO T20_名前 VALUES ('かえる');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
};

TEST_F(RawKeyTest, TheDerivedKeyOpensAFileKeyedFromThePassphraseAndNothingElseDoes) {
    const std::optional<QByteArray> salt = dbkey::sqlCipherSalt(path);
    ASSERT_TRUE(salt.has_value());
    const std::optional<QByteArray> raw = dbkey::sqlCipherRawKey(password, salt);
    ASSERT_TRUE(raw.has_value());
    // 67 characters are x', 64 hex digits for a 32-byte key, and the closing quote.
    EXPECT_TRUE(raw->startsWith("x'") && raw->endsWith("'") && raw->size() == 67) << raw->constData();
    EXPECT_TRUE(readsRow(path, *raw));

    EXPECT_FALSE(readsRow(path, *dbkey::sqlCipherRawKey("other", salt)));
    QByteArray otherSalt = *salt;
    // Flipping the lowest bit of the first salt byte is enough to give a key that no longer opens
    // the file.
    otherSalt[0] = char(otherSalt[0] ^ 1);
    EXPECT_FALSE(readsRow(path, *dbkey::sqlCipherRawKey(password, otherSalt)));
}

TEST_F(RawKeyTest, NothingIsDerivedWithoutASaltAnEmptyPasswordOrAPasswordInRawForm) {
    // A missing file has no salt. Then no salt, a five-byte salt, an empty password, and a
    // password already in x'…' form each give no key.
    EXPECT_FALSE(dbkey::sqlCipherSalt(dir.filePath(QStringLiteral("missing.db"))).has_value());
    EXPECT_FALSE(dbkey::sqlCipherRawKey(password, std::nullopt).has_value());
    EXPECT_FALSE(dbkey::sqlCipherRawKey(password, QByteArray("short")).has_value());
    EXPECT_FALSE(dbkey::sqlCipherRawKey("", dbkey::sqlCipherSalt(path)).has_value());
    EXPECT_FALSE(dbkey::sqlCipherRawKey("x'00'", dbkey::sqlCipherSalt(path)).has_value());
}

}  // namespace
