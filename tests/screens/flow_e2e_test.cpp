// From start-up through the user screen and the menu to the typing screen and
// back, with the real screens on a real program folder.
#include "ScreenFixture.h"

#include "app/Main.h"
#include "core/GlobalState.h"
#include "screens/FrmMenu.h"
#include "screens/FrmName.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quenor;

namespace {

class ScreenFlowEndToEnd : public ::testing::Test {
protected:
    // No SQL rows are given, so start-up finds no registered user.
    test::TempProgramFolder folder{{}, true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    void SetUp() override {
        // Clears any screens left from an earlier test before the screens are defined again.
        screens.reset();
        defineScreens();
    }
    void TearDown() override {
        screens.reset();
        // Runs deferred deletes so that screens scheduled for deletion are gone before the next
        // test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns the one visible loaded screen, or null if none is visible. A second visible screen
    // fails the test.
    Screen* visibleMain() {
        Screen* shown = nullptr;
        for (Screen* s : screens.loadedScreens()) {
            if (!s->isVisible()) continue;
            EXPECT_EQ(shown, nullptr) << "two main screens visible";
            shown = s;
        }
        return shown;
    }
    static void activate(QWidget* w) {
        // The assert only leaves this helper; the calling test goes on.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

TEST_F(ScreenFlowEndToEnd, ANewUserReachesTheTypingScreenAndComesBackPreselected) {
    // Main runs start-up. If it ends the program, the failure prints the first message it showed.
    Main();
    ASSERT_FALSE(screens.programEnded()) << (fake.messages.shown.isEmpty() ? "" : fake.messages.shown[0].prompt.toStdString());
    Screen* name = visibleMain();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->formName(), QStringLiteral("frmName"));
    activate(name);
    // The first start: nobody is registered yet.
    ASSERT_EQ(fake.messages.shown.size(), 1);
    auto* txtNew = test::control<QLineEdit>(name, "txtNew");
    ASSERT_TRUE(txtNew->hasFocus());
    QTest::keyClicks(txtNew, QStringLiteral("Hanako"));
    QTest::keyClick(txtNew, Qt::Key_Tab);
    QTest::keyClick(test::control<QPushButton>(name, "cmdNew"), Qt::Key_Return);
    ASSERT_EQ(fake.messages.shown.size(), 2);  // the registration question, answered Yes
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Screen* menu = visibleMain();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->formName(), QStringLiteral("frmMenu"));
    EXPECT_EQ(screens.find(QStringLiteral("frmName")), nullptr);
    activate(menu);
    // The keys go to whatever widget has focus on the menu. Two Up presses are expected to leave
    // level 3 in both the global and the label.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(giLevel, 3);
    EXPECT_EQ(test::control<QLabel>(menu, "lblLevel")->text(), QStringLiteral("3"));
    QTest::mouseClick(test::control<QPushButton>(menu, "cmdMondai1"), Qt::LeftButton);
    EXPECT_EQ(giMondai, 1);

    Screen* typing = visibleMain();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->formName(), QStringLiteral("frmType"));

    // Back from the typing screen's run to the menu, then Back to the user
    // screen, which now lists and preselects the new user.
    typing->hide();
    // Hiding the typing screen and calling FormIni on the menu acts as the return from a finished
    // run.
    static_cast<FrmMenu*>(menu)->FormIni();
    activate(menu);
    // Escape on the menu is Back to the user screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Screen* again = visibleMain();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->formName(), QStringLiteral("frmName"));
    activate(again);
    auto* list = test::control<QComboBox>(again, "cbxName");
    EXPECT_EQ(list->currentText(), QStringLiteral("Hanako"));
    EXPECT_TRUE(list->hasFocus());
    // No new message appears, because a user now exists.
    EXPECT_EQ(fake.messages.shown.size(), 2);
}

}  // namespace
