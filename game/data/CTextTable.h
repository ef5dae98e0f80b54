#pragma once

// A table of the game's texts in one language, looked up by text id (TextIds.h).
// Texts are static, zero-terminated Windows-1252 strings; an id without a text
// gives the empty text, never null.
class CTextTable {
public:
    virtual const char* GetText(int id) const = 0;

protected:
    ~CTextTable() = default;
};
