// One text instance made into a one-line ticker: the message enters at the right edge of a horizontal band,
// crosses the band in TEXT_TIME seconds, and once its last character has left the band's left edge either calls
// the finished callback (every frame, until the owner reacts) or starts again from the right. A scissor box keeps
// the text inside the band.
#pragma once

#include "engine/global/src/core/zkFunction.h"
#include "engine/global/src/core/zkTypes.h"

class zkFont;
struct TLTextInstance;

class FEScrollText {
public:
    using Callback = Function<void()>;
    static constexpr f32 TEXT_TIME = 3.5f;
    static constexpr u32 kBufferLength = 256; // characters with the terminator

    // `text`: the instance that shows the message (not owned); `pos`: the band's centre x in front-end units;
    // `width`: the band's width in pixels. The instance gets an unbroken 8000 x 100 text box, is hidden, and is
    // clipped to the band.
    FEScrollText(TLTextInstance* text, s32 pos, s32 width);

    // Rebinds to another text instance with a text box of that size.
    void ApplyNewTextInstancePointer(TLTextInstance* text, f32 boxWidth, f32 boxHeight);
    // The localised string of the key's lower hash, or of the id.
    void SetDisplayMessage(const char* key);
    void SetDisplayMessage(u32 stringId);
    // Sets the message (null: empty), cut to 255 characters and measured as shown, placed at the band's right
    // edge. Without the instance's font yet, measuring waits for the next Update.
    void SetDisplayMessage(const char16_t* message);
    // Shows the text and moves it left by dt seconds.
    void Update(f32 dt);
    // Starts the current message again from the right edge.
    void RestartMessage() { m_msgTime = 0.0f; }

    // The width in pixels of `text` in `font` (escape sequences add nothing), before any scale.
    static u32 MeasureString(const char16_t* text, const zkFont* font);

    TLTextInstance* m_controlText;
    s32 m_messageWidth = 0;
    s32 m_pos;
    s32 m_width;
    f32 m_leftEdge;
    f32 m_msgTime = 0.0f;
    char16_t m_textBuffer[kBufferLength] = {}; // the message as shown; the instance shows this buffer
    Callback m_messageFinishedCB;             // set by the owner; empty: the message loops
    const zkFont* m_textFont = nullptr;

private:
    // Takes the instance's font when known and measures the message; false without a font.
    bool Measure();
    void Step(f32 dt);
};
