/*
 * Keeps the installed Navigator in one file-level pointer. navigator() asserts that one is set,
 * and setNavigator swaps it and returns the old one.
 */
#include "core/ui/Navigator.h"

#include <QtGlobal>

namespace quenor {

namespace {
Navigator* current = nullptr;
}

Navigator& navigator() {
    Q_ASSERT_X(current, "navigator", "no navigator installed (defineScreens installs the program's)");
    return *current;
}

Navigator* setNavigator(Navigator* next) {
    Navigator* previous = current;
    current = next;
    return previous;
}

}  // namespace quenor
