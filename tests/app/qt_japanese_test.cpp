// Qt's own texts in Japanese: standard buttons and the print dialog.
#include "app/QtJapanese.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// A button's text without its keyboard accelerator ("はい(&Y)" reads はい).
QString shown(const QAbstractButton* button) {
    QString text = button->text();
    // Removes a bracketed accelerator such as (&Y), or else a lone ampersand, so "&OK" reads "OK".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return text;
}

TEST(QtJapanese, StandardButtonsAndThePrintDialogSpeakJapanese) {
    const auto translator = installQtJapanese();
    // A null result means the Japanese catalogue could not be loaded, so every check below would
    // be meaningless.
    ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is missing";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(shown(box.button(QMessageBox::Yes)), QStringLiteral("はい"));
    EXPECT_EQ(shown(box.button(QMessageBox::No)), QStringLiteral("いいえ"));
    EXPECT_EQ(shown(box.button(QMessageBox::Ok)), QStringLiteral("OK"));
    EXPECT_EQ(shown(box.button(QMessageBox::Cancel)), QStringLiteral("キャンセル"));
    // Translation uses the QPrintDialog context, so the catalogue must cover the print dialog and
    // not only message boxes.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("印刷"));
}

}  // namespace
