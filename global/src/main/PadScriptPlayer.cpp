// The pad-script player.
#include "global/src/main/PadScriptPlayer.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cGame.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/fe/overlay/OverlayManager.h"

#include <string>
#include <utility>

namespace {

// The stack a wait for a scene looks at: the overlay stack while a match is loaded, else the menus'.
const BaseGameSceneManager* WatchedStack()
{
    if (OverlayManager::s_pInstance != nullptr)
        return OverlayManager::s_pInstance;
    return GameSceneManager::s_pInstance;
}

s32 TopScene()
{
    const BaseGameSceneManager* stack = WatchedStack();
    if (stack == nullptr || stack->mCurrentStackDepth <= 0)
        return SCENE_INVALID;
    return stack->m_sceneStack[stack->mCurrentStackDepth - 1];
}

std::string SceneName(s32 scene)
{
    const SceneEntry* entry = GetSceneEntry(scene);
    return entry != nullptr ? entry->mpName : "no scene";
}

s32 MatchState()
{
    return g_pGame != nullptr ? static_cast<s32>(g_pGame->m_eGameState) : -1;
}

// The kind of the pop-up menu on top of the watched stack, or -1.
s32 TopPopupKind()
{
    const BaseGameSceneManager* stack = WatchedStack();
    if (stack == nullptr || stack->mCurrentStackDepth <= 0)
        return -1;
    const s32 top = stack->mCurrentStackDepth - 1;
    if (stack->m_sceneStack[top] != SCENE_POPUP_MENU && stack->m_sceneStack[top] != OVERLAY_POPUP)
        return -1;
    const auto* popup = dynamic_cast<const FEPopupMenu*>(stack->mBaseSceneHandlerStack[top]);
    return popup != nullptr ? static_cast<s32>(popup->mType) : -1;
}

s32 ShownPopup();

} // namespace

s32 (*PadScriptPlayer::s_pShownPopup)() = TopPopupKind;

namespace {

s32 ShownPopup()
{
    return PadScriptPlayer::s_pShownPopup != nullptr ? PadScriptPlayer::s_pShownPopup() : -1;
}

// What is there instead of what a wait waits for.
std::string Found(const PadScriptCommand& c)
{
    switch (c.mKind) {
    case PadScriptCommand::WAIT_SCENE: return SceneName(TopScene());
    case PadScriptCommand::WAIT_STATE:
        return g_pGame != nullptr ? "state " + std::to_string(MatchState()) : "no match";
    default: {
        const s32 popup = ShownPopup();
        return popup >= 0 ? "pop-up " + std::to_string(popup) : "no pop-up";
    }
    }
}

bool Met(const PadScriptCommand& c)
{
    switch (c.mKind) {
    case PadScriptCommand::WAIT_SCENE: return TopScene() == c.mValue;
    case PadScriptCommand::WAIT_STATE: return MatchState() == c.mValue;
    default: return ShownPopup() == c.mValue;
    }
}

} // namespace

PadScriptPlayer::PadScriptPlayer(std::vector<PadScriptCommand> script, bool drawing)
    : mScript(std::move(script)), mDrawing(drawing), mpPrevious(PADSetBackend(&mPads))
{
}

PadScriptPlayer::~PadScriptPlayer()
{
    PADSetBackend(mpPrevious);
}

void PadScriptPlayer::Next()
{
    ++mAt;
    mTick = 0;
}

PadScriptPlayer::Status PadScriptPlayer::Step()
{
    // Whether the pads were read in the frame since the last step: a frame that samples nothing (a loading
    // frame) must not swallow a press.
    const bool sampled = mPads.mReadCount != mReadsSeen;
    mReadsSeen = mPads.mReadCount;
    while (mStatus == RUNNING) {
        if (mAt >= mScript.size()) {
            mStatus = FINISHED;
            break;
        }
        const PadScriptCommand& c = mScript[mAt];
        switch (c.mKind) {
        case PadScriptCommand::PRESS:
        case PadScriptCommand::HOLD: {
            // Down for the press's one frame or the hold's count, then up for a frame; each setting stays until
            // a frame has read it.
            if (mTick > 0 && !sampled)
                return mStatus;
            const u32 down = c.mKind == PadScriptCommand::PRESS ? 1 : c.mFrames;
            if (mTick > down) {
                Next();
                break;
            }
            const u16 held = mPads.mStatus[c.mPort].button;
            const u16 mask = static_cast<u16>(c.mButtons);
            mPads.SetButtons(c.mPort, mTick < down ? static_cast<u16>(held | mask) : static_cast<u16>(held & ~mask));
            ++mTick;
            return mStatus;
        }
        case PadScriptCommand::IDLE:
            if (mTick++ < c.mFrames)
                return mStatus;
            Next();
            break;
        case PadScriptCommand::PLUG:
            mPads.SetButtons(c.mPort, 0);
            Next();
            break;
        case PadScriptCommand::UNPLUG:
            mPads.SetButtons(c.mPort, 0);
            mPads.SetError(c.mPort, PAD_ERR_NO_CONTROLLER);
            Next();
            break;
        case PadScriptCommand::SHOT:
            // Nothing is drawn with draw=false: the shot is skipped.
            if (mDrawing)
                glx_ShootNextFrame(c.mText);
            Next();
            break;
        case PadScriptCommand::END: mStatus = FINISHED; break;
        default:
            if (Met(c)) {
                Next();
                break;
            }
            if (mTick >= c.mFrames) {
                zkPrintf("Error: pad script line %d: waited %u frames for %s, top is %s\n", static_cast<int>(c.mLine),
                         c.mFrames, c.mText.c_str(), Found(c).c_str());
                mStatus = FAILED;
                break;
            }
            ++mTick;
            return mStatus;
        }
    }
    return mStatus;
}
