#include "game/data/CLanguage.h"

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "game/data/FileFields.h"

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
    iLanguage = LANGUAGE_NONE;
    CFileManager* files = CFileManager::Instance();
    if (!files->FileExists(kLanguageFile)) return false;
    CFile* file = files->OpenFile(kLanguageFile, FILEMODE_READ);
    if (!file) return false;
    // A short file gives the bytes it has, over an id of zero.
    unsigned char bytes[4] = {};
    file->Read(bytes, 4);
    files->CloseFile(file);
    int32_t id = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                      uint32_t(bytes[3]) << 24);
    SetLanguage(id);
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
    pTable = (id == LANGUAGE_SWEDISH) ? static_cast<const CTextTable*>(&tableSwedish)
                                      : static_cast<const CTextTable*>(&tableEnglish);
    Save();
}
