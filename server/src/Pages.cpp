/*
 * Builds the ranking site's HTML pages as strings. Each public function makes a body and hands it
 * to document(), which adds the shared head, the inline style, the navigation links, and the
 * escaped title as both <title> and <h1>. The forms post back to the same .asp paths the
 * navigation links to, using the fields ctlID, ctlPass, ctlPass2 and ctlCode. The ranking page
 * writes a table of contents, then one section per table, and marks the signed-in user's rows.
 */
#include "Pages.h"

#include <cstdio>

#include "Text.h"

namespace quenor::ranking::pages {
namespace {

// The body is inserted as it is, so every caller escapes its own stored or typed text before
// passing it in. Only the title is escaped here, in both places it appears.
std::string document(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           htmlEscape(title) +
           " - Quenor Typing ランキング</title>\n<style>\n"
           "body{font-family:'Noto Sans CJK JP',sans-serif;margin:2em auto;max-width:60em;padding:0 1em;"
           "color:#222;background:#fbfaf5}\n"
           "h1{font-size:1.5em;border-bottom:3px solid #3a7d44}\nh2{font-size:1.1em;margin-top:1.6em}\n"
           "table{border-collapse:collapse;margin:.3em 0 1em}\n"
           "th,td{border:1px solid #bbb;padding:.2em .6em}\nth{background:#e6efe3}\n"
           "td.n{text-align:right}\ntr.me td{background:#fff3c4;font-weight:bold}\n"
           "p.msg{color:#b00020;font-weight:bold}\nform label{display:block;margin:.5em 0}\n"
           "code{font-size:1.2em;background:#eee;padding:.1em .4em}\nnav a{margin-right:1em}\n"
           "p.toc{margin:.2em 0}\np.toc b{display:inline-block;width:5em}\np.toc a{margin-right:.6em}\n"
           "</style>\n</head>\n<body>\n<nav><a href=\"/typing/Ranking.asp\">ランキング</a>"
           "<a href=\"/typing/login.asp\">ログイン</a><a href=\"/typing/newuser.asp\">ユーザー登録</a>"
           "<a href=\"/typing/passsend.asp\">パスワードを忘れたとき</a></nav>\n<h1>" +
           htmlEscape(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

// An empty text adds nothing, so a form shown for the first time carries no message paragraph.
std::string message(const std::string& text) {
    return text.empty() ? std::string() : "<p class=\"msg\">" + htmlEscape(text) + "</p>\n";
}

// Fixed decimals, for example 123.456 with 1 gives "123.5". snprintf stops at 63 characters, so a
// longer result is cut short rather than overflowing the buffer.
std::string number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The limits this text states, 20 and 64, match the maxlength attributes on the forms below.
const char* kNameRule = "ユーザーIDは20文字まで、パスワードは8〜64文字です（どちらもゲームから送れる文字だけ）。";

}  // namespace

// The maxlength and required attributes are checked only by the browser. The two password fields
// are compared by whoever handles the post to newuser.asp.
std::string registrationForm(const std::string& error) {
    return document(
        "ユーザー登録",
        message(error) + "<p>ランキングに記録を送るためのユーザーIDとパスワードを登録します。" + kNameRule +
            "</p>\n<form method=\"post\" action=\"/typing/newuser.asp\">\n"
            "<label>ユーザーID <input name=\"ctlID\" maxlength=\"20\" required></label>\n"
            "<label>パスワード <input name=\"ctlPass\" type=\"password\" maxlength=\"64\" required></label>\n"
            "<label>パスワード（確認） <input name=\"ctlPass2\" type=\"password\" maxlength=\"64\" "
            "required></label>\n<button type=\"submit\">登録</button>\n</form>\n");
}

// The recovery code arrives in plain form because this response is the only place it is shown.
// Both it and the name are escaped.
std::string registrationDone(const std::string& name, const std::string& recoveryCode) {
    return document("登録しました",
                    "<p>ユーザーID「" + htmlEscape(name) +
                        "」を登録しました。ゲームの送信画面でこのIDとパスワードを入力してください。</p>\n"
                        "<p>パスワードを忘れたときのための再設定コードです。このページにしか表示されません。"
                        "書き留めて大切に保管してください。</p>\n<p><code>" +
                        htmlEscape(recoveryCode) + "</code></p>\n");
}

// Posts the user ID, the recovery code and the new password twice to passsend.asp. No mail is
// involved.
std::string passwordReminder(const std::string& error) {
    return document(
        "パスワードを忘れたとき",
        message(error) +
            "<p>このランキングサーバはメールを送りません。パスワードは暗号化して保存しているため、"
            "お知らせすることもできません。</p>\n"
            "<p>登録したときに表示された再設定コードを使って、新しいパスワードを設定してください。"
            "再設定すると新しい再設定コードが表示されます。コードもなくした場合は、"
            "サーバの管理者に連絡してください。</p>\n"
            "<form method=\"post\" action=\"/typing/passsend.asp\">\n"
            "<label>ユーザーID <input name=\"ctlID\" maxlength=\"20\" required></label>\n"
            "<label>再設定コード <input name=\"ctlCode\" maxlength=\"64\" required></label>\n"
            "<label>新しいパスワード <input name=\"ctlPass\" type=\"password\" maxlength=\"64\" required></label>\n"
            "<label>新しいパスワード（確認） <input name=\"ctlPass2\" type=\"password\" maxlength=\"64\" "
            "required></label>\n<button type=\"submit\">再設定</button>\n</form>\n");
}

// The page says the previous code stops working, so the caller must already have replaced it when
// this is shown.
std::string passwordResetDone(const std::string& name, const std::string& recoveryCode) {
    return document("パスワードを再設定しました",
                    "<p>ユーザーID「" + htmlEscape(name) +
                        "」のパスワードを変更しました。</p>\n<p>新しい再設定コードです（前のコードは使えません）。"
                        "</p>\n<p><code>" +
                        htmlEscape(recoveryCode) + "</code></p>\n");
}

std::string loginForm(const std::string& error) {
    return document(
        "ログイン",
        message(error) +
            "<form method=\"post\" action=\"/typing/login.asp\">\n"
            "<label>ユーザーID <input name=\"ctlID\" maxlength=\"20\" required></label>\n"
            "<label>パスワード <input name=\"ctlPass\" type=\"password\" maxlength=\"64\" required></label>\n"
            "<button type=\"submit\">ログイン</button>\n</form>\n");
}

// Tables should come grouped by kind: a new table-of-contents line starts whenever kind changes.
// For example, (0,1), (0,2), (1,1) give one line with Lv1 and Lv2, then one with Lv1. kind indexes
// kKindTitles directly, so it must be a valid index there.
std::string ranking(const std::vector<RankingTable>& tables, const std::string& signedInAs) {
    std::string body;
    if (!signedInAs.empty()) {
        body += "<p>ようこそ、" + htmlEscape(signedInAs) +
                " さん。あなたの記録は色付きで表示されます。 <a href=\"/typing/logout.asp\">ログアウト</a></p>\n";
    }
    body += "<p>種別とレベルごとに、クリアした記録の上位50件です。</p>\n";
    // -1 means no paragraph is open yet, so the first table opens one without closing anything.
    int tocKind = -1;
    for (const auto& table : tables) {
        if (table.kind != tocKind) {
            body +=
                std::string(tocKind < 0 ? "" : "</p>\n") + "<p class=\"toc\"><b>" + kKindTitles[table.kind] + "</b> ";
            tocKind = table.kind;
        }
        // The anchor "k0l2" for kind 0, level 2 matches the id given to that table's h2 below.
        body += "<a href=\"#k" + std::to_string(table.kind) + "l" + std::to_string(table.level) + "\">Lv" +
                std::to_string(table.level) + "</a> ";
    }
    // With no tables, no paragraph was opened, and the page holds only the introduction.
    if (tocKind >= 0) body += "</p>\n";
    for (const auto& table : tables) {
        body += "<h2 id=\"k" + std::to_string(table.kind) + "l" + std::to_string(table.level) + "\">" +
                kKindTitles[table.kind] + " レベル" + std::to_string(table.level) + "</h2>\n";
        if (table.rows.empty()) {
            body += "<p>まだ記録はありません。</p>\n";
            continue;
        }
        body +=
            "<table>\n<tr><th>順位</th><th>名前</th><th>スコア</th><th>WPM</th><th>文字正解率</th>"
            "<th>単語正解率</th><th>日付</th></tr>\n";
        // Places follow the order of the rows as given, so equal scores still get consecutive
        // places.
        int place = 0;
        for (const auto& row : table.rows) {
            ++place;
            // The non-empty check keeps a row with an empty name from being highlighted for a
            // visitor who is not signed in.
            body += std::string(row.name == signedInAs && !signedInAs.empty() ? "<tr class=\"me\">" : "<tr>") +
                    "<td class=\"n\">" + std::to_string(place) + "</td><td>" + htmlEscape(row.name) +
                    "</td><td class=\"n\">" + std::to_string(row.score) + "</td><td class=\"n\">" +
                    number(row.wordsPerMinute, 1) + "</td><td class=\"n\">" + number(row.correctLetters, 1) +
                    "%</td><td class=\"n\">" + number(row.correctWords, 1) + "%</td><td>" + htmlEscape(row.playedOn) +
                    "</td></tr>\n";
        }
        body += "</table>\n";
    }
    return document("ランキング", body);
}

}  // namespace quenor::ranking::pages
