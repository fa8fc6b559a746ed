/*
 * Implements the screen test fixture and its helpers. The fields are built in order: the temporary
 * folder, then the fake platform pointing at it, then a reference to the registry singleton. The
 * constructor adds the menu frames, redefines every screen and switches sound on; TearDown unloads
 * the screens. The remaining helpers read or change the program database through Connection, or
 * list screen names and message prompts for assertions.
 */
#include "support/ScreenFixture.h"

#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/SqlLiterals.h"
#include "screens/MenuRules.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

namespace quenor::test {

QRgb menuFrameColour(const QString& prefix, int index) {
    // "wt" frames get red 10+index, green 200 and blue 30, so wt01 is (11,200,30). Any other
    // prefix gets (100+index,20,220), so an21 is (121,20,220).
    return prefix == QStringLiteral("wt") ? qRgb(10 + index, 200, 30) : qRgb(100 + index, 20, 220);
}

void writeMenuFrames(const QString& programFolder) {
    const auto write = [&](const QString& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            QImage frame(40, 30, QImage::Format_RGB32);
            frame.fill(menuFrameColour(prefix, i));
            // The frame is saved as BMP under the relative path menuFramePath gives, inside the
            // program folder.
            frame.save(QDir(programFolder).filePath(menuFramePath(prefix, i)), "BMP");
        }
    };
    // QImage::save does not create folders, so pic/menu must exist first.
    QDir(programFolder).mkpath(QStringLiteral("pic/menu"));
    write(QStringLiteral("wt"), OpeningFrameCount);
    write(QStringLiteral("an"), StartFrameCount);
}

ScreenTest::ScreenTest() {
    // folder and fake are built before this body runs, so the frames go into the folder the fake
    // platform points at.
    writeMenuFrames(folder.path());
    // The registry is a singleton shared across tests; resetting it before defineScreens drops any
    // screen left by an earlier test.
    screens.reset();
    defineScreens();
    gbSoundDevice = true;
    gbBgmOn = true;
    gbSeOn = true;
    giLevel = 1;
}

void ScreenTest::TearDown() {
    screens.reset();
    // Widgets queued for deferred deletion are destroyed here, in TearDown, before the fixture's
    // fake and folder are destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenTest::addUsers(const QStringList& names) {
    Connection db = Connection::open();
    for (const QString& name : names)
        db.execute(QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('") + gsSqlEscape(name) + QStringLiteral("')"));
}

void ScreenTest::setPreviousUser(int userId) {
    // The statement has no WHERE clause, so every row of T50_KANRIMST is updated.
    Connection::open().execute(QStringLiteral("UPDATE T50_KANRIMST SET PreUserID = ") + QString::number(userId));
}

QStringList ScreenTest::userNames() const {
    QStringList names;
    Recordset rs = Connection::open().openRecordset(QStringLiteral("SELECT 名前 FROM T20_名前 ORDER BY [User-ID]"));
    // Names come back in User-ID order.
    for (; !rs.eof(); rs.moveNext()) names << rs.field(0).toString();
    return names;
}

int ScreenTest::userIdOf(const QString& name) const {
    Recordset rs = Connection::open().openRecordset(QStringLiteral("SELECT [User-ID] FROM T20_名前 WHERE 名前 = '") +
                                                    gsSqlEscape(name) + u'\'');
    // Gives -1 when no row matches, and otherwise the first row the query returns.
    return rs.eof() ? -1 : rs.field(0).toInt();
}

int ScreenTest::kanriValue(const QString& column) const {
    // column is pasted into the SQL unescaped, so only column names may be passed.
    return Connection::open()
        .openRecordset(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM T50_KANRIMST WHERE KanriKey = 0"))
        .field(0)
        .toInt();
}

void ScreenTest::activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    // EXPECT rather than ASSERT: a window that never becomes active fails the test but lets it go
    // on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

QStringList ScreenTest::loadedNames() const {
    QStringList names;
    for (Screen* s : screens.loadedScreens()) names << s->formName();
    return names;
}

QStringList ScreenTest::visibleNames() const {
    QStringList names;
    for (Screen* s : screens.loadedScreens())
        if (s->isVisible()) names << s->formName();
    return names;
}

QStringList ScreenTest::prompts() const {
    QStringList out;
    // Prompts come in the order the boxes were shown.
    for (const auto& box : fake.messages.shown) out << box.prompt;
    return out;
}

}  // namespace quenor::test
