/*
 * Builds the SQL text the user store runs and holds the user screen's small rules: the blank-name
 * test, the confirmation text, the list order, which controls each state enables, and where the
 * focus goes on activation.
 */
#include "screens/NameRules.h"

#include "core/SqlLiterals.h"

#include <algorithm>

namespace quenor {

namespace name_sql {

QString userList() {
    // UserStore::users reads field 0 as the name and field 1 as the User-ID, so the column order
    // matters.
    return QStringLiteral("SELECT 名前,\n[User-ID]\nFROM T20_名前");
}

QString preUserId() {
    return QStringLiteral("SELECT PreUserID\n  FROM T50_KanriMST\n WHERE KanriKey = 0\n");
}

QString nameExists(const QString& name) {
    return QStringLiteral("SELECT 名前\nFROM T20_名前\nWHERE 名前='") + gsSqlEscape(name) + u'\'';
}

QString insertUser(const QString& name) {
    return QStringLiteral("INSERT INTO T20_名前\n(名前)\nVALUES ('") + gsSqlEscape(name) + QStringLiteral("')");
}

QString userIdOf(const QString& name) {
    return QStringLiteral("SELECT [User-ID]\nFROM T20_名前\nWHERE 名前='") + gsSqlEscape(name) + u'\'';
}

QString setPreUserId(qint16 userId) {
    // The ID is a number and goes in unquoted.
    return QStringLiteral("UPDATE T50_KanriMST\n   SET PreUserID = ") + QString::number(userId) +
           QStringLiteral("\n WHERE KanriKey = 0");
}

}  // namespace name_sql

// Only the ASCII space counts, so a tab or a full-width space makes the name non-blank. An empty
// name is blank, as the loop never runs.
bool mbNameIsBlank(const QString& name) {
    for (const QChar c : name)
        if (c != u' ') return false;
    return true;
}

QString msRegistrationQuestion(const QString& name) {
    return QStringLiteral("名前を登録します。") + name + QStringLiteral("でよろしいですか？");
}

std::vector<UserEntry> sortedUserEntries(std::vector<UserEntry> entries) {
    // Example: "bob", "Bob", "alice" sorts to "alice", "Bob", "bob", since the case-sensitive
    // order puts the capital first. Identical names keep their input order because the sort is
    // stable.
    std::stable_sort(entries.begin(), entries.end(), [](const UserEntry& a, const UserEntry& b) {
        const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        if (folded != 0) return folded < 0;
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return entries;
}

NameControls nameControlsFor(NameControlState state) {
    switch (state) {
        case NameControlState::AllEnabled:
            // The values follow the field order of NameControls: cbxName, xShData, cmdEnter,
            // txtNew, cmdNew.
            return {true, true, true, true, true};
        case NameControlState::NewOnly:
            return {false, false, false, true, true};
        case NameControlState::Locked:
            return {false, false, false, false, false};
    }
    // A value outside the enum disables everything.
    return {false, false, false, false, false};
}

NameFocus nameActivationFocus(bool listEnabled, bool newNameEnabled) {
    if (listEnabled) return NameFocus::List;
    if (newNameEnabled) return NameFocus::NewName;
    return NameFocus::EndButton;
}

}  // namespace quenor
