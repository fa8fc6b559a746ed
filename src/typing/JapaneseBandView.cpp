#include "typing/JapaneseBandView.h"

#include "core/ui/Artwork.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace quenor {

namespace {

constexpr int kPadding = 16;
constexpr int kWordPx = 64;  // a word, readable at a glance
constexpr int kWordReadingPx = 24;
constexpr int kSentencePx = 40;  // a sentence of up to about fifteen characters
constexpr int kSentenceReadingPx = 22;
constexpr int kSmallestPx = 12;

// `font` at the largest size up to its own at which `text` fits `width`.
QFont fitted(QFont font, const QString& text, int width) {
    while (font.pixelSize() > kSmallestPx && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// One line centred in `line`, with the characters [markStart, markStart +
// markLength) in the mark colour on a pale band and underlined.
void drawLine(QPainter& p, const QRect& line, const QString& text, const QFont& font, qsizetype markStart,
              qsizetype markLength) {
    p.setFont(font);
    const QFontMetrics m(font);
    int x = line.left() + (line.width() - m.horizontalAdvance(text)) / 2;
    const int baseline = line.top() + (line.height() - m.height()) / 2 + m.ascent();
    const QString parts[3] = {text.left(markStart < 0 ? text.size() : markStart),
                              markStart < 0 ? QString() : text.mid(markStart, markLength),
                              markStart < 0 ? QString() : text.mid(markStart + markLength)};
    for (int i = 0; i < 3; ++i) {
        const int w = m.horizontalAdvance(parts[i]);
        if (i == 1 && !parts[i].isEmpty()) {
            p.fillRect(QRect(x - 2, baseline - m.ascent(), w + 4, m.height()), palette::WordMark);
            p.fillRect(QRect(x, baseline + m.descent() - 3, w, 3), bandMarkColour());
            p.setPen(bandMarkColour().darker(130));
        } else {
            p.setPen(palette::Ink);
        }
        p.drawText(x, baseline, parts[i]);
        x += w;
    }
}

void paintBandPanel(QPainter& p, const QRect& area) {
    paintPaperPanel(p, QRectF(area).adjusted(1, 1, -1, -3));
}

void paintBandText(QPainter& p, const QRect& area, const BandContent& content) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::Ink, 2));
    const QRect inner = area.adjusted(kPadding, 8, -kPadding, -10);
    if (content.sentence) {
        const QFont big = fitted(japaneseFont(kSentencePx, true), content.written, inner.width());
        const QFont small = fitted(japaneseFont(kSentenceReadingPx), content.reading, inner.width());
        const int readingHeight = QFontMetrics(small).height();
        drawLine(p, inner.adjusted(0, 0, 0, -readingHeight - 8), content.written, big, content.markStart,
                 content.markLength);
        drawLine(p, QRect(inner.left(), inner.bottom() - readingHeight - 4, inner.width(), readingHeight),
                 content.reading, small, content.readingMarkStart, content.readingMarkLength);
    } else {
        const QFont small = fitted(japaneseFont(kWordReadingPx), content.reading, inner.width());
        const QFont big = fitted(japaneseFont(kWordPx, true), content.written, inner.width());
        const int readingHeight = QFontMetrics(small).height();
        // A word written in kana alone (ボタン) needs no reading over it.
        if (content.reading != content.written)
            drawLine(p, QRect(inner.left(), inner.top(), inner.width(), readingHeight), content.reading, small, -1, 0);
        drawLine(p, inner.adjusted(0, readingHeight, 0, 0), content.written, big, -1, 0);
    }
    p.restore();
}

}  // namespace

QColor bandMarkColour() {
    return palette::Orange;
}

JapaneseBandView::JapaneseBandView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

bool JapaneseBandView::setContent(const BandContent& content) {
    if (content == content_) return false;
    content_ = content;
    setVisible(!content_.isEmpty());
    update();
    return true;
}

void JapaneseBandView::paintEvent(QPaintEvent*) {
    if (content_.isEmpty()) return;
    // The panel is the same for every word: drawn once per size and copied
    // after, as an antialiased path this wide goes span by span through the
    // painter's worker threads on every key that changes the band.
    if (panel_.size() != size()) {
        panel_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        panel_.fill(Qt::transparent);
        QPainter panel(&panel_);
        paintBandPanel(panel, rect());
    }
    QPainter p(this);
    p.drawImage(0, 0, panel_);
    paintBandText(p, rect(), content_);
}

void paintJapaneseBand(QPainter& p, const QRect& area, const BandContent& content) {
    if (content.isEmpty()) return;
    paintBandPanel(p, area);
    paintBandText(p, area, content);
}

}  // namespace quenor
