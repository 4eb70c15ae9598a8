// The front-end scene manager: the ring of live scenes, newest first, and the deferred queue of push and pop
// requests that it carries out at the start of each Update (or when forced). Scene code may queue requests at
// any time, including from inside its own Update.
#pragma once

#include "engine/global/src/core/zkDLListContainer.h"
#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEScene.h"

struct PackagePushPopMessage {
    bool m_bPush = false;
    BaseSceneHandler* m_pSceneHandler = nullptr; // the handler to add, or to remove (null: nothing)
    char m_szFilename[64] = {};                  // the package of a push (cut to 63 characters)
};

class FESceneManager : public zkSingleton<FESceneManager> {
public:
    // Starts the renderer; the ring is empty and the default view -1 (none).
    FESceneManager();
    // Carries out the waiting requests, stops the renderer, then destroys (with a warning each) the handlers
    // the game left in the ring.
    ~FESceneManager();

    // Queues the push of `handler` (now owned by the manager) with its package file; the handler's hash is set
    // at once, but it joins the ring only when the queue is processed.
    static void QueueScenePush(BaseSceneHandler* handler, const char* filename);
    // Queues the removal of the newest scene that has no pop waiting yet (pushes still queued do not count);
    // with none, the request removes nothing.
    void QueueScenePop();
    // Queues the removal of `handler`, also when its push is still queued (the scene then goes right after it is
    // pushed). The scene stacks pop their own entries this way: a pop that followed a push of the same frame
    // would otherwise take an older scene and leave the new one running with no entry on any stack.
    static void QueueScenePop(BaseSceneHandler* handler);
    // Carries out every queued request, first in first out.
    void ProcessPushPopQueue();
    void ForceImmediateStackProcessing() { ProcessPushPopQueue(); }

    // Processes the queue, then updates every handler whose scene is valid, newest first, granting input just
    // before each. Handlers added meanwhile wait a frame; removed ones are not visited again.
    void Update(f32 dt);
    // Hands every valid, visible scene without a pop waiting to the renderer, newest first.
    void RenderActiveScenes();
    // The newest handler whose package hash is `hash`, or null.
    BaseSceneHandler* GetSceneHandler(u32 hash) const;
    // False while any scene is invalid or any request waits.
    bool AreAllScenesValid() const;

    // The handlers, newest first (for tests and tools).
    u32 GetSceneCount() const { return m_sceneHandlerStack.Count(); }
    BaseSceneHandler* GetScene(u32 index) const;

    u32 m_uDefaultRenderView = 0xFFFFFFFFu; // eGLView; set to GLV_Stage by the code that creates the manager

private:
    using Ring = zkDLListSlotPool<BaseSceneHandler*>;
    using Queue = zkDLListSlotPool<PackagePushPopMessage>;

    bool HasPopWaiting(const BaseSceneHandler* handler) const;
    void Push(const PackagePushPopMessage& message);
    void Pop(BaseSceneHandler* handler);
    static void Destroy(BaseSceneHandler* handler);

    Ring m_sceneHandlerStack{20, 20};
    // The walk of Update: the next entry to visit, and the handler running (destroyed only once it returns).
    Ring::Entry* m_pWalkNext = nullptr;
    BaseSceneHandler* m_pRunning = nullptr;
    bool m_bRunningRemoved = false;

    static Queue s_pushPopMessageQueue;
};
