/*
 * Checks how romaji problem text is tied to Japanese pieces and how the band above the typing
 * shows them. placePieces pairs each pick with its Japanese entry and gives it a start offset in
 * the typed text. japaneseBand then takes a cursor position and returns either the whole sentence,
 * with the current word marked in its written form and reading, or the current word alone.
 * shiftPieces keeps offsets and spellings right after part of the text is respelled.
 * paintJapaneseBand draws a band, and JapaneseBandView must show the same picture within a small
 * tolerance.
 */
#include "typing/JapaneseBand.h"
#include "typing/JapaneseBandView.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// "tonari no hito ha kouen de asobimasu neko ga ..." as the sentence source
// places it: five items a sentence, each starting after the one before and
// its space.
QList<JapanesePiece> sentenceText() {
    // Ten picks in typing order, each a romaji fragment with a kind; every one pairs with the
    // Japanese entry at the same index.
    const QList<ProblemPick> picks{{QStringLiteral("tonari no hito"), 1}, {QStringLiteral("ha"), kParticle},
                                   {QStringLiteral("kouen"), 2},          {QStringLiteral("de"), kParticle},
                                   {QStringLiteral("asobimasu"), 3},      {QStringLiteral("neko"), 1},
                                   {QStringLiteral("ga"), kParticle},     {QStringLiteral("ie"), 2},
                                   {QStringLiteral("ni"), kParticle},     {QStringLiteral("imasu"), 3}};
    // Spaces inside a written form split a fragment into words that are marked one by one, while
    // the band's written line drops those spaces.
    const QList<JapanesePiece> japanese{
        {0, {}, QStringLiteral("隣 の 人"), QStringLiteral("となり の ひと"), 0},
        {0, {}, QStringLiteral("は"), QStringLiteral("は"), 0},
        {0, {}, QStringLiteral("公園"), QStringLiteral("こうえん"), 0},
        {0, {}, QStringLiteral("で"), QStringLiteral("で"), 0},
        {0, {}, QStringLiteral("遊びます"), QStringLiteral("あそびます"), 0},
        {0, {}, QStringLiteral("猫"), QStringLiteral("ねこ"), 0},
        {0, {}, QStringLiteral("が"), QStringLiteral("が"), 0},
        {0, {}, QStringLiteral("家"), QStringLiteral("いえ"), 0},
        {0, {}, QStringLiteral("に"), QStringLiteral("に"), 0},
        {0, {}, QStringLiteral("います"), QStringLiteral("います"), 0},
    };
    return placePieces(picks, japanese);
}

TEST(JapaneseBand, ASentenceFollowsTheCursorAndMarksTheWordBeingTyped) {
    const QList<JapanesePiece> pieces = sentenceText();
    ASSERT_EQ(pieces.size(), 10);
    // Starts count from zero: "tonari no hito ha kouen de asobimasu " is 37 characters, so "neko"
    // starts at 37.
    EXPECT_EQ(pieces.at(5).start, qsizetype(QStringLiteral("tonari no hito ha kouen de asobimasu ").size()));
    struct Case {
        qsizetype pos;
        const char16_t* written;
        const char16_t* marked;
        const char16_t* readingMarked;
    };
    // "tonari" covers 0 to 5 and its space is 6, so 6 still marks 隣; "no" begins at 7, "hito" at
    // 10, "ha" at 15, "kouen" at 18, "asobimasu" at 27, and 53 falls inside "imasu" in the second
    // sentence.
    const Case cases[] = {
        {0, u"隣の人は公園で遊びます", u"隣", u"となり"},
        {6, u"隣の人は公園で遊びます", u"隣", u"となり"},  // the space after a word is still that word
        {7, u"隣の人は公園で遊びます", u"の", u"の"},
        {10, u"隣の人は公園で遊びます", u"人", u"ひと"},
        {15, u"隣の人は公園で遊びます", u"は", u"は"},
        {18, u"隣の人は公園で遊びます", u"公園", u"こうえん"},
        {27, u"隣の人は公園で遊びます", u"遊びます", u"あそびます"},
        {37, u"猫が家にいます", u"猫", u"ねこ"},
        {53, u"猫が家にいます", u"います", u"います"},
    };
    for (const Case& c : cases) {
        // Passing true asks for the whole sentence around the cursor rather than the single word.
        const BandContent band = japaneseBand(pieces, c.pos, true);
        SCOPED_TRACE(c.pos);
        EXPECT_TRUE(band.sentence);
        EXPECT_EQ(band.written, QString::fromUtf16(c.written));
        EXPECT_EQ(band.written.mid(band.markStart, band.markLength), QString::fromUtf16(c.marked));
        EXPECT_EQ(band.reading.mid(band.readingMarkStart, band.readingMarkLength), QString::fromUtf16(c.readingMarked));
    }
}

TEST(JapaneseBand, AWordShowsItsWrittenFormAndReadingAndNothingIsShownWithoutJapanese) {
    const QList<JapanesePiece> words = placePieces({{QStringLiteral("neko"), 0}, {QStringLiteral("gakkou"), 0}},
                                                   {{0, {}, QStringLiteral("猫"), QStringLiteral("ねこ"), 0},
                                                    {0, {}, QStringLiteral("学校"), QStringLiteral("がっこう"), 0}});
    // Without sentence mode only the current word is shown: "neko" covers 0 to 3 and its space 4,
    // so 4 still gives 猫 and 5 starts "gakkou".
    const BandContent first = japaneseBand(words, 4, false);
    EXPECT_FALSE(first.sentence);
    EXPECT_EQ(first.written, QStringLiteral("猫"));
    EXPECT_EQ(first.reading, QStringLiteral("ねこ"));
    EXPECT_EQ(japaneseBand(words, 5, false).written, QStringLiteral("学校"));
    EXPECT_TRUE(japaneseBand({}, 0, false).isEmpty());
    // Picks and Japanese that do not pair up place nothing.
    EXPECT_TRUE(placePieces({{QStringLiteral("neko"), 0}}, {}).isEmpty());
}

TEST(JapaneseBand, FollowsARespelledText) {
    QList<JapanesePiece> pieces = sentenceText();
    // Three letters of the first fragment become two: the fragment reads
    // the new spelling and every later item moves one to the left.
    shiftPieces(pieces, 2, 3, QStringLiteral("xy"));
    EXPECT_EQ(pieces.at(0).romaji, QStringLiteral("toxyi no hito"));
    EXPECT_EQ(pieces.at(1).start, 14);
    EXPECT_EQ(pieces.at(5).start, qsizetype(QStringLiteral("toxyi no hito ha kouen de asobimasu ").size()));
    // "neko" now begins at 36 instead of 37, so that position opens the second sentence.
    EXPECT_EQ(japaneseBand(pieces, 36, true).written, QStringLiteral("猫が家にいます"));
}

TEST(JapaneseBandView, DrawsThePanelTheTextAndTheMarkAndHidesWhenEmpty) {
    const BandContent sentence = japaneseBand(sentenceText(), 18, true);
    // The same 613 by 166 size as the view below.
    QImage image(613, 166, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintJapaneseBand(p, image.rect(), sentence);
    }
    int ink = 0, mark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == bandMarkColour()) ++mark;
            // Counts dark pixels, whose channels all fall under 60, 70 and 80, as ink.
            if (c.red() < 60 && c.green() < 70 && c.blue() < 80) ++ink;
        }
    EXPECT_GT(ink, 500);  // outline and letters
    EXPECT_GT(mark, 50);  // the marked word's underline
    JapaneseBandView view;
    view.setContent(sentence);
    EXPECT_FALSE(view.isHidden());
    view.setContent({});
    EXPECT_TRUE(view.isHidden());
}

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(JapaneseBandView, TheViewShowsWhatTheBandPainterDrawsForEachWordAndSize) {
    // The view keeps its panel between words and draws it again only when
    // its size changes; what it shows must stay the band painter's picture.
    const BandContent sentence = japaneseBand(sentenceText(), 18, true);
    // Position 30 falls inside "asobimasu", so the same sentence is shown with a different word
    // marked.
    const BandContent laterWord = japaneseBand(sentenceText(), 30, true);
    ASSERT_FALSE(sentence == laterWord);
    JapaneseBandView view;
    auto shown = [&] {
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    auto painted = [&](const BandContent& content) {
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        paintJapaneseBand(p, image.rect(), content);
        return image;
    };
    // The size repeats so the second pass changes only the word on a kept panel; the last size
    // forces the panel to be drawn again.
    for (const QSize size : {QSize(613, 166), QSize(613, 166), QSize(500, 120)}) {
        view.resize(size);
        for (const BandContent& content : {sentence, laterWord}) {
            view.setContent(content);
            // A tolerance of 2 per channel.
            EXPECT_LE(largestDifference(shown(), painted(content)), 2) << size.width() << "x" << size.height();
        }
    }
}

}  // namespace
