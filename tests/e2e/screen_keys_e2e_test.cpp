// One table over the screens: which button Esc and Enter press when they
// reach the screen itself, with and without Shift, Ctrl or Alt, and from the
// number pad. Some screens take a key only without modifiers, others with
// any; this table keeps each screen as it is.
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/ResultFixture.h"
#include "screens/FrmMenu.h"
#include "submission/FrmMsg.h"
#include "support/FakePorts.h"
#include "support/ScreenFixture.h"
#include "support/TestProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const Key Keys[] = {
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Shift+Esc", Qt::Key_Escape, Qt::ShiftModifier},
    {"Ctrl+Esc", Qt::Key_Escape, Qt::ControlModifier},
    {"Alt+Esc", Qt::Key_Escape, Qt::AltModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"pad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier},
};
constexpr int KeyCount = int(std::size(Keys));

class ScreenKeysOverTheScreens : public ::testing::Test {
protected:
    test::TempProgramFolder folder{test::userWithRunsSql(2)};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    void SetUp() override { test::writeMenuFrames(folder.path()); }
    void TearDown() override { fresh(); }

    void fresh() {
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        defineScreens();
        giUserID = 1;
        giLevel = 1;
        gbSoundDevice = true;
    }

    // Loads and activates a screen as its opener leaves it.
    Screen* open(const QString& form) {
        Screen* screen = screens.load(form);
        if (form == QStringLiteral("frmMenu")) static_cast<FrmMenu*>(screen)->FormIni();
        if (form == QStringLiteral("frmGraph")) {
            auto* graph = static_cast<FrmGraph*>(screen);
            graph->setGraphMode(1);
            graph->FormIni();
        }
        if (form == QStringLiteral("frmMsg"))
            static_cast<FrmMsg*>(screen)->initForm(QStringLiteral("NG"), QStringLiteral("http://localhost/"));
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return screen;
    }

    // The buttons of the screen that the key clicked, by object name. The key
    // goes to the screen itself, or to the named button held down with Space.
    QStringList pressedBy(const QString& form, const Key& key, const char* heldButton = nullptr) {
        fresh();
        Screen* screen = open(form);
        QStringList clicked;
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName();
            QObject::connect(b, &QAbstractButton::clicked, [&clicked, name] { clicked << name; });
        }
        QWidget* target = heldButton ? test::control<QWidget>(screen, heldButton) : screen;
        if (!target) return {QStringLiteral("no control")};
        if (heldButton) {
            target->setFocus();
            QTest::keyPress(target, Qt::Key_Space);
        }
        QTest::keyClick(target, key.key, key.modifiers);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return clicked;
    }
};

TEST_F(ScreenKeysOverTheScreens, EscAndEnterPressTheScreensCancelAndDefaultButtons) {
    // One column per key of Keys; "" when the key presses nothing.
    const struct {
        const char* form;
        const char* pressed[KeyCount];
    } rows[] = {
        // Esc, Shift+Esc, Ctrl+Esc, Alt+Esc, Return, pad Enter, Shift+Return, Ctrl+Return
        {"frmName", {"cmdEnd", "", "", "", "", "", "", ""}},
        {"frmMenu", {"cmdEnd", "", "", "", "", "", "", ""}},
        {"frmCfg", {"cmdCancel", "", "", "", "cmdOK", "cmdOK", "", ""}},
        {"frmHelp", {"cmdBack", "", "", "", "", "", "", ""}},
        {"frmResult", {"cmdEnd", "cmdEnd", "cmdEnd", "cmdEnd", "", "", "", ""}},
        {"frmGraph", {"cmdEnd", "cmdEnd", "cmdEnd", "cmdEnd", "", "", "", ""}},
        {"frmSend", {"cmdCancel", "cmdCancel", "cmdCancel", "cmdCancel", "cmdSend", "cmdSend", "cmdSend", "cmdSend"}},
        {"frmMsg", {"", "", "", "", "cmdOK", "cmdOK", "cmdOK", "cmdOK"}},
    };
    for (const auto& row : rows) {
        for (int k = 0; k < KeyCount; ++k) {
            SCOPED_TRACE(std::string(row.form) + " " + Keys[k].name);
            const QString expected = QString::fromLatin1(row.pressed[k]);
            EXPECT_EQ(pressedBy(QString::fromLatin1(row.form), Keys[k]),
                      expected.isEmpty() ? QStringList{} : QStringList{expected});
        }
    }
}

// The menu and help screens see the keys of their controls first: Esc cancels
// there even while a button is held down, which would otherwise take Esc to
// let itself go.
TEST_F(ScreenKeysOverTheScreens, OnScreensWithKeyPreviewEscCancelsEvenWhileAButtonIsHeldDown) {
    const struct {
        const char* form;
        const char* held;
        const char* cancel;
    } rows[] = {
        {"frmMenu", "cmdMondai0", "cmdEnd"},
        {"frmHelp", "cmdBack", "cmdBack"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        EXPECT_EQ(pressedBy(QString::fromLatin1(row.form), Keys[0], row.held),
                  QStringList{QString::fromLatin1(row.cancel)});
        EXPECT_EQ(pressedBy(QString::fromLatin1(row.form), Keys[1], row.held), QStringList{});
    }
}

}  // namespace
