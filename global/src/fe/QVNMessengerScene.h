// The lesson messenger: an in-match overlay showing one message in a framed box, with an intro and an outro. A
// message stands still and is reported finished after MESSAGE_DISPLAY_TIME seconds, or, with scrolling enabled,
// runs through the box as a scroll text instead. Its package has slides "Intro", "Normal" and "Outro", each with
// the text "Layer/Group/Text".
#pragma once

#include "global/src/fe/FEIMessenger.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

class FEScrollText;
struct TLTextInstance;

class QVNMessengerScene : public FEIMessenger, public BaseOverlayHandler {
public:
    static constexpr f32 MESSAGE_DISPLAY_TIME = 3.0f;
    static constexpr u32 kMessageLength = 256; // characters with the terminator
    enum State : s32 { STATE_NONE = -1, STATE_INTRO = 0, STATE_NORMAL = 1, STATE_OUTRO = 2, STATE_CLOSED = 3 };

    QVNMessengerScene();
    ~QVNMessengerScene() override;

    // The messenger starts closed.
    void SceneCreated() override;
    void Update(f32 dt) override;

    void OpenMessenger() override;
    void OpenMessengerNow() override;
    // Copies up to 255 characters and shows them in the "Text" of all three slides (and the scroll text).
    void SetDisplayMessage(const char16_t* message) override;
    // The localised string of the key's lower hash.
    void SetDisplayMessage(const char* key);
    void SetMessageFinishedCB(const Callback& callback) override { m_messageFinishedCB = callback; }
    void CloseMessenger() override;
    void CloseMessengerNow() override;
    bool IsMessengerOpen() const override { return m_bVisible; }

    // On: the active slide's text scrolls across the screen's width; off: the scroll text is destroyed.
    void EnableScrolling(bool on);

    Callback m_messageFinishedCB;
    s32 m_curState = STATE_NONE;
    f32 m_messageDisplayTime = 0.0f;
    bool m_messageDisplaying = false; // a message waits to be reported finished
    char16_t m_displayMessage[kMessageLength] = {};
    FEScrollText* m_scrollText = nullptr; // owned; present while scrolling is enabled

private:
    // Makes `slide` active from time 0.
    void ShowSlide(const char* slide);
    // "Layer/Group/Text" of `slide`; a missing one is reported once per scene.
    TLTextInstance* MessageText(const char* slide);
    bool m_bReportedMissing = false;
};
