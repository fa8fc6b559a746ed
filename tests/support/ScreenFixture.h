#pragma once

#include "core/ui/ScreenRegistry.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace quenor::test {

// Writes small stand-in frames pic/menu/wt00..wt01 and an00..an21 into a
// program folder, each filled with its own colour so tests can tell them apart.
void writeMenuFrames(const QString& programFolder);
// The colour of a stand-in frame.
QRgb menuFrameColour(const QString& prefix, int index);

// A named control of a screen (fails the test when it is missing).
template <class T>
T* control(QWidget* screen, const char* name) {
    T* found = screen ? screen->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Every screen defined, a real temporary program folder with the menu frames,
// recording fakes, a sound device with music and effects on.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest();
    void TearDown() override;

    void addUsers(const QStringList& names);
    void setPreviousUser(int userId);
    QStringList userNames() const;
    int userIdOf(const QString& name) const;
    int kanriValue(const QString& column) const;
    // Shows a window and makes it the active one, as a window manager would.
    static void activate(QWidget* w);
    // The names of the loaded screens, in load order.
    QStringList loadedNames() const;
    QStringList visibleNames() const;
    // The boxes shown so far, prompts only.
    QStringList prompts() const;

    TempProgramFolder folder;
    FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
};

}  // namespace quenor::test
