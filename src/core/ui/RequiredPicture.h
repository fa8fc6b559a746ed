#pragma once

#include "core/ui/LazyImage.h"

#include <QImage>
#include <QString>

namespace quenor {

// Pictures a screen cannot load without. A missing or unreadable file is
// the "file not found" error (53) of the screen's load, whose description
// names the file: "ファイルが見つかりません。 FSTD.bmp".

// The decoded picture.
QImage loadRequiredPicture(const QString& path);
// The picture checked now and decoded when first shown.
LazyImage checkRequiredPicture(const QString& path);

}  // namespace quenor
