/*
 * Checks that CGameStats writes its five counters to a file in a fixed order and reads them back,
 * that a null file is ignored, and that Reset clears them.
 */
#include "game/state/CGameStats.h"

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::ByteWriter;
using datatest::Bytes;

CLog* const g_pLog = CLog::Instance();

class GameStatsTest : public datatest::ScratchFolderTest {};

TEST_F(GameStatsTest, SavesAndLoadsTheFiveFieldsInOrder)
{
    CGameStats stats;
    stats.iShots = 1;
    stats.iHits = -2;
    stats.iCombos = 3;
    // Four different bytes, so a wrong byte order would show; the negative hit count does the same
    // for the sign.
    stats.iAccuracy = 0x01020304;
    stats.iComboTotal = 5;
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile("stats.bin", FILEMODE_CREATE);
    ASSERT_NE(file, nullptr);
    stats.Save(file);
    files->CloseFile(file);
    // Comparing the raw bytes pins the format itself, which a round trip alone would not: Save and
    // Load could agree on a wrong order.
    EXPECT_EQ(ReadAll("stats.bin"), ByteWriter().I32(1).I32(-2).I32(3).I32(0x01020304).I32(5).bytes);

    CGameStats loaded;
    file = files->OpenFile("stats.bin", FILEMODE_READ);
    ASSERT_NE(file, nullptr);
    loaded.Load(file);
    files->CloseFile(file);
    EXPECT_EQ(loaded.iHits, -2);
    EXPECT_EQ(loaded.iAccuracy, 0x01020304);
    EXPECT_EQ(loaded.iComboTotal, 5);

    loaded.Load(nullptr);  // no file: nothing changes
    loaded.Save(nullptr);
    EXPECT_EQ(loaded.iShots, 1);
    loaded.Reset();
    EXPECT_EQ(loaded.iShots + loaded.iHits + loaded.iCombos + loaded.iAccuracy + loaded.iComboTotal, 0);
}

}  // namespace
