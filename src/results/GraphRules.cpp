/*
 * Reads each run's speed and accuracy figures for one user and draws them as dot graphs: one
 * picture for each of three modes times four figures. readGraphRuns sorts the rows of graphDataSQL
 * into three lists by mode text, in run-number order. GraphPictures then picks a scale per mode
 * from that mode's last index, paints the shared axes once and copies them into every picture. It
 * then adds the x and y scales and finally the dots. The free functions hold the pixel and label
 * arithmetic that these steps share, so ticks, labels and dots line up.
 */
#include "results/GraphRules.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Lookup.h"
#include "core/Palette.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace quenor {

namespace {

// Reads a field as a single-precision number. Null, text that is not a number, and magnitudes
// above the float maximum each throw an AppError instead of yielding 0 or infinity.
float single(const QVariant& v) {
    toText(v);  // Null cannot become a number
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("型が一致しません。"));
    if (std::abs(d) > 3.402823e38) throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    return float(d);
}

// nearbyint uses the current rounding mode, which rounds half to even by default: 2.5 gives 2 and
// 3.5 gives 4.
int roundEven(double v) {
    return int(std::nearbyint(v));
}

}  // namespace

// Mode 1 gives the random list and 2 the word list; any other number falls back to the text list.
const std::vector<typGraphData>& GraphRuns::ofMode(int mode) const {
    if (mode == 1) return mtRandom;
    if (mode == 2) return mtWord;
    return mtText;
}

// userId is inserted with QString::number, so only digits enter the query. ORDER BY 回数 keeps each
// mode list in run order, which the x positions rely on.
QString graphDataSQL(qint16 userId) {
    return QStringLiteral(
               "SELECT [単語／分] AS WPM\n"
               "     , 単語正解率 AS WCR\n"
               "     , [文字／秒] AS CPS\n"
               "     , 文字正解率 AS CCR\n"
               "     , 種別 AS MODE\n"
               "     , [Level] AS LEV\n"
               "  FROM T30_成績\n"
               " WHERE UserID = ") +
           QString::number(userId) + QStringLiteral("\n ORDER BY 回数");
}

// Reads the recordset to its end. A Null or non-numeric figure throws and stops the whole read. A
// row whose mode is Null or matches none of the three names is dropped without notice.
GraphRuns readGraphRuns(Recordset& rs) {
    GraphRuns runs;
    const QString random = QStringLiteral("ﾗﾝﾀﾞﾑ");
    const QString word = QStringLiteral("単語");
    const QString text = QStringLiteral("文章");
    for (; !rs.eof(); rs.moveNext()) {
        typGraphData t;
        t.LEV = toInt16(rs.field(QStringLiteral("LEV")));
        t.WPM = single(rs.field(QStringLiteral("WPM")));
        t.WCR = single(rs.field(QStringLiteral("WCR")));
        t.CPS = single(rs.field(QStringLiteral("CPS")));
        t.CCR = single(rs.field(QStringLiteral("CCR")));
        const QVariant mode = rs.field(QStringLiteral("MODE"));
        const QString name = mode.isNull() ? QString() : mode.toString();
        if (name == random)
            runs.mtRandom.push_back(t);
        else if (name == word)
            runs.mtWord.push_back(t);
        else if (name == text)
            runs.mtText.push_back(t);
    }
    return runs;
}

// n is the last index of a mode's list (size - 1); an empty list gives n=-1 and the 0..10 scale.
// Up to n=100 the axis starts at 0 with a fixed maximum: for example, n=12 gives 0..30 in 6 steps.
// Above 100 the window is 300 runs wide and starts sliding by 50 once n reaches 300: n=300 or
// n=349 gives 50..350, and n=350 gives 100..400.
typGraphScale mzGetScale(qint16 n) {
    typGraphScale s;
    s.iStart = 0;
    if (n >= 300) s.iStart = qint16(((n - 300) / 50 + 1) * 50);
    if (n <= 10) {
        s.iMax = 10, s.iDiv = 10, s.iDot = 12;
    } else if (n <= 30) {
        s.iMax = 30, s.iDiv = 6, s.iDot = 12;
    } else if (n <= 50) {
        s.iMax = 50, s.iDiv = 10, s.iDot = 12;
    } else if (n <= 100) {
        s.iMax = 100, s.iDiv = 10, s.iDot = 10;
    } else {
        s.iMax = qint16(s.iStart + 300), s.iDiv = 12, s.iDot = 5;
    }
    return s;
}

// Item 3 (characters per second) is scaled to 10; the other figures are scaled to 100.
int graphFullScale(int item) {
    return item == 3 ? 10 : 100;
}

// Items are 1 WPM, 2 word accuracy, 3 CPS; any other item gives character accuracy.
float graphValue(const typGraphData& run, int item) {
    switch (item) {
        case 1:
            return run.WPM;
        case 2:
            return run.WCR;
        case 3:
            return run.CPS;
        default:
            return run.CCR;
    }
}

QColor graphDotColour(qint16 level) {
    static const QRgb colours[10] = {0xFFFFFF, 0x00FF00, 0xFF8000, 0xFF0000, 0x804000,
                                     0x800000, 0x808080, 0x000000, 0x0000FF, 0xFFFF00};
    // Levels outside 1..10 are drawn black.
    if (level < 1 || level > 10) return QColor(0, 0, 0);
    return QColor(colours[level - 1]);
}

int graphDotX(qint16 p, qint16 r) {
    // p runs from 0 to r across 400 px: p=15 and r=30 give 200 px right of AxisLeft.
    return roundEven(double(p) / double(r) * 400.0) + AxisLeft;
}

// Full scale maps to 330 px above AxisBottom: v=47.5 out of 100 gives 156.75, which rounds to 157.
int graphDotY(float v, int fullScale) {
    // A single divided by a whole number stays a single.
    const float share = v / float(fullScale);
    return AxisBottom - roundEven(double(share * 330.0f));
}

// Spreads iDiv ticks over 400 px: with iDiv=6, k=1 gives 66.67+50, which rounds to 117.
int xTickX(int k, qint16 iDiv) {
    if (k == 0) return AxisLeft;
    return roundEven(double(k) * 400.0 / double(iDiv) + 50.0);
}

// Integer division truncates, and the 64-bit product cannot overflow. For a 50..350 scale in 12
// steps, k=1 gives 300/12+50=75.
QString xTickLabel(int k, const typGraphScale& scale) {
    const qint64 span = qint64(scale.iMax - scale.iStart) * k;
    return QString::number(span / scale.iDiv + scale.iStart);
}

// Ten steps of 33 px up from 350: j=1 gives 317 and j=10 gives 20.
int yTickY(int j) {
    if (j == 0) return AxisBottom;
    return roundEven(350.0 - double(j) * 330.0 / 10.0);
}

// One decimal place: item 3 at j=1 gives 1.0, and the other items give 10.0.
QString yTickLabel(int item, int j) {
    return QString::number(double(graphFullScale(item)) * j / 10.0, 'f', 1);
}

QFont graphLabelFont() {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(11);
    return f;
}

GraphPictures::GraphPictures(const QImage& background, const GraphRuns& runs) {
    // The order matters. scales_ must exist before the x scale is drawn, axes_ must be copied
    // before any picture is drawn on, and the dots come last so they sit above the tick marks.
    for (int m = 1; m <= 3; ++m) scales_[m - 1] = mzGetScale(qint16(runs.ofMode(m).size() - 1));
    mzDrawAxes(background);
    mzDrawXScale();
    mzDrawYScale();
    mzDrawPoints(runs);
}

void GraphPictures::mzDrawAxes(const QImage& background) {
    axes_ = QImage(GraphWidth, GraphHeight, QImage::Format_RGB32);
    // Filled first, so the axes show on a plain colour when no background is given.
    axes_.fill(palette::Axes);
    QPainter p(&axes_);
    if (!background.isNull()) p.drawImage(QRect(0, 0, GraphWidth, GraphHeight), background);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(AxisLeft, AxisBottom, AxisRight, AxisBottom);
    p.drawLine(AxisLeft, AxisBottom, AxisLeft, AxisTop);
    p.end();
    // detach gives each picture its own pixel buffer before anything is drawn, so drawing on one
    // picture never shows in another or in axes_.
    for (auto& picture : pictures_) {
        picture = axes_;
        picture.detach();
    }
}

// The x scale depends only on the mode, so all four pictures of a mode get the same one. Tick
// marks skip k=0, which is the y axis itself, and each label is centred under its tick at y=355.
void GraphPictures::mzDrawXScale() {
    const QFont font = graphLabelFont();
    const QFontMetrics fm(font);
    for (int m = 1; m <= 3; ++m) {
        const typGraphScale& s = scales_[m - 1];
        for (int i = 1; i <= 4; ++i) {
            QPainter p(&pictures_[index(m, i)]);
            p.setFont(font);
            p.setPen(QPen(Qt::black, 1));
            for (int k = 0; k <= s.iDiv; ++k) {
                const int x = xTickX(k, s.iDiv);
                if (k > 0) p.drawLine(x, 345, x, AxisBottom);
                const QString label = xTickLabel(k, s);
                const int left = x - fm.horizontalAdvance(label) / 2;
                p.drawText(QRect(left, 355, fm.horizontalAdvance(label) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                           label);
            }
        }
    }
}

// The y scale depends only on the figure, so all three modes get the same one. Each label ends
// about 4 px left of AxisLeft and is centred vertically on its tick.
void GraphPictures::mzDrawYScale() {
    const QFont font = graphLabelFont();
    const QFontMetrics fm(font);
    for (int i = 1; i <= 4; ++i) {
        for (int m = 1; m <= 3; ++m) {
            QPainter p(&pictures_[index(m, i)]);
            p.setFont(font);
            p.setPen(QPen(Qt::black, 1));
            for (int j = 0; j <= 10; ++j) {
                const int y = yTickY(j);
                if (j > 0) p.drawLine(55, y, AxisLeft, y);
                const QString label = yTickLabel(i, j);
                const int width = fm.horizontalAdvance(label);
                const QRect box(AxisLeft - (width + 5), y - fm.height() / 2, width + 1, fm.height());
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
            }
        }
    }
}

// One painter per figure stays open for the whole mode and ends when the array is destroyed. Only
// indices iStart..last are plotted, shifted by iStart so the window begins at the axis; index 0 is
// passed over.
void GraphPictures::mzDrawPoints(const GraphRuns& runs) {
    for (int m = 1; m <= 3; ++m) {
        const auto& data = runs.ofMode(m);
        const typGraphScale& s = scales_[m - 1];
        const int last = int(data.size()) - 1;
        std::array<QPainter, 4> painters;
        for (int i = 1; i <= 4; ++i) {
            painters[i - 1].begin(&pictures_[index(m, i)]);
            painters[i - 1].setRenderHint(QPainter::Antialiasing);
            painters[i - 1].setPen(Qt::NoPen);
        }
        // Dark rims first, every colour on top: each level's dot stands out
        // from the light panel (white, yellow, light green), and close dots
        // still show their colours.
        for (const bool rim : {true, false}) {
            for (int k = s.iStart; k <= last; ++k) {
                if (k == 0) continue;
                mzPlotRun(painters, qint16(k - s.iStart), qint16(s.iMax - s.iStart), s.iDot, data[size_t(k)], rim);
            }
        }
    }
}

void GraphPictures::mzPlotRun(std::array<QPainter, 4>& painters, qint16 p, qint16 r, qint16 d, const typGraphData& t,
                              bool rim) {
    // The rim pass uses the ink colour and a diameter 2 larger than the dot. x depends only on the
    // run's position, so it is computed once for all four figures.
    const QColor colour = rim ? palette::Ink : graphDotColour(t.LEV);
    const double diameter = rim ? d + 2.0 : double(d);
    const int x = graphDotX(p, r);
    for (int i = 1; i <= 4; ++i) {
        const int y = graphDotY(graphValue(t, i), graphFullScale(i));
        QPainter& painter = painters[size_t(i - 1)];
        painter.setBrush(colour);
        // A round dot of diameter d (its rim one pixel wider all round)
        // centred on the pixel (x, y).
        painter.drawEllipse(QPointF(x + 0.5, y + 0.5), diameter / 2.0, diameter / 2.0);
    }
}

}  // namespace quenor
