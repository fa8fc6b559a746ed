/*
 * Posts the best result of every level and kind over one cHttp client, then reports how it ended.
 * postAll sets one deadline, opens the session, sends each found result off the screen thread and
 * parses each reply, showing its own failures and returning false for them. gzSubmitBestResults
 * then closes the sending notice and shows the box that fits the final status.
 */
#include "submission/SubmissionFlow.h"

#include "core/MessageBox.h"
#include "core/Platform.h"
#include "submission/BestScore.h"
#include "submission/OffThread.h"
#include "submission/ReplyProtocol.h"
#include "submission/cHttp.h"

#include <QUrl>

namespace quenor {

namespace {

void showError(const QString& text) {
    giMsgBox(text, std::nullopt, sendtext::Title);
}

// Runs the requests; false when the submission ended in a failure that has
// already been reported (the outcome then is not reported again).
bool postAll(cHttp& client, const QString& userId, const QString& password, const QString& userName,
             ServerReply& outcome, std::chrono::milliseconds timeLimit) {
    // Set once before any request, so every request of this submission shares one time limit
    // counted from here.
    client.setDeadline(std::chrono::steady_clock::now() + timeLimit);
    if (!client.bInitInet()) {
        showError(sendtext::StartFailed + CrLf + client.ErrDesc());
        return false;
    }
    const QString server = msGetServerName();
    const qint16 port = miGetPortNo();
    if (!client.bStartHTTPSession(server, port)) {
        showError(sendtext::StartFailed + CrLf + client.ErrDesc());
        return false;
    }
    outcome = ServerReply{};
    for (qint16 level = 1; level <= kSubmissionLevels; ++level) {
        for (qint16 kind = 0; kind < kSubmissionKinds; ++kind) {
            bool found = false;
            BestResult best;
            // A false lookup ends the submission with no box from this code.
            if (!mbGetBestScore(userName, level, kind, found, best)) return false;
            if (!found) {
                // Nothing to send here counts as sent.
                outcome.status = QStringLiteral("OK");
                outcome.message = sendtext::Done;
                continue;
            }
            // The client empties its fields after each send, so each request carries only this
            // result's fields.
            for (const auto& [name, value] : submissionFields(userId, password, best))
                client.zSetPostParam(name, value);
            const QString path = msGetPath();
            bool sent = false;
            // The send blocks on a worker thread while this thread keeps handling events, so the
            // notice repaints and a cancel can be pressed meanwhile.
            runOffScreenThread([&] { sent = client.bSendRequest(cHttp::PostForm, path); });
            if (!sent) {
                // The user chose to stop; there is nothing to tell.
                if (client.Cancelled()) return false;
                showError(sendtext::SendFailed + CrLf + client.ErrDesc());
                return false;
            }
            // Any status other than a numeric 200 is reported as a missing page.
            if (!client.SendingFlag()) {
                showError(sendtext::SendFailed + CrLf + sendtext::PageNotFound);
                return false;
            }
            outcome = parseServerReply(client.HTML());
            // Any status but OK stops the loop for the caller to report; an OK becomes the Done
            // text, so finishing the loop leaves OK with that text.
            if (outcome.status != QStringLiteral("OK")) return true;
            outcome.message = sendtext::Done;
        }
    }
    return true;
}

}  // namespace

QString shownReplyText(const QString& text) {
    // Up to kShownReplyChars passes unchanged; a 301-character text becomes its first 300
    // characters plus "…".
    if (text.size() <= kShownReplyChars) return text;
    return text.left(kShownReplyChars) + QStringLiteral("…");
}

void gzSubmitBestResults(cHttp& client, const QString& userId, const QString& password, const QString& userName,
                         SubmissionScreens& screens, std::chrono::milliseconds timeLimit) {
    ServerReply outcome;
    // On false the failure was already shown or the user cancelled, and the notice is not closed
    // here.
    if (!postAll(client, userId, password, userName, outcome, timeLimit)) return;
    screens.closeSendingNotice();
    if (outcome.status == QStringLiteral("OK")) {
        // A plain question, without the question icon of giMsgBox.
        const int answer = platform().messages->show(sendtext::Done + CrLf + sendtext::AskRanking, MsgButtons::YesNo,
                                                     MsgIcon::None, sendtext::Title);
        if (answer == vbYes) {
            const QString host = rankingHost(msGetServerName(), miGetPortNo());
            platform().url->open(QUrl(rankingPageUrl(host, userId, password), QUrl::StrictMode));
        }
    } else if (outcome.status == QStringLiteral("NG")) {
        screens.showRefusal(shownReplyText(outcome.message), shownReplyText(outcome.link));
    } else if (outcome.status == QStringLiteral("ERR")) {
        showError(shownReplyText(outcome.message));
    } else {
        // An empty or unknown status, as from a body without a colon, gets the no-answer box.
        showError(sendtext::SendFailed + CrLf + sendtext::NoAnswer);
    }
}

}  // namespace quenor
