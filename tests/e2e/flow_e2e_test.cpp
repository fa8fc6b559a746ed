// From start-up through the user screen and the menu to a typed run, its
// stored result and back, with the real screens on a real program folder.
#include "support/RecordingNavigator.h"
#include "support/ScreenFixture.h"

#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/ui/PictureBox.h"
#include "problems/Material.h"
#include "results/FrmResult.h"
#include "screens/FrmMenu.h"
#include "screens/FrmName.h"
#include "typing/FrmType.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace quenor;

namespace {

// Each test starts from a temporary program folder built from the shipped problem material under
// assets/data. Members are initialised in declaration order, so the folder exists before the fake
// platform takes its path. The screen registry is a process-wide singleton, so SetUp and TearDown
// both reset it.
class ScreenFlowEndToEnd : public ::testing::Test {
protected:
    // The shipped problem material, the built pictures and sounds.
    test::TempProgramFolder folder{
        material::materialStatements(material::loadMaterial(test::sourcePath(QStringLiteral("assets/data")))), true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
    // Every hand-over between the screens, in order.
    std::unique_ptr<test::RecordingNavigator> flow;

    void SetUp() override {
        // The registry is reset before defineScreens re-registers the screens, so no screen loaded
        // by an earlier test is still found or visible here.
        screens.reset();
        defineScreens();
        // A fresh recorder for each test, so handOvers starts empty and the final comparison sees
        // only this test's hand-overs.
        flow = std::make_unique<test::RecordingNavigator>();
    }
    void TearDown() override {
        // The recorder is dropped before the registry is reset. Then the posted deferred deletes
        // are flushed, so screens closed with deleteLater are destroyed before the next test
        // builds its own.
        flow.reset();
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The one main screen on view (frmName, frmMenu, frmType, frmResult).
    Screen* visibleMain() {
        // Screens closed with deleteLater stay loaded until their deferred delete runs. Flushing
        // first keeps a screen that is being closed from counting as the one on view.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Screen* shown = nullptr;
        for (Screen* s : screens.loadedScreens()) {
            if (!s->isVisible()) continue;
            // When two screens are visible, the failure is recorded but the loop carries on, and
            // the last visible screen is returned.
            EXPECT_EQ(shown, nullptr) << "two main screens visible: " << s->formName().toStdString();
            shown = s;
        }
        return shown;
    }
    // Screens react to keys only as the active window. A fatal assertion in a void helper returns
    // only from the helper, so a failure here is recorded and the test goes on.
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QStringList prompts() const {
        QStringList out;
        // The prompts of all message boxes the fake platform has shown, in the order they were
        // shown.
        for (const auto& box : fake.messages.shown) out << box.prompt;
        return out;
    }
    QVariant storedRun(qint16 userId, const QString& column) {
        QVariant v;
        // This reads one column of the user's first stored run (回数=1). The column name is pasted
        // into the SQL as given, which is why callers bracket Level.
        gbDLookUp(QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=%2 AND 回数=1").arg(column).arg(userId), &v);
        return v;
    }
};

TEST_F(ScreenFlowEndToEnd, ANewUserTypesAWordRunAndComesBackPreselected) {
    // Main runs the whole start-up. If it ends the program, the first message box's prompt is
    // printed as the reason.
    Main();
    ASSERT_FALSE(screens.programEnded()) << (fake.messages.shown.isEmpty()
                                                 ? ""
                                                 : fake.messages.shown[0].prompt.toStdString());
    Screen* name = visibleMain();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->formName(), QStringLiteral("frmName"));
    activate(name);
    // The first start: nobody is registered yet, so the name box has the focus.
    ASSERT_EQ(prompts(), QStringList{QStringLiteral("登録されているユーザはいません。\r\n新規に登録してください。")});
    auto* txtNew = test::control<QLineEdit>(name, "txtNew");
    ASSERT_TRUE(txtNew->hasFocus());
    // The name is typed into the box, Tab moves the focus on, and Return on the focused cmdNew
    // registers the user.
    QTest::keyClicks(txtNew, QStringLiteral("Hanako"));
    QTest::keyClick(txtNew, Qt::Key_Tab);
    QTest::keyClick(test::control<QPushButton>(name, "cmdNew"), Qt::Key_Return);
    ASSERT_EQ(fake.messages.shown.size(), 2);  // the registration question, answered Yes
    // Registration leaves the new user's id in the global giUserID, and the stored-run queries
    // below use it.
    const qint16 hanako = giUserID;
    ASSERT_GT(hanako, 0);

    Screen* menu = visibleMain();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->formName(), QStringLiteral("frmMenu"));
    // Leaving the user screen unloads it from the registry rather than only hiding it.
    EXPECT_EQ(screens.find(QStringLiteral("frmName")), nullptr);
    activate(menu);
    // Two Up presses, sent to whatever control holds the focus on the menu, must leave the level
    // label at 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(test::control<QLabel>(menu, "lblLevel")->text(), QStringLiteral("3"));
    // cmdMondai1 chooses problem kind 1 and carries the shown level into giLevel.
    QTest::mouseClick(test::control<QPushButton>(menu, "cmdMondai1"), Qt::LeftButton);
    EXPECT_EQ(giMondai, 1);
    EXPECT_EQ(giLevel, 3);

    auto* typing = static_cast<FrmType*>(visibleMain());
    ASSERT_NE(typing, nullptr);
    ASSERT_EQ(typing->formName(), QStringLiteral("frmType"));
    // Opening the typing screen must add no message box; if it does, the newest prompt is printed.
    ASSERT_EQ(fake.messages.shown.size(), 2) << fake.messages.shown.last().prompt.toStdString();
    activate(typing);
    const QString text = typing->run().msMondai;
    ASSERT_FALSE(text.isEmpty());
    // The fake clock moves on 30 seconds before typing, so the run has a nonzero time when the
    // whole text is typed into picKael and the run clears.
    fake.wallClock.time = fake.wallClock.time.addSecs(30);
    QTest::keyClicks(typing->picKael(), text);

    // The cleared run is stored for the new user, and the result screen shows it.
    auto* result = static_cast<FrmResult*>(visibleMain());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->formName(), QStringLiteral("frmResult"));
    // flgForm records where the result screen returns to, and here that is the menu.
    EXPECT_EQ(result->flgForm(), QStringLiteral("Menu"));
    EXPECT_EQ(storedRun(hanako, QStringLiteral("Clear")).toString(), QStringLiteral("clear"));
    EXPECT_EQ(storedRun(hanako, QStringLiteral("種別")).toString(), QStringLiteral("単語"));
    EXPECT_EQ(storedRun(hanako, QStringLiteral("[Level]")).toInt(), 3);
    EXPECT_EQ(storedRun(hanako, QStringLiteral("総文字数")).toInt(), text.size());

    // The result screen's Back returns to the menu.
    activate(result);
    QTest::mouseClick(test::control<QPushButton>(result, "cmdEnd"), Qt::LeftButton);
    // Back returns to the same menu object, so the menu stayed loaded while it was hidden.
    ASSERT_EQ(visibleMain(), menu);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    activate(menu);
    EXPECT_EQ(test::control<QLabel>(menu, "lblLevel")->text(), QStringLiteral("3"));

    // Back from the menu: a fresh user screen that preselects the new user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape on the menu leads to a new user screen, and the closed one is not reused.
    Screen* again = visibleMain();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->formName(), QStringLiteral("frmName"));
    activate(again);
    auto* list = test::control<QComboBox>(again, "cbxName");
    // The new user is preselected: the list shows her name, keeps her id as item data and holds
    // the focus.
    EXPECT_EQ(list->currentText(), QStringLiteral("Hanako"));
    EXPECT_EQ(list->currentData().toInt(), hanako);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(fake.messages.shown.size(), 2);
    // The recorded hand-overs in order. The result screen's entry carries its return target,
    // "Menu".
    EXPECT_EQ(flow->handOvers,
              (QStringList{QStringLiteral("showMenu"), QStringLiteral("startRun"), QStringLiteral("showResult Menu"),
                           QStringLiteral("showMenu"), QStringLiteral("showUserScreen")}));
}

}  // namespace
