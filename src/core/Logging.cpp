#include "core/Logging.h"

namespace quenor {

Q_LOGGING_CATEGORY(lcDb, "quenor.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSound, "quenor.sound", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "quenor.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "quenor.net", QtWarningMsg)

}  // namespace quenor
