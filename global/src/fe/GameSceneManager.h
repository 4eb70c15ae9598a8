// The front end's scene stacks. A stack records the screens it has pushed (number and handler, bottom first) and
// is the scene factory's client: Push creates the handler of a number, queues it with its package on the
// front-end scene manager and plays the movement's sound; Pop queues the removal of the top entry's own scene. The
// bookkeeping changes at once, the scene manager carries the requests out at its next update. The stacks never
// own the handlers: once queued, a handler belongs to the scene manager.
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/SceneList.h"

class BaseGameSceneManager {
public:
    static constexpr s32 kMaxDepth = 32;

    BaseGameSceneManager();
    // Queues one pop per live entry.
    virtual ~BaseGameSceneManager();

    // Pushes `scene` (after popping the top when `replaceTop`); SCENE_MAIN_BACKGROUND is pushed as
    // SCENE_ZIBBO_BACKGROUND, and SCENE_MAIN_MENU brings that background entry first. Returns the new handler.
    // A number without a handler (SCENE_INVALID, SCENE_TESTSCENE, OVERLAY_START, 70 and above) or a push that
    // would overfill the stack is refused with an "Error: " line: nothing is popped, queued or played, null.
    virtual BaseSceneHandler* Push(SceneList scene, ScreenMovement movement, bool replaceTop);
    // Queues the pop of the top entry's scene (also while its push is still queued) and removes the entry; an
    // empty stack reports an "Error: ".
    virtual void Pop();
    void PopEntireStack();

    bool IsOnStack(SceneList scene) const;
    // The handler of the lowest entry with `scene`, or null.
    BaseSceneHandler* GetScene(SceneList scene) const;
    // The number of the lowest entry with `handler`, or SCENE_INVALID.
    SceneList GetSceneType(const BaseSceneHandler* handler) const;
    // The table's package file of `scene` (without the trade-show replacements); empty when it has none.
    static BasicString<char, Detail::TempStringAllocator> GetFileName(SceneList scene);

    s32 mCurrentStackDepth = 0;
    SceneList m_sceneStack[kMaxDepth];
    BaseSceneHandler* mBaseSceneHandlerStack[kMaxDepth];
};

// The stack of the menu screens while the game is in the front-end state.
class GameSceneManager : public BaseGameSceneManager, public zkSingleton<GameSceneManager> {};
