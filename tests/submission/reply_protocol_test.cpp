#include "submission/ReplyProtocol.h"

#include <gtest/gtest.h>

using namespace quenor;

TEST(ReplyProtocol, TheBodyIsReadAsStatusColonMessageAndAnOptionalLink) {
    struct Case {
        const char* body;
        const char* status;
        const char* message;
        const char* link;
    };
    const Case cases[] = {
        {"OK:登録しました", "OK", "登録しました", ""},
        {"NG:パスワードが違います<A>http://h/typing/passsend.asp", "NG", "パスワードが違います",
         "http://h/typing/passsend.asp"},
        {"NG:認証できません", "NG", "認証できません", ""},
        {"ERR:サーバーエラー", "ERR", "サーバーエラー", ""},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"no colon at all", "", "", ""},
        // The first colon and the first "<A>" split; later ones stay in the text.
        {"NG:a:b<A>x<A>y", "NG", "a:b", "x<A>y"},
        // A blank message stops the reading before any link.
        {"NG:  ", "NG", "  ", ""},
        {"OK:", "OK", "", ""},
        {":only", "", "only", ""},
        // Codes compare exactly: the caller treats these as unknown.
        {"ok:fine", "ok", "fine", ""},
        {"NG:<a>lower", "NG", "<a>lower", ""},
        {"OK:line1\r\nline2", "OK", "line1\r\nline2", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const ServerReply r = parseServerReply(QString::fromUtf8(c.body));
        EXPECT_EQ(r.status, QString::fromUtf8(c.status));
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.link, QString::fromUtf8(c.link));
    }
}
