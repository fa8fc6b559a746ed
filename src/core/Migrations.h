#pragma once

// The shape of typDB.db from release to release, and the version of the
// problem material inside it.
//
// Schema version: PRAGMA user_version. A database made before versions were
// counted reads 0 and has the tables of baseSchemaStatements(). Every newer
// version is one function in Migrations.cpp that turns version N - 1 into N.
// migrate() runs the missing functions in order, all in one transaction, at
// start before anything reads the tables; a failure leaves the file exactly
// as it was. A new database is made the same way (base tables, then every
// step), so a fresh file and an upgraded one always agree.
//
// Adding version N:
//   1. write `void toVersionN(SqlSession& db)` in Migrations.cpp with the
//      statements that turn version N - 1 into N (ALTER TABLE, CREATE TABLE,
//      filling new columns...), and append it to kSteps;
//   2. in tests/core/migrations_test.cpp, add the statements of version N - 1
//      to the fixture table (copied as text, so that an old version stays
//      frozen even when the code moves on);
//   3. if the problem material writes the new columns, change
//      material::materialStatements() to match.
// Never change baseSchemaStatements() or an existing step: players' files
// were made by them.
//
// Material version: the one row of T01_MATERIAL. The problem tables
// (T10_RANDAM, T11_WORD, T12_STORY, T40_タイムアウト) are replaced as a whole
// when the shipped material is newer; T20_名前, T30_成績 and T50_KANRIMST are
// never touched by it.

#include "core/Database.h"

#include <QStringList>

namespace quenor::schema {

// The schema version this program reads and writes.
int latestVersion();

// The tables of a database of version 0, with the management row.
QStringList baseSchemaStatements();

// The schema version of the file (PRAGMA user_version).
int schemaVersion(SqlSession& db);

// Brings the file to latestVersion() in one transaction and returns the
// version it had. A file newer than this program is refused and left alone.
// Throws AppError (the file is then unchanged).
int migrate(SqlSession& db);

// The version of the problem material in the file (0: not known).
qint32 materialVersion(SqlSession& db);

// Records `version` as the file's material version (inside the caller's
// transaction, if any).
void recordMaterialVersion(SqlSession& db, qint32 version);

// Replaces the four problem tables with `materialStatements` (INSERTs) and
// records `version`, in one transaction. Throws AppError; the old material
// then stays as it was.
void replaceMaterial(SqlSession& db, const QStringList& materialStatements, qint32 version);

}  // namespace quenor::schema
