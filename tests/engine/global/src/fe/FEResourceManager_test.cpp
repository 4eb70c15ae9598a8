// The front-end resource manager on scripted frames: permanent and on-demand bundles written by the writers,
// scenes loaded from packages, the frame each handle is served in, sharing, unloading through the scenes'
// marks, handles that cannot be served and the leftovers report.
#include "FEPackageFixtures.h"
#include "FEResourceFixtures.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/gl/glTexture.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <algorithm>
#include <memory>

namespace {

// An instance uses A alone, yet the textures of B and C are on the package's resource list as well
// and have to be served before the scene is valid.
const char* const kThreeImages = "image A texture=tex_a\nimage B texture=tex_b\nimage C texture=tex_c\n"
                                 "presentation P\n  slide S start=0 duration=1\n    image I lib=A\n";
const char* const kOnDemand = "image D texture=tex_d\npresentation P\n  slide S start=0 duration=1\n"
                              "    image I lib=D\n";
// The texture that cannot be found comes first, so tex_a behind it shows whether loading goes on.
const char* const kUnknown = "image X texture=tex_x\nimage A texture=tex_a\npresentation P\n"
                             "  slide S start=0 duration=1\n    image I lib=X\n";

u32 Hash(const char* name)
{
    // The same hash that ResourceBundle files its records under, so it also names a texture in the
    // manager and in the graphics.
    return zkStringLowerHash(name);
}

class FEResourceManagerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        mDisc.Write("art/fe/perm.Dmn", ResourceBundle({{"tex_a", SolidTextureRecord(255, 0, 0, 255)},
                                                       {"tex_b", SolidTextureRecord(0, 255, 0, 255)},
                                                       {"tex_c", SolidTextureRecord(0, 0, 255, 255)}}));
        // tex_a lies in both bundles. A scene that took this copy would need a read from the file,
        // which tells it from the permanent one.
        mDisc.Write("art/fe/demand.Dmn", ResourceBundle({{"tex_a", SolidTextureRecord(1, 1, 1, 255)},
                                                         {"tex_d", SolidTextureRecord(9, 9, 9, 255)}}));
        mDisc.Write("art/fe/three.fen", CompileLayout(kThreeImages));
        mDisc.Write("art/fe/demand.fen", CompileLayout(kOnDemand));
        mDisc.Write("art/fe/unknown.fen", CompileLayout(kUnknown));
        // Created once the graphics are up and the bundles and packages are on the disc.
        mpManager = FEResourceManager::CreateInstance();
    }
    void TearDown() override
    {
        // Newest first: contexts are graphics marks, released last in, first out.
        for (auto it = mScenes.rbegin(); it != mScenes.rend(); ++it)
            if ((*it)->m_pFEPackage != nullptr)
                (*it)->UnloadPackage();
        mScenes.clear();
        // The instance is asked for and not mpManager, because a test may have destroyed the
        // manager itself. The permanent bundle goes after the scenes, since its context was opened
        // before theirs.
        if (FEResourceManager::s_pInstance != nullptr) {
            FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
            FEResourceManager::DestroyInstance();
        }
        GraphicsFixture::TearDown();
    }

    FEScene* Load(const std::string& name)
    {
        // The scenes are held by pointer, so one handed to a test stays where it is when the list
        // grows.
        mScenes.push_back(std::make_unique<FEScene>());
        FEScene* scene = mScenes.back().get();
        const std::string path = "art/fe/" + name + ".fen";
        scene->m_uHashID = Hash(path.c_str());
        // Loading reads the package and queues its resources. They are served by the frames that
        // follow, so the scene is not valid yet.
        EXPECT_TRUE(scene->LoadPackage(path.c_str()));
        return scene;
    }
    // The package goes but the scene object stays in mScenes, so a test can still look at it
    // afterwards.
    void Pop(FEScene* scene) { scene->UnloadPackage(); }
    // One step of the manager's queue. Reads are not completed here: that takes
    // zkServiceFileSystem, which the tests call themselves to decide when a file arrives.
    void Frame() { mpManager->Run(1.0f / 60.0f); }
    static std::vector<FETextureResource*> Textures(FEScene* scene)
    {
        std::vector<FETextureResource*> out;
        for (FEResourceHandle* h : RingElements(scene->m_pFEPackage->m_pResourceList))
            if (h->type == FERT_TEXTURE)
                out.push_back(static_cast<FETextureResource*>(h));
        return out;
    }

    FETempDisc mDisc;
    FEResourceManager* mpManager = nullptr;
    std::vector<std::unique_ptr<FEScene>> mScenes;
};

} // namespace

TEST_F(FEResourceManagerTest, PermanentTexturesAreServedInTheFrameAfterTheSceneHandle)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    // Counted before any frame has run: the permanent bundle is loaded at once and does not go
    // through the queue.
    EXPECT_EQ(3u, mpManager->GetLoadedTextureCount());
    FEScene* scene = Load("three");
    Frame();
    EXPECT_TRUE(scene->m_feSceneResourceHandle.m_bValid); // its context is open
    EXPECT_FALSE(scene->m_bValid);
    for (FETextureResource* t : Textures(scene))
        EXPECT_FALSE(t->m_bValid);
    Frame(); // no file-system service: a read would hold the scene back
    EXPECT_TRUE(scene->m_bValid);
    EXPECT_EQ(0u, mpManager->GetQueueLength());
    for (FETextureResource* t : Textures(scene)) {
        EXPECT_TRUE(t->m_bValid);
        // A permanent texture is known to the graphics by the hash of its name, so the handle
        // equals the resource's own hash.
        EXPECT_EQ(t->m_hashID, t->m_glTextureHandle);
    }
    EXPECT_EQ(3u, mpManager->GetLoadedTextureCount()); // shared, nothing read again
}

TEST_F(FEResourceManagerTest, AnOnDemandTextureIsReadOnceSharedAndFreedWithTheSceneThatReadIt)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    FEScene* first = Load("demand");
    Frame(); // the scene handle
    Frame(); // the read starts
    // A further frame without file-system service must change nothing: the read is started but not
    // complete.
    Frame();
    EXPECT_FALSE(first->m_bValid); // still reading
    zkServiceFileSystem();
    Frame();
    ASSERT_TRUE(first->m_bValid);
    // Asked of the graphics and not of the manager, to show that the texture itself is there.
    EXPECT_TRUE(glTextureLoad(Hash("tex_d")));

    FEScene* second = Load("demand");
    Frame();
    Frame(); // shared from the tree: no read, no service
    ASSERT_TRUE(second->m_bValid);
    EXPECT_EQ(Hash("tex_d"), Textures(second)[0]->m_glTextureHandle);

    // The second scene's mark lies above the texture, which was loaded in the first one's context,
    // so releasing it leaves the texture in place.
    Pop(second); // it only shared the texture
    EXPECT_TRUE(mpManager->IsTextureLoaded(Hash("tex_d")));
    EXPECT_TRUE(glTextureLoad(Hash("tex_d")));
    Pop(first); // the texture goes with the mark of the scene that read it
    // The manager's record and the graphics' texture must go together; a record left behind would
    // hand a freed texture to the next scene.
    EXPECT_FALSE(mpManager->IsTextureLoaded(Hash("tex_d")));
    EXPECT_FALSE(glTextureLoad(Hash("tex_d")));
    EXPECT_TRUE(glTextureLoad(Hash("tex_a"))); // the permanent context stays
}

TEST_F(FEResourceManagerTest, ASceneQueuedBehindALoadingOneWaitsAndCompletesIt)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    FEScene* first = Load("demand");
    FEScene* second = Load("three");
    // The first frame opens the first scene's context and the second starts its read. The other
    // scene's handle waits behind it in the queue, although its own textures are already in
    // memory.
    Frame();
    Frame();
    EXPECT_FALSE(first->m_bValid);
    EXPECT_FALSE(second->m_bValid);
    zkServiceFileSystem();
    Frame(); // the texture arrives, then the second scene's handle opens its context
    EXPECT_TRUE(first->m_bValid);
    EXPECT_FALSE(second->m_bValid);
    EXPECT_TRUE(second->m_feSceneResourceHandle.m_bValid);
    // With the context open, this frame serves the three permanent textures without a read.
    Frame();
    EXPECT_TRUE(second->m_bValid);
}

TEST_F(FEResourceManagerTest, HandlesThatCannotBeServedDoNotHoldBackTheScenesBehind)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    // A handle of no known type, queued between two scenes to show that the manager reports it and
    // moves on.
    FEResourceHandle odd;
    odd.type = 7;
    odd.m_hashID = 0x1234u;
    zkCapturePrints prints;
    FEScene* missing = Load("unknown"); // tex_x is in no bundle
    mpManager->QueueResourceLoad(&odd);
    FEScene* after = Load("three");
    // The file system is not serviced in this loop: what can be found is in the permanent bundle,
    // and the rest has to be given up without a read.
    for (int i = 0; i < 4; ++i)
        Frame();
    const std::string report = prints.Take();
    EXPECT_TRUE(missing->m_bValid);
    EXPECT_TRUE(after->m_bValid);
    EXPECT_NE(std::string::npos, report.find("Error: texture 0x" + [] {
                  // Eight hex digits and the terminator, in the form the report prints.
                  char hex[9];
                  std::snprintf(hex, sizeof(hex), "%08x", Hash("tex_x"));
                  return std::string(hex);
              }() + " of art/fe/unknown.fen not found"))
        << report;
    EXPECT_NE(std::string::npos, report.find("Error: front-end resource 0x00001234 has unknown type 7")) << report;
    const auto textures = Textures(missing);
    ASSERT_EQ(2u, textures.size());
    // A texture that was not found counts as served, with handle 0. Left invalid, it would keep
    // its scene waiting for good.
    EXPECT_TRUE(textures[0]->m_bValid);
    EXPECT_EQ(0u, textures[0]->m_glTextureHandle); // drawn as nothing
    EXPECT_EQ(Hash("tex_a"), textures[1]->m_glTextureHandle);
    // The handle is a local of this test, so it is given back before it goes out of scope.
    mpManager->UnloadResource(&odd);
}

TEST_F(FEResourceManagerTest, ASceneUnloadedWhileItsTextureIsReadLeavesTheQueueSound)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    FEScene* gone = Load("demand");
    Frame();
    Frame(); // the read is in flight
    Pop(gone);
    mScenes.clear(); // the package is freed: the read must not land in it
    // Unloading must also take out the handle whose read is under way, or the queue would point
    // into the freed package.
    EXPECT_EQ(0u, mpManager->GetQueueLength());
    FEScene* next = Load("demand");
    Frame(); // waits for the orphaned read before another starts
    zkServiceFileSystem();
    // Each round runs the queue and then completes the read that is under way. That leaves room
    // for the orphaned read to end and for the new scene's own to start and finish; the frame
    // after the loop picks up what came last.
    for (int i = 0; i < 3; ++i) {
        Frame();
        zkServiceFileSystem();
    }
    Frame();
    EXPECT_TRUE(next->m_bValid);
    // The new scene asks for the same texture as the one that is gone, and must get it through a
    // load of its own.
    EXPECT_EQ(Hash("tex_d"), Textures(next)[0]->m_glTextureHandle);
}

TEST_F(FEResourceManagerTest, UnloadingThePermanentBundleFreesItsTextures)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    EXPECT_TRUE(glTextureLoad(Hash("tex_b")));
    mpManager->UnloadPermanentResourceBundle();
    EXPECT_EQ(0u, mpManager->GetLoadedTextureCount());
    EXPECT_FALSE(glTextureLoad(Hash("tex_b")));
    zkCapturePrints prints;
    // Destroyed within the test so that its output can be caught. With no texture left there is
    // nothing to warn about.
    FEResourceManager::DestroyInstance();
    EXPECT_EQ(std::string::npos, prints.Take().find("Warning"));
}

TEST_F(FEResourceManagerTest, MissingBundlesAreReportedWithTheirPaths)
{
    zkCapturePrints prints;
    mpManager->LoadPermanentResourceBundle("art/fe/nothere.Dmn");
    // The on-demand bundle's failure shows in the result as well as in the report.
    EXPECT_FALSE(mpManager->OpenOnDemandResourceBundle("art/fe/gone.Dmn"));
    const std::string report = prints.Take();
    EXPECT_NE(std::string::npos, report.find("Error: front-end resource bundle art/fe/nothere.Dmn")) << report;
    EXPECT_NE(std::string::npos, report.find("Error: front-end resource bundle art/fe/gone.Dmn")) << report;
}

// A directory entry claiming more bytes than the file holds is reported and skipped before anything of its
// size is allocated.
TEST_F(FEResourceManagerTest, AnEntryBeyondTheFileIsSkipped)
{
    std::vector<u8> bundle = ResourceBundle({{"tex_big", SolidTextureRecord(9, 9, 9, 255)}});
    const u32 hash = Hash("tex_big");
    // The directory stores its numbers with the high byte first, so the hash is laid out that way
    // to be found in the raw bytes.
    const u8 be[4] = {static_cast<u8>(hash >> 24), static_cast<u8>(hash >> 16), static_cast<u8>(hash >> 8),
                      static_cast<u8>(hash)};
    const auto at = std::search(bundle.begin(), bundle.end(), be, be + 4);
    // Without this stop the index below would be counted from the end of the bundle.
    ASSERT_NE(bundle.end(), at);
    // Hash and sector take four bytes each, so the size begins 8 bytes after the hash.
    const size_t size = static_cast<size_t>(at - bundle.begin()) + 8; // {hash, sector, size}
    // This is the high byte of the size: the entry now claims at least 0xF0000000 bytes, far more
    // than the small bundle holds.
    bundle[size] = 0xF0;
    mDisc.Write("art/fe/huge.Dmn", bundle);
    zkCapturePrints prints;
    mpManager->LoadPermanentResourceBundle("art/fe/huge.Dmn");
    EXPECT_NE(std::string::npos, prints.Take().find("lies outside the file"));
    EXPECT_EQ(0u, mpManager->GetLoadedTextureCount());
}

TEST_F(FEResourceManagerTest, TexturesLeftAtDestructionAreReported)
{
    // No permanent bundle is loaded here, so tex_d is the one texture that can be left over.
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    FEScene* scene = Load("demand");
    // One frame for the scene's handle and one to start the read; the service completes it and the
    // last frame takes it in.
    Frame();
    Frame();
    zkServiceFileSystem();
    Frame();
    ASSERT_TRUE(scene->m_bValid);
    zkCapturePrints prints;
    // Destroyed while the scene still holds its texture, which is the wrong order the warning
    // speaks of.
    FEResourceManager::DestroyInstance();
    // The scenes are dropped here so that TearDown finds none to unload through a manager that is
    // gone.
    mScenes.clear();
    char line[96];
    // The spaces in front belong to the line as it is printed, and the hash is written with eight
    // digits.
    std::snprintf(line, sizeof(line), "                   Outstanding resource 0x%08x ( type = 0x00000000 ) for load\n",
                  Hash("tex_d"));
    const std::string report = prints.Take();
    EXPECT_NE(std::string::npos,
              report.find("FEResourceManager: Warning! Manager being destroyed while resources are still loaded!\n"
                          "                   Did all the scenes get popped before destroying the "
                          "FEResourceManager?\n"))
        << report;
    EXPECT_NE(std::string::npos, report.find(line)) << report;
}

TEST_F(FEResourceManagerTest, PoppingAnOlderSceneFirstTakesTheNewerOnesContextWithIt)
{
    mpManager->LoadPermanentResourceBundle("art/fe/perm.Dmn");
    ASSERT_TRUE(mpManager->OpenOnDemandResourceBundle("art/fe/demand.Dmn"));
    // Loaded first, so its context is opened first and its mark lies lowest.
    FEScene* older = Load("demand");
    FEScene* newer = Load("three");
    // Six rounds are enough for both scenes: the older one's read has to finish before the newer
    // one is served.
    for (int i = 0; i < 6; ++i) {
        Frame();
        zkServiceFileSystem();
    }
    ASSERT_TRUE(older->m_bValid && newer->m_bValid);
    zkCapturePrints prints;
    Pop(older); // its mark lies below the newer scene's
    // Releasing a mark also releases what was opened after it, so the newer scene's handle must be
    // marked invalid although that scene has not been popped.
    EXPECT_FALSE(newer->m_feSceneResourceHandle.m_bValid);
    // This scene reads tex_d anew and opens its context where the two released ones were.
    FEScene* again = Load("demand");
    for (int i = 0; i < 4; ++i) {
        Frame();
        zkServiceFileSystem();
    }
    ASSERT_TRUE(again->m_bValid);
    Pop(newer); // its context went with the older one: releasing it now would free the new scene's texture
    EXPECT_TRUE(glTextureLoad(Hash("tex_d")));
    EXPECT_TRUE(glTextureLoad(Hash("tex_a")));
    EXPECT_EQ(std::string::npos, prints.Take().find("Error"));
}
