/*
 * Plugs the Swedish texts into CTextTable through one stateless override.
 */
#pragma once
#include "game/data/CTextTable.h"

class CTextTableSwedish : public CTextTable {
public:
    const char* GetText(int id) const override;
};
