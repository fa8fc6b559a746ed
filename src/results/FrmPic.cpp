/*
 * Builds a hidden results sheet and renders it to an image. A SheetLayout widget paints the
 * background, the underline rules and the level box. Headings and value labels are placed on it
 * from twip tables that px converts to pixels, and SheetFields ties each value label's object name
 * to the ResultLabel it shows. renderPage fills the labels from a ShownRun and picks the perfect
 * or timeout picture and the praise line. It then copies the hidden layout into picBase1 with
 * gzPaintToPicture and returns that picture.
 */
#include "results/FrmPic.h"

#include "core/AppError.h"
#include "core/ui/Artwork.h"
#include "core/ui/PictureBox.h"
#include "results/ResultWidgets.h"
#include "results/RunStore.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quenor {

namespace {

// px(9360) gives 624 and px(13290) gives 886, the two sizes used here.
constexpr int SheetWidth = 624;   // 9360 twips
constexpr int SheetHeight = 886;  // 13290 twips

int px(int twips) {
    // Fifteen twips per pixel, rounded to the nearest: 930 gives 62, while 938, with a remainder
    // of 8, gives 63.
    return (twips + 7) / 15;
}

// "ＭＳ Ｐゴシック" in a point size, with the Japanese face we ship behind it.
QFont sheetFont(double points, bool bold, const char* family = "ＭＳ Ｐゴシック") {
    // The point size is scaled by 96/72 before japaneseFont: 12 points passes 16, and 21.75 passes
    // 29.
    QFont f = japaneseFont(qRound(points * 96.0 / 72.0), bold);
    // The named face is tried first, then Noto Sans CJK JP.
    f.setFamilies({QString::fromUtf8(family), QStringLiteral("Noto Sans CJK JP")});
    return f;
}

struct Heading {
    const char* caption;
    int left, top;
    double points;
    bool bold;
};
// Positions are twips from the sheet's top-left, converted by px when each caption label is
// placed; captions take the size of their text.
const Heading Headings[] = {
    {"Name", 1470, 1785, 21.75, false},      {"Date", 1515, 2595, 21.75, false},
    {"LEVEL", 6735, 1830, 21.75, false},     {"総文字数", 1365, 3825, 12, true},
    {"総単語数", 1365, 4650, 12, true},      {"文字ミス", 1365, 5430, 12, true},
    {"単語ミス", 1365, 6210, 12, true},      {"文字正解率(%)", 1365, 6975, 12, true},
    {"単語正解率(%)", 1365, 7770, 12, true}, {"文字／秒", 1365, 8565, 12, true},
    {"単語／分", 1365, 9360, 12, true},      {"回目の結果", 6300, 3840, 12, true},
    {"速いキー", 5370, 4620, 12, true},      {"遅いキー", 5370, 5430, 12, true},
    {"モード", 5370, 6195, 12, true},        {"余分キー", 5370, 6975, 12, true},
    {"総時間", 5370, 7740, 12, true},
};

enum class Align { Left, Centre, Right };
struct Value {
    const char* name;
    int left, top, width, height;
    double points;
    bool bold;
    Align align;
};
// Heights are the label boxes' (the widths and places are the layout's).
const Value Values[] = {
    {"lblName", 2850, 1800, 3315, 495, 21.75, false, Align::Left},
    {"lblDate", 2865, 2595, 3315, 495, 21.75, false, Align::Left},
    {"lblLevel", 6855, 2370, 900, 765, 36, false, Align::Centre},
    {"lblChrSum", 3120, 3720, 1500, 420, 18, false, Align::Right},
    {"lblWrdSum", 3120, 4545, 1500, 420, 18, false, Align::Right},
    {"lblChrNG", 3120, 5340, 1500, 420, 18, false, Align::Right},
    {"lblWrdNG", 3120, 6120, 1500, 420, 18, false, Align::Right},
    {"lblChrOK", 3120, 6885, 1500, 420, 18, false, Align::Right},
    {"lblWrdOK", 3120, 7680, 1500, 420, 18, false, Align::Right},
    {"lblCPS", 3120, 8490, 1500, 420, 18, false, Align::Right},
    {"lblWPM", 3120, 9300, 1500, 420, 18, false, Align::Right},
    {"lblNum", 5400, 3720, 735, 420, 18, false, Align::Right},
    {"lblFKey", 6495, 4530, 1185, 420, 18, false, Align::Centre},
    {"lblLKey", 6495, 5340, 1185, 420, 18, false, Align::Centre},
    {"lblMode", 6570, 6180, 825, 330, 12, true, Align::Centre},
    {"lblYobn", 6495, 6885, 945, 420, 18, false, Align::Right},
    {"lblTotal", 6495, 7635, 1395, 420, 18, false, Align::Right},
};

// Left and right values stay vertically centred; any value past Centre falls to right alignment.
Qt::Alignment alignmentOf(Align a) {
    switch (a) {
        case Align::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case Align::Centre:
            return Qt::AlignCenter;
        default:
            return Qt::AlignRight | Qt::AlignVCenter;
    }
}

QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace

// Every name here matches an entry of Values, which the constructor uses as the label's object
// name. fill looks each one up by that name and throws if it is missing.
const std::array<SheetField, 17> SheetFields = {{
    {"lblName", ResultLabel::lblName},
    {"lblDate", ResultLabel::lblDay},
    {"lblLevel", ResultLabel::lblLevel},
    {"lblChrSum", ResultLabel::lblSumChar},
    {"lblWrdSum", ResultLabel::lblSumWord},
    {"lblChrNG", ResultLabel::lblMissChar},
    {"lblWrdNG", ResultLabel::lblMissWord},
    {"lblChrOK", ResultLabel::lblCorrectChar},
    {"lblWrdOK", ResultLabel::lblCorrectWord},
    {"lblCPS", ResultLabel::lblCharPerSec},
    {"lblWPM", ResultLabel::lblWordPerMin},
    {"lblNum", ResultLabel::lblNum},
    {"lblFKey", ResultLabel::lblFastKey},
    {"lblLKey", ResultLabel::lblSlowKey},
    {"lblMode", ResultLabel::lblMode},
    {"lblYobn", ResultLabel::lblYobun},
    {"lblTotal", ResultLabel::lblSumTime},
}};

// picBase(0): the sheet's background, its rules and the level box, under
// the labels and pictures.
class SheetLayout : public QWidget {
public:
    // Fixed to the sheet size, so the rendered page is always 624 by 886.
    explicit SheetLayout(QWidget* parent) : QWidget(parent) { setFixedSize(SheetWidth, SheetHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintBackground(p);
        // Rules Line1(0..19), light grey, 2 pixels wide.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette::Rule, 2, Qt::SolidLine, Qt::FlatCap));
        // Each rule sits 15 twips below its value box. lblName's box ends at 1800 + 495 = 2295, so
        // its rule lies at 2310 twips, pixel 154, running from x 190 to 411.
        auto rule = [&p](int x1, int x2, int yTwips) { p.drawLine(px(x1), px(yTwips), px(x2), px(yTwips)); };
        for (const Value& v : Values) {
            // The level value gets a box instead of an underline.
            if (QLatin1String(v.name) == QLatin1String("lblLevel")) continue;
            rule(v.left, v.left + v.width, v.top + v.height + 15);
        }
        // The box round the level: four rules.
        const QRect box = twipRect(6735, 2325, 1140, 855);
        // Four separate lines rather than drawRect, each drawn with the flat-capped 2-pixel pen.
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.drawLine(box.topRight(), box.bottomRight());
    }

private:
    void paintBackground(QPainter& p) {
        const QImage art = screenArtwork(QStringLiteral("sheet_bg"));
        if (!art.isNull()) {
            // Artwork, when present, covers the whole sheet and replaces the drawn fallback.
            p.drawImage(rect(), art);
            return;
        }
        // A decorated border, the title at the top and a frog at the bottom.
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::Sky, 6));
        p.drawRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -8), 14, 14);
        p.setPen(QPen(palette::Pond, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(16, 16, -16, -16), 10, 10);
        for (int x = 40; x < width() - 30; x += 36) {
            // Dots every 36 pixels from x 40 alternate by x / 36: x 40 is orange and x 76
            // pond-coloured, along both the top and bottom edges.
            p.setBrush(x / 36 % 2 ? palette::Orange : palette::Pond);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(x, 28), 4, 4);
            p.drawEllipse(QPointF(x, height() - 28), 4, 4);
        }
        p.setPen(palette::Ink);
        p.setFont(sheetFont(24, true));
        p.drawText(QRect(0, 44, width(), 50), Qt::AlignCenter, QStringLiteral("Quenor Typing"));
        p.setFont(sheetFont(11, false));
        p.drawText(QRect(0, 88, width(), 20), Qt::AlignCenter, QStringLiteral("タイピング成績表"));
        // Centred horizontally, 60 pixels above the sheet's bottom edge.
        paintFrog(p, QPointF(width() / 2.0, 826));
    }

    static void paintFrog(QPainter& p, QPointF c) {
        p.setPen(QPen(palette::Ink, 2));
        p.setBrush(palette::Pond);
        p.drawEllipse(c + QPointF(0, 8), 46, 30);
        p.drawEllipse(c + QPointF(-24, -18), 14, 14);
        p.drawEllipse(c + QPointF(24, -18), 14, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(-24, -18), 8, 8);
        p.drawEllipse(c + QPointF(24, -18), 8, 8);
        p.setBrush(palette::Ink);
        p.drawEllipse(c + QPointF(-22, -17), 3.5, 3.5);
        p.drawEllipse(c + QPointF(26, -17), 3.5, 3.5);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, giving a 140-degree arc starting at 200 degrees,
        // drawn below the eyes.
        p.drawArc(QRectF(c.x() - 20, c.y() - 4, 40, 22), 200 * 16, 140 * 16);
    }
};

FrmPic::FrmPic() : Screen(QStringLiteral("frmPic"), QStringLiteral("lblWrdOK"), QSize(800, 600)) {
    picBase0_ = new SheetLayout(this);
    picBase0_->setObjectName(QStringLiteral("picBase0"));
    // px(330) and px(930) give 22, 62, the same spot picBase1 is given below, so the copy lines
    // up.
    picBase0_->move(px(330), px(930));
    for (const Heading& h : Headings) {
        auto* l = new QLabel(QString::fromUtf8(h.caption), picBase0_);
        l->setFont(sheetFont(h.points, h.bold));
        l->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        // Headings are sized to their text and only moved, while value labels take a fixed box.
        l->adjustSize();
        l->move(px(h.left), px(h.top));
    }
    for (const Value& v : Values) {
        auto* l = new FitLabel(picBase0_);
        // This object name is how sheetLabel finds the label.
        l->setObjectName(QString::fromLatin1(v.name));
        l->setFont(sheetFont(v.points, v.bold));
        l->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        l->setAlignment(alignmentOf(v.align));
        l->setGeometry(twipRect(v.left, v.top, v.width, v.height));
    }
    auto* perfect =
        new ArtPicture(QStringLiteral("Perfect!!"), QStringLiteral("sheet_perfect"), palette::Pond, picBase0_);
    perfect->setObjectName(QStringLiteral("imgState0"));
    // Both state pictures share nearly the same box; showState decides which is visible.
    perfect->setGeometry(twipRect(3240, 10275, 2940, 660));
    auto* timeout =
        new ArtPicture(QStringLiteral("Timeout!"), QStringLiteral("sheet_timeout"), palette::Red, picBase0_);
    timeout->setObjectName(QStringLiteral("imgState1"));
    timeout->setGeometry(twipRect(3240, 10320, 2940, 660));

    lblGrate_ = new QLabel(picBase0_);
    lblGrate_->setObjectName(QStringLiteral("lblGrate"));
    lblGrate_->setFont(sheetFont(21.75, true, "ＭＳ ゴシック"));
    lblGrate_->setStyleSheet(paletteStyle(QStringLiteral("color: {SheetGrey}; background: transparent;")));
    lblGrate_->setAlignment(Qt::AlignCenter);
    lblGrate_->setGeometry(twipRect(525, 11115, 8430, 495));
    // Hidden until setPraise gives it a value.
    lblGrate_->hide();
    // The layout is never shown itself; it reaches the page only through renderPage's copy into
    // picBase1.
    picBase0_->hide();

    picBase1_ = new PictureBox(this);
    picBase1_->setObjectName(QStringLiteral("picBase1"));
    picBase1_->setGeometry(px(330), px(930), SheetWidth, SheetHeight);
}

bool FrmPic::formLoad() {
    // The form is sized to 10020 × 15240 twips and never shown.
    setFixedSize(px(10020), px(15240));
    return true;
}

QWidget& FrmPic::picBase0() const {
    return *picBase0_;
}

void FrmPic::fill(const ShownRun& run) {
    for (const SheetField& f : SheetFields) {
        QLabel* label = sheetLabel(QString::fromLatin1(f.sheetLabel));
        // Labels are filled one at a time, so a missing name throws after the earlier labels have
        // already changed.
        if (!label) throw AppError(err::OwnError, QStringLiteral("印刷用紙のラベルがありません。"));
        label->setText(run.text(f.shows));
    }
    // A timed-out run shows imgState1; any other run shows imgState0.
    showState(isTimeOut(run.clear) ? 1 : 0);
    setPraise(praiseLine(run.clear, run.text(ResultLabel::lblCorrectWord)));
}

QImage FrmPic::renderPage(const ShownRun& run) {
    fill(run);
    // The repaint comes before the copy so the new texts are what gets painted.
    repaint();
    gzPaintToPicture(picBase0(), picBase1());
    return picBase1().picture();
}

QLabel* FrmPic::sheetLabel(const QString& name) const {
    return picBase0_->findChild<QLabel*>(name);
}

void FrmPic::showState(int onTop) {
    auto* top = picBase0_->findChild<QWidget*>(QStringLiteral("imgState%1").arg(onTop));
    auto* other = picBase0_->findChild<QWidget*>(QStringLiteral("imgState%1").arg(1 - onTop));
    // raise puts the chosen picture above its sibling as well as showing it.
    top->show();
    top->raise();
    other->hide();
}

int FrmPic::stateOnTop() const {
    for (int i = 0; i < 2; ++i)
        if (!picBase0_->findChild<QWidget*>(QStringLiteral("imgState%1").arg(i))->isHidden()) return i;
    return -1;
}

void FrmPic::setPraise(const std::optional<QString>& text) {
    lblGrate_->setText(text.value_or(QString()));
    // An empty string still shows the label; only a missing value hides it.
    lblGrate_->setVisible(text.has_value());
}

}  // namespace quenor
