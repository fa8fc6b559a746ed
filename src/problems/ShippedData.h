#pragma once

#include <QString>

namespace quenor {

// The shipped data folder (`data/` of the read-only program data): the
// problem material files, VERSION (the material version, a whole number
// raised with every change of the material) and quenor.ini (the default
// settings a player's settings file starts from).
//
// The material version of the shipped folder. Throws AppError when VERSION
// is missing or not a positive whole number.
qint32 shippedMaterialVersion(const QString& shippedFolder);

// The database password of the default settings. Throws AppError.
QString shippedDefaultPassword(const QString& shippedFolder);

// What preparing the player's database did.
struct DatabaseSetup {
    bool created = false;        // a new typDB.db was made from the shipped material
    int schemaFrom = 0;          // the schema version the file had
    qint32 materialVersion = 0;  // the material version the file has now
    bool materialReplaced = false;
    QString materialProblem;  // why a newer material could not be put in (old one kept)
};

// Makes the data folder's typDB.db ready before anything reads it:
//  - quenor.ini is written from the default settings when absent;
//  - a missing typDB.db is made from the shipped material, keyed with the
//    password of quenor.ini;
//  - an existing one is brought to the newest schema, and its problem tables
//    are replaced when the shipped material is newer (users, results and
//    settings stay as they are).
// Throws AppError when the database cannot be used (missing default
// settings, wrong key, a failed schema step, a file newer than the program).
// A newer material that cannot be put in is not fatal: the old material
// stays and materialProblem says why.
DatabaseSetup prepareProgramDatabase(const QString& shippedFolder);

}  // namespace quenor
