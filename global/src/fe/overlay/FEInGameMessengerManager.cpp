// In-game messenger manager.
#include "global/src/fe/overlay/FEInGameMessengerManager.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEIMessenger.h"

#include <algorithm>

// Turns the passing match time into queued news and shows it one message at a time. Update derives
// the phase from the normalised time, EnterNewTimeState queues that phase's texts, and Update then
// opens the ticker for the oldest. Texts must be filled in beforehand, because a message without
// one is not queued.
const f32 TIMESTATE_TIMES[TS_NUMTIMESTATES] = {0.0f, 0.3f, 0.6f, 0.85f};

namespace {

constexpr f32 kMaxWaitSeconds = 25.0f;
constexpr int kRankChangesShown = 2;

} // namespace

FEInGameMessengerManager::~FEInGameMessengerManager()
{
    // The messenger is called here, so it must still be alive when the manager is destroyed.
    if (m_messenger != nullptr)
        m_messenger->SetMessageFinishedCB(FEIMessenger::Callback());
    m_messageQueue.Clear();
}

void FEInGameMessengerManager::Queue(eInGameMessages message)
{
    if (message < 0 || message >= MSG_NUMMESSAGES || m_messageList[message].empty())
        return;
    // One wait covers the whole queue: a message added behind others does not restart it.
    if (m_messageQueue.IsEmpty()) {
        m_waitingToDisplay = true;
        m_waitedToDisplay = 0.0f;
    }
    m_messageQueue.AddEnd(message);
}

void FEInGameMessengerManager::EnterNewTimeState(eTimeStates state)
{
    // Keeps i at 0 or 1, so the indices below stay within their pair of entries.
    const int watched = std::clamp(m_numWatchGames, 0, 2);
    switch (state) {
    case TS_GAME_EARLYMID:
        for (int i = 0; i < watched; ++i)
            Queue(static_cast<eInGameMessages>(MSG_LIVESCOREUPDATE1 + i));
        break;
    case TS_GAME_MIDLATE:
        for (int i = 0; i < watched; ++i)
            Queue(static_cast<eInGameMessages>(MSG_FINALSCOREUPDATE1 + i));
        break;
    case TS_GAME_LATE: {
        // The four rank changes in a shuffled order, drawn from the shared seed; the first two that exist are
        // queued once each.
        int order[4] = {0, 1, 2, 3};
        // Three draws are made whatever texts exist, so the number taken from the shared seed does
        // not depend on the standings.
        for (int i = 3; i > 0; --i)
            std::swap(order[i], order[zkRandom(static_cast<u32>(i + 1), &zkDefaultSeed)]);
        int queued = 0;
        for (int i = 0; i < 4 && queued < kRankChangesShown; ++i) {
            const auto message = static_cast<eInGameMessages>(MSG_RANKCHANGE1 + order[i]);
            if (!m_messageList[message].empty()) {
                Queue(message);
                ++queued;
            }
        }
        const GameInfoManager* info = GameInfoManager::Instance();
        if (info != nullptr && info->mCurrentMode == GM_TOURNAMENT)
            Queue(MSG_CUSTOMTOURNNEXTMATCHUP);
        break;
    }
    default:
        break;
    }
    m_curTimeState = state;
}

void FEInGameMessengerManager::Update(f32 dt)
{
    if (m_waitingToDisplay)
        m_waitedToDisplay += dt;
    const f32 t = g_pGame != nullptr && g_pGame->m_pGameClock != nullptr && g_pGame->m_fGameDuration > 0.0f
                      ? g_pGame->GetNormalizedGameTime()
                      : 0.0f;
    eTimeStates reached = m_curTimeState;
    // Phases can be passed over: from the beginning, t = 0.65 climbs straight to TS_GAME_MIDLATE,
    // and the live scores of the phase between are not queued.
    while (reached + 1 < TS_NUMTIMESTATES && t >= TIMESTATE_TIMES[reached + 1])
        reached = static_cast<eTimeStates>(reached + 1);
    if (reached != m_curTimeState)
        EnterNewTimeState(reached);

    if (m_messageQueue.IsEmpty() || m_messenger == nullptr || m_messenger->IsMessengerOpen())
        return;
    const bool keeperHolds = g_pBall != nullptr && g_pBall->GetOwnerGoalie() != nullptr;
    if (m_waitedToDisplay <= kMaxWaitSeconds && !keeperHolds)
        return;
    const eInGameMessages message = m_messageQueue.RemoveStart();
    m_messenger->SetDisplayMessage(m_messageList[message].c_str());
    m_messenger->OpenMessenger();
    // Stops the count without resetting it: after a wait beyond 25 s, the messages still queued
    // follow as soon as the ticker has closed.
    m_waitingToDisplay = false;
}
