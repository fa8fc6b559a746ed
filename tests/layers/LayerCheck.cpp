/*
 * Checks a source tree's include lines against a table of allowed folder-to-folder includes and
 * two core-library rules. layerFaults collects and sorts every .cpp and .h under the scanned
 * folders and passes each to checkFile. checkFile maps the file and each quoted include to a
 * folder and appends one message per broken rule to a shared list. Angle includes are checked only
 * against the widget-header names.
 */
#include "LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quenor::test {

namespace {

const QString kCoreUi = QStringLiteral("core/ui");

QString withoutComment(const QString& line) {
    // Everything from the first '#' on is dropped, so a line holding only a comment becomes empty.
    const qsizetype hash = line.indexOf(u'#');
    return (hash < 0 ? line : line.left(hash)).trimmed();
}

// The header's name as a widget-module header would be spelt:
// <QWidget> and <QtWidgets/QWidget> both give "QWidget".
bool isWidgetHeader(const QString& angleInclude, const QSet<QString>& widgetHeaders) {
    // Module-prefixed includes are judged by their prefix alone; bare names such as <QWidget> must
    // be in the set.
    if (angleInclude.startsWith(QStringLiteral("QtWidgets/")) ||
        angleInclude.startsWith(QStringLiteral("QtPrintSupport/")))
        return true;
    return widgetHeaders.contains(angleInclude);
}

void checkFile(const LayerInput& input, const QString& path, QStringList& faults) {
    const QDir root(input.root);
    const QString relative = root.relativeFilePath(path);
    const QString from = folderOfFile(relative);
    // Membership is by absolute path, so coreFiles must hold paths in the same form QFileInfo
    // gives.
    const bool inCore = input.coreFiles.contains(QFileInfo(path).absoluteFilePath());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        faults << relative + QStringLiteral(": cannot be read");
        return;
    }
    // Group 1 tells angle includes from quoted ones; spaces around '#' are allowed, so "  #
    // include" matches too.
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++lineNumber;
        const QRegularExpressionMatch m = includeLine.match(line);
        if (!m.hasMatch()) continue;
        const QString where = QStringLiteral("%1:%2: ").arg(relative).arg(lineNumber);
        const QString included = m.captured(2);
        if (m.captured(1) == QStringLiteral("<")) {
            if (inCore && isWidgetHeader(included, input.widgetHeaders))
                faults << where +
                              QStringLiteral("the core library may not include the widget header <%1>").arg(included);
            continue;
        }
        const QString to = folderOfInclude(included);
        // Includes with no folder part, like "Local.h", and ones whose folder is not a directory
        // under src/ are not judged.
        if (to.isEmpty() || !root.exists(QStringLiteral("src/") + to)) continue;
        // A file may always include from its own folder; otherwise its folder's table line must
        // list the target folder.
        if (to != from && !input.arrows.value(from).contains(to))
            faults << where + QStringLiteral("%1 may not include %2").arg(from, included);
        // This is checked apart from the arrow rule, so one include can give two faults, the
        // folder one first.
        const QString target = QFileInfo(root.filePath(QStringLiteral("src/") + included)).absoluteFilePath();
        if (inCore && input.uiFiles.contains(target))
            faults << where + QStringLiteral("the core library may not include the screen library's %1").arg(included);
    }
}

}  // namespace

AllowedArrows parseAllowedArrows(const QString& text, QStringList* errors) {
    AllowedArrows arrows;
    int lineNumber = 0;
    for (const QString& raw : text.split(u'\n')) {
        ++lineNumber;
        const QString line = withoutComment(raw);
        if (line.isEmpty()) continue;
        const qsizetype colon = line.indexOf(u':');
        // A colon at index 0 means an empty folder name and is treated like no colon at all.
        if (colon <= 0) {
            if (errors) *errors << QStringLiteral("line %1: no \"folder:\" in \"%2\"").arg(lineNumber).arg(line);
            continue;
        }
        const QString from = line.left(colon).trimmed();
        // The first line for a folder wins; a repeat is reported and its targets are ignored.
        if (arrows.contains(from)) {
            if (errors) *errors << QStringLiteral("line %1: %2 is listed twice").arg(lineNumber).arg(from);
            continue;
        }
        // operator[] creates the entry even when no targets follow, so "core:" gives core an empty
        // set.
        QSet<QString>& allowed = arrows[from];
        for (const QString& to : line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts)) allowed.insert(to);
    }
    return arrows;
}

QString folderOfFile(const QString& relativePath) {
    const QStringList parts = relativePath.split(u'/');
    if (parts.size() >= 2 && parts[0] == QStringLiteral("assets")) return QStringLiteral("assets");
    // This needs src, a folder and a file, so "src/Main.cpp" gives no folder; assets needs only
    // two parts.
    if (parts.size() < 3 || parts[0] != QStringLiteral("src")) return {};
    if (parts.size() >= 4 && parts[1] == QStringLiteral("core") && parts[2] == QStringLiteral("ui")) return kCoreUi;
    return parts[1];
}

QString folderOfInclude(const QString& includePath) {
    const QStringList parts = includePath.split(u'/');
    if (parts.size() < 2) return {};
    if (parts.size() >= 3 && parts[0] == QStringLiteral("core") && parts[1] == QStringLiteral("ui")) return kCoreUi;
    return parts[0];
}

QStringList layerFaults(const LayerInput& input) {
    QStringList files;
    for (const QString& folder : input.scannedFolders) {
        QDirIterator it(QDir(input.root).filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    // Directory iteration order depends on the filesystem; sorting keeps the fault list in a
    // stable order.
    files.sort();
    QStringList faults;
    for (const QString& path : files) checkFile(input, path, faults);
    return faults;
}

}  // namespace quenor::test
