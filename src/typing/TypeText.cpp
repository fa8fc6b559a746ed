#include "typing/TypeText.h"

#include "core/MessageBox.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QtMath>

namespace quenor {

namespace {
const QChar CR = u'\r';
const QChar LF = u'\n';
const QChar Space = u' ';

// Whether cell i ends a line: a lone CR or LF, or the LF of CR LF.
bool endsLine(const std::vector<StyledChar>& cells, size_t i) {
    return cells[i].ch == LF || (cells[i].ch == CR && !(i + 1 < cells.size() && cells[i + 1].ch == LF));
}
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

int typeTextCellWidth(const QFont& font) {
    // Whole pixels, never less than the real advance: a cell rounded down
    // would let a long word run over the cells after it.
    return qCeil(QFontMetricsF(font).horizontalAdvance(u'M') - 0.01);
}

TypeTextGrid typeTextGrid(const QRect& area, const QFont& font) {
    const QFontMetrics metrics(font);
    TypeTextGrid g;
    g.origin = QPoint(area.left() + 6, area.top() + 6);
    g.cellWidth = qMax(1, typeTextCellWidth(font));
    g.lineHeight = metrics.lineSpacing() + 2;
    g.ascent = metrics.ascent();
    g.descent = metrics.descent();
    return g;
}

int typeTextLineCount(const QRect& area, const TypeTextGrid& grid) {
    int lines = 0;
    while (grid.baseline(lines) + grid.descent <= area.bottom()) ++lines;
    return lines;
}

int typeTextLinesBetween(const TypeText& text, size_t from, size_t to) {
    if (to < from) return -1;
    const auto& cells = text.cells();
    int lines = 0;
    for (size_t i = from; i < to && i < cells.size(); ++i) {
        if (endsLine(cells, i)) ++lines;
    }
    return lines;
}

bool typeTextCellOf(const TypeText& text, size_t index, int& line, int& column) {
    const auto& cells = text.cells();
    const size_t top = size_t(text.miDispTop());
    if (index < top || index >= cells.size() || cells[index].ch == CR || cells[index].ch == LF) return false;
    line = 0;
    column = 0;
    for (size_t i = top; i < index; ++i) {
        if (endsLine(cells, i)) {
            ++line;
            column = 0;
        } else if (cells[i].ch != CR) {  // the CR of CR LF takes no cell
            ++column;
        }
    }
    return true;
}

namespace {

// Draws characters each at the left edge of its own cell. Glyphs come from
// the face directly with their positions set, so nothing can drift; a
// character the face lacks is drawn on its own with the font's fallback.
class CellPainter {
public:
    CellPainter(QPainter& p, const QFont& font, const TypeTextGrid& grid)
        : p_(p), font_(font), raw_(QRawFont::fromFont(font)), grid_(grid) {}

    void drawRun(const QString& run, int line, int firstColumn, const QColor& colour) {
        if (run.isEmpty()) return;
        p_.setPen(colour);
        const QPointF origin(grid_.cell(line, firstColumn).left(), grid_.baseline(line));
        QList<quint32> glyphs = raw_.isValid() ? raw_.glyphIndexesForString(run) : QList<quint32>();
        if (glyphs.size() != run.size()) glyphs = QList<quint32>(run.size(), 0);
        QList<quint32> found;
        QList<QPointF> positions;
        found.reserve(glyphs.size());
        positions.reserve(glyphs.size());
        for (qsizetype k = 0; k < run.size(); ++k) {
            if (run.at(k) == Space) continue;
            const QPointF at(qreal(k * grid_.cellWidth), 0);
            if (glyphs.at(k) == 0) {
                p_.setFont(font_);
                p_.drawText(origin + at, QString(run.at(k)));
                continue;
            }
            found << glyphs.at(k);
            positions << at;
        }
        if (found.isEmpty()) return;
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw_);
        glyphRun.setGlyphIndexes(found);
        glyphRun.setPositions(positions);
        p_.drawGlyphRun(origin, glyphRun);
    }

private:
    QPainter& p_;
    const QFont& font_;
    QRawFont raw_;
    const TypeTextGrid& grid_;
};

}  // namespace

void paintTypeText(QPainter& p, const QRect& area, const TypeText& text, const QFont& font, const QColor& panel,
                   const QRect& exposed) {
    const QRect dirty = exposed.isEmpty() ? area : exposed.intersected(area);
    p.fillRect(dirty, panel);
    const TypeTextGrid grid = typeTextGrid(area, font);
    CellPainter cellPainter(p, font, grid);
    // Columns that meet the dirty rectangle, one cell of slack on each side
    // for glyphs that reach a little past their cell.
    const int firstColumn = qMax(0, (dirty.left() - grid.origin.x()) / grid.cellWidth - 1);
    const int lastColumn = (dirty.right() - grid.origin.x()) / grid.cellWidth + 1;
    const auto& cells = text.cells();
    size_t i = size_t(text.miDispTop());
    const int lineCount = typeTextLineCount(area, grid);
    for (int line = 0; i < cells.size() && line < lineCount; ++line) {
        const QRect lineRect(area.left(), grid.cell(line, 0).top(), area.width(), grid.lineHeight);
        const bool drawn = lineRect.intersects(dirty);
        int column = 0;
        while (i < cells.size() && cells[i].ch != CR && cells[i].ch != LF) {
            if (!drawn || column < firstColumn || column > lastColumn) {
                ++i;
                ++column;
                continue;
            }
            // One run of equally coloured characters is drawn at a time.
            const QColor colour = cells[i].colour;
            QString run;
            const int runStart = column;
            while (i < cells.size() && cells[i].ch != CR && cells[i].ch != LF && cells[i].colour == colour &&
                   column <= lastColumn) {
                // Underscores are drawn as bars so that they keep their exact
                // colour and sit on the baseline in every face.
                if (cells[i].underscore) {
                    const QRect cell = grid.cell(line, column);
                    p.fillRect(cell.left() + 1, grid.baseline(line) + 1, grid.cellWidth - 2, 2, colour);
                }
                run += cells[i].underscore ? Space : cells[i].ch;
                ++i;
                ++column;
            }
            cellPainter.drawRun(run, line, runStart, colour);
        }
        if (i < cells.size()) {  // a line break: CR LF, or a lone CR or LF
            if (cells[i].ch == CR && i + 1 < cells.size() && cells[i + 1].ch == LF) ++i;
            ++i;
        }
    }
}

int typeTextPixelSize(QFont font, int width, int columns, int preferred) {
    constexpr int kSmallest = 6;
    if (preferred <= kSmallest) return kSmallest;
    const auto fits = [&](int size) {
        font.setPixelSize(size);
        return typeTextCellWidth(font) * columns <= width;
    };
    // The cell only widens with the size, so the answer is the largest size
    // that fits. Every size measured loads a font engine (about a
    // millisecond), so the search starts where a monospaced face's usual
    // advance of 0.6 em puts it instead of walking down from the preferred.
    int size = qBound(kSmallest + 1, int(width / (0.6 * qMax(columns, 1))), preferred);
    if (fits(size)) {
        while (size < preferred && fits(size + 1)) ++size;
        return size;
    }
    while (--size > kSmallest && !fits(size)) {
    }
    return size;
}

}  // namespace quenor
