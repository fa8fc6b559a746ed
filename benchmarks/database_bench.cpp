// The database key at start: the program's own derivation (on the SHA
// extensions where the processor has them, and on OpenSSL's transform)
// against OpenSSL's PBKDF2 (what SQLCipher runs for a passphrase), all for
// SQLCipher's 64 000 rounds, and the whole keyed open of a program folder's
// database. Wall and CPU time differ where blocks run on threads.
#include "core/Database.h"
#include "core/DatabaseKey.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QCoreApplication>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

const QByteArray kPassword = "kaeru-no-kagi";
const QByteArray kSalt = QByteArray::fromHex("8f1e6b2a9c0d4e3f5a6b7c8d9e0f1a2b");

void BM_KeyDerivedByTheProgram(benchmark::State& state, dbkey::Sha1Engine engine) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            dbkey::pbkdf2HmacSha1(kPassword, kSalt, dbkey::kSqlCipherRounds, dbkey::kSqlCipherKeyBytes, engine));
}
// Both run the key's second block on a thread of its own: the CPU time is the
// process's.
BENCHMARK_CAPTURE(BM_KeyDerivedByTheProgram, fastest_on_threads, dbkey::Sha1Engine::Fastest)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KeyDerivedByTheProgram, openssl_transform_on_threads, dbkey::Sha1Engine::OpenSsl)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_KeyDerivedByOpenSsl(benchmark::State& state) {
    unsigned char key[dbkey::kSqlCipherKeyBytes];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC_SHA1(kPassword.constData(), int(kPassword.size()),
                               reinterpret_cast<const unsigned char*>(kSalt.constData()), int(kSalt.size()),
                               dbkey::kSqlCipherRounds, int(sizeof key), key);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_KeyDerivedByOpenSsl)->Unit(benchmark::kMillisecond);

// Opening the program's keyed database and reading one row, as the start does.
void BM_KeyedOpenOfTheProgramDatabase(benchmark::State& state) {
    test::TempProgramFolder folder;
    test::FakePlatform fake(folder.path());
    for (auto _ : state) {
        releaseDatabase();
        benchmark::DoNotOptimize(Connection::open().openRecordset(QStringLiteral("SELECT * FROM T50_KANRIMST")));
    }
    releaseDatabase();
}
BENCHMARK(BM_KeyedOpenOfTheProgramDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
