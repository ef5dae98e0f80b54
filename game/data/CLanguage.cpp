/*
 * Selects one of two text tables and remembers the choice in a four-byte file. Load passes the
 * stored id to SetLanguage, which sets the table and writes the file again.
 */
#include "game/data/CLanguage.h"

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"

CLanguage Language;

namespace {
constexpr const char* kLanguageFile = "language.dat";
}

const char* CLanguage::GetText(int id) const {
    if (!pTable) return "";
    const char* text = pTable->GetText(id);
    return text ? text : "";
}

bool CLanguage::Load() {
    // Reset first, so NoneChosen is true when the file is missing or cannot be opened; pTable is
    // left as it was.
    iLanguage = LANGUAGE_NONE;
    CFileManager* files = CFileManager::Instance();
    if (!files->FileExists(kLanguageFile)) return false;
    CFile* file = files->OpenFile(kLanguageFile, FILEMODE_READ);
    if (!file) return false;
    // A short file gives the bytes it has, over an id of zero.
    unsigned char bytes[4] = {};
    file->Read(bytes, 4);
    files->CloseFile(file);
    SetLanguage(filefields::GetI32(bytes));
    return true;
}

void CLanguage::Save() {
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(kLanguageFile, FILEMODE_CREATE);
    if (!file) {
        CLog::Instance()->Printf("CLanguage::Save FAILED couldn't save language configuration");
        return;
    }
    filefields::WriteI32(file, iLanguage);
    files->CloseFile(file);
}

void CLanguage::SetLanguage(int id) {
    iLanguage = id;
    // Ids other than Swedish get the English table, but iLanguage keeps the id as given: 0 from an
    // empty file shows English while NoneChosen stays true.
    pTable = (id == LANGUAGE_SWEDISH) ? static_cast<const CTextTable*>(&tableSwedish)
                                      : static_cast<const CTextTable*>(&tableEnglish);
    Save();
}
