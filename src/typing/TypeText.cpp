#include "typing/TypeText.h"

#include "core/MessageBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace quenor {

namespace {
const QChar CR = u'\r';
const QChar LF = u'\n';
const QChar Space = u' ';
}  // namespace

qint16 miDispTopGet(qint16 lines, const QString& text) {
    const int wanted = lines - 3;
    if (wanted <= 0) return 0;
    int passed = 0;
    qsizetype i = 0;
    while (i < text.size() && passed < wanted) {
        if (text.at(i) == CR) {
            i += (i + 1 < text.size() && text.at(i + 1) == LF) ? 2 : 1;
            ++passed;
        } else {
            ++i;
        }
    }
    return qint16(i);
}

void TypeText::mzInitRtc() {
    disp_.clear();
    cells_.clear();
    dispPos_ = 1;
    lineCnt_ = 0;
    dispTop_ = 0;
}

void TypeText::mzRtcSet(const QString& disp) {
    disp_ = disp;
    cells_.assign(size_t(disp.size()), StyledChar{});
    for (qsizetype i = 0; i < disp.size(); ++i) {
        StyledChar& c = cells_[size_t(i)];
        c.ch = disp.at(i);
        c.underscore = c.ch == Space;
        c.colour = c.underscore ? textColour::Grey : textColour::White;
    }
    dispPos_ = 1;
    lineCnt_ = 0;
    dispTop_ = 0;
}

bool TypeText::mzRtcChange(qint16 viRireki) {
    if (viRireki < 0 || viRireki > 3) {
        giMsgBox(QStringLiteral("Error in:mzRtcChange") + CrLf + QStringLiteral("viRireki=") +
                 QString::number(viRireki));
        return false;
    }
    qint32 p = dispPos_;
    if (p >= 1 && p <= qint32(cells_.size())) {
        StyledChar& c = cells_[size_t(p - 1)];
        const bool space = c.ch == Space;
        switch (viRireki) {
            case 0:
            case 1:
                // A space typed right simply disappears; a letter keeps its story.
                if (space) {
                    c.underscore = false;
                } else {
                    c.colour = viRireki == 0 ? textColour::Green : textColour::Orange;
                }
                ++p;
                break;
            case 2:
                c.colour = space ? textColour::DarkRed : textColour::Red;
                break;
            default:  // a further miss changes nothing
                break;
        }
    }
    // The player never types a line end: a right key that reaches one steps
    // over it at once.
    if (p >= 1 && p <= disp_.size() && disp_.at(p - 1) == CR) {
        p += (p < disp_.size() && disp_.at(p) == LF) ? 2 : 1;
        ++lineCnt_;
        if (lineCnt_ >= 4) dispTop_ = miDispTopGet(lineCnt_, disp_);
    }
    dispPos_ = qint16(p);
    return true;
}

void TypeText::mzRtcRespell(const QString& disp, qint16 typed) {
    const std::vector<StyledChar> old = cells_;
    const qint16 oldPos = dispPos_;
    mzRtcSet(disp);
    // Copy the story of the typed characters and of the one being typed.
    size_t from = 0;
    qsizetype to = 0;
    for (qint16 n = 0; n <= typed; ++n) {
        while (from < old.size() && (old[from].ch == CR || old[from].ch == LF)) ++from;
        while (to < disp.size() && (disp.at(to) == CR || disp.at(to) == LF)) ++to;
        if (to >= disp.size()) break;
        if (n == typed) {
            // The character being typed: still red when it was missed.
            if (from + 1 == size_t(oldPos) && from < old.size() &&
                (old[from].colour == textColour::Red || old[from].colour == textColour::DarkRed))
                cells_[size_t(to)].colour = cells_[size_t(to)].underscore ? textColour::DarkRed : textColour::Red;
            dispPos_ = qint16(to + 1);
            break;
        }
        if (from < old.size()) {
            cells_[size_t(to)].colour = old[from].colour;
            cells_[size_t(to)].underscore = old[from].underscore;
        }
        ++from;
        ++to;
    }
    if (typed >= 0 && to >= disp.size()) dispPos_ = qint16(disp.size() + 1);
    lineCnt_ = qint16(disp.left(dispPos_ - 1).count(CR));
    dispTop_ = lineCnt_ >= 4 ? miDispTopGet(lineCnt_, disp_) : 0;
}

QStringList TypeText::windowLines() const {
    QString shown;
    for (size_t i = size_t(dispTop_); i < cells_.size(); ++i) shown += cells_[i].shown();
    return shown.split(QStringLiteral("\r\n"));
}

void paintTypeText(QPainter& p, const QRect& area, const TypeText& text, const QFont& font, const QColor& panel) {
    p.fillRect(area, panel);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(u'M');
    const int lineHeight = metrics.lineSpacing() + 2;
    const int left = area.left() + 6;
    int baseline = area.top() + 6 + metrics.ascent();
    const auto& cells = text.cells();
    size_t i = size_t(text.miDispTop());
    while (i < cells.size() && baseline + metrics.descent() <= area.bottom()) {
        int column = 0;
        // One run of equally coloured characters is drawn at a time.
        while (i < cells.size() && cells[i].ch != CR && cells[i].ch != LF) {
            const QColor colour = cells[i].colour;
            QString run;
            const int runStart = column;
            while (i < cells.size() && cells[i].ch != CR && cells[i].ch != LF && cells[i].colour == colour) {
                // Underscores are drawn as bars so that they keep their exact
                // colour and sit on the baseline in every face.
                if (cells[i].underscore) p.fillRect(left + column * advance + 1, baseline + 1, advance - 2, 2, colour);
                run += cells[i].underscore ? QChar(u' ') : cells[i].ch;
                ++i;
                ++column;
            }
            p.setPen(colour);
            p.drawText(left + runStart * advance, baseline, run);
        }
        if (i < cells.size()) {  // a line break: CR LF, or a lone CR or LF
            if (cells[i].ch == CR && i + 1 < cells.size() && cells[i + 1].ch == LF) ++i;
            ++i;
        }
        baseline += lineHeight;
    }
}

int typeTextPixelSize(QFont font, int width, int columns, int preferred) {
    for (int size = preferred; size > 6; --size) {
        QFont f = font;
        f.setPixelSize(size);
        if (QFontMetrics(f).horizontalAdvance(u'M') * columns <= width) return size;
    }
    return 6;
}

}  // namespace quenor
