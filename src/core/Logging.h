#pragma once

#include <QLoggingCategory>

namespace quenor {

// One category per subsystem; only warnings print unless enabled, e.g.
// QT_LOGGING_RULES="quenor.db.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcNet)

}  // namespace quenor
