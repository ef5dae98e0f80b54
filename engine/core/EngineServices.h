#pragma once
// Pointer copies of the engine services, in the one order in which the services
// are created: the log first (it empties "log.dat"), the engine last (its
// constructor seeds the random generator and ticks the timer).
//
// They are inline variables of this one header, defined in the same order in
// every source file that includes it. Such variables are initialised in their
// order of definition, before any later variable of an including file, so the
// services are built in this order in every program, whichever file is
// initialised first. Each copy is the same object its accessor returns.
#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/core/CStateManager.h"
#include "engine/core/CTimer.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CImageLoader.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gfx/CTextures.h"
#include "engine/input/CInput.h"
#include "engine/sound/CSoundBass.h"

inline CLog* const g_pLog = CLog::Instance();
inline CMemory* const g_pMemory = CMemory::Instance();
inline CTimer* const g_pTimer = CTimer::Instance();
inline CFileManager* const g_pFileManager = CFileManager::Instance();
inline CSoundBass* const g_pSound = CSoundBass::Instance();
inline CInput* const g_pInput = CInput::Instance();
inline CGfxOGL* const g_pGfx = CGfxOGL::Instance();
inline CTextures* const g_pTextures = CTextures::Instance();
inline CMouseCursor* const g_pMouseCursor = CMouseCursor::Instance();
inline CStateManager* const g_pStateManager = CStateManager::MainInstance();
inline CImageLoader* const g_pImageLoader = CImageLoader::Instance();
inline CEngine* const g_pEngine = CEngine::Instance();
