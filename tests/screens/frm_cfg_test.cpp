// The settings screen driven through its real widgets.
#include "support/ScreenFixture.h"

#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/RomajiSetting.h"
#include "screens/FrmCfg.h"
#include "screens/FrmName.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quenor;

namespace {

class FrmCfgTest : public test::ScreenTest {
protected:
    // A QPointer becomes null once the screen is deleted, so a closed screen leaves no dangling
    // pointer.
    QPointer<FrmCfg> cfg;

    FrmCfg* open() {
        cfg = screens.form<FrmCfg>(QStringLiteral("frmCfg"));
        activate(cfg);
        return cfg;
    }
    QCheckBox* box(const char* name) { return test::control<QCheckBox>(cfg, name); }
    QPushButton* button(const char* name) { return test::control<QPushButton>(cfg, name); }
    // The screen counts as closed once the registry no longer finds frmCfg.
    bool closed() { return screens.find(QStringLiteral("frmCfg")) == nullptr; }
    // The UPDATE has no WHERE, so it writes every row of T50_KANRIMST.
    void storeFlags(int bgm, int se, int qmode) {
        Connection::open().execute(
            QStringLiteral("UPDATE T50_KANRIMST SET BGMON = %1, SEON = %2, QMODE = %3").arg(bgm).arg(se).arg(qmode));
    }
    // Returns BGMON, SEON and QMODE in the same order that storeFlags takes them.
    QList<int> storedFlags() {
        return {kanriValue(QStringLiteral("BGMON")), kanriValue(QStringLiteral("SEON")),
                kanriValue(QStringLiteral("QMODE"))};
    }
};

TEST_F(FrmCfgTest, TheFirstActivationShowsTheFlagsAndLaterOnesLeaveTheBoxesAlone) {
    const struct { bool se, bgm, qmode; } cases[] = {{true, true, true}, {false, true, false}, {true, false, true}};
    // In each case the first activation copies the globals into the boxes. SE is then toggled,
    // another window is activated and then this one again; the toggle must survive. The screen is
    // unloaded so the next case loads it fresh.
    for (const auto& c : cases) {
        gbSeOn = c.se;
        gbBgmOn = c.bgm;
        gbQModeOn = c.qmode;
        open();
        EXPECT_TRUE(cfg->Loaded());
        EXPECT_EQ(box("chkSEON")->isChecked(), c.se);
        EXPECT_EQ(box("chkBGMON")->isChecked(), c.bgm);
        EXPECT_EQ(box("chkQModeON")->isChecked(), c.qmode);
        EXPECT_TRUE(button("cmdOK")->isVisible());
        box("chkSEON")->toggle();
        QWidget other;
        activate(&other);
        activate(cfg);
        EXPECT_EQ(box("chkSEON")->isChecked(), !c.se);
        screens.unload(cfg);
    }
}

// Free romaji is no sound setting: it stays usable without a device, and
// ENTRY then stores it alone, leaving the sound settings as they were.
TEST_F(FrmCfgTest, WithoutASoundDeviceTheSoundSettingsAreLockedAndEntryStoresFreeRomajiAlone) {
    gbSoundDevice = false;
    gbSeOn = gbBgmOn = gbQModeOn = true;
    open();
    EXPECT_TRUE(cfg->Loaded());
    // All three boxes are unchecked and disabled, even though the globals are all true.
    for (const char* name : {"chkSEON", "chkBGMON", "chkQModeON"}) {
        EXPECT_FALSE(box(name)->isEnabled()) << name;
        EXPECT_FALSE(box(name)->isChecked()) << name;
    }
    EXPECT_TRUE(box("chkRomajiFree")->isEnabled());
    EXPECT_TRUE(box("chkRomajiFree")->hasFocus());
    // Space toggles free romaji, and Return on the screen acts as Entry.
    QTest::keyClick(box("chkRomajiFree"), Qt::Key_Space);
    QTest::keyClick(cfg, Qt::Key_Return);
    EXPECT_TRUE(closed());
    // The expected values are the sound flags the database already held, and the globals also stay
    // true.
    EXPECT_EQ(storedFlags(), (QList<int>{1, 1, 0}));
    EXPECT_EQ(kanriValue(QStringLiteral("ROMAJIFREE")), 1);
    EXPECT_TRUE(gbRomajiFreeOn);
    EXPECT_TRUE(gbSeOn && gbBgmOn && gbQModeOn);
}

TEST_F(FrmCfgTest, FreeRomajiIsStoredWithTheOtherSettingsAndReadAtTheNextStart) {
    // Each pass starts from the opposite value, stores the new one with OK, then flips the global
    // again, so only mzReadRomajiSetting, reading the database, can bring it back.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        gbRomajiFreeOn = !on;
        open();
        EXPECT_EQ(box("chkRomajiFree")->isChecked(), !on);
        EXPECT_EQ(box("chkRomajiFree")->text(), QStringLiteral("ローマ字の書き方を自由にする"));
        box("chkRomajiFree")->setChecked(on);
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        EXPECT_EQ(gbRomajiFreeOn, on);
        EXPECT_EQ(kanriValue(QStringLiteral("ROMAJIFREE")), on ? 1 : 0);
        gbRomajiFreeOn = !on;
        mzReadRomajiSetting();
        EXPECT_EQ(gbRomajiFreeOn, on);
    }
}

TEST_F(FrmCfgTest, EntryStoresTheBoxesAppliesThemAndCloses) {
    gbSeOn = gbBgmOn = gbQModeOn = true;
    storeFlags(1, 1, 1);
    open();
    // Clicks at x = 14, half-way down, near the box's left edge where the check mark is drawn,
    // rather than at the widget's centre.
    QTest::mouseClick(box("chkBGMON"), Qt::LeftButton, {}, QPoint(14, box("chkBGMON")->height() / 2));
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    // Only BGM was changed, so the stored flags become 0, 1, 1.
    EXPECT_EQ(storedFlags(), (QList<int>{0, 1, 1}));
    EXPECT_FALSE(gbBgmOn);
    EXPECT_TRUE(gbSeOn);
    EXPECT_TRUE(gbQModeOn);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(FrmCfgTest, BackStoresNothingAndChangesNoFlag) {
    gbSeOn = true;
    gbBgmOn = false;
    gbQModeOn = true;
    storeFlags(0, 1, 1);
    open();
    box("chkSEON")->setChecked(false);
    box("chkBGMON")->setChecked(true);
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedFlags(), (QList<int>{0, 1, 1}));
    EXPECT_TRUE(gbSeOn);
    EXPECT_FALSE(gbBgmOn);
}

TEST_F(FrmCfgTest, EnterPressesEntryEscPressesBackAndAFocusedButtonTakesItsOwnEnter) {
    const struct {
        const char* focus;
        Qt::Key key;
        bool stored;
    } cases[] = {
        {"chkQModeON", Qt::Key_Return, true}, {"chkSEON", Qt::Key_Enter, true}, {"chkSEON", Qt::Key_Escape, false},
        {"cmdCancel", Qt::Key_Return, false}, {"cmdOK", Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focus << " key " << c.key);
        gbSeOn = gbBgmOn = gbQModeOn = false;
        storeFlags(0, 0, 0);
        open();
        box("chkSEON")->setChecked(true);
        QWidget* target = test::control<QWidget>(cfg, c.focus);
        target->setFocus();
        QTest::keyClick(target, c.key);
        EXPECT_TRUE(closed());
        EXPECT_EQ(storedFlags()[1], c.stored ? 1 : 0);
        EXPECT_EQ(gbSeOn, c.stored);
    }
}

TEST_F(FrmCfgTest, SpaceTogglesTheFocusedBoxAndTabWalksTheScreen) {
    open();
    const char* order[] = {"chkSEON", "chkBGMON", "chkQModeON", "chkRomajiFree", "cmdOK", "cmdCancel"};
    // Starts with focus on chkSEON and tabs through each control but the last, whose focus is
    // checked after the loop.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* from = test::control<QWidget>(cfg, order[i]);
        ASSERT_TRUE(from->hasFocus()) << order[i];
        QTest::keyClick(from, Qt::Key_Tab);
    }
    EXPECT_TRUE(button("cmdCancel")->hasFocus());
    box("chkBGMON")->setFocus();
    const bool before = box("chkBGMON")->isChecked();
    QTest::keyClick(box("chkBGMON"), Qt::Key_Space);
    EXPECT_NE(box("chkBGMON")->isChecked(), before);
}

TEST_F(FrmCfgTest, AFailedStoreReportsKeepsTheFlagsAndClosesAnyway) {
    gbSeOn = gbBgmOn = gbQModeOn = true;
    storeFlags(1, 1, 1);
    // The trigger aborts every update of T50_KANRIMST, so storing the flags fails.
    Connection::open().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON T50_KANRIMST BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    open();
    box("chkSEON")->setChecked(false);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    // The message begins with the screen name and the routine name, followed by the error text.
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("frmCfg mbSetKanriMST\r\nErr : ")));
    EXPECT_TRUE(gbSeOn);
    EXPECT_EQ(storedFlags(), (QList<int>{1, 1, 1}));
    EXPECT_TRUE(closed());
}

TEST_F(FrmCfgTest, TurningTheMusicOffSilencesTheUserScreenWhenItReturns) {
    addUsers({QStringLiteral("bob")});
    FrmName* name = screens.form<FrmName>(QStringLiteral("frmName"));
    activate(name);
    // Queued before the click; it expects frmCfg to be open by the time it runs, and it does
    // nothing if the screen is not found.
    QTimer::singleShot(0, [&] {
        cfg = static_cast<FrmCfg*>(screens.find(QStringLiteral("frmCfg")));
        if (!cfg) return;
        box("chkBGMON")->setChecked(false);
        // Return on a check box is Entry, which stores BGM off and closes the screen.
        QTest::keyClick(box("chkBGMON"), Qt::Key_Return);
    });
    QTest::mouseClick(test::control<QPushButton>(name, "cmdCfg"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(gbBgmOn);
    EXPECT_EQ(kanriValue(QStringLiteral("BGMON")), 0);
    // Clearing the recorded audio calls keeps only the calls after the user screen returns.
    fake.audio.calls.clear();
    activate(name);
    // Fires the music timer's timeout directly, without waiting for its interval.
    QMetaObject::invokeMethod(test::control<QTimer>(name, "tmrBGM"), "timeout");
    EXPECT_FALSE(fake.audio.callsNamed().contains(QStringLiteral("play BGM11.mid")));
}

}  // namespace
