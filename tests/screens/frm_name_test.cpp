// The user screen driven through its real widgets on a real program folder.
#include "support/ScreenFixture.h"

#include "core/Database.h"
#include "core/GlobalState.h"
#include "results/FrmResult.h"
#include "screens/FrmName.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace quenor;

namespace {

// Fixture for the user screen. Users, the previous-user setting and the database come from the
// shared screen fixture.
class FrmNameTest : public test::ScreenTest {
protected:
    // Getting the form and activating it runs its load, so the load-time message and music can be
    // checked right after this call. A `QPointer` lets a test see when the screen is deleted.
    QPointer<FrmName> loadName() {
        FrmName* name = screens.form<FrmName>(QStringLiteral("frmName"));
        activate(name);
        return name;
    }
    QComboBox* list(QWidget* s) { return test::control<QComboBox>(s, "cbxName"); }
    QLineEdit* newName(QWidget* s) { return test::control<QLineEdit>(s, "txtNew"); }
    QPushButton* button(QWidget* s, const char* name) { return test::control<QPushButton>(s, name); }
    // Item texts in the order the combo box shows them.
    QStringList listed(QWidget* s) {
        QStringList out;
        for (int i = 0; i < list(s)->count(); ++i) out << list(s)->itemText(i);
        return out;
    }
    // Without a queued answer the confirmation box lets the registration go ahead, as the
    // registration tests rely on.
    void registerName(QWidget* s, const QString& text) {
        newName(s)->setText(text);
        QTest::mouseClick(button(s, "cmdNew"), Qt::LeftButton);
    }
    // True once the screen is no longer among the loaded screens.
    bool nameScreenGone() { return screens.find(QStringLiteral("frmName")) == nullptr; }
    // Adds a SQLite trigger that aborts every statement of the given kind on the table, so the
    // screen's own statement fails with "refused". Both arguments are pasted into the SQL, so they
    // must be a plain table name and an event keyword.
    void failStatementsOn(const QString& table, const QString& event) {
        Connection::open().execute(QStringLiteral("CREATE TRIGGER refuse_") + event + QStringLiteral(" BEFORE ") +
                                   event + QStringLiteral(" ON ") + table +
                                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
};

// With no users, a single Information box is shown, the screen is in NewOnly state, only the
// new-name controls and the settings and End buttons are enabled, and the name box is focused.
TEST_F(FrmNameTest, AnEmptyUserTableShowsTheInformationBoxAndLeavesOnlyTheNewName) {
    auto s = loadName();
    ASSERT_EQ(fake.messages.shown.size(), 1);
    const auto& box = fake.messages.shown[0];
    EXPECT_EQ(box.prompt, QStringLiteral("登録されているユーザはいません。\r\n新規に登録してください。"));
    EXPECT_EQ(box.title, QStringLiteral("メッセージ"));
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(s->controlState(), NameControlState::NewOnly);
    for (const char* off : {"cbxName", "xShData", "cmdEnter"})
        EXPECT_FALSE(test::control<QWidget>(s, off)->isEnabled()) << off;
    for (const char* on : {"txtNew", "cmdNew", "cmdCfg", "cmdEnd"})
        EXPECT_TRUE(test::control<QWidget>(s, on)->isEnabled()) << on;
    EXPECT_TRUE(newName(s)->hasFocus());
}

// Users are listed sorted and each item carries its user id. The previous user is preselected. An
// unknown id such as 999, or 0, falls back to the first entry without any message.
TEST_F(FrmNameTest, TheListIsSortedCarriesUserIdsAndPreselectsThePreviousUser) {
    addUsers({QStringLiteral("carol"), QStringLiteral("Alice"), QStringLiteral("bob")});
    const struct {
        int previous;
        const char* selected;
    } cases[] = {
        {userIdOf(QStringLiteral("bob")), "bob"},
        {userIdOf(QStringLiteral("carol")), "carol"},
        {999, "Alice"},  // a user that no longer exists
        {0, "Alice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // Stored before loading, since the screen reads it while it loads.
        setPreviousUser(c.previous);
        auto s = loadName();
        EXPECT_EQ(listed(s), (QStringList{QStringLiteral("Alice"), QStringLiteral("bob"), QStringLiteral("carol")}));
        EXPECT_EQ(list(s)->currentText(), QString::fromLatin1(c.selected));
        EXPECT_EQ(list(s)->currentData().toInt(), userIdOf(QString::fromLatin1(c.selected)));
        EXPECT_EQ(s->controlState(), NameControlState::AllEnabled);
        EXPECT_TRUE(list(s)->hasFocus());
        // Unloaded so each case loads a fresh screen.
        screens.unload(s);
    }
    // No case shows a message; a previous user that does not exist is not reported.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

// A null stored previous user, unlike an unknown one, is reported through the lookup's error box,
// and the first name is still selected.
TEST_F(FrmNameTest, AnUnreadablePreviousUserIsReportedAndTheFirstNameSelected) {
    addUsers({QStringLiteral("bob"), QStringLiteral("Alice")});
    Connection::open().execute(QStringLiteral("UPDATE T50_KANRIMST SET PreUserID = null"));
    auto s = loadName();
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:Err_gbDLookUp\r\n")));
    EXPECT_EQ(list(s)->currentText(), QStringLiteral("Alice"));
    EXPECT_EQ(s->controlState(), NameControlState::AllEnabled);
}

// An empty or all-space name gets only the missing-name box, before any confirmation, and the name
// box keeps focus.
TEST_F(FrmNameTest, ABlankNameIsRefusedAndNothingIsStored) {
    addUsers({QStringLiteral("bob")});
    auto s = loadName();
    for (const char* text : {"", "   "}) {
        fake.messages.shown.clear();
        registerName(s, QString::fromLatin1(text));
        ASSERT_EQ(fake.messages.shown.size(), 1) << '"' << text << '"';
        EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("名前を入力して下さい"));
        EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("名前の未入力"));
        EXPECT_TRUE(newName(s)->hasFocus());
    }
    EXPECT_EQ(userNames(), QStringList{QStringLiteral("bob")});
    EXPECT_FALSE(nameScreenGone());
}

// An existing name is first confirmed and then refused as a duplicate; the name box is emptied and
// focused. The apostrophe and Japanese names show that matching works with quotes and non-Latin
// text.
TEST_F(FrmNameTest, ADuplicateNameIsReportedAndTheBoxEmptied) {
    addUsers({QStringLiteral("O'Neil"), QStringLiteral("はなこ")});
    auto s = loadName();
    for (const QString& existing : {QStringLiteral("O'Neil"), QStringLiteral("はなこ")}) {
        fake.messages.shown.clear();
        registerName(s, existing);
        ASSERT_EQ(prompts(),
                  (QStringList{QStringLiteral("名前を登録します。") + existing + QStringLiteral("でよろしいですか？"),
                               QStringLiteral("この名前はすでに存在します")}));
        EXPECT_EQ(fake.messages.shown[1].title, QStringLiteral("名前の重複"));
        EXPECT_TRUE(newName(s)->text().isEmpty());
        EXPECT_TRUE(newName(s)->hasFocus());
    }
    EXPECT_EQ(userNames().size(), 2);
    EXPECT_FALSE(nameScreenGone());
}

// Answering No to the confirmation leaves the typed name selected for editing and stores nothing.
TEST_F(FrmNameTest, AnsweringNoLeavesTheNameSelectedAndStoresNothing) {
    auto s = loadName();
    fake.messages.shown.clear();
    fake.messages.answerNext(vbNo);
    registerName(s, QStringLiteral("ゆうき"));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("名前の登録"));
    EXPECT_EQ(fake.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(newName(s)->selectedText(), QStringLiteral("ゆうき"));
    EXPECT_TRUE(newName(s)->hasFocus());
    EXPECT_TRUE(userNames().isEmpty());
    EXPECT_FALSE(nameScreenGone());
}

// The stored name is the typed text exactly, with its spaces, quotes and SQL-like text. The new
// user becomes current and the stored previous user, the name screen closes and the menu is shown.
TEST_F(FrmNameTest, ARegisteredNameIsStoredAsTypedBecomesCurrentAndOpensTheMenu) {
    const QStringList names = {QStringLiteral(" 花子 "), QStringLiteral("O'Brien"),
                               QStringLiteral("Robert'); DROP TABLE T20_名前;--")};
    for (const QString& typed : names) {
        SCOPED_TRACE(typed.toStdString());
        auto s = loadName();
        registerName(s, typed);
        const int id = userIdOf(typed);
        ASSERT_GT(id, 0);
        EXPECT_EQ(giUserID, id);
        EXPECT_EQ(kanriValue(QStringLiteral("PreUserID")), id);
        EXPECT_TRUE(nameScreenGone());
        EXPECT_TRUE(screens.find(QStringLiteral("frmMenu"))->isVisible());
        // The menu is hidden and posted deletions are run. The null `QPointer` then shows the name
        // screen object was deleted, not only hidden.
        screens.find(QStringLiteral("frmMenu"))->hide();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(s.isNull());
    }
    // All three are stored, in the order they were registered.
    EXPECT_EQ(userNames(), names);
    // The next visit lists them and preselects the last one registered.
    auto again = loadName();
    EXPECT_EQ(list(again)->currentText(), names.last());
}

// Preedit text alone is not taken as the name; only the committed string is. Tab then moves to the
// ENTRY button and Space presses it.
TEST_F(FrmNameTest, NamesTypedThroughTheInputMethodAreRegistered) {
    auto s = loadName();
    newName(s)->setFocus();
    QInputMethodEvent preedit(QStringLiteral("さくら"), {});
    QApplication::sendEvent(newName(s), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("桜"));
    QApplication::sendEvent(newName(s), &commit);
    EXPECT_EQ(newName(s)->text(), QStringLiteral("桜"));
    QTest::keyClick(newName(s), Qt::Key_Tab);  // on to ENTRY
    EXPECT_TRUE(button(s, "cmdNew")->hasFocus());
    QTest::keyClick(button(s, "cmdNew"), Qt::Key_Space);
    EXPECT_EQ(userNames(), QStringList{QStringLiteral("桜")});
}

// Line breaks of each kind are dropped whether the text is pasted or set directly.
TEST_F(FrmNameTest, LineBreaksNeverStayInANewName) {
    auto s = loadName();
    QApplication::clipboard()->setText(QStringLiteral("ab\r\ncd\nef\r"));
    newName(s)->setFocus();
    QTest::keyClick(newName(s), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(newName(s)->text(), QStringLiteral("abcdef"));
    newName(s)->setText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(newName(s)->text(), QStringLiteral("xy"));
}

// Selecting pauses 500 once, makes the chosen user current and stores them as the previous user.
// The next visit then preselects them.
TEST_F(FrmNameTest, SelectStoresThePreviousUserAndTheNextVisitPreselectsIt) {
    addUsers({QStringLiteral("Alice"), QStringLiteral("bob")});
    auto s = loadName();
    list(s)->setCurrentIndex(1);
    fake.sleep.pauses.clear();
    QTest::mouseClick(button(s, "cmdEnter"), Qt::LeftButton);
    EXPECT_EQ(fake.sleep.pauses, QList<qint32>{500});
    EXPECT_EQ(giUserID, userIdOf(QStringLiteral("bob")));
    EXPECT_EQ(kanriValue(QStringLiteral("PreUserID")), giUserID);
    EXPECT_TRUE(nameScreenGone());
    EXPECT_TRUE(screens.find(QStringLiteral("frmMenu"))->isVisible());
    auto again = loadName();
    EXPECT_EQ(list(again)->currentText(), QStringLiteral("bob"));
}

// The history button makes the selected user current and stores them. It then opens the result
// screen with its flag label set to "Name" and closes this screen.
TEST_F(FrmNameTest, HistoryOpensTheResultScreenMarkedToReturnHere) {
    addUsers({QStringLiteral("Alice"), QStringLiteral("bob")});
    auto s = loadName();
    list(s)->setCurrentIndex(0);
    QTest::mouseClick(button(s, "xShData"), Qt::LeftButton);
    auto* result = screens.form<FrmResult>(QStringLiteral("frmResult"));
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->lblFlgForm()->text(), QStringLiteral("Name"));
    EXPECT_EQ(giUserID, userIdOf(QStringLiteral("Alice")));
    EXPECT_EQ(kanriValue(QStringLiteral("PreUserID")), giUserID);
    EXPECT_TRUE(nameScreenGone());
}

// End asks first, and No leaves the program running. Esc asks again, and the default answer ends
// the program and unloads every screen.
TEST_F(FrmNameTest, EndAsksAndOnlyYesEndsTheProgram) {
    addUsers({QStringLiteral("bob")});
    auto s = loadName();
    fake.messages.answerNext(vbNo);
    QTest::mouseClick(button(s, "cmdEnd"), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("終了しますか？"));
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Quenor Typing"));
    EXPECT_EQ(fake.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(screens.programEnded());
    EXPECT_TRUE(s->isVisible());
    // Esc is END's key.
    QTest::keyClick(list(s), Qt::Key_Escape);
    EXPECT_EQ(fake.messages.shown.size(), 2);
    EXPECT_TRUE(screens.programEnded());
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
}

// With the database file removed, the load shows one Form_Load error and locks the screen with
// only End focused. The screen's music is never played.
TEST_F(FrmNameTest, AnUnusableDatabaseLocksTheScreenSilently) {
    addUsers({QStringLiteral("bob")});
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    auto s = loadName();
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:frmName.Form_Load\r\n")));
    EXPECT_EQ(s->controlState(), NameControlState::Locked);
    for (const char* off : {"cbxName", "xShData", "cmdEnter", "txtNew", "cmdNew"})
        EXPECT_FALSE(test::control<QWidget>(s, off)->isEnabled()) << off;
    EXPECT_TRUE(button(s, "cmdEnd")->hasFocus());
    EXPECT_FALSE(fake.audio.calls.join(u' ').contains(QStringLiteral("BGM11")));
}

// The first half makes the insert fail after confirmation: an error box, a locked screen that
// stays loaded. The second half makes storing the previous user fail on Select, so the screen
// stays and no menu is shown.
TEST_F(FrmNameTest, AFailedInsertLocksTheScreenAndAFailedPreviousUserStoreKeepsIt) {
    addUsers({QStringLiteral("bob")});
    failStatementsOn(QStringLiteral("T20_名前"), QStringLiteral("INSERT"));
    auto s = loadName();
    registerName(s, QStringLiteral("carol"));
    ASSERT_EQ(fake.messages.shown.size(), 2);
    EXPECT_TRUE(fake.messages.shown[1].prompt.startsWith(QStringLiteral("Error in:mbSetNewUsr\r\n")));
    EXPECT_EQ(s->controlState(), NameControlState::Locked);
    EXPECT_FALSE(nameScreenGone());
    screens.unload(s);

    // The insert trigger is still in place but unused here. Since carol was never stored, bob is
    // the selected user.
    failStatementsOn(QStringLiteral("T50_KANRIMST"), QStringLiteral("UPDATE"));
    fake.messages.shown.clear();
    auto again = loadName();
    QTest::mouseClick(button(again, "cmdEnter"), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("frmName mbSetPreUID\r\nErr : ")));
    EXPECT_FALSE(nameScreenGone());
    EXPECT_FALSE(screens.find(QStringLiteral("frmMenu")) && screens.find(QStringLiteral("frmMenu"))->isVisible());
}

// The music plays on activation. Losing activation stops it along with the click sound. After
// reactivation, End's click pauses 500 and plays only with effects on.
TEST_F(FrmNameTest, MusicPlaysWhileActiveAndClicksPauseOnlyWithEffectsOn) {
    addUsers({QStringLiteral("bob")});
    auto s = loadName();
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("play BGM11.mid")));
    fake.audio.calls.clear();
    QWidget other;
    activate(&other);
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("stop BGM11.mid")));
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("stop SE1Click.wav")));
    activate(s);

    const struct {
        bool effects;
        QList<qint32> pauses;
        bool clickPlayed;
    } cases[] = {{true, {500}, true}, {false, {}, false}};
    for (const auto& c : cases) {
        gbSeOn = c.effects;
        fake.sleep.pauses.clear();
        fake.audio.calls.clear();
        // Answering No keeps the program running for the next case.
        fake.messages.answerNext(vbNo);
        QTest::mouseClick(button(s, "cmdEnd"), Qt::LeftButton);
        EXPECT_EQ(test::asVector(fake.sleep.pauses), test::asVector(c.pauses));
        EXPECT_EQ(fake.audio.callsNamed().contains(QStringLiteral("play SE1Click.wav")), c.clickPlayed);
    }
}

// Tab order follows the screen layout from the list to End, and Return presses the focused End
// button, which asks once.
TEST_F(FrmNameTest, TabWalksTheControlsInScreenOrder) {
    addUsers({QStringLiteral("bob")});
    auto s = loadName();
    const char* order[] = {"cbxName", "cmdEnter", "xShData", "txtNew", "cmdNew", "cmdCfg", "cmdEnd"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* from = test::control<QWidget>(s, order[i]);
        ASSERT_TRUE(from->hasFocus()) << order[i];
        QTest::keyClick(from, Qt::Key_Tab);
    }
    EXPECT_TRUE(button(s, "cmdEnd")->hasFocus());
    // Enter presses the focused button.
    fake.messages.answerNext(vbNo);
    QTest::keyClick(button(s, "cmdEnd"), Qt::Key_Return);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("終了しますか？")});
}

// The settings screen runs modally inside the click. After it closes it is unloaded, and
// reactivating this screen restarts the music last.
TEST_F(FrmNameTest, OptionOpensTheSettingsModallyAndTheMusicRestartsAfterwards) {
    addUsers({QStringLiteral("bob")});
    auto s = loadName();
    bool sawSettings = false;
    // The click does not return until the settings screen closes, so the check and the Esc that
    // closes it are queued before the click.
    QTimer::singleShot(0, [&] {
        Screen* cfg = screens.find(QStringLiteral("frmCfg"));
        sawSettings = cfg && cfg->isVisible();
        if (cfg) QTest::keyClick(cfg, Qt::Key_Escape);
    });
    fake.audio.calls.clear();
    QTest::mouseClick(button(s, "cmdCfg"), Qt::LeftButton);
    EXPECT_TRUE(sawSettings);
    EXPECT_EQ(screens.find(QStringLiteral("frmCfg")), nullptr);
    activate(s);
    const QStringList calls = fake.audio.callsNamed();
    EXPECT_TRUE(calls.contains(QStringLiteral("stop BGM11.mid")));
    EXPECT_EQ(calls.last(), QStringLiteral("play BGM11.mid"));
}

// How clearly the text of a row reads: the contrast ratio between the row's
// background (its most frequent colour) and its most distant pixel.
double rowContrast(const QImage& image, const QRect& row) {
    // Counts each pixel colour in the row with alpha masked off.
    QHash<QRgb, int> counts;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
    // The background is the most frequent colour. With strict `>`, a tie goes to whichever colour
    // the hash visits first.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    // Each sRGB channel is linearised and the channels are weighted into relative luminance, from
    // 0 for black to 1 for white.
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    // Starts at 1, the ratio of a colour with itself, so a one-colour row returns 1. Black on
    // white gives (1+0.05)/(0+0.05) = 21.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double a = luminance(background), b = luminance(it.key());
        best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
}

// Every row of the open list, highlighted or not, must have a contrast of at least 3. The
// highlight is moved first with the arrow keys and then by hovering the mouse over each row.
TEST_F(FrmNameTest, EveryRowOfTheOpenListReadsClearlyHighlightedOrNot) {
    addUsers({QStringLiteral("あかね"), QStringLiteral("いつき"), QStringLiteral("うみ")});
    auto s = loadName();
    QComboBox* names = list(s);
    names->setFocus();
    names->showPopup();
    QAbstractItemView* view = names->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    auto checkEveryRow = [&](const char* how) {
        // The popup window as it is shown (its background under the rows).
        QWidget* popup = view->window();
        // Converted to RGB32 so the alpha bits and pixel layout are the same for every grab.
        const QImage shot = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The viewport's area in popup coordinates, where the rows are drawn.
        const QRect shown(view->viewport()->mapTo(popup, QPoint(0, 0)), view->viewport()->size());
        for (int row = 0; row < names->count(); ++row) {
            SCOPED_TRACE(std::string(how) + " row " + std::to_string(row) +
                         (row == view->currentIndex().row() ? " (highlighted)" : ""));
            // The row inside its frame, as far as the popup shows it.
            const QRect r = view->visualRect(view->model()->index(row, 0)).translated(shown.topLeft()) & shown;
            // The row is inset 6 by 4 pixels to leave out its edges.
            EXPECT_GE(rowContrast(shot, r.adjusted(6, 4, -6, -4)), 3.0);
        }
    };
    // With the arrow keys, and with the mouse over each row.
    for (int row = 0; row < names->count(); ++row) {
        // Each Down moves the current row on by one from the previous row.
        if (row > 0) QTest::keyClick(view, Qt::Key_Down);
        ASSERT_EQ(view->currentIndex().row(), row);
        checkEveryRow("arrow keys");
    }
    for (int row = 0; row < names->count(); ++row) {
        // Hovering moves the highlight to this row; every row is checked again each time.
        QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
        checkEveryRow("mouse");
    }
    // The popup is closed so it does not stay open after the test.
    names->hidePopup();
}

}  // namespace
