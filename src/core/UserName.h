#pragma once

#include <QString>

namespace quenor {

// The registered name of a User-ID. Empty when no user has that ID; a
// database failure has shown the lookup's own box and gives an empty name too.
QString userNameOf(qint16 userId);

}  // namespace quenor
