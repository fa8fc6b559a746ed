/*
 * Tests giMsgBox, the error report texts, glRandom and gsDelCrLf. Boxes go to a FakePlatform whose
 * messages record each prompt, title, buttons and icon, and can be given the next answer. Its
 * random source is fed chosen values, so glRandom can be driven across its whole input range.
 */
#include "core/AppError.h"
#include "core/MessageBox.h"
#include "core/Utilities.h"
#include "support/FakePorts.h"

#include <QSet>

#include <gtest/gtest.h>

#include <optional>

using namespace quenor;

namespace {

TEST(GiMsgBox, KindAndTitleChooseButtonsIconAndTitle) {
    struct Case {
        std::optional<int> kind;
        std::optional<QString> title;
        MsgButtons buttons;
        MsgIcon icon;
        QString expectedTitle;
    };
    // Kind picks buttons and icon: none gives Ok with Critical, 1 gives Ok with Exclamation, 2 and
    // 4 give YesNo with Question. A given title is used as is, while an absent or blank one falls
    // back to a default that depends on the kind.
    const Case cases[] = {
        {std::nullopt, std::nullopt, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("エラー")},
        {1, std::nullopt, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("エラー")},
        {2, std::nullopt, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("確認")},
        {4, QStringLiteral("Quenor Typing"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Quenor Typing")},
        {std::nullopt, QStringLiteral("Quenor Typing"), MsgButtons::Ok, MsgIcon::Critical,
         QStringLiteral("Quenor Typing")},
        {4, QStringLiteral("   "), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("確認")},
    };
    test::FakePlatform fake;
    for (const auto& c : cases) {
        fake.messages.shown.clear();
        giMsgBox(QStringLiteral("本文"), c.kind, c.title);
        ASSERT_EQ(fake.messages.shown.size(), 1);
        const auto& shown = fake.messages.shown[0];
        EXPECT_EQ(shown.prompt, QStringLiteral("本文"));
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.title, c.expectedTitle);
    }
}

TEST(GiMsgBox, ReturnsTheButtonThePlayerPressed) {
    test::FakePlatform fake;
    // answerNext sets the reply of the next box only; the last box, with nothing set, answers
    // vbOK.
    fake.messages.answerNext(vbNo);
    EXPECT_EQ(giMsgBox(QStringLiteral("終了しますか？"), 4), vbNo);
    fake.messages.answerNext(vbYes);
    EXPECT_EQ(giMsgBox(QStringLiteral("終了しますか？"), 4), vbYes);
    EXPECT_EQ(giMsgBox(QStringLiteral("x")), vbOK);
}

TEST(ErrorReports, TheThreeFormsReadExactly) {
    // Every form separates its heading from the body with \r\n. The B forms put "Err : " before
    // the number, and C adds a "Description : " line.
    EXPECT_EQ(errorTextA(QStringLiteral("mbGetResult"), QStringLiteral("desc")),
              QStringLiteral("Error in:mbGetResult\r\ndesc"));
    EXPECT_EQ(errorTextB(QStringLiteral("frmName"), QStringLiteral("mbSetPreUID"), 3021, QStringLiteral("desc")),
              QStringLiteral("frmName mbSetPreUID\r\nErr : 3021 desc"));
    EXPECT_EQ(errorTextBModule(QStringLiteral("frmType"), QStringLiteral("Form_Load"), 53, QStringLiteral("d")),
              QStringLiteral("Module : frmType Form_Load\r\nErr : 53 d"));
    EXPECT_EQ(errorTextC(QStringLiteral("mbCheckSoundDevice"), 3024, QStringLiteral("d")),
              QStringLiteral("mbCheckSoundDevice\r\nErr : 3024\r\nDescription : d"));
}

TEST(GlRandom, CoversEveryValueOfTheRangeAndNothingElse) {
    test::FakePlatform fake;
    struct Case {
        qint16 upper, lower;
    };
    // For each range, 4097 values sweep [0, 1) from 0 up to the largest float below 1, one per
    // call. Every result must lie in [lower, upper], and all upper-lower+1 values must appear, so
    // both ends are reachable. For example, 8..1 must yield all eight values, and 0..0 only 0.
    for (const Case c : {Case{8, 1}, Case{15, 0}, Case{1, 1}, Case{0, 0}}) {
        // r sweeps [0, 1) finely, including the largest float below 1.
        QSet<qint32> seen;
        // Steps of 1/4096, from 0 to 4095/4096.
        for (int i = 0; i < 4096; ++i) fake.random.values.push_back(float(i) / 4096.0f);
        fake.random.values.push_back(0.99999994f);
        for (int i = 0; i < 4097; ++i) {
            const qint32 v = glRandom(c.upper, c.lower);
            ASSERT_GE(v, c.lower);
            ASSERT_LE(v, c.upper);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), c.upper - c.lower + 1);
    }
}

TEST(GlRandom, ASpanBeyondSixteenBitsIsAnOverflowError) {
    test::FakePlatform fake;
    try {
        // The span 32767-(-1)+1 = 32769 does not fit in 16 bits, so the call throws err::Overflow
        // instead of returning.
        glRandom(32767, -1);
        FAIL() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST(GsDelCrLf, RemovesEveryLineBreakCharacterOnly) {
    EXPECT_EQ(gsDelCrLf(QStringLiteral("ab\r\nc\n")), QStringLiteral("abc"));
    EXPECT_EQ(gsDelCrLf(QStringLiteral("no breaks")), QStringLiteral("no breaks"));
    EXPECT_EQ(gsDelCrLf(QStringLiteral("\r\n")), QString());
    // Only \r and \n are dropped: the tab stays, and a string of nothing but breaks gives an empty
    // string.
    EXPECT_EQ(gsDelCrLf(QStringLiteral("\ra\tb\n")), QStringLiteral("a\tb"));
}

}  // namespace
