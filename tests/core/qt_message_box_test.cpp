// The message-box port on real message boxes over a real screen.
#include "core/ui/QtMessageBox.h"
#include "core/ui/Screen.h"
#include "support/FakePorts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quenor;

namespace {

// A screen that counts its activations and deactivations (where screens
// start and stop their music and timers).
class ActivationScreen : public Screen {
public:
    ActivationScreen() : Screen(QStringLiteral("frmA"), QStringLiteral("A"), QSize(400, 300)) {}
    int activations = 0;
    int deactivations = 0;

protected:
    void formActivate() override { ++activations; }
    void formDeactivate() override { ++deactivations; }
};

class QtMessageBoxTest : public ::testing::Test {
protected:
    test::FakePlatform fake;
    QtMessageBox port;
    QWidget* underBox = nullptr;  // the window active before a box

    // Shows a box through the port; `whileOpen` runs with the open box, which
    // is then answered with OK.
    void showBox(const QString& text, const std::function<void(QMessageBox&)>& whileOpen) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            seen = true;
            // The window manager activates the box (the offscreen platform
            // leaves that to the test).
            QApplication::setActiveWindow(box);
            whileOpen(*box);
            box->button(QMessageBox::Ok)->click();
        });
        port.show(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quenor Typing"));
        EXPECT_TRUE(seen);
        // ... and gives the activation back to the window under it.
        if (QWidget* owner = QApplication::activeWindow() ? nullptr : underBox) QApplication::setActiveWindow(owner);
    }
};

TEST_F(QtMessageBoxTest, TheTextIsShownAsPlainTextNeverAsMarkup) {
    // A user's name may look like markup; the box shows every character.
    for (const QString& text : {QStringLiteral("<u>ab</u>"), QStringLiteral("<!--x-->"), QStringLiteral("a<br>b")}) {
        SCOPED_TRACE(text.toStdString());
        showBox(text, [&](QMessageBox& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->sizeHint().width(), metrics.horizontalAdvance(text));
            EXPECT_LE(label->sizeHint().height(), 2 * metrics.height());
        });
    }
}

TEST_F(QtMessageBoxTest, AMessageBoxDoesNotSilenceTheScreenUnderIt) {
    ActivationScreen screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_EQ(screen.activations, 1);
    underBox = &screen;

    bool boxActive = false;
    showBox(QStringLiteral("x"), [&](QMessageBox& box) { boxActive = QApplication::activeWindow() == &box; });
    EXPECT_TRUE(boxActive);
    EXPECT_EQ(QApplication::activeWindow(), &screen);
    // Neither stopped under the box nor started again after it.
    EXPECT_EQ(screen.deactivations, 0);
    EXPECT_EQ(screen.activations, 1);

    // Going to another program still silences it, and so does hiding it
    // while a box is open.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(screen.deactivations, 1);
    QApplication::setActiveWindow(&screen);
    ASSERT_EQ(QApplication::activeWindow(), &screen);
    EXPECT_EQ(screen.activations, 2);
    showBox(QStringLiteral("y"), [&](QMessageBox&) { screen.hide(); });
    EXPECT_EQ(screen.deactivations, 2);
}

TEST_F(QtMessageBoxTest, AModalScreenOverTheScreenStillSilencesIt) {
    ActivationScreen screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ActivationScreen modal;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(&modal);
        EXPECT_EQ(screen.deactivations, 1);
        modal.hide();
    });
    modal.showModal(&screen);
    QApplication::setActiveWindow(&screen);
    EXPECT_EQ(screen.activations, 2);
}

}  // namespace
