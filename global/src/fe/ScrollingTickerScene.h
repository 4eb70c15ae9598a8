// The scrolling ticker: a bar between two balls that pops open with an elastic spring, scrolls one message at a
// time through the bar and snaps shut again. Its package has slides "closed" and "open", each with the images
// "ticker_ball_left", "ticker_ball_right" and "Rectangle" in "Layer", and "open" the text "Text".
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "global/src/fe/FEIMessenger.h"

class FEScrollText;
class FETweenManager;
struct TLImageInstance;
struct TLTextInstance;

class ScrollingTickerScene : public FEIMessenger, public BaseSceneHandler {
public:
    ScrollingTickerScene();
    ~ScrollingTickerScene() override;

    // Reads both slides' ball positions and scales, binds "open" and starts closed and invisible. Elements
    // missing from the package are reported once and skipped.
    void SceneCreated() override;
    void Update(f32 dt) override;

    void OpenMessenger() override;
    void OpenMessengerNow() override;
    void SetDisplayMessage(const char16_t* message) override;
    // Also the scroll text's finished callback.
    void SetMessageFinishedCB(const Callback& callback) override;
    void CloseMessenger() override;
    void CloseMessengerNow() override;
    // The scene's visible flag: true through the closing animation.
    bool IsMessengerOpen() const override { return m_bVisible; }

    // The two tween setters: v from 0 (closed) to 1 (open).
    void SizeStep(f32 v);
    void ScaleStep(f32 s);

    bool m_active = false; // the message is scrolling
    zkVector3 m_leftBallClosedPos = {};
    zkVector3 m_rightBallClosedPos = {};
    zkVector3 m_leftBallOpenPos = {};
    zkVector3 m_rightBallOpenPos = {};
    zkVector3 m_ballClosedScale = {{{1, 1, 1}}};
    zkVector3 m_grayClosedScale = {{{1, 1, 1}}};
    zkVector3 m_grayOpenScale = {{{1, 1, 1}}};
    TLTextInstance* m_textBox = nullptr;
    TLImageInstance* m_leftBall = nullptr;
    TLImageInstance* m_rightBall = nullptr;
    TLImageInstance* m_backRectangle = nullptr;
    Callback m_cbFunc;
    FEScrollText* m_textScroller = nullptr;     // owned
    FETweenManager* m_pFETweenManager = nullptr; // owned

private:
    void HideText();
    static void tickerOpened(void* scene);
    static void tickerClosed(void* scene);
};
