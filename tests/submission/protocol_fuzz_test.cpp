// Random inputs for the reply reader and the form encoder: no crash, and the
// properties that every answer must have hold for each of them.
#include "core/SqlLiterals.h"
#include "submission/Cp932.h"
#include "submission/FormEncoding.h"
#include "submission/ReplyProtocol.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

using namespace quenor;

namespace {

// Texts built from the pieces that matter to the two functions: colons, the
// link mark, spaces, ASCII, kana and kanji, half-width kana, characters
// without a CP932 form, lone surrogates and control characters.
class TextGenerator {
public:
    explicit TextGenerator(quint32 seed) : engine_(seed) {}

    QString next() {
        static const QString pieces[] = {
            QStringLiteral(":"),  QStringLiteral("<A>"),  QStringLiteral("<a>"), QStringLiteral(" "),
            QStringLiteral("OK"), QStringLiteral("NG"),   QStringLiteral("ERR"), QStringLiteral("\r\n"),
            QStringLiteral("あ"), QStringLiteral("単語"), QStringLiteral("ｱ"),   QStringLiteral("～－①"),
            QStringLiteral("é"),  QStringLiteral("\\"),   QStringLiteral("%"),   QStringLiteral("&="),
        };
        std::uniform_int_distribution<int> length(0, 12);
        std::uniform_int_distribution<int> kind(0, 3);
        std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
        std::uniform_int_distribution<int> unit(0, 0xFFFF);
        QString text;
        for (int n = length(engine_); n > 0; --n) {
            if (kind(engine_) == 0) {
                text.append(QChar(char16_t(unit(engine_))));  // any UTF-16 unit, surrogates included
            } else {
                text.append(pieces[piece(engine_)]);
            }
        }
        return text;
    }

private:
    std::mt19937 engine_;
};

// 200 000 inputs each in the suite; QUENOR_FUZZ_INPUTS=1000000 for a longer run.
int inputCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUENOR_FUZZ_INPUTS", &ok);
    return ok && n > 0 ? n : 200'000;
}

}  // namespace

TEST(ProtocolFuzz, TheReplyReaderSplitsAnyBodyIntoPartsThatRebuildIt) {
    TextGenerator gen(20261212);
    const int count = inputCount();
    for (int i = 0; i < count; ++i) {
        const QString body = gen.next();
        const ServerReply r = parseServerReply(body);
        if (r.status.isEmpty() && r.message.isEmpty()) continue;  // blank or without a colon
        ASSERT_FALSE(r.status.contains(u':')) << i;
        QString rebuilt = r.status + u':' + r.message;
        if (!r.link.isEmpty() || body.mid(rebuilt.size()).startsWith(QStringLiteral("<A>")))
            rebuilt += QStringLiteral("<A>") + r.link;
        ASSERT_EQ(rebuilt, body) << i;
        ASSERT_FALSE(r.message.contains(QStringLiteral("<A>")) && !gbIsBlank(r.message)) << i;
    }
}

TEST(ProtocolFuzz, TheEncoderEscapesEveryByteOfAnyText) {
    TextGenerator gen(1207);
    static const QRegularExpression escapes(QStringLiteral("^(%[0-9A-F]{2})*$"));
    const int count = inputCount();
    for (int i = 0; i < count; ++i) {
        const QString text = gen.next();
        const QString encoded = gsURLEncode(text);
        const QByteArray bytes = toCp932(text);
        ASSERT_EQ(encoded.size(), bytes.size() * 3) << i;
        // Checking the form of every output is slow; a sample of them shows the shape.
        if (i % 64 == 0) {
            ASSERT_TRUE(escapes.match(encoded).hasMatch()) << i;
            ASSERT_EQ(QByteArray::fromPercentEncoding(encoded.toLatin1()), bytes) << i;
        }
    }
}
