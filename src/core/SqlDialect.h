#pragma once

#include <QString>

namespace quenor {

// Turns a statement as the program writes it into one SQLite accepts:
//  - #date# literals become ISO text literals ('2026-12-12');
//  - "text" literals become 'text' (SQLite would first read them as column
//    names: "clear" would find the Clear column);
//  - bare identifiers with full-width ASCII forms (USER－ID) become the
//    bracketed ASCII column ([USER-ID]).
// Text inside single quotes and brackets is copied unchanged.
QString toSqliteDialect(const QString& statement);

}  // namespace quenor
