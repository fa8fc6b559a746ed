/*
 * Records a picture's path and header size up front and decodes the pixels only on the first
 * image() call, which then caches them.
 */
#include "core/ui/LazyImage.h"

#include <QImageReader>

namespace quenor {

bool LazyImage::setFile(const QString& path) {
    path_ = path;
    image_ = QImage();
    decoded_ = false;
    QImageReader reader(path);
    size_ = reader.canRead() ? reader.size() : QSize();
    return size_.isValid();
}

const QImage& LazyImage::image() const {
    if (!decoded_) {
        decoded_ = true;
        image_ = QImage(path_);
    }
    return image_;
}

}  // namespace quenor
