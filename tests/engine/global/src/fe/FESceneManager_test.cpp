// The scene manager: deferred pushes and pops, the update walk, rendering and validity, and scene loading with
// its resource hand-over, on packages written by the package writer.
#include "FEPackageFixtures.h"
#include "FEResourceFixtures.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <functional>

namespace {

// Each package made from this text needs one texture and one font. A loading scene therefore
// queues three handles: its own, then those two. The ten-second slide is longer than any time the
// tests let pass.
const char* const kLayout = "image I texture=tex_a\ntext T font=font_b box=1,1\n"
                            "presentation P\n  slide S start=0 duration=10\n    image Pic lib=I\n";

// A screen that logs what the manager does with it.
class LoggingHandler : public BaseSceneHandler {
public:
    // The log is borrowed, not owned. It must outlive the handler, whose destructor still writes
    // to it.
    LoggingHandler(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mpLog(log) {}
    // Logging from the destructor places the moment of deletion among the other events, so the
    // tests can check the order of destruction.
    ~LoggingHandler() override { mpLog->push_back("destroy " + mName); }
    void Update(f32 dt) override
    {
        // The entry is written before the base update and the hook, so whatever the hook causes
        // comes after "update" in the log.
        mpLog->push_back("update " + mName);
        BaseSceneHandler::Update(dt);
        if (mOnUpdate)
            mOnUpdate(); // may destroy this handler: nothing of it is touched after
    }
    void SceneCreated() override
    {
        // The suffix records that no presentation was there at creation, which is how a failed
        // package shows up in the log.
        mpLog->push_back("created " + mName + (m_pFEPresentation != nullptr ? "" : " empty"));
    }

    std::string mName;
    std::vector<std::string>* mpLog;
    // Optional hook, run last in Update. It lets a test change the scene stack while the manager
    // is walking it.
    std::function<void()> mOnUpdate;
};

class FESceneManagerTest : public GraphicsFixture {
public:
    // The files go onto the disc before the managers are made, because CreateManagers loads the
    // permanent bundle at once.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        for (const char* name : {"a", "b", "c"})
            mDisc.Write(std::string("art/fe/") + name + ".fen", CompileLayout(kLayout));
        mDisc.Write("art/fe/perm.Dmn", ResourceBundle({{"tex_a", SolidTextureRecord(255, 255, 255, 255)}}));
        CreateManagers();
    }
    // Runs after each test and also between the cases of ScriptedFrames. The hold flag is static
    // and would leak into the next case if it were not reset. Scenes are popped one by one so that
    // the scene manager is destroyed with none left to report, and it goes before the resource
    // manager that serves the scenes' handles.
    void TearDown() override
    {
        FEResourceManager::s_bHoldHandles = false;
        while (Manager()->GetSceneCount() != 0) {
            Manager()->QueueScenePop();
            Manager()->ProcessPushPopQueue();
        }
        FESceneManager::DestroyInstance();
        FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
        FEResourceManager::DestroyInstance();
        GraphicsFixture::TearDown();
    }
    // Needs perm.Dmn on the disc already. It is separate from SetUp so that managers can be
    // rebuilt over files written earlier.
    static void CreateManagers()
    {
        FEResourceManager::CreateInstance()->LoadPermanentResourceBundle("art/fe/perm.Dmn");
        FESceneManager::CreateInstance();
    }
    static FESceneManager* Manager() { return FESceneManager::s_pInstance; }

    // The manager deletes the handler when its scene is popped, so the returned pointer is good
    // only until then. Without a file the name is used: Push("a2", "a") makes a handler called a2
    // on art/fe/a.fen.
    LoggingHandler* Push(const std::string& name, const std::string& file = "")
    {
        auto* h = new LoggingHandler(name, &mLog);
        FESceneManager::QueueScenePush(h, ("art/fe/" + (file.empty() ? name : file) + ".fen").c_str());
        return h;
    }
    // The handlers' names, newest first.
    std::vector<std::string> Ring() const
    {
        std::vector<std::string> out;
        // Index 0 is the newest scene. The cast holds because the tests push nothing but
        // LoggingHandler.
        for (u32 i = 0; i < Manager()->GetSceneCount(); ++i)
            out.push_back(static_cast<LoggingHandler*>(Manager()->GetScene(i))->mName);
        return out;
    }
    // One front-end frame as the task runs it: resources, update, render.
    void Frame(f32 dt = 0.1f)
    {
        // Resources run before the update, so a scene whose last handles arrive in this frame is
        // already updated in it.
        FEResourceManager::s_pInstance->Run(dt);
        Manager()->Update(dt);
        Manager()->RenderActiveScenes();
    }
    // Frames until every scene is valid (each scene handle costs a frame, then its textures and font).
    void FrameUntilValid(f32 dt = 0.1f)
    {
        // The limit of ten frames turns a scene that never loads into a failed expectation instead
        // of an endless loop. A request still queued also counts as not valid, so a fresh push
        // gets at least one frame.
        for (int i = 0; i < 10 && !Manager()->AreAllScenesValid(); ++i)
            Frame(dt);
        EXPECT_TRUE(Manager()->AreAllScenesValid());
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // Swapping empties the log, so each expectation covers only what happened since the
        // previous Take.
        out.swap(mLog);
        return out;
    }

    FETempDisc mDisc;
    std::vector<std::string> mLog;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(FESceneManagerTest, ScriptedFrames)
{
    const struct {
        const char* mpName;
        std::function<void(FESceneManagerTest&)> mScript;
    } cases[] = {
        {"two pushes in a frame: newest first, both loading",
         [](FESceneManagerTest& t) {
             t.Push("a");
             t.Push("b");
             EXPECT_EQ(Strings{}, t.Ring()); // queued only
             // Update carries out the queue by itself. The resource manager has not run, so both
             // scenes must still be loading.
             t.Manager()->Update(0.1f);
             EXPECT_EQ((Strings{"b", "a"}), t.Ring());
             EXPECT_FALSE(t.Manager()->GetScene(0)->m_pFEScene->m_bValid);
             EXPECT_FALSE(t.Manager()->GetScene(1)->m_pFEScene->m_bValid);
             EXPECT_FALSE(t.Manager()->AreAllScenesValid());
             EXPECT_EQ((Strings{"created a", "created b"}), t.Take());
         }},
        {"a pop queued after a push removes the newest existing scene",
         [](FESceneManagerTest& t) {
             t.Push("c");
             t.Frame();
             t.Push("a");
             // The pop is tied to c, the newest scene on the stack at this moment, since a is only
             // queued. Requests then run in queue order, which is why a is created before c is
             // destroyed.
             t.Manager()->QueueScenePop();
             t.Frame();
             EXPECT_EQ((Strings{"a"}), t.Ring());
             EXPECT_EQ((Strings{"created c", "created a", "destroy c"}), t.Take());
         }},
        {"two pops name the newest, then the next",
         [](FESceneManagerTest& t) {
             t.Push("a");
             t.Push("b");
             t.Frame();
             t.Take();
             t.Manager()->QueueScenePop();
             // A pop already waiting is counted, so this one names a, the scene below b.
             t.Manager()->QueueScenePop();
             t.Manager()->QueueScenePop(); // names no scene: removes nothing
             t.Manager()->ProcessPushPopQueue();
             EXPECT_EQ(Strings{}, t.Ring());
             EXPECT_EQ((Strings{"destroy b", "destroy a"}), t.Take());
         }},
        {"a pending pop is not drawn but still updated",
         [](FESceneManagerTest& t) {
             t.Push("a");
             t.Push("b");
             t.FrameUntilValid();
             t.Take();
             ScopedCallTrace trace;
             t.Manager()->RenderActiveScenes();
             EXPECT_EQ(2u, zkCallTrace::CountOf("FERender::RenderScene"));
             t.Manager()->GetScene(1)->SetVisible(false);
             t.Manager()->QueueScenePop(); // b
             // Drops the two draws counted above, so the next count starts from zero.
             zkCallTrace::Clear();
             t.Manager()->RenderActiveScenes();
             EXPECT_EQ(0u, zkCallTrace::CountOf("FERender::RenderScene")); // b waits to go, a is hidden
             // The queued pop has not been carried out, so a is still at index 1.
             t.Manager()->GetScene(1)->SetVisible(true);
             t.Manager()->ForceImmediateStackProcessing();
             EXPECT_EQ((Strings{"destroy b"}), t.Take());
         }},
        {"the newer of two pushes of one file is found",
         [](FESceneManagerTest& t) {
             LoggingHandler* first = t.Push("a");
             LoggingHandler* second = t.Push("a2", "a");
             // A queued handler cannot be found yet. The upper-case path works because the hash
             // ignores case.
             EXPECT_EQ(nullptr, t.Manager()->GetSceneHandler(zkStringLowerHash("ART/FE/A.FEN")));
             t.Frame();
             EXPECT_EQ(second, t.Manager()->GetSceneHandler(zkStringLowerHash("ART/FE/A.FEN")));
             EXPECT_EQ(first->m_uHashID, second->m_uHashID);
             // Two images of one file, with one hash.
             EXPECT_NE(first->m_pFEScene->m_pFEPackage, second->m_pFEScene->m_pFEPackage);
             EXPECT_EQ(first->m_pFEScene->m_uHashID, second->m_pFEScene->m_uHashID);
         }},
        {"not all valid while a request waits",
         [](FESceneManagerTest& t) {
             t.Push("a");
             t.FrameUntilValid();
             t.Manager()->QueueScenePop();
             EXPECT_FALSE(t.Manager()->AreAllScenesValid());
             t.Push("b");
             // Carries out the pop of a and the push of b. With the queue empty, only b's loading
             // can make the next check false.
             t.Manager()->ProcessPushPopQueue();
             EXPECT_FALSE(t.Manager()->AreAllScenesValid()); // b is loading
         }},
        {"a loading scene is not updated: its clock stays",
         [](FESceneManagerTest& t) {
             // While this is set the handles stay unfinished, however many frames run.
             FEResourceManager::s_bHoldHandles = true;
             t.Push("a");
             t.Frame(0.5f);
             t.Frame(0.5f);
             FEPresentation* p = t.Manager()->GetScene(0)->m_pFEPresentation;
             ASSERT_NE(nullptr, p);
             EXPECT_EQ(0.0f, p->m_fCurrentTime);
             EXPECT_EQ((Strings{"created a"}), t.Take());
             FEResourceManager::s_bHoldHandles = false;
             t.Frame(0.5f); // the scene handle
             EXPECT_EQ(0.0f, p->m_fCurrentTime);
             t.Frame(0.5f); // its texture and font: valid before the update
             // Four frames of 0.5 have run, but only the last found the scene valid, so the clock
             // reads 0.5 and not 2.0.
             EXPECT_EQ(0.5f, p->m_fCurrentTime);
             EXPECT_EQ((Strings{"update a"}), t.Take());
         }},
        {"a forced processing inside an update removes the running and the next handler",
         [](FESceneManagerTest& t) {
             t.Push("a");
             t.Push("b");
             LoggingHandler* c = t.Push("c");
             t.FrameUntilValid();
             t.Take();
             // Set only after loading has finished, because the hook fires on every update of c
             // and would otherwise pop scenes during the wait.
             c->mOnUpdate = [&t] {
                 t.Manager()->QueueScenePop(); // c itself
                 t.Manager()->QueueScenePop(); // b, next in the walk
                 t.Push("d", "a");             // added during the walk: waits a frame
                 // Carries out all three requests in the middle of the walk. b is deleted at once,
                 // while c has to survive until its own Update returns.
                 t.Manager()->ForceImmediateStackProcessing();
             };
             t.Frame();
             // c goes only once its update has returned; b is never visited.
             EXPECT_EQ((Strings{"update c", "destroy b", "created d", "destroy c", "update a"}), t.Take());
             EXPECT_EQ((Strings{"d", "a"}), t.Ring());
             t.FrameUntilValid(); // d loads
             t.Take();
             t.Frame();
             EXPECT_EQ((Strings{"update d", "update a"}), t.Take());
         }},
        {"a failed package gives an empty scene, valid at once",
         [](FESceneManagerTest& t) {
             std::vector<u8> damaged = CompileLayout(kLayout);
             // One missing byte makes the file's length disagree with the sizes in its header, so
             // the loader refuses it. missing.fen is never written at all.
             damaged.pop_back();
             t.mDisc.Write("art/fe/bad.fen", damaged);
             zkCapturePrints prints;
             t.Push("missing");
             t.Push("bad");
             t.Manager()->ProcessPushPopQueue();
             const std::string report = prints.Take();
             EXPECT_NE(std::string::npos, report.find("Error: failed to load package art/fe/missing.fen")) << report;
             EXPECT_NE(std::string::npos, report.find("Error: art/fe/bad.fen: the header's sizes")) << report;
             EXPECT_NE(std::string::npos, report.find("Error: failed to load package art/fe/bad.fen")) << report;
             // Creation follows push order, while the updates below run newest first, so the names
             // appear reversed there.
             EXPECT_EQ((Strings{"created missing empty", "created bad empty"}), t.Take());
             EXPECT_TRUE(t.Manager()->AreAllScenesValid());
             t.Frame();
             EXPECT_EQ((Strings{"update bad", "update missing"}), t.Take());
         }},
    };
    // A failed ASSERT leaves only the case's lambda, so the clean-up below still runs and the next
    // case starts fresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        c.mScript(*this);
        TearDown();
        // Cleared after TearDown, which has just logged the destruction of the remaining handlers.
        mLog.clear();
        // The base set-up is enough because the packages are still on mDisc. Rebuilding after the
        // last case too gives the final TearDown managers to destroy.
        GraphicsFixture::SetUp();
        CreateManagers();
    }
}

TEST_F(FESceneManagerTest, ResourcesAreQueuedAfterTheSceneAndUnloadedBeforeIt)
{
    ScopedCallTrace trace;
    LoggingHandler* a = Push("a");
    Manager()->ProcessPushPopQueue();
    FEScene* scene = a->m_pFEScene;
    ASSERT_NE(nullptr, scene->m_pFEPackage);
    // One load for the scene handle and one each for the texture and the font. The names are
    // identical, so this comparison checks their number and not their order.
    const std::vector<std::string> queued = {"FEResourceManager::QueueResourceLoad",
                                             "FEResourceManager::QueueResourceLoad",
                                             "FEResourceManager::QueueResourceLoad"};
    EXPECT_EQ(queued, TraceNamesOf({"FEResourceManager::QueueResourceLoad"}));
    EXPECT_EQ(FERT_SCENE, scene->m_feSceneResourceHandle.type);
    EXPECT_EQ(scene, scene->m_feSceneResourceHandle.m_pFESceneContext);
    EXPECT_EQ(zkStringLowerHash("art/fe/a.fen"), scene->m_feSceneResourceHandle.m_hashID);

    // The scene handle opens its context; the texture comes from the permanent bundle in the next frame.
    FEResourceHandle* texture = scene->m_pFEPackage->m_pResourceList->next;
    Frame();
    // The first frame dealt with the scene handle only, so the texture and font are still
    // outstanding.
    EXPECT_FALSE(scene->m_bValid);
    Frame();
    EXPECT_TRUE(scene->m_bValid);
    EXPECT_TRUE(texture->m_bValid);
    // The texture handle is the lower-case hash of the resource's name.
    EXPECT_EQ(zkStringLowerHash("tex_a"), static_cast<FETextureResource*>(texture)->m_glTextureHandle);

    // Unloading hands the package's handles over first, then the scene's.
    scene->UnloadPackage();
    // The handles are read after the unload, so the package's memory must outlast UnloadPackage.
    // The scene itself stays on the stack until TearDown pops it.
    EXPECT_FALSE(texture->m_bValid);
    EXPECT_FALSE(texture->next->m_bValid);
    EXPECT_FALSE(scene->m_feSceneResourceHandle.m_bValid);
}

TEST_F(FESceneManagerTest, AnEmptyResourceListQueuesOnlyTheSceneHandle)
{
    // With no image or text in the layout, the package has no resources of its own to queue.
    mDisc.Write("art/fe/empty.fen", CompileLayout("presentation P\n  slide S start=0 duration=1\n"));
    ScopedCallTrace trace;
    Push("empty");
    Manager()->ProcessPushPopQueue();
    EXPECT_EQ(1u, zkCallTrace::CountOf("FEResourceManager::QueueResourceLoad"));
    EXPECT_FALSE(Manager()->AreAllScenesValid());
    Frame(); // the scene handle costs a frame
    // Having nothing else to load does not shorten the wait: the scene becomes valid in the second
    // frame, as one with resources does.
    EXPECT_FALSE(Manager()->AreAllScenesValid());
    Frame();
    EXPECT_TRUE(Manager()->AreAllScenesValid());
}

TEST_F(FESceneManagerTest, HandlersLeftAtTheEndAreReportedAndDestroyed)
{
    Push("a");
    Push("b");
    Manager()->ProcessPushPopQueue();
    Push("c"); // still queued: carried out first
    zkCapturePrints prints;
    // The queued push of c is carried out before the stack is emptied from the newest down. All
    // three handlers are therefore created, reported and destroyed.
    FESceneManager::DestroyInstance();
    const std::string report = prints.Take();
    EXPECT_EQ(3, zkCapturePrints::Count(report, "Warning: front-end scene")) << report;
    EXPECT_EQ((Strings{"created a", "created b", "created c", "destroy c", "destroy b", "destroy a"}), Take());
    // TearDown asks the manager for its scene count, so an instance has to exist again by then.
    FESceneManager::CreateInstance();
}
