// Draws every picture of the program folder: quenor_artgen <program folder>.
// The output depends only on this source and the installed fonts.

#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenor_artgen <program folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    quenor::art::PictureList pictures;
    quenor::art::addKeyboardPictures(pictures);
    quenor::art::addTypingScreenPictures(pictures);
    quenor::art::addCharacterPictures(pictures);
    quenor::art::addMenuPictures(pictures);
    quenor::art::addScreenArtwork(pictures);
    for (const quenor::art::Picture& picture : pictures) {
        const QString path = folder.filePath(picture.path);
        QDir().mkpath(QFileInfo(path).path());
        const bool bmp = path.endsWith(QLatin1String(".bmp"));
        // The pictures of pic/Typ and pic/menu are plain 24-bit bitmaps.
        const QImage image = bmp ? picture.image.convertToFormat(QImage::Format_RGB32) : picture.image;
        if (!image.save(path, bmp ? "BMP" : "PNG")) {
            std::fprintf(stderr, "quenor_artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("quenor_artgen: %lld pictures\n", static_cast<long long>(pictures.size()));
    return 0;
}
