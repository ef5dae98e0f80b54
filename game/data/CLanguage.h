#pragma once
#include <cstdint>

#include "game/data/CTextTable.h"
#include "game/data/CTextTableEnglish.h"
#include "game/data/CTextTableSwedish.h"
#include "game/data/TextIds.h"

enum LanguageId {
    LANGUAGE_NONE = 0,
    LANGUAGE_ENGLISH = 1,
    LANGUAGE_SWEDISH = 2,
};

// The player's language, kept in "language.dat", and the texts of its table.
class CLanguage {
public:
    virtual ~CLanguage() = default;

    // The text of id in the chosen language; "" before a language is chosen and
    // for ids without a text.
    virtual const char* GetText(int id) const;

    bool Load();
    void Save();
    void SetLanguage(int id);
    int GetLanguage() const { return iLanguage; }
    bool NoneChosen() const { return iLanguage == LANGUAGE_NONE; }

    int32_t iLanguage = LANGUAGE_NONE;
    CTextTableSwedish tableSwedish;
    CTextTableEnglish tableEnglish;
    // Null until a language is set; screens may read texts through it directly.
    const CTextTable* pTable = nullptr;
};

extern CLanguage Language;
