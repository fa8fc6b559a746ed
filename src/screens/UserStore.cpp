/*
 * Runs the user screen's name_sql statements over the one Connection it owns.
 */
#include "screens/UserStore.h"

#include "core/Lookup.h"

namespace quenor {

UserStore UserStore::open() {
    return UserStore(Connection::open());
}

std::vector<UserEntry> UserStore::users() {
    std::vector<UserEntry> users;
    Recordset rs = db_.openRecordset(name_sql::userList());
    // Field 0 is the name and field 1 the User-ID, matching the column order of the list query.
    for (; !rs.eof(); rs.moveNext()) users.push_back({toText(rs.field(0)), toInt32(rs.field(1))});
    return sortedUserEntries(std::move(users));
}

qint16 UserStore::previousUserId() {
    qint16 previous = 0;
    // A failed lookup returns false and gives 0, the same as no stored user.
    return gbDLookUp(name_sql::preUserId(), &previous) ? previous : qint16(0);
}

bool UserStore::nameExists(const QString& name) {
    return !db_.openRecordset(name_sql::nameExists(name)).eof();
}

qint16 UserStore::addUser(const QString& name) {
    db_.execute(name_sql::insertUser(name));
    // The new ID is read back by name, which finds one row because the caller checked that the
    // name was not yet registered.
    const Recordset rs = db_.openRecordset(name_sql::userIdOf(name));
    return toInt16(rs.field(0));
}

void UserStore::setPreviousUser(qint16 userId) {
    db_.execute(name_sql::setPreUserId(userId));
}

void UserStore::close() {
    db_.close();
}

}  // namespace quenor
