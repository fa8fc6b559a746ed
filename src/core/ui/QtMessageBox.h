#pragma once

#include "core/Platform.h"

namespace quenor {

// The message-box port on real QMessageBoxes.
class QtMessageBox : public MessageBoxPort {
public:
    int show(const QString& prompt, MsgButtons buttons, MsgIcon icon, const QString& title) override;
};

}  // namespace quenor
