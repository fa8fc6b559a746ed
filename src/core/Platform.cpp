/*
 * Holds one process-wide Platform, made on first use and overwritten whole by installPlatform; the
 * path helpers read its folders at each call.
 */
#include "core/Platform.h"

#include <QDir>

namespace quenor {

namespace {
Platform& current() {
    static Platform p;
    return p;
}
}  // namespace

Platform& platform() {
    return current();
}

void installPlatform(const Platform& p) {
    current() = p;
}

QString programPath(const QString& relative) {
    return QDir(current().programFolder).filePath(relative);
}

QString dataPath(const QString& relative) {
    const Platform& p = current();
    return QDir(p.dataFolder.isEmpty() ? p.programFolder : p.dataFolder).filePath(relative);
}

}  // namespace quenor
