// The scrolling ticker scene.
#include "global/src/fe/ScrollingTickerScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FETweenManager.h"

namespace {

// Adapts the tween manager's plain callback to a method. The void pointer is the `this` given to
// createTween, so it must be a ScrollingTickerScene; the tween animates one number, found in v[0].
void SizeSetter(void* scene, const f32* v)
{
    static_cast<ScrollingTickerScene*>(scene)->SizeStep(v[0]);
}

void ScaleSetter(void* scene, const f32* v)
{
    static_cast<ScrollingTickerScene*>(scene)->ScaleStep(v[0]);
}

// The named element of "Layer" on `slide`; a missing one is reported.
template <typename T>
T* Bind(FEPresentation* p, const char* slide, const char* name)
{
    T* found = FEFinder<T, 3>::Find(p, slide, "Layer", name);
    if (found == nullptr)
        zkPrintf("Error: ticker package lacks \"%s/Layer/%s\"; skipped\n", slide, name);
    return found;
}

zkVector3 Scaled(const zkVector3& v, f32 s)
{
    return zkVector3{{{v.x * s, v.y * s, v.z * s}}};
}

} // namespace

ScrollingTickerScene::ScrollingTickerScene() : m_pFETweenManager(new FETweenManager) {}

ScrollingTickerScene::~ScrollingTickerScene()
{
    delete m_textScroller;
    delete m_pFETweenManager;
}

void ScrollingTickerScene::SceneCreated()
{
    FEPresentation* p = m_pFEPresentation;
    if (p == nullptr)
        return;
    // The closed slide is read for its positions and scales alone. The elements that get animated
    // are bound from the open slide below, so a missing closed element leaves its stored value
    // unchanged.
    if (TLImageInstance* left = Bind<TLImageInstance>(p, "closed", "ticker_ball_left"))
        m_leftBallClosedPos = *left->GetPosition();
    if (TLImageInstance* right = Bind<TLImageInstance>(p, "closed", "ticker_ball_right")) {
        m_rightBallClosedPos = *right->GetPosition();
        m_ballClosedScale = *right->GetScale();
    }
    if (TLImageInstance* bar = Bind<TLImageInstance>(p, "closed", "Rectangle"))
        m_grayClosedScale = *bar->GetScale();

    p->SetActiveSlide("open");
    m_textBox = Bind<TLTextInstance>(p, "open", "Text");
    m_leftBall = Bind<TLImageInstance>(p, "open", "ticker_ball_left");
    m_rightBall = Bind<TLImageInstance>(p, "open", "ticker_ball_right");
    m_backRectangle = Bind<TLImageInstance>(p, "open", "Rectangle");
    if (m_leftBall != nullptr)
        m_leftBallOpenPos = *m_leftBall->GetPosition();
    if (m_rightBall != nullptr)
        m_rightBallOpenPos = *m_rightBall->GetPosition();
    if (m_backRectangle != nullptr)
        m_grayOpenScale = *m_backRectangle->GetScale();

    // Starts in the closed state. ScaleStep has to come last because both steps write the bar's
    // scale, and its zero must win.
    SizeStep(0.0f);
    ScaleStep(0.0f);
    HideText();
    // Frees the scroller of an earlier call, so creating the scene again does not leak it.
    delete m_textScroller;
    // The scroll width is the distance between the open balls, cut to a whole number: -200 and
    // 200.5 give 400.
    m_textScroller = new FEScrollText(m_textBox, 0, static_cast<s32>(m_rightBallOpenPos.x - m_leftBallOpenPos.x));
    // Hands over a callback that was set before the scroller existed.
    m_textScroller->m_messageFinishedCB = m_cbFunc;
    SetVisible(false);
}

void ScrollingTickerScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    m_pFETweenManager->Update(dt);
    // Tweens run first, so a ticker activated during their update scrolls in the same frame.
    if (m_active && m_textScroller != nullptr)
        m_textScroller->Update(dt);
}

// Blends from closed (0) to open (1): a ball closed at x -10 and open at -200 stands at -105 for
// 0.5. The value is not clamped, so the elastic curve can overshoot. Both balls take the left
// ball's closed y, which keeps them level.
void ScrollingTickerScene::SizeStep(f32 v)
{
    const f32 y = m_leftBallClosedPos.y;
    if (m_leftBall != nullptr)
        m_leftBall->SetAssetPosition(m_leftBallClosedPos.x + v * (m_leftBallOpenPos.x - m_leftBallClosedPos.x), y,
                                     0.0f);
    if (m_rightBall != nullptr)
        m_rightBall->SetAssetPosition(m_rightBallClosedPos.x + v * (m_rightBallOpenPos.x - m_rightBallClosedPos.x),
                                      y, 0.0f);
    if (m_backRectangle != nullptr)
        m_backRectangle->SetAssetScale(m_grayClosedScale.x + v * (m_grayOpenScale.x - m_grayClosedScale.x),
                                       m_grayOpenScale.y, 1.0f);
}

// Scales relative to the closed layout, so 1 gives the bar its closed width, not its open one.
void ScrollingTickerScene::ScaleStep(f32 s)
{
    const zkVector3 ball = Scaled(m_ballClosedScale, s);
    const zkVector3 bar = Scaled(m_grayClosedScale, s);
    if (m_leftBall != nullptr)
        m_leftBall->SetAssetScale(ball.x, ball.y, ball.z);
    if (m_rightBall != nullptr)
        m_rightBall->SetAssetScale(ball.x, ball.y, ball.z);
    if (m_backRectangle != nullptr)
        m_backRectangle->SetAssetScale(bar.x, bar.y, bar.z);
}

void ScrollingTickerScene::HideText()
{
    if (m_textBox != nullptr)
        m_textBox->m_bVisible = false;
}

void ScrollingTickerScene::OpenMessenger()
{
    m_pFETweenManager->clearTweens();
    SizeStep(0.0f);
    ScaleStep(0.0f);
    HideText();
    const f32 zero = 0.0f, one = 1.0f;
    // Two chained tweens: the closed ticker grows in 0.15 s, then spreads for 1 s. tickerOpened is
    // the second one's callback, so scrolling waits about 1.15 s.
    FETweener* pop = m_pFETweenManager->createTween(&zero, &one, 0.15f, 0.0f, 1, TweenFunctions::linear, this,
                                                    ScaleSetter);
    FETweener* spread = m_pFETweenManager->createTween(&zero, &one, 1.0f, 0.0f, 1, TweenFunctions::easeoutelastic,
                                                       this, SizeSetter);
    spread->setDoneCallFunc(tickerOpened, this);
    pop->setNextTween(spread);
    // Just the first tween is started; the chain brings in the second.
    m_pFETweenManager->startTween(pop);
    SetVisible(true);
}

void ScrollingTickerScene::OpenMessengerNow()
{
    m_pFETweenManager->clearTweens();
    // The reverse order of the closed state: SizeStep must follow ScaleStep, or the bar would keep
    // its closed width.
    ScaleStep(1.0f);
    SizeStep(1.0f);
    if (m_textBox != nullptr)
        m_textBox->m_bVisible = true;
    SetVisible(true);
    m_active = true;
    if (m_textScroller != nullptr)
        m_textScroller->RestartMessage();
}

void ScrollingTickerScene::CloseMessenger()
{
    m_pFETweenManager->clearTweensOnObj(this);
    const f32 zero = 0.0f, one = 1.0f;
    FETweener* shrink = m_pFETweenManager->createTween(&one, &zero, 0.1f, 0.0f, 1, TweenFunctions::linear, this,
                                                       SizeSetter);
    // Starts 0.3 s into its 0.4 s curve: only the snap at its end plays.
    FETweener* snap = m_pFETweenManager->createTween(&one, &zero, 0.4f, -0.3f, 1, TweenFunctions::easeinelastic,
                                                     this, ScaleSetter);
    snap->setDoneCallFunc(tickerClosed, this);
    // Closing mirrors opening, spread first and scale second, and takes about 0.2 s: 0.1 s to
    // shrink and the last 0.1 s of the snap.
    shrink->setNextTween(snap);
    m_pFETweenManager->startTween(shrink);
    HideText();
    // Scrolling stops at once, but the scene stays visible until tickerClosed, so the animation
    // can be seen.
    m_active = false;
}

void ScrollingTickerScene::CloseMessengerNow()
{
    // Running tweens go first, so they cannot move the ticker again after it is set closed.
    m_pFETweenManager->clearTweensOnObj(this);
    SizeStep(0.0f);
    ScaleStep(0.0f);
    HideText();
    m_active = false;
    SetVisible(false);
}

void ScrollingTickerScene::SetDisplayMessage(const char16_t* message)
{
    if (m_textScroller != nullptr)
        m_textScroller->SetDisplayMessage(message);
}

void ScrollingTickerScene::SetMessageFinishedCB(const Callback& callback)
{
    // Kept even without a scroller; SceneCreated passes it on.
    m_cbFunc = callback;
    if (m_textScroller != nullptr)
        m_textScroller->m_messageFinishedCB = callback;
}

void ScrollingTickerScene::tickerOpened(void* scene)
{
    ScrollingTickerScene* ticker = static_cast<ScrollingTickerScene*>(scene);
    ticker->m_active = true;
    if (ticker->m_textScroller != nullptr)
        ticker->m_textScroller->RestartMessage();
}

void ScrollingTickerScene::tickerClosed(void* scene)
{
    static_cast<ScrollingTickerScene*>(scene)->SetVisible(false);
}
