// Scene stacks.
#include "global/src/fe/GameSceneManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/SceneFactory.h"

// Keeps two parallel arrays, scene numbers and handlers, whose live entries lie below
// mCurrentStackDepth, and turns each push and pop into a request queued on the front-end scene
// manager. Push makes its checks before it changes anything, so a refused push leaves the stack as
// it was. The lookups scan from the bottom and read only the live entries.
BaseGameSceneManager::BaseGameSceneManager()
{
    for (s32 i = 0; i < kMaxDepth; ++i) {
        m_sceneStack[i] = SCENE_INVALID;
        mBaseSceneHandlerStack[i] = nullptr;
    }
}

BaseGameSceneManager::~BaseGameSceneManager()
{
    // The base pop: the derived part is gone by now.
    while (mCurrentStackDepth > 0)
        BaseGameSceneManager::Pop();
}

BaseSceneHandler* BaseGameSceneManager::Push(SceneList scene, ScreenMovement movement, bool replaceTop)
{
    if (scene == SCENE_MAIN_BACKGROUND)
        scene = SCENE_ZIBBO_BACKGROUND;
    const char* file = GetScenePushFileName(scene, g_kiosk_Build);
    if (file == nullptr) {
        zkPrintf("Error: scene %d has no screen; push ignored\n", static_cast<int>(scene));
        return nullptr;
    }
    // The depth is judged as it will be once a replaced top has gone, so a replacing push still
    // fits a full stack: 32 - 1 + 1 = 32. The main menu needs two entries, so at depth 31 a plain
    // push of it is refused (31 + 2 = 33).
    const s32 after = mCurrentStackDepth - (replaceTop && mCurrentStackDepth > 0 ? 1 : 0);
    const s32 entries = scene == SCENE_MAIN_MENU ? 2 : 1;
    if (after + entries > kMaxDepth) {
        zkPrintf("Error: scene stack full (%d entries); push of scene %d ignored\n", kMaxDepth,
                 static_cast<int>(scene));
        return nullptr;
    }
    if (replaceTop)
        Pop();
    // The background goes first so that it lies under the menu; SCREEN_NOTHING keeps this inner
    // push silent, leaving one sound for the pair.
    if (scene == SCENE_MAIN_MENU)
        Push(SCENE_ZIBBO_BACKGROUND, SCREEN_NOTHING, false);

    BaseSceneHandler* handler = CreateSceneHandler(scene);
    FESceneManager::QueueScenePush(handler, file);
    m_sceneStack[mCurrentStackDepth] = scene;
    mBaseSceneHandlerStack[mCurrentStackDepth] = handler;
    ++mCurrentStackDepth;

    if (movement == SCREEN_FORWARD)
        FEAudio::PlayAnimAudioEvent("sfx_screen_forward", false);
    else if (movement == SCREEN_BACK)
        FEAudio::PlayAnimAudioEvent("sfx_screen_back", false);
    return handler;
}

void BaseGameSceneManager::Pop()
{
    if (mCurrentStackDepth <= 0) {
        zkPrintf("Error: pop of an empty scene stack ignored\n");
        return;
    }
    // The entry's own scene, even while its push is still queued (a replacing push followed by a pop in one
    // frame): the newest scene the scene manager holds may be another.
    if (FESceneManager::s_pInstance != nullptr)
        FESceneManager::QueueScenePop(mBaseSceneHandlerStack[mCurrentStackDepth - 1]);
    // After the decrement the depth is the index of the entry just removed, which the next two
    // lines clear. The handler has to be read for the queued pop before this.
    --mCurrentStackDepth;
    m_sceneStack[mCurrentStackDepth] = SCENE_INVALID;
    mBaseSceneHandlerStack[mCurrentStackDepth] = nullptr;
}

void BaseGameSceneManager::PopEntireStack()
{
    while (mCurrentStackDepth > 0)
        Pop();
}

bool BaseGameSceneManager::IsOnStack(SceneList scene) const
{
    for (s32 i = 0; i < mCurrentStackDepth; ++i)
        if (m_sceneStack[i] == scene)
            return true;
    return false;
}

BaseSceneHandler* BaseGameSceneManager::GetScene(SceneList scene) const
{
    for (s32 i = 0; i < mCurrentStackDepth; ++i)
        if (m_sceneStack[i] == scene)
            return mBaseSceneHandlerStack[i];
    return nullptr;
}

SceneList BaseGameSceneManager::GetSceneType(const BaseSceneHandler* handler) const
{
    for (s32 i = 0; i < mCurrentStackDepth; ++i)
        if (mBaseSceneHandlerStack[i] == handler)
            return m_sceneStack[i];
    return SCENE_INVALID;
}

BasicString<char, Detail::TempStringAllocator> BaseGameSceneManager::GetFileName(SceneList scene)
{
    const SceneEntry* entry = GetSceneEntry(scene);
    return BasicString<char, Detail::TempStringAllocator>(entry != nullptr ? entry->mpFileName : nullptr);
}
