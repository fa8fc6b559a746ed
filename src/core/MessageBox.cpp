/*
 * Sets the single message box's buttons, icon and caption from an optional kind and title, then
 * shows it through the platform's message service. The errorText functions build the fixed report
 * texts of trapped errors, with lines joined by CR LF.
 */
#include "core/MessageBox.h"

#include "core/SqlLiterals.h"

namespace quenor {

int giMsgBox(const QString& prompt, std::optional<int> kind, std::optional<QString> title) {
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Critical;
    QString caption = QStringLiteral("エラー");
    if (kind) {
        if (*kind == 1) {
            icon = MsgIcon::Exclamation;
        } else {
            buttons = MsgButtons::YesNo;
            icon = MsgIcon::Question;
            caption = QStringLiteral("確認");
        }
    }
    // A title that gbIsBlank judges blank keeps the default caption.
    if (title && !gbIsBlank(*title)) caption = *title;
    return platform().messages->show(prompt, buttons, icon, caption);
}

QString errorTextA(const QString& procedure, const QString& detail) {
    return QStringLiteral("Error in:") + procedure + CrLf + detail;
}

QString errorTextB(const QString& screen, const QString& procedure, qint32 number, const QString& description) {
    // Example: screen "F10", procedure "Load", number 5 and description "x" give "F10 Load", then
    // CR LF, then "Err : 5 x".
    return screen + u' ' + procedure + CrLf + QStringLiteral("Err : ") + QString::number(number) + u' ' + description;
}

QString errorTextBModule(const QString& screen, const QString& procedure, qint32 number, const QString& description) {
    return QStringLiteral("Module : ") + errorTextB(screen, procedure, number, description);
}

QString errorTextC(const QString& procedure, qint32 number, const QString& description) {
    return procedure + CrLf + QStringLiteral("Err : ") + QString::number(number) + CrLf +
           QStringLiteral("Description : ") + description;
}

}  // namespace quenor
