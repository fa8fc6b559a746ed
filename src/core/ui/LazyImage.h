#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace quenor {

// A picture file that is checked when a screen loads and decoded only when
// the screen first shows it: screens loaded hidden at start keep no pixels.
class LazyImage {
public:
    // Reads the file's header: false when it is missing or no picture.
    bool setFile(const QString& path);
    const QString& file() const { return path_; }
    // The picture's size, known from its header.
    QSize size() const { return size_; }
    // The decoded picture (decoded on the first call).
    const QImage& image() const;

private:
    QString path_;
    QSize size_;
    mutable QImage image_;
    mutable bool decoded_ = false;
};

}  // namespace quenor
