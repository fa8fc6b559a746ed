/*
 * Splits a reply at its first colon into status and message, so later colons stay in the message.
 */
#include "submission/ReplyProtocol.h"

#include "core/SqlLiterals.h"

namespace quenor {

ServerReply parseServerReply(const QString& html) {
    ServerReply reply;
    if (gbIsBlank(html)) return reply;
    const qsizetype colon = html.indexOf(u':');
    if (colon < 0) return reply;
    reply.status = html.left(colon);
    reply.message = html.mid(colon + 1);
    if (gbIsBlank(reply.message)) return reply;
    const QString anchor = QStringLiteral("<A>");
    const qsizetype at = reply.message.indexOf(anchor);
    // The message is split again at its first "<A>": "NG:bad<A>page" gives message "bad" and link
    // "page".
    if (at >= 0) {
        reply.link = reply.message.mid(at + anchor.size());
        reply.message = reply.message.left(at);
    }
    return reply;
}

}  // namespace quenor
