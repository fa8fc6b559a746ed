#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quenor::test {

// For each folder, the other folders its files may include.
using AllowedArrows = QMap<QString, QSet<QString>>;

// Reads the allowed-arrows table: "folder: other other ...", '#' comments.
// A line without a colon or a folder listed twice is added to errors.
AllowedArrows parseAllowedArrows(const QString& text, QStringList* errors);

// The folder a file of the tree belongs to ("src/core/ui/Screen.h" ->
// "core/ui", "src/typing/TypeRun.cpp" -> "typing", "assets/art/x.cpp" ->
// "assets"); empty for a file outside src/ and assets/.
QString folderOfFile(const QString& relativePath);

// The folder a quoted include names ("core/ui/Screen.h" -> "core/ui",
// "keyboard/KeyTable.h" -> "keyboard"); empty when it names none.
QString folderOfInclude(const QString& includePath);

struct LayerInput {
    QString root;                // the repository
    QStringList scannedFolders;  // relative to root: "src", "assets"
    AllowedArrows arrows;
    QSet<QString> coreFiles;      // absolute paths of the core library's files
    QSet<QString> uiFiles;        // absolute paths of the screen library's files
    QSet<QString> widgetHeaders;  // names of the QtWidgets and QtPrintSupport headers
};

// Every broken rule, one line each ("src/problems/Material.cpp:5: problems
// may not include typing/KeyTable.h"):
// - an #include "folder/..." across folders that the table does not allow;
// - a widget header included by a file of the core library;
// - a header of the screen library included by a file of the core library.
QStringList layerFaults(const LayerInput& input);

}  // namespace quenor::test
