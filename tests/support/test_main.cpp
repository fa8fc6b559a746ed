/*
 * Runs every googletest under a Qt application of the type the build chooses.
 */
#include <gtest/gtest.h>

#ifdef QUENOR_TEST_RULES_ONLY
#include <QGuiApplication>
using TestApplication = QGuiApplication;  // rule tests link no widgets
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
    // A QT_QPA_PLATFORM set by the caller is kept; otherwise offscreen is used, so no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
