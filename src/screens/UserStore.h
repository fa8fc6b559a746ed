#pragma once

#include "core/Database.h"
#include "screens/NameRules.h"

#include <QString>

#include <vector>

namespace quenor {

// The registered users and the previous user, over the one connection the
// user screen holds while it is loaded. Every method but previousUserId
// throws AppError on a database failure.
class UserStore {
public:
    // Opens the program's database. Throws AppError.
    static UserStore open();

    // Every user in the list's own order (sortedUserEntries).
    std::vector<UserEntry> users();
    // The User-ID stored as the previous user; 0 when none is stored. A
    // failure has shown the lookup's own box and also gives 0.
    qint16 previousUserId();
    bool nameExists(const QString& name);
    // Registers a new name and returns the User-ID the database gave it.
    qint16 addUser(const QString& name);
    void setPreviousUser(qint16 userId);
    void close();

private:
    explicit UserStore(Connection db) : db_(std::move(db)) {}
    Connection db_;
};

}  // namespace quenor
