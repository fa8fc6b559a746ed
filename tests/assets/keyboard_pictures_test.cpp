/*
 * Checks the keyboard and hand bitmaps in the built program folder against the key rectangles,
 * fingers and hand positions of the table from mzKeyTableSet. KeyboardPictures compares four
 * keyboard pictures pixel by pixel. Highlight pictures must change most of every key's face and
 * nothing outside the keys, and the lesson picture must tint each key with one colour per finger.
 * HandPictures uses each hand's mask, dark where the hand is, to test which keyboard points a hand
 * placed by handPicturePosition covers.
 */
#include "keyboard/KeyTable.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <map>

using namespace quenor;

namespace {

QImage typingPicture(const QString& name) {
    // Converting to RGB32 gives all pictures one pixel format, so pixel() values compare directly
    // whatever depth the files were saved in.
    return QImage(QDir(test::builtProgramFolder()).filePath(QStringLiteral("pic/Typ/") + name + QStringLiteral(".bmp")))
        .convertToFormat(QImage::Format_RGB32);
}

class KeyboardPictures : public ::testing::Test {
protected:
    KeyTable table = mzKeyTableSet();
    QImage plain = typingPicture(QStringLiteral("KBD30"));
    QImage lesson = typingPicture(QStringLiteral("KBD31"));
    QImage expected = typingPicture(QStringLiteral("KBD2"));
    QImage wrong = typingPicture(QStringLiteral("KBD1"));

    bool insideAnyKey(const QPoint& pt) const {
        for (int i = 0; i <= KeyTable::kRightShift; ++i)
            if (table.keys[i].rect.contains(pt)) return true;
        return false;
    }
    // Share of the pixels of r that differ between two pictures.
    static double differing(const QImage& a, const QImage& b, const QRect& r) {
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        // Share of differing pixels over the rectangle's area: for a 40 by 40 key with 1000
        // changed pixels it is 1000 / 1600 = 0.625, which passes the 0.6 bar.
        return double(count) / (r.width() * r.height());
    }
    // A point of the key face that no legend covers.
    static QPoint faceSample(const QRect& r) { return QPoint(r.right() - 5, r.top() + 5); }
};

TEST_F(KeyboardPictures, HighlightedKeysDifferInsideEveryRectangleAndNowhereElse) {
    // Sizes are asserted first because the pixel loops below index every picture with the plain
    // picture's coordinates.
    for (const QImage* image : {&plain, &lesson, &expected, &wrong}) ASSERT_EQ(image->size(), kKeyboardPictureSize);
    for (int i = 0; i <= KeyTable::kRightShift; ++i) {
        const QRect r = table.keys[i].rect;
        SCOPED_TRACE(i);
        // Most of the key's face changes colour, not only an outline.
        EXPECT_GT(differing(plain, expected, r), 0.6);
        EXPECT_GT(differing(plain, wrong, r), 0.6);
        EXPECT_GT(differing(expected, wrong, r), 0.6);
    }
    int outside = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Every pixel outside all key rectangles must be identical in the four pictures;
            // ASSERT stops at the first mismatch rather than flooding the log.
            if (insideAnyKey(QPoint(x, y))) continue;
            ++outside;
            const QRgb base = plain.pixel(x, y);
            ASSERT_EQ(lesson.pixel(x, y), base) << x << "," << y;
            ASSERT_EQ(expected.pixel(x, y), base) << x << "," << y;
            ASSERT_EQ(wrong.pixel(x, y), base) << x << "," << y;
        }
    }
    EXPECT_GT(outside, 10000);  // the body and the keys the guide never lights
}

TEST_F(KeyboardPictures, TheLessonKeyboardTintsEveryKeyWithItsFingersColour) {
    std::map<Finger, QRgb> colourOf;
    for (int i = 0; i <= KeyTable::kRightShift; ++i) {
        const KeyEntry& key = table.keys[i];
        const QRgb face = lesson.pixel(faceSample(key.rect));
        SCOPED_TRACE(i);
        EXPECT_NE(face, plain.pixel(faceSample(key.rect)));
        // The first key of a finger records its colour; every later key of that finger must match
        // it.
        auto [it, first] = colourOf.emplace(key.finger, face);
        if (!first) {
            EXPECT_EQ(face, it->second);
        }
    }
    // Pinky, ring, middle, index and thumb each have their own colour; the
    // hands mirror each other.
    EXPECT_EQ(colourOf[Finger::LeftPinky], colourOf[Finger::RightPinky]);
    EXPECT_EQ(colourOf[Finger::LeftIndex], colourOf[Finger::RightIndex]);
    // Ten pairwise checks over the left hand's four fingers and the thumb; the right hand is tied
    // to the left only for pinky and index above.
    const QRgb five[] = {colourOf[Finger::LeftPinky], colourOf[Finger::LeftRing], colourOf[Finger::LeftMiddle],
                         colourOf[Finger::LeftIndex], colourOf[Finger::Thumb]};
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) EXPECT_NE(five[a], five[b]) << a << " and " << b;
}

class HandPictures : public ::testing::Test {
protected:
    KeyTable table = mzKeyTableSet();
    QImage hand[2] = {typingPicture(QStringLiteral("HNDL")), typingPicture(QStringLiteral("HNDR"))};
    QImage mask[2] = {typingPicture(QStringLiteral("HNDLm")), typingPicture(QStringLiteral("HNDRm"))};

    // Is the keyboard point covered by the hand placed at pos?
    bool covers(int h, const QPoint& pos, const QPoint& keyboardPoint) const {
        const QPoint local = keyboardPoint - pos;
        // A point counts as covered only inside the mask and where the mask pixel is dark, with a
        // gray value below 128.
        return mask[h].rect().contains(local) && qGray(mask[h].pixel(local)) < 128;
    }
};

TEST_F(HandPictures, MasksAreBlackWhereTheHandIsAndTheHandIsWhiteElsewhere) {
    for (int h = 0; h < 2; ++h) {
        ASSERT_EQ(hand[h].size(), mask[h].size());
        int handPixels = 0;
        for (int y = 0; y < mask[h].height(); ++y) {
            for (int x = 0; x < mask[h].width(); ++x) {
                // Masking with 0xFFFFFF drops the alpha byte of QRgb, so only the colour must be
                // pure black or pure white.
                const QRgb m = mask[h].pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(m == 0 || m == 0xFFFFFF) << x << "," << y;
                if (m == 0xFFFFFF) {
                    // Where the mask is white the hand picture must be white too, so nothing is
                    // drawn outside the hand's shape.
                    ASSERT_EQ(hand[h].pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
                }
                handPixels += m == 0 ? 1 : 0;
            }
        }
        // The hand must fill over a third of the picture: for 131 by 112 that is more than 4890 of
        // 14672 pixels.
        EXPECT_GT(handPixels, mask[h].width() * mask[h].height() / 3);
    }
}

// With the hand at an entry's position, the lower half of every key that
// entry types lies under a finger.
TEST_F(HandPictures, FingerTipsRestOnTheKeysOfEveryHandPosition) {
    for (int h = 0; h < 2; ++h) {
        const QVector<HandEntry>& entries = h == 0 ? table.leftHand : table.rightHand;
        for (int e = 0; e < entries.size(); ++e) {
            // The right hand's backslash entry sits 1 px right of the "^"
            // entry, where the hand stays on "^".
            if (h == 1 && e + 1 == 5) continue;
            for (QChar ch : entries[e].chars) {
                const QString c(ch);
                const QPoint pos = handPicturePosition(table, h == 0 ? Hand::Left : Hand::Right, c);
                // The rectangle of the first key index keyLightEntries returns for c is the key
                // the placed hand must reach.
                const QRect key = table.keys[keyLightEntries(2, c).first()].rect;
                SCOPED_TRACE(std::string(h == 0 ? "left " : "right ") + c.toStdString());
                // A point 18 px below the key's top lies in the lower half a finger must cover; 3
                // px below the top must stay clear.
                EXPECT_TRUE(covers(h, pos, QPoint(key.center().x(), key.top() + 18)));
                // The upper half, with the legends, stays visible.
                EXPECT_FALSE(covers(h, pos, QPoint(key.center().x(), key.top() + 3)));
            }
        }
    }
}

TEST_F(HandPictures, AtHomeEachFingerRestsOnItsOwnKeyAndTheThumbsOnTheSpaceBar) {
    const QPoint home[2] = {handPicturePosition(table, Hand::Left, QString()),
                            handPicturePosition(table, Hand::Right, QString())};
    for (int i = 26; i <= 35; ++i) {
        if (i == 30 || i == 31) continue;  // g and h: reached by moving the index finger
        const QRect key = table.keys[i].rect;
        // Indices below 30 belong to the left hand, the rest to the right; each key must lie under
        // its own hand and clear of the other.
        const int h = i < 30 ? 0 : 1;
        SCOPED_TRACE(i);
        EXPECT_TRUE(covers(h, home[h], QPoint(key.center().x(), key.top() + 18)));
        EXPECT_FALSE(covers(1 - h, home[1 - h], key.center()));
    }
    const QRect space = table.keys[KeyTable::kSpaceBar].rect;
    for (int h = 0; h < 2; ++h) {
        int covered = 0;
        for (int x = space.left(); x <= space.right(); ++x)
            covered += covers(h, home[h], QPoint(x, space.top() + 10)) ? 1 : 0;
        EXPECT_GT(covered, 8) << h;
    }
}

}  // namespace
