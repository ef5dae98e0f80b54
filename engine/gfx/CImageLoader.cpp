/*
 * Finds an image file by trying each registered format's extension in turn and hands the first one
 * that exists to that format's loader.
 */
#include "engine/gfx/CImageLoader.h"

#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CImageFormatJpg.h"
#include "engine/gfx/CImageFormatTga.h"

CImageLoader* CImageLoader::Instance()
{
    static CImageLoader loader;
    return &loader;
}

CImageLoader::CImageLoader()
{
    vFormats.push_back(std::make_unique<CImageFormatJpg>());
    vFormats.push_back(std::make_unique<CImageFormatTga>());
}

bool CImageLoader::LoadImage(const char* name, CImage& image)
{
    if (!name)
        name = "";
    for (auto& format : vFormats) {
        std::string path = std::string(name) + format->GetExtension();
        // A file that exists but fails to decode ends the search; the next format is not tried.
        if (g_pFileManager->FileExists(path))
            return format->Load(path.c_str(), image);
    }
    g_pLog->Printf("CImageLoader::LoadImage FAILED File not found: %s", name);
    return false;
}
