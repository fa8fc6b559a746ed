/*
 * Both loaders turn an unreadable picture into the same AppError naming only the file's bare name;
 * loadRequiredPicture decodes at once, checkRequiredPicture leaves decoding to LazyImage.
 */
#include "core/ui/RequiredPicture.h"

#include "core/AppError.h"

#include <QFileInfo>

namespace quenor {

namespace {

AppError pictureNotFound(const QString& path) {
    return AppError(err::NoSuchFile, QStringLiteral("ファイルが見つかりません。 ") + QFileInfo(path).fileName());
}

}  // namespace

QImage loadRequiredPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) throw pictureNotFound(path);
    return image;
}

LazyImage checkRequiredPicture(const QString& path) {
    LazyImage picture;
    if (!picture.setFile(path)) throw pictureNotFound(path);
    return picture;
}

}  // namespace quenor
