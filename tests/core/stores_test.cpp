// The sound settings and the user-name lookup over a real temporary database.
#include "core/AppError.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/RomajiSetting.h"
#include "core/SoundSettings.h"
#include "core/UserName.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Uses the default temporary folder with its management row.
class SettingsStore : public ::testing::Test {
protected:
    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};

    // The columns of the management row as stored: "BGMON SEON QMODE ROMAJIFREE".
    QString storedRow() {
        // Reads only the row with KanriKey = 0 and formats each column with toInt32.
        const Recordset rs = Connection::open().openRecordset(
            QStringLiteral("SELECT BGMON, SEON, QMODE, ROMAJIFREE FROM T50_KANRIMST WHERE KanriKey = 0"));
        return QStringLiteral("%1 %2 %3 %4")
            .arg(toInt32(rs.field(0)))
            .arg(toInt32(rs.field(1)))
            .arg(toInt32(rs.field(2)))
            .arg(toInt32(rs.field(3)));
    }
    void setRow(const QString& values) {
        // The UPDATE has no WHERE clause, so every row of the table is changed.
        Connection::open().execute(QStringLiteral("UPDATE T50_KANRIMST SET ") + values);
    }
};

TEST_F(SettingsStore, WhatTheSettingsScreenStoresIsReadBackAsOnesAndZeros) {
    struct Case {
        SoundSettings sound;
        bool romajiFree;
        const char* row;
    };
    // Each case stores three sound flags and the free-romaji flag, then expects 1 or 0 in the row
    // and equal values when read back; for example, {true, false, true} with true gives "1 0 1 1".
    const Case cases[] = {
        {{true, false, true}, true, "1 0 1 1"},
        {{false, true, false}, false, "0 1 0 0"},
        {{false, false, false}, true, "0 0 0 1"},
        {{true, true, true}, false, "1 1 1 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        storeSettings(c.sound, c.romajiFree);
        EXPECT_EQ(storedRow(), QString::fromLatin1(c.row));
        const SoundSettings back = readSoundSettings();
        EXPECT_EQ(back.bgmOn, c.sound.bgmOn);
        EXPECT_EQ(back.seOn, c.sound.seOn);
        EXPECT_EQ(back.qModeOn, c.sound.qModeOn);
        // The romaji setting arrives through the global gbRomajiFreeOn, not through a return
        // value.
        mzReadRomajiSetting();
        EXPECT_EQ(gbRomajiFreeOn, c.romajiFree);
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(SettingsStore, WithoutSoundSettingsOnlyFreeRomajiIsWritten) {
    setRow(QStringLiteral("BGMON = 2, SEON = 0, QMODE = -1"));
    // With std::nullopt, BGMON 2, SEON 0 and QMODE -1 stay as set and only ROMAJIFREE becomes 1,
    // giving "2 0 -1 1".
    storeSettings(std::nullopt, true);
    EXPECT_EQ(storedRow(), QStringLiteral("2 0 -1 1"));
}

TEST_F(SettingsStore, AnyValueAboveZeroIsOn) {
    // 2 reads as on; -1 and 0 both read as off.
    setRow(QStringLiteral("BGMON = 2, SEON = -1, QMODE = 0"));
    const SoundSettings s = readSoundSettings();
    EXPECT_TRUE(s.bgmOn);
    EXPECT_FALSE(s.seOn);
    EXPECT_FALSE(s.qModeOn);
}

TEST_F(SettingsStore, ReadingAndStoringFailWithAnErrorWhenTheDatabaseCannotServe) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        bool storeFails;
    };
    // Every case makes reading throw AppError; storing is tried only where storeFails is set, that
    // is, with the file missing.
    const Case cases[] = {
        {"null setting", [&] { setRow(QStringLiteral("QMODE = null")); }, false},
        {"no management row", [&] { Connection::open().execute(QStringLiteral("DELETE FROM T50_KANRIMST")); }, false},
        {"missing file",
         [&] {
             releaseDatabase();
             QFile::remove(folder.file(QStringLiteral("typDB.db")));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The breakages build on each other: the row's null setting, then an empty table, then no
        // file at all.
        c.breakIt();
        EXPECT_THROW(readSoundSettings(), AppError);
        if (c.storeFails) {
            EXPECT_THROW(storeSettings(SoundSettings{}, false), AppError);
        }
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());  // the callers say what failed
}

class UserNameLookup : public ::testing::Test {
protected:
    // Users 1 and 7 are registered; the apostrophe in O'Brien is doubled to escape it in the SQL
    // literal.
    test::TempProgramFolder folder{{QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (1, 'たろう')"),
                                    QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (7, 'O''Brien')")}};
    test::FakePlatform fake{folder.path()};
};

TEST_F(UserNameLookup, GivesTheRegisteredNameOrNothing) {
    const struct {
        qint16 id;
        const char16_t* name;
    } cases[] = {{1, u"たろう"}, {7, u"O'Brien"}, {2, u""}, {0, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(userNameOf(c.id), QString::fromUtf16(c.name));
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(UserNameLookup, ADatabaseFailureIsReportedOnceAndGivesNoName) {
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    // With the file gone the lookup gives a null QString and reports exactly one message, whose
    // prompt starts with "Error in:Err_gbDLookUp" and a CRLF.
    EXPECT_EQ(userNameOf(1), QString());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:Err_gbDLookUp\r\n")));
}

}  // namespace
