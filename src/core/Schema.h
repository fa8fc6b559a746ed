#pragma once

#include <QStringList>

namespace quenor {

// Every table of typDB.db with its exact names, and the management row.
QStringList schemaStatements();

// Creates typDB.db in `folder` with the schema, the management row and
// `extraStatements` (problem material), and quenor.ini with `password`, each
// only when absent: an existing database is never touched. Returns true when
// the database was created. Throws AppError.
bool createProgramDatabase(const QString& folder, const QString& password, const QStringList& extraStatements = {});

}  // namespace quenor
