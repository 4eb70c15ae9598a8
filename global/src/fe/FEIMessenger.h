// The messenger interface: a box or bar that opens, shows one message at a time and says when the message is done.
// Message sources drive it without knowing which messenger they talk to (the scrolling ticker, the lesson box).
#pragma once

#include "engine/global/src/core/zkFunction.h"

class FEIMessenger {
public:
    using Callback = Function<void()>;

    virtual ~FEIMessenger() {}
    // Opens with the messenger's animation; OpenMessengerNow jumps to the open state.
    virtual void OpenMessenger() = 0;
    virtual void OpenMessengerNow() = 0;
    // Shows `message` (16-bit, terminated; the messenger keeps its own copy).
    virtual void SetDisplayMessage(const char16_t* message) = 0;
    // Called when the current message has been shown; an empty callback is never called.
    virtual void SetMessageFinishedCB(const Callback& callback) = 0;
    virtual void CloseMessenger() = 0;
    virtual void CloseMessengerNow() = 0;
    // True from the open until the close has finished.
    virtual bool IsMessengerOpen() const = 0;
};
