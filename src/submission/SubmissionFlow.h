#pragma once

#include <QString>

#include <chrono>

namespace quenor {

class cHttp;

// What the submission needs from the screens around it.
class SubmissionScreens {
public:
    virtual ~SubmissionScreens() = default;
    // The sending notice goes away before the outcome is reported.
    virtual void closeSendingNotice() = 0;
    // The server refused the results: its message and link in the message window.
    virtual void showRefusal(const QString& message, const QString& link) = 0;
};

// Texts of the submission's boxes.
namespace sendtext {
inline const QString Title = QStringLiteral("Quenor Typing");
inline const QString StartFailed = QStringLiteral("送信中にエラーが発生しました");
inline const QString SendFailed = QStringLiteral("送信中にエラーが発生しました。");
inline const QString PageNotFound = QStringLiteral("送信先のページがみつかりませんでした。");
inline const QString NoAnswer = QStringLiteral("送信先サーバから応答がありませんでした。");
inline const QString Done = QStringLiteral("送信完了しました。");
inline const QString AskRanking = QStringLiteral("ランキングを見ますか？");
inline const QString NoUserId = QStringLiteral("ユーザーIDを入力してください");
inline const QString NoPassword = QStringLiteral("パスワードを入力してください");
inline const QString NoUserName = QStringLiteral("ユーザー名がないため、送信する成績はありません。");
}  // namespace sendtext

// Every request of one submission ends within this time, together.
inline constexpr std::chrono::milliseconds kSubmissionTimeLimit{60'000};

// What a message box or the refusal window shows of a server's text: the
// protocol's messages are a line, so the rest is cut off behind "…".
inline constexpr qsizetype kShownReplyChars = 300;
QString shownReplyText(const QString& text);

// Posts the user's best cleared result of every level and kind, one request
// each (level 1 kind 0 first, level 10 kind 2 last), over a client that the
// caller made, then reports the outcome: the ranking question, the refusal,
// the server's error or one of the failure boxes. Stops at the first result
// that is not accepted; nothing is retried. The requests run off the screen
// thread and all end within `timeLimit`; a cancel of the client ends the
// submission without a box.
void gzSubmitBestResults(cHttp& client, const QString& userId, const QString& password, const QString& userName,
                         SubmissionScreens& screens, std::chrono::milliseconds timeLimit = kSubmissionTimeLimit);

}  // namespace quenor
