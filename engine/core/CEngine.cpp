#include "engine/core/CEngine.h"

#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/CStateManager.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/core/StartupLog.h"
#include "engine/files/CFileStream.h"
#include "engine/files/FileFields.h"
#include "platform/system/Clock.h"
#include "platform/window/WindowServices.h"

namespace {

constexpr int TGA_HEADER_SIZE = 18;

// The first of "qel00.tga" .. "qel99.tga" in the working folder that cannot be
// opened (case-blind, as every name the game opens); false when all of them exist.
bool FindScreenshotName(char (&name)[16])
{
    for (int n = 0; n < 100; ++n) {
        std::snprintf(name, sizeof(name), "qel%02d.tga", n);
        CFileStream existing;
        if (!existing.Open(name, FILEMODE_READ))
            return true;
    }
    return false;
}

}  // namespace

CEngine* CEngine::Instance()
{
    static CEngine engine;
    return &engine;
}

CEngine::CEngine()
{
    SeedRandomFromTime();
    CTimer::Instance()->Tick();
}

CStateManager* CEngine::Main()
{
    return CStateManager::MainInstance();
}

CStateManager* CEngine::Overlay()
{
    return CStateManager::OverlayInstance();
}

bool CEngine::Create(WindowHandle window, InstanceHandle instance, int width, int height, bool fullscreen, int bpp,
                     int depth, int stencil)
{
    hWnd = window;
    hInstance = instance;
    if (g_pFileManager->GetFileSystemCount() == 0)
        g_pFileManager->MountFileSystem("");

    bool inputCreated = false;
    {
        CStartupStep step("input");
        inputCreated = g_pInput->Create(hInstance, hWnd);
    }
    if (!inputCreated) {
        g_pLog->Printf("CEngine::Init_InputSystem CInput FAILED");
        platform::ShowMessageBox(hWnd, "CEngine::Init_InputSystem CInput FAILED", "Input Error!");
        return false;
    }
    {
        CStartupStep step("sound");
        if (!g_pSound->Init(hWnd))
            return false;
    }
    {
        CStartupStep step("GL context and drawing layer");
        if (!g_pGfx->Create(hWnd, width, height, bpp, depth, stencil, fullscreen))
            return false;
    }
    {
        CStartupStep step("cursor");
        g_pMouseCursor->Init();
    }
    {
        CStartupStep step("game data (textures, font, texts, profiles, sound effects)");
        if (pInitCallback && !pInitCallback())
            return false;
    }
    CStartupStep step("first screen");
    if (!Main()->ChangeState(FIRST_STATE, false)) {
        g_pLog->Printf("CEngine::Create FAILED Couldn't set default game state: %d", FIRST_STATE);
        return false;
    }
    return true;
}

void CEngine::Destroy()
{
    // Every state leaves before the game's shutdown; a pending request is dropped.
    Overlay()->ChangeState(STATE_NO_CHANGE, true);
    Main()->ChangeState(STATE_NO_CHANGE, true);
    if (pShutdownCallback)
        pShutdownCallback();
    g_pMouseCursor->Destroy();
    g_pGfx->Destroy();
    g_pInput->Destroy();
    g_pSound->Destroy();
}

void CEngine::Frame()
{
    CStateManager* overlayLayer = Overlay();
    CStateManager* mainLayer = Main();

    g_pTimer->Tick();
    // float += double: the sum is rounded to single precision, so a full 0.1 s
    // gives 14 steps and carries just under one.
    fFrameTime = static_cast<float>(static_cast<double>(fFrameTime) + g_pTimer->GetElapsedSeconds());
    iFrameStart = g_pTimer->GetCounter();

    while (fFrameTime >= fTimeStep) {
        g_pInput->Update();
        overlayLayer->UpdateAll(fTimeStep);
        mainLayer->UpdateAll(fTimeStep);
        g_pMouseCursor->Update(fTimeStep);
        fFrameTime -= fTimeStep;
    }

    g_pGfx->Clear();
    g_pGfx->BeginScene();
    g_pGfx->LoadIdentity();
    mainLayer->RenderAll();
    overlayLayer->RenderAll();
    g_pMouseCursor->Draw();
    g_pGfx->EndScene();
    g_pGfx->SwapBuffers();
    LogFirstFrame();

    // The rest of 10 ms is slept to the clock's precision, so that frame times do not
    // jitter by a truncated millisecond; a frame of 10 up to 11 ms only yields, a
    // longer one does not wait.
    double elapsedSeconds = g_pTimer->SecondsSince(iFrameStart);
    if (elapsedSeconds < 0.0)
        elapsedSeconds = 0.0;
    if (elapsedSeconds * 1000.0 < MIN_FRAME_MS + 1) {
        double waitSeconds = MIN_FRAME_MS / 1000.0 - elapsedSeconds;
        int64_t waitTicks = waitSeconds > 0.0
                                ? std::llround(waitSeconds * static_cast<double>(platform::system::ClockTicksPerSecond()))
                                : 0;
        platform::system::SleepTicks(waitTicks);
    }

    // Everything that leaves has left (overlay first) before anything is entered.
    overlayLayer->ExitIfPending();
    mainLayer->ExitIfPending();
    overlayLayer->ApplyPending();
    mainLayer->ApplyPending();
}

void CEngine::Activate()
{
    g_pLog->Printf("CEngine::Activate");
    g_pInput->Acquire();
    Main()->ActivateAll();
    Overlay()->ActivateAll();
    // The time spent inactive is not game time.
    g_pTimer->Tick();
    g_pGfx->Activate();
    g_pSound->Resume();
}

void CEngine::Deactivate()
{
    g_pSound->Pause();
    g_pLog->Printf("CEngine::Deactivate");
    Overlay()->DeactivateAll();
    Main()->DeactivateAll();
    g_pInput->Unacquire();
    g_pGfx->Deactivate();
}

bool CEngine::OnEscape()
{
    if (Main()->EscapeAll())
        return true;
    return Overlay()->EscapeAll();
}

void CEngine::OnChar(int ch)
{
    Overlay()->CharAll(ch);
    Main()->CharAll(ch);
}

void CEngine::OnClientResize(int width, int height)
{
    g_pLog->Printf("Client Rect Size %d*%d", width, height);
    g_pGfx->SetClientSize(width, height);
}

void CEngine::BroadcastMessage(int id, intptr_t param)
{
    Main()->MessageAll(id, param);
    Overlay()->MessageAll(id, param);
}

void CEngine::SetMainState(int id)
{
    Main()->SetPendingState(id);
}

void CEngine::SetOverlayState(int id)
{
    Overlay()->SetPendingState(id);
}

void CEngine::Quit()
{
    platform::PostCloseRequest(hWnd);
}

void CEngine::SetOpenOnExit(const char* text)
{
    if (text && sOpenOnExit.empty())
        sOpenOnExit = text;
}

void CEngine::SetLogging(bool on)
{
    bLogging = on;
    Main()->bLogging = on;
    Overlay()->bLogging = on;
}

void CEngine::SaveScreenshot()
{
    int w = g_pGfx->GetWidth();
    int h = g_pGfx->GetHeight();
    if (w < 0 || h < 0)
        return;
    char name[16];
    if (!FindScreenshotName(name))
        return;

    size_t pixelBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
    size_t fileBytes = TGA_HEADER_SIZE + pixelBytes;
    // A frame too large for memory is not saved, like one that cannot be written.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[fileBytes]);
    if (!buffer)
        return;
    std::memset(buffer.get(), 0, TGA_HEADER_SIZE);
    buffer[2] = 2;  // uncompressed true colour
    filefields::PutU16(buffer.get() + 12, static_cast<uint16_t>(w));
    filefields::PutU16(buffer.get() + 14, static_cast<uint16_t>(h));
    buffer[16] = 24;  // bits per pixel; byte 17 = 0: origin bottom left, no alpha

    uint8_t* pixels = buffer.get() + TGA_HEADER_SIZE;
    std::memset(pixels, 0, pixelBytes);
    g_pGfx->ReadPixels(pixels);
    for (size_t i = 0; i + 2 < pixelBytes; i += 3) {
        uint8_t red = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = red;
    }

    // Through the files layer's replace-on-close: a write that fails (a full disk)
    // leaves no cut picture behind and the name stays free.
    if (fileBytes > static_cast<size_t>(INT_MAX))
        return;
    CFileStream file;
    if (file.Open(name, FILEMODE_CREATE))
        file.Write(buffer.get(), static_cast<int>(fileBytes));
}
