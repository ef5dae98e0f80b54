#pragma once
// The message queue of the game's thread: window-system events translated into
// messages, messages the program posts itself, and the quit message, which is
// taken only once nothing else waits.
#include <deque>
#include <vector>

#include "platform/window/EventTranslator.h"
#include "platform/window/WindowSystem.h"

namespace platform {

class MessageQueue {
public:
    explicit MessageQueue(WindowSystem* system = nullptr) : pSystem(system) {}

    // The window system whose events feed the queue (null: WindowSystemService()).
    void SetSystem(WindowSystem* system) { pSystem = system; }
    TranslatorState& Translator() { return translator; }

    // Takes the next message off the queue without waiting; false when none waits.
    bool Peek(WindowMessage& message);
    // Blocks until a message waits; false when the system can deliver no more.
    bool Wait();

    void Post(const WindowMessage& message) { qMessages.push_back(message); }
    void PostQuit(int exitCode);

    // Forgets everything queued and the quit request; the translator starts afresh.
    void Reset();

private:
    WindowSystem* System() const { return pSystem ? pSystem : WindowSystemService(); }
    void Translate(const WindowEvent& event);

    WindowSystem* pSystem;
    TranslatorState translator;
    std::deque<WindowMessage> qMessages;
    std::vector<WindowMessage> vScratch;
    bool bQuitPosted = false;
    int iExitCode = 0;
};

}  // namespace platform
