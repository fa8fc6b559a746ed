// The layer map of src/ is the table tests/layers/allowed_arrows.txt; these
// tests keep the code to it.
#include "LayerCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quenor::test {
namespace {

// EXPECT_TRUE, not ASSERT_TRUE, because fatal gtest assertions need a void function; the failure
// is recorded and reading goes on.
QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A list written by the build, one absolute path a line.
QSet<QString> pathSet(const QString& listFile) {
    QSet<QString> out;
    // Each line is trimmed and passed through QDir::cleanPath before it is compared with the
    // absolute paths checkFile builds; blank lines are skipped.
    for (const QString& line : readText(listFile).split(u'\n', Qt::SkipEmptyParts))
        out.insert(QDir::cleanPath(line.trimmed()));
    return out;
}

QSet<QString> widgetHeaderNames() {
    QSet<QString> names;
    // QUENOR_WIDGET_HEADER_DIRS is a '|'-separated list of directories, and every file name in
    // them counts, matching bare angle includes like <QWidget>.
    for (const QString& dir : QStringLiteral(QUENOR_WIDGET_HEADER_DIRS).split(u'|', Qt::SkipEmptyParts))
        for (const QString& name : QDir(dir).entryList(QDir::Files)) names.insert(name);
    return names;
}

std::string joined(const QStringList& lines) {
    return lines.join(u'\n').toStdString();
}

void writeFile(const QDir& root, const QString& relative, const QString& text) {
    // Parent directories are created first so that nested paths like src/core/ui/Screen.h can be
    // written.
    root.mkpath(QFileInfo(root.filePath(relative)).path());
    QFile file(root.filePath(relative));
    // A failed ASSERT here returns only from writeFile; the test body keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(text.toUtf8());
}

TEST(LayerRules, TheTableListsFoldersWithTheFoldersTheyMayInclude) {
    QStringList errors;
    // Covers a comment line, a blank line, doubled spaces, a trailing comment and a folder with no
    // targets.
    const AllowedArrows arrows = parseAllowedArrows(QStringLiteral("# comment\n"
                                                                   "core:\n"
                                                                   "\n"
                                                                   "problems:  core keyboard  # trailing\n"
                                                                   "core/ui: core\n"),
                                                    &errors);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors);
    // Three entries: the comment and blank lines add none, and "core:" still adds one.
    ASSERT_EQ(arrows.size(), 3);
    EXPECT_TRUE(arrows.value(QStringLiteral("core")).isEmpty());
    EXPECT_EQ(arrows.value(QStringLiteral("problems")),
              (QSet<QString>{QStringLiteral("core"), QStringLiteral("keyboard")}));
    EXPECT_EQ(arrows.value(QStringLiteral("core/ui")), QSet<QString>{QStringLiteral("core")});
}

TEST(LayerRules, AMalformedOrRepeatedTableLineIsAnError) {
    QStringList errors;
    parseAllowedArrows(QStringLiteral("core:\nproblems core\ncore: sound\n"), &errors);
    ASSERT_EQ(errors.size(), 2) << joined(errors);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("line 2:")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("line 3:")));
}

TEST(LayerRules, FoldersOfFilesAndIncludes) {
    const struct {
        const char* path;
        const char* file;
        const char* include;
    } cases[] = {
        {"src/core/ui/Screen.h", "core/ui", "core/ui"},
        {"src/core/Database.cpp", "core", "core"},
        {"src/typing/TypeRun.h", "typing", "typing"},
        {"assets/art/Keyboards.cpp", "assets", "assets"},
        {"tests/core/x.cpp", "", "tests"},
        {"Main.h", "", ""},
    };
    // The include column is checked on the path without "src/". "tests/core/x.cpp" lies outside
    // src/ and assets/ as a file, yet names the folder tests as an include. "Main.h" has no folder
    // either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(folderOfFile(path), QString::fromLatin1(c.file));
        const QString include = path.startsWith(QStringLiteral("src/")) ? path.mid(4) : path;
        EXPECT_EQ(folderOfInclude(include), QString::fromLatin1(c.include));
    }
}

// A small tree with one of each fault and lines that are fine.
TEST(LayerRules, EachKindOfFaultIsReportedWithItsFileAndLine) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    writeFile(root, QStringLiteral("src/core/Clean.h"), QStringLiteral("#pragma once\n#include <QString>\n"));
    writeFile(root, QStringLiteral("src/core/Drawn.h"), QStringLiteral("#pragma once\n#include <QWidget>\n"));
    writeFile(root, QStringLiteral("src/core/Up.cpp"),
              QStringLiteral("#include \"core/Clean.h\"\n#include \"core/ui/Screen.h\"\n"));
    writeFile(root, QStringLiteral("src/core/ui/Screen.h"),
              QStringLiteral("#pragma once\n#include <QtWidgets/QWidget>\n#include \"core/Clean.h\"\n"));
    writeFile(root, QStringLiteral("src/typing/Keys.h"), QStringLiteral("#pragma once\n"));
    writeFile(root, QStringLiteral("src/problems/Mondai.cpp"),
              QStringLiteral("#include \"problems/Mondai.h\"\n"
                             "#include \"core/Clean.h\"\n"
                             "  #  include \"typing/Keys.h\"\n"
                             "#include <sqlcipher/sqlite3.h>\n"
                             "#include \"Local.h\"\n"));

    LayerInput input;
    input.root = root.path();
    input.scannedFolders = {QStringLiteral("src")};
    // core may include nothing else and problems only core, so Up.cpp's include of core/ui and
    // Mondai.cpp's include of typing break the table.
    input.arrows = parseAllowedArrows(QStringLiteral("core:\ncore/ui: core\nproblems: core\ntyping:\n"), nullptr);
    // Mondai.cpp and Keys.h count as core files here, so their angle includes are checked for
    // widget headers; Screen.h is a screen-library file, so its <QtWidgets/QWidget> is allowed.
    for (const char* f :
         {"src/core/Clean.h", "src/core/Drawn.h", "src/core/Up.cpp", "src/problems/Mondai.cpp", "src/typing/Keys.h"})
        input.coreFiles.insert(QFileInfo(root.filePath(QString::fromLatin1(f))).absoluteFilePath());
    input.uiFiles.insert(QFileInfo(root.filePath(QStringLiteral("src/core/ui/Screen.h"))).absoluteFilePath());
    input.widgetHeaders = {QStringLiteral("QWidget"), QStringLiteral("QPushButton")};

    const QStringList expected{
        QStringLiteral("src/core/Drawn.h:2: the core library may not include the widget header <QWidget>"),
        QStringLiteral("src/core/Up.cpp:2: core may not include core/ui/Screen.h"),
        QStringLiteral("src/core/Up.cpp:2: the core library may not include the screen library's core/ui/Screen.h"),
        QStringLiteral("src/problems/Mondai.cpp:3: problems may not include typing/Keys.h"),
    };
    EXPECT_EQ(joined(layerFaults(input)), joined(expected));
}

class TheTree : public ::testing::Test {
protected:
    const QString root = QStringLiteral(QUENOR_SOURCE_DIR);
    // Declared before arrows so that it is already constructed when arrows' initializer writes
    // parse errors into it; members initialise in declaration order.
    QStringList tableErrors;
    const AllowedArrows arrows = parseAllowedArrows(
        readText(QDir(root).filePath(QStringLiteral("tests/layers/allowed_arrows.txt"))), &tableErrors);
};

TEST_F(TheTree, HasATableLineForEveryFolderOfTheSourcesAndNoOther) {
    EXPECT_TRUE(tableErrors.isEmpty()) << joined(tableErrors);
    // core/ui and assets are not direct subfolders of src/, so they are added by hand.
    QSet<QString> folders{QStringLiteral("core/ui"), QStringLiteral("assets")};
    for (const QString& name :
         QDir(QDir(root).filePath(QStringLiteral("src"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.insert(name);
    QSet<QString> named;
    // Every folder a line names, either as its key or as a target.
    for (auto it = arrows.begin(); it != arrows.end(); ++it) named += QSet<QString>{it.key()} + it.value();
    for (const QString& folder : folders)
        EXPECT_TRUE(arrows.contains(folder)) << "no line for " << folder.toStdString();
    // Both directions are checked: each source folder has a line, and no line names a folder that
    // does not exist.
    for (const QString& folder : named) EXPECT_TRUE(folders.contains(folder)) << "no folder " << folder.toStdString();
}

TEST_F(TheTree, IncludesOnlyAlongTheAllowedArrowsAndTheCoreLibraryHasNoWidgets) {
    LayerInput input;
    input.root = root;
    input.scannedFolders = {QStringLiteral("src"), QStringLiteral("assets")};
    input.arrows = arrows;
    input.coreFiles = pathSet(QStringLiteral(QUENOR_CORE_SOURCES));
    input.uiFiles = pathSet(QStringLiteral(QUENOR_UI_SOURCES));
    input.widgetHeaders = widgetHeaderNames();
    // Empty sets would let the check pass without judging anything, so the build's lists and the
    // header directories are checked first.
    ASSERT_FALSE(input.coreFiles.isEmpty());
    ASSERT_FALSE(input.uiFiles.isEmpty());
    // QWidget must be among the names, which shows the header directories were read.
    ASSERT_TRUE(input.widgetHeaders.contains(QStringLiteral("QWidget")));
    const QStringList faults = layerFaults(input);
    EXPECT_TRUE(faults.isEmpty()) << joined(faults);
}

}  // namespace
}  // namespace quenor::test
