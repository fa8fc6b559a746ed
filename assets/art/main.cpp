// Draws every picture of the program folder: quenor_artgen <program folder>;
// or the desktop icon in every size: quenor_artgen --icons <icon theme folder>.
// The output depends only on this source and the installed fonts.

#include "ArtKit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: quenor_artgen <program folder>\n       quenor_artgen --icons <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    quenor::art::PictureList pictures;
    if (icons) {
        quenor::art::addAppIcons(pictures);
    } else {
        quenor::art::addKeyboardPictures(pictures);
        quenor::art::addTypingScreenPictures(pictures);
        quenor::art::addCharacterPictures(pictures);
        quenor::art::addMenuPictures(pictures);
        quenor::art::addScreenArtwork(pictures);
    }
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
