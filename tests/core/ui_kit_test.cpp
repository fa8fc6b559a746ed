// The screens' shared controls: the picture button (faces, pressed and
// checked states, focus ring, keys), the up-down control, the loader of
// required pictures and the palette's style sheets.
#include "core/AppError.h"
#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"
#include "core/ui/RequiredPicture.h"
#include "core/ui/UpDownControl.h"
#include "support/FakePorts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

const QColor UpColour(0x10, 0x40, 0xC0);
const QColor DownColour(0xC0, 0x40, 0x10);

// A window that keeps the keys its children leave to it.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

class UiKitTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::FakePlatform fake{dir.path()};

    void writeFace(const QString& name, const QColor& colour, QSize size = QSize(140, 44)) {
        QDir(dir.path()).mkpath(QStringLiteral("pic/ui"));
        QImage face(size, QImage::Format_ARGB32);
        face.fill(colour);
        ASSERT_TRUE(face.save(dir.filePath(QStringLiteral("pic/ui/") + name + QStringLiteral(".png"))));
    }
    // The colour seen at a point, opaque (faces are drawn over the window).
    static QRgb pixel(QWidget& w, QPoint at) { return w.grab().toImage().pixel(at) | 0xFF000000u; }
    static void activate(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// Which picture the button shows in each state: the pressed face while it
// is held down or checked, the face sunk two pixels when there is no pressed
// face, and the role's hue when there is no picture at all.
TEST_F(UiKitTest, TheButtonShowsTheFaceOfItsState) {
    struct Case {
        const char* what;
        bool upFace, downFace, down, checked;
        QPoint at;
        QColor expected;
    };
    const Case cases[] = {
        {"at rest", true, true, false, false, {70, 22}, UpColour},
        {"held down", true, true, true, false, {70, 22}, DownColour},
        {"checked", true, true, false, true, {70, 22}, DownColour},
        {"checked without a pressed face: sunk", true, false, false, true, {70, 43}, UpColour},
        {"no face: the role's hue", false, false, false, false, {12, 12}, buttonHue(ButtonRole::Option)},
        {"no face, checked: a darker hue",
         false,
         false,
         false,
         true,
         {12, 14},
         buttonHue(ButtonRole::Option).darker(115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString face = QStringLiteral("btn_%1").arg(&c - cases);
        if (c.upFace) writeFace(face, UpColour);
        if (c.downFace) writeFace(face + QStringLiteral("_down"), DownColour);
        PictureButton button(face, QString(), ButtonRole::Option, nullptr);
        button.resize(140, 44);
        button.setCheckable(c.checked);
        button.setChecked(c.checked);
        button.setDown(c.down);
        EXPECT_EQ(pixel(button, c.at), c.expected.rgb());
    }
    // A sunk face leaves its top rows free.
    writeFace(QStringLiteral("btn_sunk"), UpColour);
    PictureButton sunk(QStringLiteral("btn_sunk"), QString(), ButtonRole::Go, nullptr);
    sunk.resize(140, 44);
    sunk.setCheckable(true);
    sunk.setChecked(true);
    EXPECT_NE(pixel(sunk, {70, 0}), UpColour.rgb());
}

TEST_F(UiKitTest, ADisabledButtonLetsTheScreenShowThrough) {
    writeFace(QStringLiteral("btn_x"), UpColour);
    PictureButton button(QStringLiteral("btn_x"), QString(), ButtonRole::Go, nullptr);
    button.resize(140, 44);
    button.setEnabled(false);
    const QRgb seen = pixel(button, {70, 22});
    EXPECT_NE(seen, UpColour.rgb());
    // The light window shows through the dark face.
    EXPECT_GT(qRed(seen), UpColour.red() + 60);
}

TEST_F(UiKitTest, TheFocusedButtonHasARedRingAlongItsEdge) {
    writeFace(QStringLiteral("btn_a"), UpColour);
    writeFace(QStringLiteral("btn_b"), UpColour);
    QWidget window;
    auto* a = new PictureButton(QStringLiteral("btn_a"), QStringLiteral("A"), ButtonRole::Go, &window);
    auto* b = new PictureButton(QStringLiteral("btn_b"), QStringLiteral("B"), ButtonRole::Go, &window);
    a->setGeometry(0, 0, 140, 44);
    b->setGeometry(0, 50, 140, 44);
    activate(window);
    a->setFocus();
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(pixel(*a, {1, 22}), palette::Red.rgb());
    EXPECT_EQ(pixel(*b, {1, 22}), UpColour.rgb());
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(pixel(*a, {1, 22}), UpColour.rgb());
    EXPECT_EQ(pixel(*b, {1, 22}), palette::Red.rgb());
}

// Space and Enter press a focused button; Up and Down go on to the screen.
TEST_F(UiKitTest, KeysOfAFocusedButton) {
    KeyRecorder window;
    auto* button = new PictureButton(QStringLiteral("btn_k"), QStringLiteral("K"), ButtonRole::Go, &window);
    button->setGeometry(0, 0, 140, 44);
    activate(window);
    button->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const qsizetype before = clicks.size();
        QTest::keyClick(button, key);
        EXPECT_EQ(clicks.size(), before + 1) << key;
    }
    QTest::keyClick(button, Qt::Key_Up);
    QTest::keyClick(button, Qt::Key_Down);
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Up, Qt::Key_Down}));
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(UiKitTest, AButtonThatIsNotFocusableNeverTakesTheFocus) {
    QWidget window;
    auto* keeper = new QWidget(&window);
    keeper->setFocusPolicy(Qt::StrongFocus);
    auto* button = new PictureButton(QStringLiteral("btn_n"), QStringLiteral("N"), ButtonRole::Go, &window);
    button->setFocusable(false);
    activate(window);
    keeper->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(keeper, Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_FALSE(button->autoDefault());
    EXPECT_FALSE(button->focusable());
}

// The screen decides a two-state button's state: a click reports itself
// and changes nothing, whichever state it was in.
TEST_F(UiKitTest, ACheckableButtonKeepsTheStateTheScreenGaveIt) {
    PictureButton button(QStringLiteral("btn_c"), QStringLiteral("C"), ButtonRole::Go, nullptr);
    button.setCheckable(true);
    QSignalSpy clicks(&button, &QPushButton::clicked);
    for (bool state : {false, true}) {
        button.setChecked(state);
        button.click();
        EXPECT_EQ(button.isChecked(), state);
    }
    EXPECT_EQ(clicks.size(), 2);
}

// Each arrow click is reported, also at a bound; the value changes (and is
// reported) only within the range.
TEST_F(UiKitTest, TheUpDownControlStepsWithinItsRange) {
    UpDownControl udc(QStringLiteral("udcTest"), nullptr);
    EXPECT_EQ(udc.upButton()->objectName(), QStringLiteral("udcTestUp"));
    EXPECT_EQ(udc.downButton()->objectName(), QStringLiteral("udcTestDown"));
    udc.setRange(1, 3);
    QSignalSpy ups(&udc, &UpDownControl::upClick);
    QSignalSpy downs(&udc, &UpDownControl::downClick);
    QSignalSpy changes(&udc, &UpDownControl::change);
    struct Step {
        PictureButton* arrow;
        int value;
    };
    const Step steps[] = {
        {udc.downButton(), 1}, {udc.upButton(), 2}, {udc.upButton(), 3}, {udc.upButton(), 3}, {udc.downButton(), 2}};
    for (const Step& s : steps) {
        s.arrow->click();
        EXPECT_EQ(udc.value(), s.value);
    }
    EXPECT_EQ(ups.size(), 3);
    EXPECT_EQ(downs.size(), 2);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0][0].toInt(), 2);
    EXPECT_EQ(changes[1][0].toInt(), 3);
    EXPECT_EQ(changes[2][0].toInt(), 2);
    udc.setValue(99);
    EXPECT_EQ(udc.value(), 3);

    udc.setFocusable(false);
    for (PictureButton* arrow : {udc.upButton(), udc.downButton()}) EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
}

// A missing or unreadable picture is error 53 naming the file, whether it is
// decoded at once or only checked.
TEST_F(UiKitTest, ARequiredPictureThatCannotBeReadIsError53) {
    QFile notAPicture(dir.filePath(QStringLiteral("BROKEN.bmp")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    for (const char* name : {"MISSING.bmp", "BROKEN.bmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QString expected = QStringLiteral("ファイルが見つかりません。 ") + QString::fromLatin1(name);
        for (int checkedOnly = 0; checkedOnly < 2; ++checkedOnly) {
            try {
                if (checkedOnly) {
                    checkRequiredPicture(path);
                } else {
                    loadRequiredPicture(path);
                }
                ADD_FAILURE() << name << " was accepted";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), err::NoSuchFile);
                EXPECT_EQ(e.description(), expected);
            }
        }
    }
    writeFace(QStringLiteral("FINE"), UpColour, QSize(20, 10));
    const QString fine = dir.filePath(QStringLiteral("pic/ui/FINE.png"));
    EXPECT_EQ(loadRequiredPicture(fine).size(), QSize(20, 10));
    EXPECT_EQ(checkRequiredPicture(fine).size(), QSize(20, 10));
}

TEST_F(UiKitTest, StyleSheetsNameThePaletteColours) {
    EXPECT_EQ(paletteStyle(QStringLiteral("color: {Ink}; border: 2px solid {Red}; background: {Paper};")),
              QStringLiteral("color: #22313f; border: 2px solid #e63946; background: #fffdf6;"));
    EXPECT_EQ(inkTextStyle(), QStringLiteral("color: #22313f;"));
}

// A picture decoded ahead is the file's picture and is handed out once: the
// next request reads the file again, and a missing file stays missing.
TEST_F(UiKitTest, APrefetchedArtworkIsTheFilesPictureTakenOnce) {
    writeFace(QStringLiteral("bg_test"), UpColour, QSize(80, 60));
    prefetchScreenArtwork(QStringLiteral("bg_test"));
    const QImage ahead = screenArtwork(QStringLiteral("bg_test"));
    ASSERT_EQ(ahead.size(), QSize(80, 60));
    EXPECT_EQ(ahead.pixel(40, 30) | 0xFF000000u, UpColour.rgb());

    writeFace(QStringLiteral("bg_test"), DownColour, QSize(80, 60));
    EXPECT_EQ(screenArtwork(QStringLiteral("bg_test")).pixel(40, 30) | 0xFF000000u, DownColour.rgb());

    prefetchScreenArtwork(QStringLiteral("missing"));
    EXPECT_TRUE(screenArtwork(QStringLiteral("missing")).isNull());
}

}  // namespace
