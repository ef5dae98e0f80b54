/*
 * Supplies one language's texts by overriding CTextTable's id lookup, without adding state.
 */
#pragma once
#include "game/data/CTextTable.h"

class CTextTableEnglish : public CTextTable {
public:
    const char* GetText(int id) const override;
};
