/*
 * Supplies the shared look of the screens: named font families, palette colours filled into style
 * sheets, painted panels and backgrounds, and artwork from the program folder.
 * prefetchScreenArtwork puts a decoding future under a name in a function-local map. The next
 * screenArtwork call for that name moves the future out, erases the entry and waits on it; any
 * other call reads the file directly.
 */
#include "core/ui/Artwork.h"

#include "core/Platform.h"
#include "core/StartHelper.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <future>
#include <map>

namespace quenor {

QFont japaneseFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont monospaceFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    return f;
}

void loadFontList() {
    // The returned list is discarded; the call only reads the font list early.
    QFontDatabase::families();
}

namespace {

QString artworkPath(const QString& name) {
    return programPath(QStringLiteral("pic/ui/") + name + QStringLiteral(".png"));
}

// Pictures being decoded ahead, by name; each is taken once.
std::map<QString, std::future<QImage>>& prefetched() {
    static std::map<QString, std::future<QImage>> pictures;
    return pictures;
}

}  // namespace

QImage screenArtwork(const QString& name) {
    const auto ahead = prefetched().find(name);
    if (ahead != prefetched().end()) {
        std::future<QImage> picture = std::move(ahead->second);
        prefetched().erase(ahead);
        return picture.get();
    }
    return QImage(artworkPath(name));
}

void prefetchScreenArtwork(const QString& name) {
    // Assigning over a name still being decoded waits for that decode, because a std::async future
    // blocks in its destructor. The path is built on the calling thread, and runAsStartHelper
    // lowers only the decoding thread.
    prefetched()[name] = std::async(std::launch::async, [path = artworkPath(name)] {
        runAsStartHelper();
        return QImage(path);
    });
}

void paintPaperPanel(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(area, 8, 8);
    // The shadow is the same rounded shape 2 px lower. It is filled first, so the paper covers all
    // of it except a strip along the bottom edge.
    p.fillPath(path.translated(0, 2), palette::PanelShadow);
    p.fillPath(path, palette::Paper);
    p.setPen(QPen(palette::Ink, 2));
    p.drawPath(path);
    p.restore();
}

QString paletteStyle(const QString& sheet) {
    const struct {
        const char* name;
        const QColor& colour;
    } names[] = {
        {"{Ink}", palette::Ink},
        {"{Red}", palette::Red},
        {"{Paper}", palette::Paper},
        {"{Pond}", palette::Pond},
        {"{White}", palette::White},
        {"{Frame}", palette::Frame},
        {"{DisabledFill}", palette::DisabledFill},
        {"{Selection}", palette::Selection},
        {"{Link}", palette::Link},
        {"{Note}", palette::Note},
        {"{SheetGrey}", palette::SheetGrey},
    };
    QString out = sheet;
    // Each brace name is replaced wherever it occurs; a name not in the table stays in the sheet
    // as written.
    for (const auto& n : names) out.replace(QLatin1String(n.name), palette::css(n.colour));
    return out;
}

QString inkTextStyle() {
    return paletteStyle(QStringLiteral("color: {Ink};"));
}

void paintScreenBackground(QPainter& p, const QRect& area, const QString& caption) {
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, palette::Sky);
    sky.setColorAt(1, palette::SkyPale);
    p.fillRect(area, sky);
    if (area.height() < 200) return;  // small notices have no title band
    // The band is inset 16 px on each side and 12 px from the top, so an 800 px wide screen gets a
    // band 768 px wide and 56 px tall.
    const QRect band(area.left() + 16, area.top() + 12, area.width() - 32, 56);
    paintPaperPanel(p, band);
    p.setPen(palette::Ink);
    p.setFont(japaneseFont(28, true));
    p.drawText(band, Qt::AlignCenter, caption);
}

}  // namespace quenor
