// The render-asset inventory: lookups from the newest level down, duplicates, releases across levels, owned
// objects and the per-frame update.
#include "engine/global/src/gl/GLInventory.h"

#include "GraphicsFixture.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glModel.h"

namespace {

// Adds assets under small hashes at several levels, then checks which can still be found and which
// owned objects were destroyed. Levels are raised and dropped either through the library-wide
// glResourceMark and glResourceRelease or through the inventory's own pair. The fixture makes a
// new inventory for each test, but this counter is static and has to be zeroed by the test that
// reads it.
int s_volumesDestroyed = 0;

// The counting destructor overrides a virtual one, so a volume destroyed through a base pointer is
// still counted.
class CountedVolume : public GLShadowVolume {
public:
    ~CountedVolume() override { ++s_volumesDestroyed; }
};

// Both frames last 0.1 seconds, so one update of 0.1 moves the animation from frame 0 to frame 1.
GLTextureAnim* TwoFrameLoop()
{
    GLTextureAnim* anim = glNewObject<GLTextureAnim>();
    anim->SetNumTextures(2);
    anim->SetTexture(0, {10, 0.1f});
    anim->SetTexture(1, {11, 0.1f});
    return anim;
}

} // namespace

using GLInventoryTest = GraphicsFixture;

TEST_F(GLInventoryTest, LaterLevelsShadowEarlierOnesUntilReleased)
{
    // These models live on the stack, so a release must forget their addresses and not free them.
    glModel zero, one, again;
    EXPECT_TRUE(glInventory->AddModel(7, &zero));
    EXPECT_FALSE(glInventory->AddModel(7, &again)); // same level: the first stays
    EXPECT_EQ(&zero, glInventory->GetModel(7));
    const u64 mark = glResourceMark();
    EXPECT_TRUE(glInventory->AddModel(7, &one));
    EXPECT_EQ(&one, glInventory->GetModel(7));
    glResourceRelease(mark);
    EXPECT_EQ(&zero, glInventory->GetModel(7));
    EXPECT_EQ(nullptr, glInventory->GetModel(8));
    EXPECT_TRUE(glInventory->AddModel(9, nullptr));
    EXPECT_EQ(nullptr, glInventory->GetModel(9)); // null values are passed over
}

TEST_F(GLInventoryTest, ReleasingDestroysTheLevelsAboveAndNothingElse)
{
    s_volumesDestroyed = 0;
    GLMaterialList* kept = glNewObject<GLMaterialList>();
    glInventory->AddMaterialList(1, kept);
    // The marks leave the material list at level 0, volume 2 at level 1, the assets under hash 3
    // at level 2, and level 3 empty.
    glInventory->ResourceMark();
    glInventory->AddShadowVolume(2, glNewObject<CountedVolume>());
    glInventory->ResourceMark();
    glInventory->AddShadowVolume(3, glNewObject<CountedVolume>());
    glInventory->AddTextureAnim(3, TwoFrameLoop());
    glInventory->AddVertexAnim(3, glNewObject<GLVertexAnim>());
    glInventory->AddSkinData(3, zkMalloc(16));
    glInventory->ResourceMark();
    ASSERT_EQ(3, glInventory->GetLevel());

    glInventory->ResourceRelease(3); // the current level: nothing released
    EXPECT_EQ(0, s_volumesDestroyed);
    glInventory->ResourceRelease(1);
    EXPECT_EQ(1, glInventory->GetLevel());
    EXPECT_EQ(1, s_volumesDestroyed); // level 2's volume; level 1's stays
    EXPECT_NE(nullptr, glInventory->GetShadowVolume(2));
    EXPECT_EQ(nullptr, glInventory->GetTextureAnim(3));
    EXPECT_EQ(nullptr, glInventory->GetVertexAnim(3));
    EXPECT_EQ(nullptr, glInventory->GetSkinData(3));
    EXPECT_EQ(kept, glInventory->GetMaterialList(1));
    glInventory->ResourceRelease(2); // upward: refused
    EXPECT_EQ(1, glInventory->GetLevel());
    glInventory->ResourceRelease(0);
    EXPECT_EQ(2, s_volumesDestroyed);
}

TEST_F(GLInventoryTest, UpdateAdvancesEveryLevelFromTheCurrentDown)
{
    GLTextureAnim* low = TwoFrameLoop();
    GLTextureAnim* high = TwoFrameLoop();
    GLVertexAnim* vertices = glNewObject<GLVertexAnim>();
    vertices->m_nNumFrames = 100;
    glInventory->AddTextureAnim(1, low);
    // Two marks in a row leave level 1 empty, so the update has to pass an empty level to reach
    // the animation at level 0.
    glInventory->ResourceMark();
    glInventory->ResourceMark();
    glInventory->AddTextureAnim(2, high);
    glInventory->AddVertexAnim(2, vertices);
    glInventory->Update(0.1f);
    EXPECT_EQ(1, low->m_nFrame);
    EXPECT_EQ(1, high->m_nFrame);
    // Vertex animations run at 30 frames a second here: 0.1 seconds gives frame 3.
    EXPECT_FLOAT_EQ(3.0f, vertices->m_fFrame);
    EXPECT_EQ(nullptr, glInventory->MakeSkinMesh(5)); // no skin data under the hash
}

TEST_F(GLInventoryTest, AMarkTakenBeforeTheInventoryIsMadeStaysInStep)
{
    const u64 mark = glResourceMark(); // start-up marks before it makes the inventory
    // Made while one mark is already open, the new inventory must start at level 1. Starting at 0
    // would leave the release below nothing to drop, and the model would stay.
    GLInventory::Create();
    EXPECT_EQ(1, glInventory->GetLevel());
    glModel model;
    glInventory->AddModel(1, &model);
    glResourceRelease(mark);
    EXPECT_EQ(0, glInventory->GetLevel());
    EXPECT_EQ(nullptr, glInventory->GetModel(1));
}
