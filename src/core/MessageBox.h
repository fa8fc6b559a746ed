#pragma once

#include "core/Platform.h"

#include <QString>

#include <optional>

namespace quenor {

inline const QString CrLf = QStringLiteral("\r\n");

// The program's one message box. Without a kind: OK with the critical icon,
// titled "エラー". Kind 1: OK with the exclamation icon, "エラー". Any other
// kind: Yes/No with the question icon, "確認". A non-blank title replaces the
// default one. Returns vbOK, vbYes or vbNo.
int giMsgBox(const QString& prompt, std::optional<int> kind = std::nullopt,
             std::optional<QString> title = std::nullopt);

// The kinds of box, giMsgBox's second argument.
namespace msgkind {
inline constexpr std::optional<int> Error = std::nullopt;  // OK, critical icon
inline constexpr int Warning = 1;                          // OK, exclamation icon
inline constexpr int Question = 2;                         // Yes/No, question icon
}  // namespace msgkind

// The fixed report texts of trapped errors.
// "Error in:" + procedure + CR LF + detail
QString errorTextA(const QString& procedure, const QString& detail);
// screen + " " + procedure + CR LF + "Err : " + n + " " + d
QString errorTextB(const QString& screen, const QString& procedure, qint32 number, const QString& description);
// "Module : " + screen + " " + procedure + CR LF + "Err : " + n + " " + d
QString errorTextBModule(const QString& screen, const QString& procedure, qint32 number, const QString& description);
// procedure + CR LF + "Err : " + n + CR LF + "Description : " + d
QString errorTextC(const QString& procedure, qint32 number, const QString& description);

}  // namespace quenor
