/*
 * Finds the written form and reading of every item of a word or sentence text and places them at
 * the items' positions in that text. problemJapanese reads the needed table rows once, through
 * readRows, into a hash keyed by section and romaji. It takes particles from a fixed table and
 * passes the list, in pick order, to placePieces, which sets start positions and sentence numbers.
 * Any item without Japanese, and any AppError, gives an empty list instead.
 */
#include "problems/ProblemJapanese.h"

#include "core/AppError.h"
#include "core/Database.h"

#include <QHash>

namespace quenor {

namespace {

// A sentence is always fragment, particle, fragment, particle, fragment, as mbBunsho builds it.
constexpr int kItemsPerSentence = 5;

QString particleKana(const QString& romaji) {
    if (romaji == u"ha") return QStringLiteral("は");
    if (romaji == u"ga") return QStringLiteral("が");
    if (romaji == u"de") return QStringLiteral("で");
    if (romaji == u"ni") return QStringLiteral("に");
    return {};
}

// Key of a row: its section and romaji (a fragment may repeat across sections).
QString rowKey(int bunrui, const QString& romaji) {
    return QString::number(bunrui) + u'|' + romaji;
}

QHash<QString, JapanesePiece> readRows(const QList<ProblemPick>& picks) {
    bool words = false;
    bool fragments = false;
    // Only the tables the picks need are queried. A particle (bunrui -1) counts as fragment text
    // here.
    for (const ProblemPick& p : picks) (p.bunrui == 0 ? words : fragments) = true;
    QHash<QString, JapanesePiece> rows;
    Connection db = Connection::open();
    auto load = [&](const QString& sql, bool hasBunrui) {
        Recordset rs = db.openRecordset(sql);
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant written = rs.field(QStringLiteral("表記"));
            const QVariant reading = rs.field(QStringLiteral("読み"));
            // A row without Japanese is left out of the hash, so a pick of it is not found and the
            // whole result becomes empty.
            if (written.isNull() || reading.isNull()) continue;
            const int bunrui = hasBunrui ? rs.field(QStringLiteral("Bunrui")).toInt() : 0;
            const QString romaji = rs.field(QStringLiteral("問題")).toString();
            // start and sentence are filled later by placePieces. A later row with the same key
            // replaces an earlier one.
            rows.insert(rowKey(bunrui, romaji), JapanesePiece{0, romaji, written.toString(), reading.toString(), 0});
        }
    };
    if (words) load(QStringLiteral("SELECT 問題, 表記, 読み FROM T11_WORD"), false);
    if (fragments) load(QStringLiteral("SELECT 問題, Bunrui, 表記, 読み FROM T12_STORY"), true);
    return rows;
}

}  // namespace

QList<JapanesePiece> placePieces(const QList<ProblemPick>& picks, const QList<JapanesePiece>& japanese) {
    QList<JapanesePiece> out;
    // Lists of different lengths cannot be paired, so the result is empty.
    if (japanese.size() != picks.size()) return out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < picks.size(); ++i) {
        JapanesePiece piece = japanese.at(i);
        piece.start = start;
        piece.romaji = picks.at(i).romaji;
        // For example, in a sentence text item 7 lies in sentence 7 / 5 = 1.
        piece.sentence = int(picks.at(i).bunrui == 0 ? i : i / kItemsPerSentence);
        // The + 1 skips the joining space. For example, "neko" followed by "ha" gives starts 0 and
        // 5.
        start += piece.romaji.size() + 1;
        out.append(piece);
    }
    return out;
}

QList<JapanesePiece> problemJapanese(const QList<ProblemPick>& picks) {
    if (picks.isEmpty()) return {};
    try {
        const QHash<QString, JapanesePiece> rows = readRows(picks);
        QList<JapanesePiece> japanese;
        for (const ProblemPick& p : picks) {
            // Particles are not stored in the tables, so they are handled before the lookup; an
            // unknown particle empties the result.
            if (p.bunrui == kParticle) {
                const QString kana = particleKana(p.romaji);
                if (kana.isEmpty()) return {};
                japanese.append(JapanesePiece{0, p.romaji, kana, kana, 0});
                continue;
            }
            const auto it = rows.constFind(rowKey(p.bunrui, p.romaji));
            if (it == rows.cend()) return {};
            japanese.append(it.value());
        }
        return placePieces(picks, japanese);
    } catch (const AppError&) {
        // Showing the Japanese is a help, not part of the run: without it the
        // run goes on as it always did.
        return {};
    }
}

}  // namespace quenor
