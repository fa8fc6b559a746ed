/*
 * Checks KeyGuide, which builds a keyboard picture by copying key rectangles from three
 * whole-keyboard pictures (a base look, an expected look and a wrong look) into a composite, and
 * can stamp hand pictures over it. Single-colour pictures and a reference painted rectangle by
 * rectangle from mzKeyTableSet() check which keys mzKeyGuide lights for a typed and an expected
 * character. The shipped bitmaps from the built program's pic/Typ folder check three things: the
 * region takeChanged() reports, that a guide's picture depends only on its last call, and that
 * hands match QPainter's raster operations. Every test hands over the pictures with setKeyboards,
 * and setHands for hands, before calling mzKeyGuide or mzHandDraw.
 */
#include "typing/KeyGuide.h"
#include "keyboard/KeyTable.h"
#include "support/TestProgram.h"

#include <QDir>

#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// A whole keyboard picture of one colour, so each key rectangle copied from it shows which picture
// it came from.
QImage filled(QColor colour) {
    QImage image(kKeyboardPictureSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Three distinct colours stand for the base, expected and wrong pictures, so a composite pixel's
// colour names its source.
const QColor kBase(240, 240, 240);
const QColor kExpected(40, 200, 60);
const QColor kWrong(220, 30, 40);

// The colour every pixel of the composite should have, given which entries
// were lit from which picture (later entries win).
QImage expectedComposite(const QList<std::pair<int, QColor>>& lit) {
    // Starts from the base colour and fills each entry's table rectangle in list order. An entry
    // listed twice ends in its last colour, as the composite does when a wrong look covers an
    // expected one.
    QImage image = filled(kBase);
    const KeyTable table = mzKeyTableSet();
    QPainter p(&image);
    for (const auto& [entry, colour] : lit) p.fillRect(table.keys[size_t(entry)].rect, colour);
    return image;
}

class KeyGuideTest : public ::testing::Test {
protected:
    KeyGuide guide;
    // Each test gets a fresh guide with the three single-colour pictures and no hands.
    void SetUp() override { guide.setKeyboards(filled(kBase), filled(kExpected), filled(kWrong)); }
};

TEST_F(KeyGuideTest, TheExpectedKeyAndItsShiftKeysLightAndNothingElse) {
    struct Case {
        QChar expected;
        QList<int> entries;
    };
    // Entries 49 and 50 come with every shifted character and with the character that is not on
    // the keyboard. Every entry not listed must stay the base colour.
    const Case cases[] = {
        {u'a', {26}},         {u'A', {26, 49, 50}},         {u' ', {0}}, {u'\\', {13, 48}}, {u'_', {48, 49, 50}},
        {u'|', {13, 49, 50}}, {QChar(0x3042), {0, 49, 50}},  // not on the keyboard: space bar and Shift
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.expected).toStdString());
        // With no typed key the call returns 0, not the 30 that a wrong key gives below. Comparing
        // the whole composite also proves that no other key changed.
        EXPECT_EQ(guide.mzKeyGuide(0, QChar(), c.expected, false), 0);
        QList<std::pair<int, QColor>> lit;
        for (int e : c.entries) lit.append({e, kExpected});
        EXPECT_EQ(guide.composite(), expectedComposite(lit));
    }
}

TEST_F(KeyGuideTest, AWrongKeyShowsOverTheExpectedOneUntilTheNextRedraw) {
    // Typed "s" where "a" was expected: both keys lit, the wrong one counts down.
    EXPECT_EQ(guide.mzKeyGuide(2, u's', u'a', false), 30);
    // Entry 27 takes the wrong colour while the expected entry 26 keeps the expected one.
    EXPECT_EQ(guide.composite(), expectedComposite({{26, kExpected}, {27, kWrong}}));
    // The right letter with the wrong Shift state: the key shows the wrong look,
    // the Shift keys the expected one because the expected character is shifted.
    EXPECT_EQ(guide.mzKeyGuide(3, u'a', u'A', false), 30);
    // Entry 26 is listed first as expected and last as wrong, so the reference leaves it
    // wrong-coloured while the Shift entries stay expected.
    EXPECT_EQ(guide.composite(), expectedComposite({{26, kExpected}, {49, kExpected}, {50, kExpected}, {26, kWrong}}));
    // The next redraw without a wrong key leaves only the expected key.
    EXPECT_EQ(guide.mzKeyGuide(1, u'a', u'b', false), 0);
    // Nothing of the previous call survives: the wrong key and the Shift entries go back to base,
    // and only entry 42 is lit.
    EXPECT_EQ(guide.composite(), expectedComposite({{42, kExpected}}));
}

TEST(KeyGuidePictures, EachKeyChangesOnlyWhatItReportsAndLeavesTheSamePictureAsAFreshGuide) {
    // The bitmaps are converted to RGB32 so that pixel comparisons with the composite use one
    // format.
    const QDir pictures(QDir(test::builtProgramFolder()).filePath(QStringLiteral("pic/Typ")));
    auto load = [&](const QString& name) {
        return QImage(pictures.filePath(name + QStringLiteral(".bmp"))).convertToFormat(QImage::Format_RGB32);
    };
    const QImage base = load(QStringLiteral("KBD31")), expected = load(QStringLiteral("KBD2")),
                 wrong = load(QStringLiteral("KBD1"));
    const QImage hl = load(QStringLiteral("HNDL")), hlm = load(QStringLiteral("HNDLm")),
                 hr = load(QStringLiteral("HNDR")), hrm = load(QStringLiteral("HNDRm"));
    ASSERT_FALSE(base.isNull() || hl.isNull() || hrm.isNull());
    KeyGuide guide;
    guide.setKeyboards(base, expected, wrong);
    guide.setHands(hl, hlm, hr, hrm);
    // Right after the pictures are set, the whole keyboard is reported as changed, and taking it
    // empties the region before the first measured key.
    EXPECT_EQ(guide.takeChanged(), QRegion(base.rect()));
    struct Key {
        qint16 code;
        QChar typed, expected;
        bool lesson;
    };
    // Right keys, wrong keys, shifted characters, the backslash, hands on and off.
    const Key keys[] = {{0, u'a', u's', false}, {2, u'x', u's', false}, {3, u'S', u's', false},
                        {1, u's', u'A', true},  {0, u'A', u'\\', true}, {2, u'q', u'_', true},
                        {0, u'_', u'p', false}, {1, u'p', u' ', true},  {0, u' ', u'Z', false}};
    for (const Key& k : keys) {
        SCOPED_TRACE(QString(k.expected).toStdString());
        // A deep copy, so the snapshot keeps the pixels from before the call.
        const QImage before = guide.composite().copy();
        guide.mzKeyGuide(k.code, k.typed, k.expected, k.lesson);
        const QRegion changed = guide.takeChanged();
        // A guide set up from scratch and given only this key must draw the same picture, so
        // nothing from earlier keys may linger in the composite.
        KeyGuide fresh;
        fresh.setKeyboards(base, expected, wrong);
        fresh.setHands(hl, hlm, hr, hrm);
        fresh.mzKeyGuide(k.code, k.typed, k.expected, k.lesson);
        EXPECT_EQ(guide.composite(), fresh.composite());
        // Counts pixels that changed but lie outside the reported region. A caller repainting only
        // that region would leave any such pixel stale on screen.
        int outside = 0;
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                if (before.pixel(x, y) != guide.composite().pixel(x, y) && !changed.contains(QPoint(x, y))) ++outside;
        EXPECT_EQ(outside, 0);
        // Without hands a key repaints its few keys, not the whole keyboard.
        if (!k.lesson) {
            EXPECT_LT(changed.boundingRect().width() * changed.boundingRect().height(), base.width() * base.height())
                << changed.boundingRect().width() << "x" << changed.boundingRect().height();
        }
    }
}

TEST(KeyGuidePictures, OnTheShippedKeyboardsOnlyTheLitKeysChange) {
    const QDir pictures(QDir(test::builtProgramFolder()).filePath(QStringLiteral("pic/Typ")));
    auto load = [&](const char* name) {
        return QImage(pictures.filePath(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32);
    };
    const QImage base = load("KBD30.bmp");
    const QImage expected = load("KBD2.bmp");
    const QImage wrong = load("KBD1.bmp");
    ASSERT_FALSE(base.isNull() || expected.isNull() || wrong.isNull());
    KeyGuide guide;
    guide.setKeyboards(base, expected, wrong);
    // 'q' typed where 'A' was expected. By the check below, entry 14 shows the wrong picture,
    // while entry 26 and both Shift entries show the expected one.
    guide.mzKeyGuide(2, u'q', u'A', false);
    const KeyTable table = mzKeyTableSet();
    auto inside = [&](int entry, QPoint p) { return table.keys[size_t(entry)].rect.contains(p); };
    int mismatches = 0;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x) {
            const QPoint p(x, y);
            // Entry 14 is tested first, so where its rectangle met another lit entry the wrong
            // picture would be the one expected.
            const QImage& from = inside(14, p)                                       ? wrong
                                 : (inside(26, p) || inside(49, p) || inside(50, p)) ? expected
                                                                                     : base;
            if (guide.composite().pixel(p) != from.pixel(p)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST(KeyGuideHands, HandsShowWhereTheirMaskIsDarkAndOnlyInTheLessonGenre) {
    KeyGuide guide;
    guide.setKeyboards(filled(kBase), filled(kExpected), filled(kWrong));
    // A 10 x 10 hand whose left half is hand (blue), right half outside it.
    QImage hand(10, 10, QImage::Format_RGB32);
    hand.fill(Qt::white);
    QImage mask(10, 10, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) {
            hand.setPixelColor(x, y, QColor(30, 60, 200));
            mask.setPixelColor(x, y, Qt::black);
        }
    guide.setHands(hand, mask, hand, mask);

    // The same expected key is given without and then with the lesson flag; only the second call
    // draws hands.
    guide.mzKeyGuide(0, QChar(), u't', false);
    const QImage withoutHands = guide.composite();
    guide.mzKeyGuide(0, QChar(), u't', true);
    const QImage& c = guide.composite();
    // Expecting "t": the left hand reaches up to (81, 35), the right rests at (209, 62).
    EXPECT_EQ(c.pixelColor(81, 35), QColor(30, 60, 200));
    EXPECT_EQ(c.pixelColor(85, 44), QColor(30, 60, 200));
    // Column 86 is column 5 of a hand placed at 81, in the white half of the mask, so the keyboard
    // shows through. (85, 44) is column 4, row 9, still inside the dark half.
    EXPECT_EQ(c.pixelColor(86, 40), withoutHands.pixelColor(86, 40));
    EXPECT_EQ(c.pixelColor(209, 62), QColor(30, 60, 200));
    // One pixel left of the hand's origin is untouched, and the last check shows the hand's first
    // pixel was base colour before the hands were drawn.
    EXPECT_EQ(c.pixelColor(80, 35), withoutHands.pixelColor(80, 35));
    EXPECT_EQ(withoutHands.pixelColor(81, 35), kBase);
}

}  // namespace

namespace {

TEST(KeyGuideHands, OnTheShippedPicturesHandsMatchThePaintersRasterOperations) {
    // The hands are stamped per pixel; the painter's MERGEPAINT and SRCAND
    // are the reference, for every key the lesson guides to, hands near the
    // keyboard's edges included.
    const QDir pictures(QDir(test::builtProgramFolder()).filePath(QStringLiteral("pic/Typ")));
    auto load = [&](const char* name) {
        return QImage(pictures.filePath(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32);
    };
    const QImage base = load("KBD31.bmp");
    const QImage hands[] = {load("HNDL.bmp"), load("HNDLm.bmp"), load("HNDR.bmp"), load("HNDRm.bmp")};
    ASSERT_FALSE(base.isNull());
    for (const QImage& h : hands) ASSERT_FALSE(h.isNull());
    const KeyTable table = mzKeyTableSet();
    const QString keys = QStringLiteral("1qaz0p;/^\\_ ]@AZ?!");
    for (const QChar key : keys) {
        SCOPED_TRACE(QString(key).toStdString());
        KeyGuide guide;
        // All three keyboard pictures are the same, so lit keys leave the base unchanged and only
        // the hands differ from it.
        guide.setKeyboards(base, base, base);
        guide.setHands(hands[0], hands[1], hands[2], hands[3]);
        guide.mzHandDraw(key);

        QImage reference = base.copy();
        QPainter p(&reference);
        // Each hand is placed at handPicturePosition. The mask drawn with NOT source OR
        // destination turns the pixels under its dark parts white and leaves those under its white
        // parts. ANDing the hand in then puts its colours on those white pixels.
        for (const Hand hand : {Hand::Left, Hand::Right}) {
            const bool left = hand == Hand::Left;
            const QPoint at = handPicturePosition(table, hand, key);
            p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
            p.drawImage(at, hands[left ? 1 : 3]);
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.drawImage(at, hands[left ? 0 : 2]);
        }
        p.end();
        EXPECT_EQ(guide.composite(), reference);
    }
}

}  // namespace
