#pragma once

#include <QString>

#include <vector>

namespace quenor {

// The statements of the user screen. Every name goes into its literal through
// gsSqlEscape, so a name with an apostrophe is stored and found like any other.
namespace name_sql {
QString userList();
QString preUserId();
QString nameExists(const QString& name);
QString insertUser(const QString& name);
QString userIdOf(const QString& name);
QString setPreUserId(qint16 userId);
}  // namespace name_sql

// A name is missing when nothing but spaces was typed; other spaces around a
// name are kept as typed.
bool mbNameIsBlank(const QString& name);
// "名前を登録します。" + name + "でよろしいですか？" (the name directly inside).
QString msRegistrationQuestion(const QString& name);

// The fixed texts of the user screen's boxes.
namespace name_text {
inline const QString NoUsers = QStringLiteral("登録されているユーザはいません。\r\n新規に登録してください。");
inline const QString NoUsersTitle = QStringLiteral("メッセージ");
inline const QString Blank = QStringLiteral("名前を入力して下さい");
inline const QString BlankTitle = QStringLiteral("名前の未入力");
inline const QString Duplicate = QStringLiteral("この名前はすでに存在します");
inline const QString DuplicateTitle = QStringLiteral("名前の重複");
inline const QString RegisterTitle = QStringLiteral("名前の登録");
inline const QString EndQuestion = QStringLiteral("終了しますか？");
inline const QString EndTitle = QStringLiteral("Quenor Typing");
}  // namespace name_text

// One entry of the user list: the name shown and its User-ID.
struct UserEntry {
    QString name;
    qint32 userId;
};
// The list's own order: names compared without regard to letter case (ties
// keep the case-sensitive order), as a sorted drop-down list shows them.
std::vector<UserEntry> sortedUserEntries(std::vector<UserEntry> entries);

// The three states of the user screen's controls, decided at load.
enum class NameControlState {
    AllEnabled,  // users exist
    NewOnly,     // no user registered yet: only a new name can be entered
    Locked,      // the database failed: only END (and Option) remain
};

struct NameControls {
    bool cbxName, xShData, cmdEnter, txtNew, cmdNew;
};
NameControls nameControlsFor(NameControlState state);

// Where the focus goes when the user screen becomes active.
enum class NameFocus { List, NewName, EndButton };
NameFocus nameActivationFocus(bool listEnabled, bool newNameEnabled);

}  // namespace quenor
