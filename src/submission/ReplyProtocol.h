#pragma once

#include <QString>

namespace quenor {

// The ranking server's answer to one posted result: "status:message", the
// message optionally followed by "<A>" and a link.
struct ServerReply {
    QString status;  // "OK", "NG", "ERR", anything else, or empty
    QString message;
    QString link;
};

// Reads a reply body (already trimmed of surrounding spaces). A blank body or
// one without a colon leaves the status empty.
ServerReply parseServerReply(const QString& html);

}  // namespace quenor
