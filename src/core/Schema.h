#pragma once

#include <QStringList>

namespace quenor {

// Every table of a new typDB.db with its exact names, and the management row
// (the base tables and every migration step; see core/Migrations.h).
QStringList schemaStatements();

// Writes quenor.ini in `folder` naming `password`, when there is none.
void writeSettingsIfAbsent(const QString& folder, const QString& password);

// Creates typDB.db in `folder` keyed with `password`: the newest schema,
// then `extraStatements` (problem material and the like) and the material
// version `materialVersion`, all at once (the file appears complete or not
// at all). quenor.ini is written with `password` when absent; an existing
// quenor.ini that names another password is refused, since the new file
// could never be opened with it. An existing database is never touched.
// Returns true when the database was created. Throws AppError.
bool createProgramDatabase(const QString& folder, const QString& password, const QStringList& extraStatements = {},
                           qint32 materialVersion = 0);

}  // namespace quenor
