// The other screens' own artwork (PNG files under pic/ui): backgrounds,
// button faces, the waiting and sending notices, the help picture, the
// result state pictures and the printed sheet.

#include "ArtKit.h"

#include <QtMath>

namespace quenor::art {

namespace {

// Short names for the button colours used in the table in addScreenArtwork.
const QColor& kGo = colour::ButtonGo;
const QColor& kBack = colour::ButtonBack;
const QColor& kOption = colour::ButtonOption;
const QColor& kSend = colour::ButtonSend;

// The band runs from x = 16 to 784, leaving equal 16 px margins on the 800-wide backgrounds.
void titleBand(QPainter& p, const QString& caption) {
    const QRectF band(16, 12, 768, 56);
    outlinedWithShadow(p, roundedRect(band, 8), colour::Paper);
    outlinedText(p, band, caption, japaneseFace(30, true), colour::Pond, 2);
}

// Layers are painted in order: sky, clouds, meadow, panel, title band, frog. Each one covers the
// ones before it, so the frog must come after the band to peek over it.
QImage screenBackground(const QString& caption) {
    QImage image = canvas(800, 600);
    QPainter p;
    beginPaint(p, image);
    p.fillRect(image.rect(), verticalGradient(0, 600, colour::Sky, colour::SkyPale));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPath(cloud(QPointF(110, 110), 44));
    p.drawPath(cloud(QPointF(690, 120), 38));
    // The meadow where the navigation buttons stand.
    QPainterPath meadow;
    meadow.moveTo(0, 530);
    meadow.cubicTo(200, 505, 560, 515, 800, 528);
    meadow.lineTo(800, 600);
    meadow.lineTo(0, 600);
    meadow.closeSubpath();
    // The gradient starts at y = 505, above the curve's highest point, so the whole meadow runs
    // from the lighter green at its top to the darker one at the bottom.
    outlined(p, meadow, verticalGradient(505, 600, QColor(0xA8, 0xDE, 0x9A), QColor(0x7C, 0xC7, 0x74)), 2);
    // The paper panel for the controls.
    outlinedWithShadow(p, roundedRect(QRectF(40, 88, 720, 420), 8), colour::Paper);
    titleBand(p, caption);
    // The frog peeks over the title band's left end.
    p.save();
    p.translate(30, 2);
    // The frog's 160-unit box scaled by 0.36 is about 58 px, placed at (30, 2) to span x 30–88 and
    // y 2–60. That overlaps the band, which begins at (16, 12).
    p.scale(0.36, 0.36);
    drawFrog(p, FrogMood::LookAround, false);
    p.restore();
    p.end();
    return image;
}

// A small notice: a picture on the left, one line of text.
QImage notice(int width, int height, const QString& text, bool nest) {
    QImage image = canvas(width, height);
    QPainter p;
    beginPaint(p, image);
    outlined(p, roundedRect(QRectF(1, 1, width - 2, height - 2), 8),
             verticalGradient(0, height, colour::Paper, colour::SkyPale));
    if (nest) {
        QPainterPath bowl;
        bowl.moveTo(8, 30);
        bowl.quadTo(27, 58, 46, 30);
        bowl.quadTo(27, 40, 8, 30);
        bowl.closeSubpath();
        for (const QPointF& c : {QPointF(18, 26), QPointF(36, 26), QPointF(27, 22)}) {
            QPainterPath egg;
            egg.addEllipse(c, 7, 9);
            outlined(p, egg, QColor(0xFF, 0xF6, 0xE4), 1.5);
        }
        // The bowl is drawn after the eggs, so it hides their lower parts and they seem to sit
        // inside it.
        outlined(p, bowl, QColor(0xB8, 0x86, 0x4B), 1.5);
    } else {
        drawBird(p, QPointF(27, 30), 38, QColor(0x4D, 0xA0, 0xE8), QColor(0xFF, 0xC8, 0x8A), 50, false);
    }
    p.setPen(colour::Ink);
    p.setFont(japaneseFace(13, true));
    p.drawText(QRectF(52, 0, width - 56, height), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.end();
    return image;
}

QImage helpPicture() {
    QImage image = canvas(500, 375);
    QPainter p;
    beginPaint(p, image);
    p.fillRect(image.rect(), verticalGradient(0, 375, colour::SkyPale, colour::Paper));
    outlined(p, roundedRect(QRectF(1, 1, 498, 373), 8), Qt::NoBrush);
    outlinedWithShadow(p, roundedRect(QRectF(12, 10, 476, 46), 8), colour::Paper);
    outlinedText(p, QRectF(12, 10, 476, 46), QStringLiteral("ホームポジション"), japaneseFace(26, true), colour::Pond,
                 2);
    p.setPen(colour::Ink);
    p.setFont(japaneseFace(13, false));
    p.drawText(QRectF(12, 60, 476, 22), Qt::AlignCenter,
               QStringLiteral("人差し指を F と J に置き、キーの色と同じ色の指で打ちます"));
    // The keyboard with both hands is drawn 4 px inside its panel at (22, 84).
    const QImage keyboard = lessonKeyboardWithHands();
    outlinedWithShadow(p, roundedRect(QRectF(22, 84, 456, 160), 8), colour::Paper);
    p.drawImage(QPointF(26, 88), keyboard);
    // The colour of each finger.
    struct Chip {
        const char16_t* word;
        QColor colour;
    };
    // These colours repeat fingerColour in Keyboards.cpp, and each chip must match the keys it
    // explains, so a change in one place needs the same change in the other.
    const Chip chips[] = {{u"小指", QColor(0xFF, 0xC2, 0xD4)},
                          {u"薬指", QColor(0xFF, 0xE3, 0x8A)},
                          {u"中指", QColor(0xBF, 0xEC, 0xA6)},
                          {u"人差し指", QColor(0xB4, 0xDD, 0xFF)},
                          {u"親指", QColor(0xE4, 0xD4, 0xFF)}};
    qreal x = 26;
    for (const Chip& c : chips) {
        const QString word = QString::fromUtf16(c.word);
        p.setFont(japaneseFace(14, true));
        // Each chip is as wide as its word plus 34 px of padding, and chips follow each other with
        // 10 px gaps from x = 26.
        const qreal w = QFontMetricsF(p.font()).horizontalAdvance(word) + 34;
        outlined(p, roundedRect(QRectF(x, 258, w, 30), 8), c.colour, 2);
        p.setPen(colour::Ink);
        p.drawText(QRectF(x, 258, w, 30), Qt::AlignCenter, word);
        x += w + 10;
    }
    p.setFont(japaneseFace(13, false));
    p.drawText(QRectF(26, 300, 330, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("打ったら指はホームポジションに戻します。\n手もとを見ないで打てるように練習しよう！"));
    // The Back button sits in the bottom right corner (360, 318, 120, 40).
    p.end();
    return image;
}

// The result screen's state pictures, with the frog beside the words.
QImage resultState(bool perfect) {
    // The frog at half scale fills an 80 px box from x = 6 to 86. The words start at x = 88, so
    // the two never overlap.
    QImage image = canvas(260, 90);
    QPainter p;
    beginPaint(p, image);
    const QColor fill = perfect ? QColor(0xFF, 0xF4, 0xC8) : QColor(0xE8, 0xE2, 0xE0);
    outlinedWithShadow(p, roundedRect(QRectF(2, 2, 256, 82), 10), fill);
    p.save();
    p.translate(6, 4);
    p.scale(0.5, 0.5);
    drawFrog(p, perfect ? FrogMood::Cleared : FrogMood::TimeOut, false);
    p.restore();
    outlinedText(p, QRectF(88, 4, 168, 78), perfect ? QStringLiteral("Perfect!") : QStringLiteral("Time Out"),
                 latinFace(30, true), perfect ? colour::Orange : colour::Red, 2.5);
    p.end();
    return image;
}

// The printed sheet's state pictures (196 × 44).
QImage sheetState(bool perfect) {
    // This canvas is filled with white, unlike the result pictures, so it blends into the white
    // sheet.
    QImage image = canvas(196, 44, colour::White);
    QPainter p;
    beginPaint(p, image);
    outlined(p, roundedRect(QRectF(1, 1, 194, 42), 8), perfect ? QColor(0xFF, 0xF4, 0xC8) : QColor(0xEE, 0xEA, 0xE8));
    outlinedText(p, QRectF(0, 0, 196, 44), perfect ? QStringLiteral("Perfect!!") : QStringLiteral("Timeout!"),
                 latinFace(26, true), perfect ? colour::Orange : colour::Red, 2);
    p.end();
    return image;
}

// The sheet's background: a border, the title at the top, the frog and the
// level bird at the bottom; the middle stays white for the printed fields.
QImage sheetBackground() {
    // Two nested borders are inset 8 and 16 px, and a star marks each corner of the inner one. The
    // bottom line from x = 150 to 474 is centred on the 624 px width.
    QImage image = canvas(624, 886, colour::White);
    QPainter p;
    beginPaint(p, image);
    outlined(p, roundedRect(QRectF(8, 8, 608, 870), 14), Qt::NoBrush, 3, colour::Pond);
    outlined(p, roundedRect(QRectF(16, 16, 592, 854), 10), Qt::NoBrush, 1.5, colour::Sky);
    for (const QPointF& c : {QPointF(22, 22), QPointF(602, 22), QPointF(22, 864), QPointF(602, 864)})
        outlined(p, star(c, 10, 4.5), colour::Yellow, 1.5);
    outlinedText(p, QRectF(0, 30, 624, 60), QStringLiteral("Quenor Typing"), latinFace(40, true), colour::Sky, 2.5);
    p.setPen(colour::Ink);
    p.setFont(japaneseFace(14, true));
    p.drawText(QRectF(0, 86, 624, 22), Qt::AlignCenter, QStringLiteral("タイピング成績表"));
    p.save();
    p.translate(40, 770);
    // At 0.62 the frog's 160-unit box is about 99 px, placing it between y = 770 and about 869,
    // inside the inner border.
    p.scale(0.62, 0.62);
    drawFrog(p, FrogMood::Croak, false);
    p.restore();
    drawBird(p, QPointF(540, 820), 80, QColor(0x4D, 0xA0, 0xE8), QColor(0xFF, 0xC8, 0x8A), 40, true);
    p.setPen(QPen(colour::Pond, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 860), QPointF(474, 860));
    p.end();
    return image;
}

QImage heading(const QString& word) {
    // The canvas is transparent and the badge is inset 2 px, leaving 4 px below it within the 34
    // px height.
    QImage image = clearCanvas(140, 34);
    QPainter p;
    beginPaint(p, image);
    outlinedWithShadow(p, roundedRect(QRectF(2, 2, 136, 28), 8), colour::Sky);
    outlinedText(p, QRectF(2, 2, 136, 28), word, japaneseFace(17, true), colour::White, 1.5);
    p.end();
    return image;
}

QImage graphPanel() {
    QImage image = canvas(489, 389, QColor(0xF0, 0xF2, 0xF4));
    QPainter p;
    beginPaint(p, image);
    p.setPen(QPen(QColor(0xD8, 0xDC, 0xE0), 1));
    for (int y = 20; y <= 350; y += 33) p.drawLine(50, y, 450, y);
    p.end();
    return image;
}

}  // namespace

void addScreenArtwork(PictureList& out) {
    const struct {
        const char* name;
        const char16_t* caption;
    } backgrounds[] = {
        {"bg_name", u"ユーザー選択"}, {"bg_menu", u"ジャンル選択"}, {"bg_result", u"タイピング結果"},
        {"bg_graph", u"成績グラフ"},  {"bg_cfg", u"効果音の設定"},
    };
    // Each entry becomes pic/ui/<name>.png, drawn with its caption in the title band.
    for (const auto& b : backgrounds)
        out.append({QStringLiteral("pic/ui/%1.png").arg(QLatin1String(b.name)),
                    screenBackground(QString::fromUtf16(b.caption))});

    // The faces of the command buttons, 140 × 44 unless told. A pressed face
    // is the face's hue darker, or a hue of its own where the pressed state
    // is the current choice (the graph's items turn orange).
    const struct {
        const char* name;
        const char16_t* word;
        QColor fill;
        int width = 140;
        int height = 44;
        // Entries that give fewer values keep these defaults. btn_csv, for example, is 120 × 44,
        // and a default-constructed (invalid) pressedFill makes the pressed face reuse fill.
        QColor pressedFill = QColor();
    } buttons[] = {
        {"btn_select", u"SELECT", kGo},
        {"btn_entry", u"ENTRY", kGo},
        {"btn_option", u"Option", kOption},
        {"btn_end", u"END", kBack},
        {"btn_back", u"Back▶", kBack},
        {"btn_random", u"RANDOM", kGo},
        {"btn_word", u"WORD", kGo},
        {"btn_text", u"TEXT", kGo},
        {"btn_lesson", u"LESSON", colour::ButtonChoice},
        {"btn_print", u"Print", kOption},
        {"btn_graph", u"Graph", kOption},
        {"btn_send", u"いますぐ送る", kSend},
        {"btn_start", u"START", kGo},
        {"btn_help", u"HELP", kOption},
        {"btn_csv", u"CSV保存", kOption, 120},
        {"btn_keys", u"キー別", kOption, 160},
        {"btn_keys_graph", u"グラフ", kOption, 160},
        {"btn_weakkeys", u"苦手キー", colour::ButtonChoice},
        {"btn_item1", u"1", kGo, 38, 38, colour::Orange},
        {"btn_item2", u"2", kGo, 38, 38, colour::Orange},
        {"btn_item3", u"3", kGo, 38, 38, colour::Orange},
        {"btn_item4", u"4", kGo, 38, 38, colour::Orange},
        {"updown_up", u"▲", colour::ButtonChoice, 44, 31},
        {"updown_down", u"▼", colour::ButtonChoice, 44, 31},
        {"btn_back_small", u"Back▶", kBack, 118, 40},
        {"btn_ok", u"OK", kGo, 96, 32},
        {"btn_cancel", u"キャンセル", kBack, 110, 40},
        {"btn_cancel_small", u"キャンセル", kBack, 90, 28},
    };
    // Each of the 28 buttons yields two images, <name>.png and <name>_down.png, 56 in all. The
    // pressed one is drawn with pressedFill when that colour is valid.
    for (const auto& b : buttons) {
        const QString word = QString::fromUtf16(b.word);
        out.append({QStringLiteral("pic/ui/%1.png").arg(QLatin1String(b.name)),
                    buttonFace(word, b.fill, false, b.width, b.height)});
        out.append({QStringLiteral("pic/ui/%1_down.png").arg(QLatin1String(b.name)),
                    buttonFace(word, b.pressedFill.isValid() ? b.pressedFill : b.fill, true, b.width, b.height)});
    }
    out.append({QStringLiteral("pic/ui/wait.png"), notice(199, 55, QStringLiteral("しばらく\nお待ちください…"), true)});
    out.append({QStringLiteral("pic/ui/sending.png"), notice(200, 55, QStringLiteral("送信中です…"), false)});
    out.append({QStringLiteral("pic/ui/help.png"), helpPicture()});
    out.append({QStringLiteral("pic/ui/state_perfect.png"), resultState(true)});
    out.append({QStringLiteral("pic/ui/state_timeout.png"), resultState(false)});
    out.append({QStringLiteral("pic/ui/sheet_bg.png"), sheetBackground()});
    out.append({QStringLiteral("pic/ui/sheet_perfect.png"), sheetState(true)});
    out.append({QStringLiteral("pic/ui/sheet_timeout.png"), sheetState(false)});
    out.append({QStringLiteral("pic/ui/head_name.png"), heading(QStringLiteral("Name"))});
    out.append({QStringLiteral("pic/ui/head_date.png"), heading(QStringLiteral("Date"))});
    out.append({QStringLiteral("pic/ui/head_choose.png"), heading(QStringLiteral("Choose..."))});
    out.append({QStringLiteral("pic/ui/graph_panel.png"), graphPanel()});
}

}  // namespace quenor::art
