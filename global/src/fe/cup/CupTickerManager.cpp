// The cup hub's news ticker.
#include "global/src/fe/cup/CupTickerManager.h"

#include "engine/global/src/gl/glStartup.h"
#include "global/src/fe/FEScrollText.h"

// Keeps one scroller for the hub's news line. It is made with the first non-null text instance and
// handed each later one, so a change of slide needs no new scroller.
CupTickerManager::CupTickerManager() = default;

CupTickerManager::~CupTickerManager()
{
    delete mTicker;
}

void CupTickerManager::Update(f32 dt)
{
    if (mTicker != nullptr)
        mTicker->Update(dt);
}

void CupTickerManager::SetTickerTextInstance(TLTextInstance* text)
{
    if (text == nullptr)
        return;
    if (mTicker != nullptr) {
        mTicker->ApplyNewTextInstancePointer(text, 8000.0f, 100.0f);
    } else {
        mTicker = new FEScrollText(text, 0, glGetScreenWidth() + 50);
        // The callback captures this, so the manager must not move while the scroller lives.
        mTicker->m_messageFinishedCB = [this] { CreateNewMessage(); };
        CreateNewMessage();
    }
    mTicker->SetDisplayMessage(mMessageBuffer);
}

void CupTickerManager::CreateNewMessage()
{
    if (mTicker == nullptr)
        return;
    mMessageBuffer[0] = 0;
    mTicker->SetDisplayMessage(mMessageBuffer);
}
