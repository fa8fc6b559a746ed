/*
 * Checks the picture files in the built program folder. Each bitmap the program loads by name must
 * be a 24-bit BMP of a fixed size, and each screen artwork a PNG of a fixed size. The art
 * generator, run again into a fresh folder, must write byte-identical files. loadedPictures and
 * screenArtworkFiles build the expected path and size lists all three tests share: 111 bitmaps and
 * 73 PNGs.
 */
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

struct Named {
    QString path;
    QSize size;
};

// Every picture the program loads by name, with its size.
QVector<Named> loadedPictures() {
    QVector<Named> all;
    // The lambda adds the pic/Typ folder and the .bmp suffix, so callers give only the base name.
    auto typ = [&](const QString& name, QSize size) {
        all.append({QStringLiteral("pic/Typ/") + name + QStringLiteral(".bmp"), size});
    };
    typ(QStringLiteral("FSTD"), {800, 600});
    typ(QStringLiteral("FTOUT"), {800, 600});
    for (int n = 0; n < 3; ++n) typ(QStringLiteral("TOUT%1").arg(n), {400, 300});
    for (int n = 0; n < 4; ++n) {
        typ(QStringLiteral("KLS%1").arg(n), {160, 160});
        typ(QStringLiteral("KLA%1").arg(n), {160, 160});
    }
    // Widths of BOM0 to BOM5 in order; all are 48 pixels high.
    const int fuseWidths[] = {80, 60, 80, 80, 60, 80};
    for (int n = 0; n < 6; ++n) typ(QStringLiteral("BOM%1").arg(n), {fuseWidths[n], 48});
    for (const char* kbd : {"KBD30", "KBD31", "KBD2", "KBD1"}) typ(QLatin1String(kbd), {448, 152});
    for (const char* hand : {"HNDL", "HNDLm", "HNDR", "HNDRm"}) typ(QLatin1String(hand), {131, 112});
    for (int level = 1; level <= 10; ++level) {
        typ(QStringLiteral("LV%1").arg(level), {96, 48});
        // Level and frame are simply run together: level 10, frame 4 gives LVC104.
        for (int frame = 0; frame < 5; ++frame) typ(QStringLiteral("LVC%1%2").arg(level).arg(frame), {96, 96});
    }
    all.append({QStringLiteral("pic/menu/wt00.bmp"), {360, 240}});
    all.append({QStringLiteral("pic/menu/wt01.bmp"), {360, 240}});
    for (int i = 0; i < 22; ++i)
        all.append({QStringLiteral("pic/menu/an") + QStringLiteral("00%1").arg(i).right(2) + QStringLiteral(".bmp"),
                    {360, 240}});
    return all;
}

// The screens' own artwork under pic/ui (see assets/art/README.md).
QVector<Named> screenArtworkFiles() {
    QVector<Named> all;
    auto ui = [&](const QString& name, QSize size) {
        all.append({QStringLiteral("pic/ui/") + name + QStringLiteral(".png"), size});
    };
    for (const char* bg : {"bg_name", "bg_menu", "bg_result", "bg_graph", "bg_cfg"}) ui(QLatin1String(bg), {800, 600});
    for (const char* button :
         {"btn_select", "btn_entry", "btn_option", "btn_end", "btn_back", "btn_random", "btn_word", "btn_text",
          "btn_lesson", "btn_print", "btn_graph", "btn_send", "btn_start", "btn_help"}) {
        ui(QLatin1String(button), {140, 44});
        // Each button has a pressed face with the _down suffix and the same size.
        ui(QLatin1String(button) + QStringLiteral("_down"), {140, 44});
    }
    // Faces of other sizes: the graph's item buttons, the up-down arrows,
    // the small windows' buttons.
    const struct {
        const char* name;
        QSize size;
    } otherFaces[] = {
        {"btn_csv", {120, 44}},      {"btn_keys", {160, 44}},        {"btn_keys_graph", {160, 44}},
        {"btn_weakkeys", {140, 44}}, {"btn_item1", {38, 38}},        {"btn_item2", {38, 38}},
        {"btn_item3", {38, 38}},     {"btn_item4", {38, 38}},        {"updown_up", {44, 31}},
        {"updown_down", {44, 31}},   {"btn_back_small", {118, 40}},  {"btn_ok", {96, 32}},
        {"btn_cancel", {110, 40}},   {"btn_cancel_small", {90, 28}},
    };
    for (const auto& face : otherFaces) {
        ui(QLatin1String(face.name), face.size);
        ui(QLatin1String(face.name) + QStringLiteral("_down"), face.size);
    }
    ui(QStringLiteral("wait"), {199, 55});
    ui(QStringLiteral("sending"), {200, 55});
    ui(QStringLiteral("help"), {500, 375});
    ui(QStringLiteral("state_perfect"), {260, 90});
    ui(QStringLiteral("state_timeout"), {260, 90});
    ui(QStringLiteral("sheet_bg"), {624, 886});
    ui(QStringLiteral("sheet_perfect"), {196, 44});
    ui(QStringLiteral("sheet_timeout"), {196, 44});
    for (const char* head : {"head_name", "head_date", "head_choose"}) ui(QLatin1String(head), {140, 34});
    ui(QStringLiteral("graph_panel"), {489, 389});
    return all;
}

int bitsPerPixelOfBmp(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // 30 bytes reach the 16-bit bit count a BMP stores at offset 28, after the 14-byte file header
    // and 14 bytes into the info header.
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM")) return -1;
    // The two bytes are read little-endian, so bytes 24 and 0 give 24; any open, length or
    // signature failure returns -1, which fails the check against 24.
    return static_cast<unsigned char>(header[28]) | (static_cast<unsigned char>(header[29]) << 8);
}

TEST(Pictures, EveryPictureTheProgramLoadsIsA24BitBitmapOfItsSize) {
    const QDir folder(test::builtProgramFolder());
    for (const Named& n : loadedPictures()) {
        SCOPED_TRACE(n.path.toStdString());
        const QString path = folder.filePath(n.path);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_EQ(bitsPerPixelOfBmp(path), 24);
        // A file Qt cannot read gives a null image with an invalid size, so it fails here too.
        EXPECT_EQ(QImage(path).size(), n.size);
    }
}

TEST(Pictures, EveryScreenArtworkIsAPngOfItsSize) {
    const QDir folder(test::builtProgramFolder());
    for (const Named& n : screenArtworkFiles()) {
        SCOPED_TRACE(n.path.toStdString());
        // The PNG format is forced, so a file in another format under the .png name gives a null
        // image.
        const QImage image(folder.filePath(n.path), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), n.size);
    }
}

TEST(Pictures, TheGeneratorWritesTheSameBytesOnEveryRun) {
    QTemporaryDir again;
    QProcess generator;
    generator.start(QStringLiteral(QUENOR_ARTGEN), {again.path()});
    // The generator gets five minutes to write into the folder given as its only argument.
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    const QDir built(test::builtProgramFolder());
    QVector<Named> all = loadedPictures() + screenArtworkFiles();
    int files = 0;
    for (const char* sub : {"pic/Typ", "pic/menu", "pic/ui"}) {
        // Only files in the three picture folders are compared and counted.
        for (const QString& name : QDir(QDir(again.path()).filePath(QLatin1String(sub))).entryList(QDir::Files)) {
            const QString relative = QLatin1String(sub) + QLatin1Char('/') + name;
            SCOPED_TRACE(relative.toStdString());
            QFile fresh(QDir(again.path()).filePath(relative));
            QFile shipped(built.filePath(relative));
            ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
            // Byte equality with the built copy: regenerating must not change a single byte.
            EXPECT_TRUE(fresh.readAll() == shipped.readAll());
            ++files;
        }
    }
    // Nothing beyond the named pictures is written, and nothing is missing.
    EXPECT_EQ(files, all.size());
}

}  // namespace
