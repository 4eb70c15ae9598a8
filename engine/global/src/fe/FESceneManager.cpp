// The scene manager: deferred pushes and pops, the update walk and the hand-over to the renderer.
#include "engine/global/src/fe/FESceneManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FERender.h"

#include <cstring>
#include <new>

// Keeps live scene handlers in a ring, newest first, and changes that ring only by draining a
// queue of push and pop requests. A push builds a scene, loads its package and then lets the
// handler set itself up; a pop unloads the scene and deletes both. Update drains the queue before
// it walks the ring, and the walk keeps its position in members so that a pop carried out inside a
// handler's Update can adjust it. The queue is static, so requests can be made without an instance
// and wait until one processes them. In both lists GetStart is the first entry and m_Head the
// last, which is where each walk stops.
FESceneManager::Queue FESceneManager::s_pushPopMessageQueue{20, 20};

FESceneManager::FESceneManager()
{
    FERender::Initialize();
}

FESceneManager::~FESceneManager()
{
    // Requests still waiting are carried out while the renderer is up, so a pop queued just before
    // shutdown removes its scene normally and causes no warning below.
    ProcessPushPopQueue();
    FERender::Cleanup();
    // The game pops every scene before it destroys the manager; what it left would leak.
    while (Ring::Entry* e = m_sceneHandlerStack.GetStart()) {
        BaseSceneHandler* handler = e->entry;
        zkPrintf("Warning: front-end scene %08x still pushed when the scene manager closes; destroyed\n",
                 handler->m_uHashID);
        m_sceneHandlerStack.Remove(e);
        Destroy(handler);
    }
}

void FESceneManager::QueueScenePush(BaseSceneHandler* handler, const char* filename)
{
    PackagePushPopMessage message;
    message.m_bPush = true;
    message.m_pSceneHandler = handler;
    // The message starts zeroed and one byte less than the array is copied, so the name is always
    // terminated. The hash is taken from this cut name, as Push does for the scene, so the two
    // hashes agree even for a long path.
    std::strncpy(message.m_szFilename, filename != nullptr ? filename : "", sizeof(message.m_szFilename) - 1);
    handler->m_uHashID = zkStringLowerHash(message.m_szFilename);
    s_pushPopMessageQueue.AddEnd(message);
}

// Scans the whole queue for a pop naming this handler. Pops with a null handler match nothing,
// because callers pass entries of the ring.
bool FESceneManager::HasPopWaiting(const BaseSceneHandler* handler) const
{
    const Queue::Entry* last = s_pushPopMessageQueue.m_Head;
    for (const Queue::Entry* e = s_pushPopMessageQueue.GetStart(); e != nullptr; e = e == last ? nullptr : e->next)
        if (!e->entry.m_bPush && e->entry.m_pSceneHandler == handler)
            return true;
    return false;
}

void FESceneManager::QueueScenePop()
{
    BaseSceneHandler* newest = nullptr;
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    // Skipping scenes already due to go lets several pops in one frame take different scenes. With
    // C, B, A in the ring, newest first, the first call picks C and the second picks B.
    for (const Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next) {
        if (!HasPopWaiting(e->entry)) {
            newest = e->entry;
            break;
        }
    }
    QueueScenePop(newest);
}

void FESceneManager::QueueScenePop(BaseSceneHandler* handler)
{
    PackagePushPopMessage message;
    message.m_pSceneHandler = handler;
    s_pushPopMessageQueue.AddEnd(message);
}

void FESceneManager::ProcessPushPopQueue()
{
    while (Queue::Entry* e = s_pushPopMessageQueue.GetStart()) {
        // The request is copied and unlinked before it runs, because SceneCreated or a handler's
        // destructor may queue more or process the queue again. Requests added meanwhile land at
        // the end and are carried out by this same loop.
        const PackagePushPopMessage message = e->entry;
        s_pushPopMessageQueue.Remove(e);
        if (message.m_bPush)
            Push(message);
        else if (message.m_pSceneHandler != nullptr)
            Pop(message.m_pSceneHandler);
    }
}

void FESceneManager::Push(const PackagePushPopMessage& message)
{
    BaseSceneHandler* handler = message.m_pSceneHandler;
    // The handler joins the ring before its scene exists, so m_pFEScene can be null for an entry;
    // the walks over the ring test for that.
    m_sceneHandlerStack.AddStart(handler);
    FEScene* scene = new (zkMalloc(sizeof(FEScene), 8)) FEScene();
    scene->m_uHashID = zkStringLowerHash(message.m_szFilename);
    scene->m_uRenderView = s_pInstance != nullptr ? s_pInstance->m_uDefaultRenderView : m_uDefaultRenderView;
    handler->m_pFEScene = scene;
    if (!scene->LoadPackage(message.m_szFilename)) {
        // A missing or damaged package does not stop the game: the handler gets an empty scene, valid at once,
        // with no presentation (screens null-check their bindings).
        zkPrintf("Error: failed to load package %s\n", message.m_szFilename);
        // A failed load queued no handles, so nothing would ever make this scene valid. Left
        // invalid, it would be skipped by Update and keep AreAllScenesValid false.
        scene->m_bValid = true;
        handler->SceneCreated();
        handler->InitializeSubHandlers();
        return;
    }
    // The presentation is set first so that SceneCreated and the sub-handlers can already use it.
    handler->SetPresentation(scene->m_pFEPackage->GetPresentation());
    handler->SceneCreated();
    handler->InitializeSubHandlers();
}

// Removes the first entry holding this handler; a handler that is not in the ring is ignored.
void FESceneManager::Pop(BaseSceneHandler* handler)
{
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    for (Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next) {
        if (e->entry != handler)
            continue;
        // Keep the update walk valid: it moves past an entry that goes.
        if (e == m_pWalkNext)
            m_pWalkNext = e == m_sceneHandlerStack.m_Head ? nullptr : e->next;
        m_sceneHandlerStack.Remove(e);
        // Deleting the handler here would destroy the object whose Update is still on the call
        // stack. It leaves the ring now, and Update destroys it afterwards.
        if (handler == m_pRunning) {
            m_bRunningRemoved = true; // destroyed when its Update returns
            return;
        }
        Destroy(handler);
        return;
    }
}

// The handler must already be out of the ring. Its resources are handed back first, and the scene
// is freed only after the handler's destructor, which may still reach it.
void FESceneManager::Destroy(BaseSceneHandler* handler)
{
    FEScene* scene = handler->m_pFEScene;
    if (scene != nullptr)
        scene->UnloadPackage();
    delete handler;
    if (scene != nullptr) {
        // The scene was built by placement new in zkMalloc memory, so it is destructed by hand and
        // then freed with zkFree.
        scene->~FEScene();
        zkFree(scene);
    }
}

void FESceneManager::Update(f32 dt)
{
    ProcessPushPopQueue();
    for (Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = m_pWalkNext) {
        // The next entry is saved before the handler runs, since the handler may force the queue
        // and remove its own entry. New scenes enter at the start, behind the walk, so they are
        // not reached in this pass.
        m_pWalkNext = e == m_sceneHandlerStack.m_Head ? nullptr : e->next;
        BaseSceneHandler* handler = e->entry;
        // A scene still waiting for resources gets neither input nor an update.
        if (handler->m_pFEScene == nullptr || !handler->m_pFEScene->m_bValid)
            continue;
        if (g_pFEInput != nullptr)
            g_pFEInput->EnableInputIfSceneHasFocus(handler);
        m_pRunning = handler;
        m_bRunningRemoved = false;
        handler->Update(dt);
        m_pRunning = nullptr;
        if (m_bRunningRemoved)
            Destroy(handler);
    }
    m_pWalkNext = nullptr;
}

void FESceneManager::RenderActiveScenes()
{
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    for (const Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next) {
        BaseSceneHandler* handler = e->entry;
        // A scene disappears as soon as its pop is queued, although it stays in the ring until the
        // queue is processed.
        if (HasPopWaiting(handler))
            continue;
        if (handler->m_pFEScene != nullptr && handler->m_pFEScene->m_bValid && handler->m_bVisible)
            FERender::RenderScene(handler->m_pFEScene);
    }
}

BaseSceneHandler* FESceneManager::GetSceneHandler(u32 hash) const
{
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    for (const Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next)
        if (e->entry->m_uHashID == hash)
            return e->entry;
    return nullptr;
}

BaseSceneHandler* FESceneManager::GetScene(u32 index) const
{
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    // The index counts down to zero along the ring: 0 gives the newest, and 2 in C, B, A gives A.
    // An index past the end gives null.
    for (const Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next)
        if (index-- == 0)
            return e->entry;
    return nullptr;
}

bool FESceneManager::AreAllScenesValid() const
{
    const Ring::Entry* last = m_sceneHandlerStack.m_Head;
    for (const Ring::Entry* e = m_sceneHandlerStack.GetStart(); e != nullptr; e = e == last ? nullptr : e->next)
        if (e->entry->m_pFEScene != nullptr && !e->entry->m_pFEScene->m_bValid)
            return false;
    // A queued push is not in the ring yet, so the walk above cannot see it; the empty queue test
    // covers it.
    return s_pushPopMessageQueue.IsEmpty();
}
