/*
 * Measures the client side of sending one result: building the form body from 21 name/value pairs,
 * URL-encoding a Japanese sentence, parsing a server reply, and one whole POST and its reply over
 * a loopback HTTP server. The three pure-function benchmarks pass their results to DoNotOptimize
 * so the calls are not removed. The loopback benchmark opens one session outside the timed loop,
 * so only the requests are timed.
 */
#include "LoopbackHttpServer.h"
#include "submission/FormEncoding.h"
#include "submission/ReplyProtocol.h"
#include "submission/cHttp.h"

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

// The 21 fields of one submitted result.
void fields(QStringList& names, QStringList& values) {
    // names and values are parallel lists of 21 entries each; names[i] is sent with values[i].
    names = {"UserName",    "Password",   "Date",           "AllLetters",   "InputLetters", "AllWords",   "InputWords",
             "MissLetters", "MissWords",  "CorrectLetters", "CorrectWords", "LPerSecond",   "WPerMinute", "FastKey",
             "LateKey",     "SurplusKey", "Type",           "AllTime",      "Level",        "Clear",      "Score"};
    values = {"たろう", "password", "2026/12/12", "120", "118", "24",   "23", "2", "1",     "97.5", "95.83333",
              "3.25",   "38.4",     "J",          "Q",   "2",   "単語", "37", "3", "clear", "140"};
}

void BM_MakePostData(benchmark::State& state) {
    QStringList names, values;
    fields(names, values);
    for (auto _ : state) benchmark::DoNotOptimize(makePostData(names, values));
}
BENCHMARK(BM_MakePostData);

void BM_URLEncodeJapanese(benchmark::State& state) {
    const QString text = QStringLiteral("ユーザー登録されていない方は、先に登録してください。");
    for (auto _ : state) benchmark::DoNotOptimize(gsURLEncode(text));
}
BENCHMARK(BM_URLEncodeJapanese);

void BM_ParseReply(benchmark::State& state) {
    const QString body = QStringLiteral("NG:IDかパスワードが違います<A>http://rank.example/typing/passsend.asp");
    for (auto _ : state) benchmark::DoNotOptimize(parseServerReply(body));
}
BENCHMARK(BM_ParseReply);

// One posted result and its reply over 127.0.0.1, as the submission sends them.
void BM_PostOneResultOnLoopback(benchmark::State& state) {
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    test::LoopbackHttpServer server;
    QStringList names, values;
    fields(names, values);
    cHttp http;
    http.bInitInet();
    http.bStartHTTPSession(QStringLiteral("127.0.0.1"), qint16(server.port()));
    // Every iteration sets all 21 parameters again and sends one request, so the time covers that
    // setup as well as the round trip. A failed send marks the benchmark as skipped with an error.
    for (auto _ : state) {
        for (qsizetype i = 0; i < names.size(); ++i) http.zSetPostParam(names[i], values[i]);
        if (!http.bSendRequest(cHttp::PostForm, QStringLiteral("/typing/regist.asp")))
            state.SkipWithError("send failed");
    }
}
BENCHMARK(BM_PostOneResultOnLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main from the benchmark library; unlike the other benchmark files shown here, no
// QApplication is created.
BENCHMARK_MAIN();
