// The lesson messenger overlay.
#include "global/src/fe/QVNMessengerScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FEScrollText.h"

namespace {

// Drives the lesson message box through its intro, normal and outro slides. Opening and closing
// set a state, and Update moves the intro on to normal and the outro on to closed once the slide
// has played. The message has its own clock, independent of that state, and its end is reported
// through a callback. While scrolling is enabled, a scroll text takes over the message and the
// callback here stays silent.
const char* const kSlides[] = {"Intro", "Normal", "Outro"};

} // namespace

QVNMessengerScene::QVNMessengerScene() : BaseOverlayHandler(POSITION_BOTTOM, 0x2) {}

QVNMessengerScene::~QVNMessengerScene()
{
    delete m_scrollText;
}

void QVNMessengerScene::SceneCreated()
{
    CloseMessengerNow();
}

TLTextInstance* QVNMessengerScene::MessageText(const char* slide)
{
    TLTextInstance* text = FEFinder<TLTextInstance, 4>::Find(m_pFEPresentation, slide, "Layer", "Group", "Text");
    if (text == nullptr && m_pFEPresentation != nullptr && !m_bReportedMissing) {
        zkPrintf("Error: lesson messenger package lacks \"%s/Layer/Group/Text\"; skipped\n", slide);
        m_bReportedMissing = true;
    }
    return text;
}

void QVNMessengerScene::ShowSlide(const char* slide)
{
    if (m_pFEPresentation != nullptr)
        m_pFEPresentation->SetActiveSlide(slide);
}

void QVNMessengerScene::OpenMessenger()
{
    SetVisible(true);
    ShowSlide("Intro");
    m_curState = STATE_INTRO;
}

void QVNMessengerScene::OpenMessengerNow()
{
    SetVisible(true);
    ShowSlide("Normal");
    m_curState = STATE_NORMAL;
}

void QVNMessengerScene::CloseMessenger()
{
    // The box stays visible while the outro plays; Update hides it at the end.
    ShowSlide("Outro");
    m_curState = STATE_OUTRO;
}

void QVNMessengerScene::CloseMessengerNow()
{
    SetVisible(false);
    m_curState = STATE_CLOSED;
}

void QVNMessengerScene::SetDisplayMessage(const char16_t* message)
{
    m_messageDisplaying = true;
    m_messageDisplayTime = 0.0f;
    u32 n = 0;
    // A message of 300 characters stops at n = 255, leaving the last element for the terminator. A
    // null message leaves n at 0 and shows empty text.
    if (message != nullptr)
        for (; n < kMessageLength - 1 && message[n] != 0; ++n)
            m_displayMessage[n] = message[n];
    m_displayMessage[n] = 0;
    // Every slide has its own text instance, so all three are set; otherwise the words would
    // change when the intro gives way to the normal slide.
    for (const char* slide : kSlides)
        if (TLTextInstance* text = MessageText(slide))
            text->SetString(m_displayMessage);
    if (m_scrollText != nullptr)
        m_scrollText->SetDisplayMessage(static_cast<const char16_t*>(m_displayMessage));
}

void QVNMessengerScene::SetDisplayMessage(const char* key)
{
    SetDisplayMessage(FELocString(zkStringLowerHash(key != nullptr ? key : "")));
}

void QVNMessengerScene::EnableScrolling(bool on)
{
    if (!on) {
        delete m_scrollText;
        m_scrollText = nullptr;
        return;
    }
    const TLSlide* active = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    TLTextInstance* text = active != nullptr ? MessageText(active->m_szName) : nullptr;
    // An existing scroll text is kept and only pointed at the text of the slide now active.
    if (m_scrollText == nullptr)
        m_scrollText = new FEScrollText(text, 0, glGetScreenWidth());
    else
        m_scrollText->ApplyNewTextInstancePointer(text, 8000.0f, 100.0f);
}

void QVNMessengerScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (m_messageDisplaying) {
        m_messageDisplayTime += dt;
        // Once per message, and only for a standing message: a scrolling one reports through the scroll text.
        if (m_messageDisplayTime > MESSAGE_DISPLAY_TIME && m_scrollText == nullptr && m_messageFinishedCB) {
            // Cleared before the call, because the callback may set the next message, which raises
            // the flag again; clearing it afterwards would lose that message's report.
            m_messageDisplaying = false;
            m_messageFinishedCB();
        }
    }
    if (m_scrollText != nullptr)
        m_scrollText->Update(dt);
    if (m_curState != STATE_INTRO && m_curState != STATE_OUTRO)
        return;
    // A slide the package lacks counts as played, so the box cannot stay half open.
    const TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    // The slide ends at its start plus its duration: with a start of 2.0 and a duration of 0.5 the
    // state changes once the time reaches 2.5.
    if (slide != nullptr && m_pFEPresentation->m_fCurrentTime < slide->m_fStartTime + slide->m_fDuration)
        return;
    if (m_curState == STATE_INTRO)
        OpenMessengerNow();
    else
        CloseMessengerNow();
}
