#pragma once

#include "support/TestProgram.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

namespace quenor::test {

// Every picture of pic/Typ the typing screen loads (levels 1 to 10).
inline QStringList typPictureNames() {
    QStringList names{QStringLiteral("FSTD"), QStringLiteral("FTOUT"), QStringLiteral("KBD30"), QStringLiteral("KBD31"),
                      QStringLiteral("KBD2"), QStringLiteral("KBD1"),  QStringLiteral("HNDL"),  QStringLiteral("HNDLm"),
                      QStringLiteral("HNDR"), QStringLiteral("HNDRm")};
    for (int i = 0; i <= 2; ++i) names << QStringLiteral("TOUT%1").arg(i);
    for (int i = 0; i <= 3; ++i) names << QStringLiteral("KLS%1").arg(i) << QStringLiteral("KLA%1").arg(i);
    for (int i = 0; i <= 5; ++i) names << QStringLiteral("BOM%1").arg(i);
    for (int level = 1; level <= 10; ++level) {
        names << QStringLiteral("LV%1").arg(level);
        for (int f = 0; f <= 4; ++f) names << QStringLiteral("LVC%1%2").arg(level).arg(f);
    }
    return names;
}

// The program's generated pictures when the build has them; otherwise small
// plain stand-ins with the same names, so that the screen can load.
inline void ensureTypPictures(const TempProgramFolder& folder) {
    const QDir typ(folder.file(QStringLiteral("pic/Typ")));
    QDir().mkpath(typ.path());
    for (const QString& name : typPictureNames()) {
        const QString path = typ.filePath(name + QStringLiteral(".bmp"));
        if (QFile::exists(path)) continue;
        const bool keyboard = name.startsWith(QStringLiteral("KBD"));
        const bool screen = name == QStringLiteral("FSTD") || name == QStringLiteral("FTOUT");
        QImage image(screen ? QSize(800, 600) : keyboard ? QSize(448, 152) : QSize(48, 48), QImage::Format_RGB32);
        image.fill(keyboard ? QColor(Qt::lightGray) : QColor(0x7E, 0xC8, 0xF0));
        image.save(path, "BMP");
    }
}

}  // namespace quenor::test
