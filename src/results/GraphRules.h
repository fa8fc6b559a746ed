#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <vector>

namespace quenor {

class Recordset;

// One run's values on the graphs.
struct typGraphData {
    qint16 LEV = 0;
    float WPM = 0;
    float WCR = 0;
    float CPS = 0;
    float CCR = 0;
};

// The x axis of one mode's graphs.
struct typGraphScale {
    qint16 iMax = 0;    // run index at the right end
    qint16 iStart = 0;  // run index at the origin
    qint16 iDiv = 0;    // divisions of the axis
    qint16 iDot = 0;    // dot diameter in pixels
};

// The runs of each mode in run-number order. Element 0 is never a run: the
// k-th run of a mode is element k, so the last index is the number of runs.
struct GraphRuns {
    std::vector<typGraphData> mtRandom{typGraphData{}};
    std::vector<typGraphData> mtWord{typGraphData{}};
    std::vector<typGraphData> mtText{typGraphData{}};
    const std::vector<typGraphData>& ofMode(int mode) const;
};

// The graph screen's data statement for one user.
QString graphDataSQL(qint16 userId);
// Sorts the rows of the data statement into the three modes; rows of any
// other mode are skipped. Throws AppError on a Null or a value out of range.
GraphRuns readGraphRuns(Recordset& rs);

// The scale for n runs of a mode: up to 299 runs the whole history, from 300
// on an axis 300 runs wide that slides in steps of 50.
typGraphScale mzGetScale(qint16 n);

// Size of the graph pictures and where the axes lie.
constexpr int GraphWidth = 489;
constexpr int GraphHeight = 389;
constexpr int AxisLeft = 50;
constexpr int AxisRight = 450;
constexpr int AxisBottom = 350;
constexpr int AxisTop = 20;

// Full scale (top of the y axis) of measure i: 1 WPM, 2 WCR, 3 CPS, 4 CCR.
int graphFullScale(int item);
float graphValue(const typGraphData& run, int item);
// Dot colour by level; levels outside 1..10 are black.
QColor graphDotColour(qint16 level);
// Dot centre of position p on a range r, and of value v on full scale f.
int graphDotX(qint16 p, qint16 r);
int graphDotY(float v, int fullScale);
// Ticks and labels of the axes.
int xTickX(int k, qint16 iDiv);
QString xTickLabel(int k, const typGraphScale& scale);
int yTickY(int j);
QString yTickLabel(int item, int j);

// The twelve graphs (mode 1..3 × measure 1..4), drawn once over a common
// background with the axes.
class GraphPictures {
public:
    // `background` is the plain panel (a grey panel when null).
    GraphPictures(const QImage& background, const GraphRuns& runs);
    const QImage& picture(int mode, int item) const { return pictures_[index(mode, item)]; }
    const typGraphScale& scale(int mode) const { return scales_[mode - 1]; }
    // The panel with the axes only (what the visible picture shows first).
    const QImage& axes() const { return axes_; }

private:
    static int index(int mode, int item) { return (mode - 1) * 4 + (item - 1); }
    void mzDrawAxes(const QImage& background);
    void mzDrawXScale();
    void mzDrawYScale();
    void mzDrawPoints(const GraphRuns& runs);
    // One run's dot on each of the mode's four graphs: its dark rim, or its
    // colour on top.
    static void mzPlotRun(std::array<QPainter, 4>& painters, qint16 p, qint16 r, qint16 d, const typGraphData& t,
                          bool rim);

    QImage axes_;
    std::array<QImage, 12> pictures_;
    std::array<typGraphScale, 3> scales_;
};

// The font of the axis labels.
QFont graphLabelFont();

}  // namespace quenor
