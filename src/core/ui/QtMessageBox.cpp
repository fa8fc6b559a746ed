/*
 * Shows a modal Qt message box over the active window in the Japanese font and maps its answer to
 * the program's vbYes, vbNo or vbOK codes.
 */
#include "core/ui/QtMessageBox.h"

#include "core/ui/Artwork.h"

#include <QApplication>
#include <QMessageBox>

namespace quenor {

int QtMessageBox::show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // Names and other typed text are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // CR LF pairs become single line breaks.
    box.setText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setFont(japaneseFont(14));
    switch (icon) {
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button, so Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
    // Every button set other than YesNo shows OK alone and returns vbOK.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

}  // namespace quenor
