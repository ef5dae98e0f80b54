/*
 * Hands out messages in order, drawing on the window system only when its own queue is empty. A
 * pending quit comes last.
 */
#include "platform/window/MessageQueue.h"

namespace platform {

void MessageQueue::Translate(const WindowEvent& event)
{
    vScratch.clear();
    TranslateEvent(event, translator, vScratch);
    qMessages.insert(qMessages.end(), vScratch.begin(), vScratch.end());
}

bool MessageQueue::Peek(WindowMessage& message)
{
    WindowEvent event;
    // Loops because an event may translate to no message.
    while (qMessages.empty() && System()->PollEvent(event))
        Translate(event);
    if (!qMessages.empty()) {
        message = qMessages.front();
        qMessages.pop_front();
        return true;
    }
    if (bQuitPosted) {
        // Cleared on delivery, so one PostQuit gives one WM_QUIT.
        bQuitPosted = false;
        message = {WM_QUIT, static_cast<uintptr_t>(iExitCode), 0};
        return true;
    }
    return false;
}

bool MessageQueue::Wait()
{
    WindowEvent event;
    // Events that give no message (pointer motion, ...) keep the wait going.
    while (qMessages.empty() && !bQuitPosted) {
        if (!System()->WaitEvent(event))
            return false;
        Translate(event);
    }
    return true;
}

void MessageQueue::PostQuit(int exitCode)
{
    bQuitPosted = true;
    iExitCode = exitCode;
}

void MessageQueue::Reset()
{
    qMessages.clear();
    bQuitPosted = false;
    iExitCode = 0;
    // Active again at 640 x 480, so another client size must be set anew; the chosen window system
    // stays.
    translator = TranslatorState{};
}

}  // namespace platform
