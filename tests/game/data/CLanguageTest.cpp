/*
 * Checks the game's texts in two layers. The English and Swedish tables are queried directly, with
 * no files involved, for gaps, character codes and sample wording. CLanguage is then run in a
 * scratch folder, where Load reads a four-byte id from language.dat, picks a table by it and
 * writes the id back, while SetLanguage picks and saves in one call. A missing file and an empty
 * one are different cases: the first leaves no table at all, the second counts as id 0.
 */
#include "game/data/CLanguage.h"

#include <set>
#include <string>

#include "engine/core/CLog.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::ByteWriter;
using datatest::Bytes;

CLog* const g_pLog = CLog::Instance();

// Ids between 1 and 80 that have no text.
const std::set<int> kIdsWithoutText = {66, 68, 69, 70, 71, 72};

// GetText must give a valid string for whatever id it gets, so callers need no null check: ids
// without text and ids outside the table give an empty string.
TEST(TextTables, EveryIdInUseHasATextInBothLanguages)
{
    CTextTableEnglish english;
    CTextTableSwedish swedish;
    for (int id = 1; id < TXT_COUNT; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(english.GetText(id), nullptr);
        ASSERT_NE(swedish.GetText(id), nullptr);
        if (kIdsWithoutText.count(id)) {
            EXPECT_STREQ(english.GetText(id), "");
            EXPECT_STREQ(swedish.GetText(id), "");
        } else {
            EXPECT_STRNE(swedish.GetText(id), "");
            // This line is empty in English only; the Swedish table has words for it.
            if (id != TXT_SAVED_LINE4) {
                EXPECT_STRNE(english.GetText(id), "");
            }
        }
    }
    EXPECT_STREQ(english.GetText(TXT_SAVED_LINE4), "");
    // Both sides of the valid range: 0 and -1 lie below the first id, TXT_COUNT is the first one
    // past the end.
    for (int id : {0, -1, int(TXT_COUNT), 1000}) {
        EXPECT_STREQ(english.GetText(id), "");
        EXPECT_STREQ(swedish.GetText(id), "");
    }
}

TEST(TextTables, SwedishTextsAreSingleBytesOfTheCodePage)
{
    // Only the six Swedish letters of Windows-1252 may appear above 0x7F: no UTF-8.
    const std::set<unsigned char> allowed = {0xE4, 0xE5, 0xF6, 0xC4, 0xC5, 0xD6};
    CTextTableSwedish swedish;
    CTextTableEnglish english;
    for (int id = 1; id < TXT_COUNT; ++id) {
        SCOPED_TRACE(id);
        for (const char* p = swedish.GetText(id); *p; ++p) {
            // Where plain char is signed, 0xE4 would be negative and slip past the comparison with
            // 0x80.
            auto c = static_cast<unsigned char>(*p);
            if (c >= 0x80) {
                // UTF-8 would fail here: it writes each of the six letters as 0xC3 and a second
                // byte, and 0xC3 is not in the set.
                EXPECT_TRUE(allowed.count(c)) << std::hex << int(c);
            }
        }
        for (const char* p = english.GetText(id); *p; ++p) EXPECT_LT(static_cast<unsigned char>(*p), 0x80);
    }
}

TEST(TextTables, SampleTexts)
{
    CTextTableEnglish en;
    CTextTableSwedish sv;
    struct Case {
        int id;
        const char* english;
        const char* swedish;
    };
    // Hex escapes take in every hex digit that follows. The word after "Tr\xE4" begins with "f",
    // which is one, so that literal is split in two; the other escapes are followed by letters
    // that end them.
    const Case cases[] = {
        {TXT_SAVED_LINE1, "Your last game was saved.", "Ditt sista spel sparades."},
        {TXT_SAVED_LINE2, "If you don't continue now,", "Om du inte forts\xE4tter"},
        {TXT_PRODUCT_NAME, "Zorlith", "Zorlith"},
        {TXT_HUD_LEVEL, "LEVEL ", "BANA "},
        {TXT_ACCURACY, "Accuracy ", "Tr\xE4" "ffs\xE4kerhet "},
        {TXT_PAUSED, "PAUSED", "SPELET \xC4R PAUSAT!"},
        {TXT_PRESS_TO_RESUME, "PRESS MOUSE BUTTON TO RESUME GAME", "TRYCK P\xC5 V\xC4NSTER MUSKNAPP F\xD6R ATT FORTS\xC4TTA!"},
        {TXT_HARD, "Hard", "Sv\xE5rt"},
        {TXT_NORMAL_INFO, "Great for people already familiar with the game", "Utm\xE4rkt f\xF6r dig med lite spelvana"},
        {TXT_HOST_SERVER_INFO, "Start a game that your friend can join", "Starta ett spel som din v\xE4n kan ansluta till"},
        {TXT_MORE_GAMES, "More games", "Fler spel"},
        {TXT_OPTIONS, "Options", "Inst\xE4llningar"},
        {TXT_NO, "No", "Nej"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(en.GetText(c.id), c.english);
        EXPECT_STREQ(sv.GetText(c.id), c.swedish);
    }
    // Texts that are the same by design.
    EXPECT_STREQ(en.GetText(TXT_HUD_LEVEL), en.GetText(TXT_LEVEL));
    EXPECT_STREQ(sv.GetText(TXT_HUD_LEVEL), sv.GetText(TXT_LEVEL));
    EXPECT_STREQ(en.GetText(TXT_HIGHSCORE_TITLE), en.GetText(TXT_HIGHSCORE));
    // These pairs share their wording in Swedish; nothing is claimed here about the English table.
    const int swedishPairs[][2] = {{TXT_CLICK_MOUSE, TXT_CLICK_TO_PLAY}, {TXT_CONTINUE, TXT_CONTINUE_SAVED_GAME},
                                   {TXT_NORMAL, TXT_NORMAL_MODE},         {TXT_CHANGE_PLAYER, TXT_SELECT_PLAYER},
                                   {TXT_GAME_OPTIONS, TXT_OPTIONS}};
    for (const auto& pair : swedishPairs) EXPECT_STREQ(sv.GetText(pair[0]), sv.GetText(pair[1]));
}

class LanguageTest : public datatest::ScratchFolderTest {};

TEST_F(LanguageTest, NoLanguageChosenGivesEmptyTexts)
{
    CLanguage language;
    // With no file, Load fails, picks no table and creates nothing. GetText has to cope with the
    // null table and still give an empty string.
    EXPECT_FALSE(language.Load());
    EXPECT_TRUE(language.NoneChosen());
    EXPECT_EQ(language.pTable, nullptr);
    EXPECT_STREQ(language.GetText(TXT_PLAY), "");
    EXPECT_FALSE(Exists("language.dat"));
}

TEST_F(LanguageTest, StoredIdSelectsTheTableAndIsWrittenBack)
{
    struct Case {
        int32_t stored;
        const char* play;
        bool noneChosen;
    };
    // Only 2 selects Swedish; the other ids fall back to English. With 0 a table is in place as
    // well, yet the language still counts as not chosen.
    const Case cases[] = {
        {2, "Spela", false}, {1, "Play", false}, {3, "Play", false}, {-1, "Play", false}, {0, "Play", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Bytes stored = ByteWriter().I32(c.stored).bytes;
        WriteFile("language.dat", stored);
        // A new object for each case, so no table or id carries over from the one before.
        CLanguage language;
        EXPECT_TRUE(language.Load());
        EXPECT_EQ(language.GetLanguage(), c.stored);
        EXPECT_EQ(language.NoneChosen(), c.noneChosen);
        EXPECT_STREQ(language.GetText(TXT_PLAY), c.play);
        EXPECT_STREQ(language.pTable->GetText(TXT_PLAY), c.play);
        // Unknown ids such as 3 and -1 are kept as they were, not replaced by the id of the
        // English table they fall back to.
        EXPECT_EQ(ReadAll("language.dat"), stored);
    }
}

TEST_F(LanguageTest, ShortFileGivesTheBytesItHolds)
{
    struct Case {
        Bytes stored;
        int32_t id;
        Bytes written;
    };
    // Bytes the file lacks count as zero, lowest byte first: {1, 1} gives 1 + 1 * 256 = 0x101. The
    // write-back then pads the file to four bytes, even from an empty one.
    const Case cases[] = {
        {{2}, 2, {2, 0, 0, 0}},
        {{1, 1}, 0x101, {1, 1, 0, 0}},
        {{}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WriteFile("language.dat", c.stored);
        CLanguage language;
        EXPECT_TRUE(language.Load());
        EXPECT_EQ(language.GetLanguage(), c.id);
        EXPECT_EQ(ReadAll("language.dat"), c.written);
    }
}

TEST_F(LanguageTest, ChoosingSwedishWritesFourBytes)
{
    CLanguage language;
    // No Load is needed before or after: the call itself switches the table and saves the id.
    language.SetLanguage(LANGUAGE_SWEDISH);
    EXPECT_EQ(ReadAll("language.dat"), (Bytes{2, 0, 0, 0}));
    EXPECT_STREQ(language.GetText(TXT_HIGHSCORE), "Topplistan");
}

}  // namespace
