// The pad-script player.
#include "global/src/main/PadScriptPlayer.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/fe/overlay/OverlayManager.h"

#include <string>
#include <utility>

s32 (*PadScriptPlayer::s_pShownPopup)() = FEPopupMenu::ShownPopupKind;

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

// The scene is on the watched stack and visible.
bool Shown(s32 scene)
{
    const BaseGameSceneManager* stack = WatchedStack();
    if (stack == nullptr)
        return false;
    for (s32 i = 0; i < stack->mCurrentStackDepth; ++i)
        if (stack->m_sceneStack[i] == scene && stack->mBaseSceneHandlerStack[i] != nullptr &&
            stack->mBaseSceneHandlerStack[i]->m_bVisible)
            return true;
    return false;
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

s32 ShownPopup()
{
    return PadScriptPlayer::s_pShownPopup != nullptr ? PadScriptPlayer::s_pShownPopup() : -1;
}

// What is there instead of what a wait waits for.
std::string Found(const PadScriptCommand& c)
{
    switch (c.mKind) {
    case PadScriptCommand::WAIT_SCENE: return SceneName(TopScene());
    case PadScriptCommand::WAIT_SHOWN: return SceneName(TopScene());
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
    case PadScriptCommand::WAIT_SHOWN: return Shown(c.mValue);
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

// A mode waits for the game information, which start-up creates.
static bool ApplyMode(const PadScriptCommand& c)
{
    GameInfoManager* info = GameInfoManager::Instance();
    if (info == nullptr)
        return false;
    info->mIsInVantors101Mode = c.mValue != 0;
    return true;
}

void PadScriptPlayer::ApplyModes()
{
    while (mStatus == RUNNING && mAt < mScript.size() && mScript[mAt].mKind == PadScriptCommand::MODE &&
           ApplyMode(mScript[mAt]))
        Next();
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
    // A shot is the picture of the frame after it: the script's end waits for that frame to be drawn.
    bool shotPending = false;
    while (mStatus == RUNNING) {
        if (mAt >= mScript.size() || mScript[mAt].mKind == PadScriptCommand::END) {
            if (!shotPending)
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
            if (mDrawing) {
                glx_ShootNextFrame(c.mText);
                shotPending = true;
            }
            Next();
            break;
        case PadScriptCommand::MODE:
            if (!ApplyMode(c))
                return mStatus;
            Next();
            break;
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
