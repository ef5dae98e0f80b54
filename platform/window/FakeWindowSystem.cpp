/*
 * Plays the window system from a script and logs what it is asked to do. Tests fill the event
 * queue, and PollEvent and WaitEvent hand events out in the order they were pushed. At most one
 * window record is alive, owned by this object.
 */
#include "platform/window/FakeWindowSystem.h"

#include <cstring>

namespace platform {

FakeWindowSystem::~FakeWindowSystem()
{
    delete pWindow;
    InstallWindowSystem(nullptr);
}

bool FakeWindowSystem::QueryOsVersion(OsVersionInfo& info)
{
    if (bOsQueryFails)
        return false;
    info = osVersion;
    return true;
}

WindowHandle FakeWindowSystem::CreateMainWindow(const char* title, int width, int height, bool fullscreen,
                                                int depthBits, int stencilBits)
{
    // Logged before the failure check, so a refused attempt shows in vCalls too, while the
    // recorded title, sizes and window stay as they were.
    vCalls.push_back("create");
    if (bCreateFails)
        return nullptr;
    sTitle = title ? title : "";
    iWidth = width;
    iHeight = height;
    bFullscreen = fullscreen;
    iDepthBits = depthBits;
    iStencilBits = stencilBits;
    // A second create frees the first window, so its old handle must not be used again.
    delete pWindow;
    pWindow = new Window;
    pWindow->bFullscreen = fullscreen;
    return pWindow;
}

void FakeWindowSystem::HideWindow(WindowHandle) { vCalls.push_back("hide"); }

void FakeWindowSystem::DestroyMainWindow(WindowHandle window)
{
    vCalls.push_back("destroy");
    // Any other handle is logged only. Clearing the pointer keeps the destructor from freeing the
    // window twice.
    if (window == pWindow) {
        delete pWindow;
        pWindow = nullptr;
    }
}

void FakeWindowSystem::RestoreWindow(WindowHandle) { vCalls.push_back("restore"); }

void FakeWindowSystem::MinimiseWindow(WindowHandle) { vCalls.push_back("minimise"); }

bool FakeWindowSystem::PollEvent(WindowEvent& event)
{
    if (qEvents.empty())
        return false;
    event = qEvents.front();
    qEvents.pop_front();
    return true;
}

bool FakeWindowSystem::WaitEvent(WindowEvent& event)
{
    ++iWaits;
    // onWait runs once per empty wait, and the queue is then tested again, so events it pushes are
    // delivered by this same call.
    if (qEvents.empty() && onWait)
        onWait();
    if (qEvents.empty()) {
        ++iEmptyWaits;
        return false;
    }
    return PollEvent(event);
}

void FakeWindowSystem::PostClose(WindowHandle)
{
    vCalls.push_back("close");
    // The close joins the back of the queue, behind events already scripted.
    Push(WindowEventType::Close);
}

void FakeWindowSystem::ShowMessageBox(WindowHandle, const char* text, const char* caption)
{
    vMessageBoxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
}

void FakeWindowSystem::Push(WindowEventType type, int scanCode, bool repeat)
{
    WindowEvent event;
    event.type = type;
    event.iScanCode = scanCode;
    event.bRepeat = repeat;
    qEvents.push_back(event);
}

void FakeWindowSystem::PushText(const char* utf8)
{
    WindowEvent event;
    event.type = WindowEventType::Text;
    // Longer text is cut to fit the array; utf8 must not be null.
    std::strncpy(event.szText, utf8, sizeof(event.szText) - 1);
    qEvents.push_back(event);
}

}  // namespace platform
