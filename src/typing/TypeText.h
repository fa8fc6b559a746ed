#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace quenor {

// Colours of the problem text, by the state of each character.
namespace textColour {
inline const QColor White{255, 255, 255};  // not typed yet
inline const QColor Grey{128, 128, 128};   // a space not typed yet, as "_"
inline const QColor Green{0, 255, 0};      // typed right at once
inline const QColor Orange{255, 128, 0};   // typed right after a miss
inline const QColor Red{255, 0, 0};        // missed, not typed right yet
inline const QColor DarkRed{128, 0, 0};    // a missed space, as "_"
}  // namespace textColour

// One position of the styled text: what is shown there and in which colour.
struct StyledChar {
    QChar ch;  // the text's character (a space stays a space)
    QColor colour;
    bool underscore = false;  // a space that is shown as "_"
    // What the player sees at this position.
    QChar shown() const { return underscore ? QChar(u'_') : ch; }
};

// The window start for the line after `lines` line breaks: the first
// character of line lines - 2, so three finished lines stay above the line
// being typed (0 while fewer than four breaks are passed).
qint16 miDispTopGet(qint16 lines, const QString& text);

// The problem text as the player sees it: the display copy (with its CR LF
// line breaks) as one styled buffer, the position of the next character and
// the start of the visible window. Positions count every CR and LF.
class TypeText {
public:
    // Empty text, position 1, no lines passed, window at the top.
    void mzInitRtc();
    // Loads the display copy: every character white, every space a grey "_".
    void mzRtcSet(const QString& disp);
    // Colours the character at the display position by the history code of
    // the key just judged, steps past a line break reached by a right key,
    // and moves the window. A code outside 0-3 shows a box and changes
    // nothing (returns false).
    bool mzRtcChange(qint16 viRireki);
    // Loads a re-spelled display copy (free romaji) whose first `typed`
    // characters of text (line breaks not counted) are unchanged: they keep
    // their colours, the character being typed keeps its miss colour, the
    // rest is shown fresh, and position, line count and window follow.
    void mzRtcRespell(const QString& disp, qint16 typed);

    const QString& msDisp() const { return disp_; }
    qint16 miDispLen() const { return qint16(disp_.size()); }
    qint16 miDispPos() const { return dispPos_; }
    qint16 miLineCnt() const { return lineCnt_; }
    qint16 miDispTop() const { return dispTop_; }
    const std::vector<StyledChar>& cells() const { return cells_; }

    // The visible lines from the window start, as shown text (tests).
    QStringList windowLines() const;

private:
    QString disp_;
    std::vector<StyledChar> cells_;
    qint16 dispPos_ = 1;
    qint16 lineCnt_ = 0;
    qint16 dispTop_ = 0;
};

// Where the characters of the window sit: every character in its own cell
// of a whole-pixel grid, as wide as the face's real advance rounded up, so
// glyphs, colours and underscores line up over any length of line.
struct TypeTextGrid {
    QPoint origin;  // top-left corner of the first cell
    int cellWidth = 0;
    int lineHeight = 0;
    int ascent = 0;
    int descent = 0;

    QRect cell(int line, int column) const {
        return {origin.x() + column * cellWidth, origin.y() + line * lineHeight, cellWidth, lineHeight};
    }
    int baseline(int line) const { return origin.y() + line * lineHeight + ascent; }
};

// The grid of the text window drawn into `area` with `font`.
TypeTextGrid typeTextGrid(const QRect& area, const QFont& font);
// How many lines of that grid are drawn into `area`: those whose glyphs fit.
int typeTextLineCount(const QRect& area, const TypeTextGrid& grid);
// The lines from one window start `from` to a later one `to`: the line breaks
// between them; -1 when `to` comes before `from`.
int typeTextLinesBetween(const TypeText& text, size_t from, size_t to);

// The cell width of a monospaced face: its real advance rounded up.
int typeTextCellWidth(const QFont& font);

// Line (from the window start) and column of the character at 0-based
// `index`; false for a line break or a character above the window.
bool typeTextCellOf(const TypeText& text, size_t index, int& line, int& column);

// Draws the window of the text from its start into `area` on the dark panel,
// one line per text line, as far as there is room. Only the lines and cells
// that meet `exposed` are drawn (the whole area when it is empty).
void paintTypeText(QPainter& p, const QRect& area, const TypeText& text, const QFont& font, const QColor& panel,
                   const QRect& exposed = QRect());

// The largest pixel size up to `preferred` at which `columns` cells of the
// monospaced `font` fit into `width` pixels.
int typeTextPixelSize(QFont font, int width, int columns, int preferred);

}  // namespace quenor
