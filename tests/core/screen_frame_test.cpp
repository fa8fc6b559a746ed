/*
 * Tests the screen registry's lifecycle and three frame helpers. ScreenFrameTest resets the shared
 * registry, defines frmA, frmB and frmC as CountingScreens that all bump one unloads counter from
 * formUnload, and installs a program-end handler that counts into ends. Tests then load, show,
 * close or unload screens and check both counters and the registry's loaded list. TearDown resets
 * the registry again and delivers pending deferred deletions. The last three tests call
 * gzCenterForm, gzPaintToPicture and giFindItemData on plain widgets without the registry.
 */
#include "core/ui/PictureBox.h"
#include "core/ui/ScreenRegistry.h"
#include "support/FakePorts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

class CountingScreen : public Screen {
public:
    // The title is the same as the name, and the size is fixed at 800x600; the counter pointer
    // comes from the fixture, so the fixture must outlive every screen.
    CountingScreen(const QString& name, int* unloads) : Screen(name, name, QSize(800, 600)), unloads_(unloads) {}

protected:
    void formUnload() override { ++*unloads_; }

private:
    // Not owned: every CountingScreen of a fixture shares the fixture's one counter.
    int* unloads_;
};

class ScreenFrameTest : public ::testing::Test {
protected:
    test::FakePlatform fake;
    ScreenRegistry& screens = ScreenRegistry::instance();
    int unloads = 0;
    int ends = 0;

    void SetUp() override {
        // The registry is a process-wide singleton, so definitions and screens from an earlier
        // test are cleared first.
        screens.reset();
        for (const char* name : {"frmA", "frmB", "frmC"}) {
            const QString n = QString::fromLatin1(name);
            // n is captured by value because the loop variable is gone by the time the registry
            // calls the factory.
            screens.define(n, [this, n] { return new CountingScreen(n, &unloads); });
        }
        screens.setProgramEndHandler([this] { ++ends; });
    }
    void TearDown() override {
        screens.reset();
        // Delivers deletions posted with deleteLater during the test or the reset, since no event
        // loop runs between tests.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ScreenFrameTest, UnloadAllUnloadsEveryScreenOnceAndEndsTheProgram) {
    screens.load(QStringLiteral("frmA"));
    screens.load(QStringLiteral("frmB"))->show();
    // frmA is hidden and frmB is shown, yet each is unloaded once, giving 2, and the end handler
    // runs exactly once.
    gzUnloadAll();
    EXPECT_EQ(unloads, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
}

TEST_F(ScreenFrameTest, ClosingAScreenByTheUserEndsTheProgram) {
    screens.load(QStringLiteral("frmA"))->show();
    screens.load(QStringLiteral("frmB"));
    // A user close of one screen unloads every loaded screen, including the hidden frmB, and ends
    // the program once.
    screens.find(QStringLiteral("frmA"))->userClose();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(unloads, 2);
}

TEST_F(ScreenFrameTest, AnUnloadedScreenComesBackFresh) {
    Screen* first = screens.load(QStringLiteral("frmA"));
    screens.load(QStringLiteral("frmB"));
    // Unloading one screen while another stays loaded removes it from the registry but does not
    // end the program.
    screens.unload(first);
    EXPECT_EQ(screens.find(QStringLiteral("frmA")), nullptr);
    EXPECT_EQ(ends, 0);
    // Loading the same name again yields a screen whose loaded and unloaded flags read as new.
    Screen* second = screens.load(QStringLiteral("frmA"));
    EXPECT_TRUE(second->Loaded());
    EXPECT_FALSE(second->isUnloaded());
    EXPECT_EQ(screens.loadedScreens().size(), 2);
}

TEST_F(ScreenFrameTest, AModalScreenBlocksUntilItIsUnloaded) {
    Screen* owner = screens.load(QStringLiteral("frmA"));
    owner->show();
    Screen* modal = screens.load(QStringLiteral("frmB"));
    bool unloadedInside = false;
    // This fires inside the modal loop that showModal starts; it records that the screen is modal
    // there, and unloading it is what lets showModal return.
    QTimer::singleShot(0, [&] {
        unloadedInside = modal->isModal();
        screens.unload(modal);
    });
    modal->showModal(owner);
    EXPECT_TRUE(unloadedInside);
    EXPECT_EQ(screens.find(QStringLiteral("frmB")), nullptr);
}

TEST(ScreenFrame, CentreFormUsesTheDisplaySize) {
    QWidget w;
    w.setFixedSize(800, 600);
    gzCenterForm(w);
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    // For example, on a 1920x1080 display at the origin: x = (1920 - 800) / 2 = 560 and y = (1080
    // - 600) / 2 = 240, using integer division.
    EXPECT_EQ(w.x(), display.x() + (display.width() - 800) / 2);
    EXPECT_EQ(w.y(), display.y() + (display.height() - 600) / 2);
}

TEST(ScreenFrame, PaintToPictureKeepsTheRenderedWindow) {
    QLabel source;
    source.setFixedSize(40, 20);
    source.setAutoFillBackground(true);
    QPalette pal = source.palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    source.setPalette(pal);
    PictureBox target;
    target.resize(60, 30);
    // The picture takes the 60x30 target size. Point (5,5) lies inside the 40x20 painted source,
    // so it is green; point (50,25) lies outside it, so it is white.
    gzPaintToPicture(source, target);
    ASSERT_EQ(target.picture().size(), QSize(60, 30));
    EXPECT_EQ(target.picture().pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_EQ(target.picture().pixelColor(50, 25), QColor(Qt::white));
}

TEST(ScreenFrame, FindItemDataFindsTheLastMatchInListsOnly) {
    QComboBox combo;
    // The values sit at indexes 0, 1 and 2; both 1 and 2 hold 7, and the last match, 2, is
    // returned.
    for (int v : {3, 7, 7}) combo.addItem(QString::number(v), v);
    EXPECT_EQ(giFindItemData(&combo, 7), 2);
    EXPECT_EQ(giFindItemData(&combo, 5), -1);
    QListWidget list;
    for (int v : {1, 2}) {
        auto* item = new QListWidgetItem(QString::number(v), &list);
        // The value is stored under Qt::UserRole, the same role QComboBox::addItem uses for its
        // data.
        item->setData(Qt::UserRole, v);
    }
    EXPECT_EQ(giFindItemData(&list, 1), 0);
    QLabel label;
    // A widget that is neither a combo box nor a list gives -1, as a missing value does.
    EXPECT_EQ(giFindItemData(&label, 7), -1);
}

}  // namespace
