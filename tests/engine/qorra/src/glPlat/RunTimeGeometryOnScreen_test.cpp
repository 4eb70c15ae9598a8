// Run-time geometry drawn headless and read back: a skinned mesh from a written and loaded model file, built
// through the inventory, posed from an accumulator and deformed in software, and debug-font text, both walked from the
// debug view's render list and drawn through the graphics processor's executor.
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glFont.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/qorra/src/glPlat/glplatFont.h"
#include "platform/gx/GX.h"
#include "tests/TestHelpers.h"
#include "tests/platform/gx/HeadlessExecutor.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/engine/qorra/src/glPlat/SkinTestData.h"
#include "tools/gl/GlgWriter.h"

#include <gtest/gtest.h>

using namespace skin_test;

namespace {

constexpr u32 kBackground = 0xFF000000u;
const GXColor kSkinColour = {255, 0, 255, 255};

// Draws one packet the way the packet sender will: its positions, its colours (or the mesh colour when it has
// none) and, with a texture-coordinate stream, the font texture point-sampled, alpha-tested and modulated.
void DrawPacket(const glModelPacket& p)
{
    const glModelStream* colour = PacketStream(p, GLStream_Colour);
    const glModelStream* uv = PacketStream(p, GLStream_Diffuse);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetNumTevStages(1);
    if (uv != nullptr) {
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
        GXTexObj font = glx_GetFontTexObj();
        GXInitTexObjFilter(&font, GX_NEAR, GX_NEAR);
        GXLoadTexObj(&font, GX_TEXMAP0);
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
        GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_ALWAYS, 0);
    } else {
        GXSetNumTexGens(0);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    }
    ASSERT_EQ(GLP_QuadList, p.primType);
    GXBegin(GX_QUADS, GX_VTXFMT0, p.numVertices);
    for (int v = 0; v < p.numVertices; ++v) {
        const zkVector3 pos = PacketPosition(p, v);
        GXPosition3f32(pos.x, pos.y, 0.0f);
        const zkColour c = colour != nullptr ? PacketColour(p, v)
                                             : zkColour{{kSkinColour.r, kSkinColour.g, kSkinColour.b, kSkinColour.a}};
        GXColor4u8(c.c[0], c.c[1], c.c[2], c.c[3]);
        if (uv != nullptr) {
            const auto st = PacketElement<std::array<s16, 2>>(p, GLStream_Diffuse, v);
            GXTexCoord2s16(st[0], st[1]);
        }
    }
    GXEnd();
}

class RunTimeGeometryOnScreen : public GraphicsFixture {
protected:
    static void SetUpTestSuite() { sbReady = gx_test::StartHeadlessExecutor(); }
    static void TearDownTestSuite() { gxHostShutdown(); }

    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        GraphicsFixture::SetUp();
        gl_FontStartup();
        glViewSetSortMode(GLV_Debug, GLVSort_None);
        GXInit(nullptr, 0);
        gx_test::SetPixelProjection(kWidth, kHeight);
        GXSetCullMode(GX_CULL_NONE);
        static u8 scratch[32 * 32];
        GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(scratch, true);
    }

    // Draws the debug view and reads the frame back.
    static std::vector<u32> DrawDebugView()
    {
        for (const glModelPacket* p : ViewPackets(GLV_Debug))
            DrawPacket(*p);
        GXDrawDone();
        return gxHostReadEfb();
    }
    static u32 At(const std::vector<u32>& pixels, u32 x, u32 y) { return pixels[y * kWidth + x]; }

    static bool sbReady;
};

bool RunTimeGeometryOnScreen::sbReady = false;

} // namespace

TEST_F(RunTimeGeometryOnScreen, APosedSkinnedMeshAndDebugTextLandWhereExpected)
{
    // A 40-pixel square on one bone, resting at the origin; its bone is the skeleton's second node.
    cInventory<cSHierarchy> skeletons;
    const cSHierarchy* skeleton = sanim_test::Bind(skeletons, sanim_test::File(sanim_test::TestSkeleton()));
    ASSERT_NE(nullptr, skeleton);
    const u32 bone = skeleton->GetNodeID(1);
    // A model file of one software-skinned quad and its skin, written by the model writer and loaded.
    const std::array<f32, 3> corners[4] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
    GlgPacket packet;
    packet.m_numVertices = 4;
    packet.m_primType = GLP_QuadList;
    GlgStream positions{GLStream_Position, 12, {}};
    GlgStream normals{GLStream_Normal, 3, {}};
    for (const auto& c : corners) {
        for (f32 e : c)
            AppendBEF32(positions.m_data, e);
        normals.m_data.insert(normals.m_data.end(), {0, 0, 64});
    }
    packet.m_streams = {positions, normals};
    GlgBundle bundle;
    bundle.m_models = {GlgModel{7, {packet}}};
    const std::array<f32, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bundle.m_skin = {SkinBonesChunk({{bone, identity}}), SkinBoneMapChunk({{bone, 0}}),
                     SkinVerticesChunk(std::vector<std::array<f32, 3>>(std::begin(corners), std::end(corners)),
                                       std::vector<std::array<s8, 4>>(4, {0, 0, 64, 0})),
                     SkinPairsChunk({{0, 65535}, {1, 65535}, {2, 65535}, {3, 65535}})};
    const std::vector<u8> file = BuildModelFile({bundle}, false);
    void* block = zkMalloc(file.size(), 32);
    std::memcpy(block, file.data(), file.size());
    ASSERT_NE(nullptr, glxLoadModelFromMemory(block, static_cast<u32>(file.size()), nullptr, "skinned.glg"));
    zkFree(block);
    MeshPtr mesh(glInventory->MakeSkinMesh(7));
    ASSERT_NE(nullptr, mesh);

    // The pose moves the bone to (300, 200).
    cPoseAccumulator pose(skeleton, false, true);
    pose.InitAccumulators();
    for (s32 i = 0; i < pose.GetNumNodes(); ++i)
        *pose.GetNodeMatrix(i) = Translation(300, 200, 0);
    mesh->Pose(pose);
    mesh->PrepareToRender(0xFFFFFFFFu, nullptr);
    glViewAttachModel(GLV_Debug, mesh->pModel);

    // "H" in the first text cell, "-" in the third row's second cell, in green (the space is a glyph too).
    glFontBegin(false);
    EXPECT_EQ(3, glFontPrint(GLV_Debug, 0.0f, 0.0f, zkColour{{0, 255, 0, 255}}, "H\n\n -"));
    glFontEnd();

    const std::vector<u32> pixels = DrawDebugView();
    ASSERT_EQ(kWidth * kHeight, pixels.size());
    // The mesh is drawn where the pose put it, not where it rests.
    EXPECT_EQ(0xFFFF00FFu, At(pixels, 320, 220));
    EXPECT_EQ(0xFFFF00FFu, At(pixels, 301, 239));
    EXPECT_EQ(kBackground, At(pixels, 20, 420));
    EXPECT_EQ(kBackground, At(pixels, 345, 220));
    // "H" at (40, 32), ten pixels a cell: its left stem is lit, the gap above its bar is not, the bar is.
    EXPECT_EQ(0xFF00FF00u, At(pixels, 41, 33));
    EXPECT_EQ(kBackground, At(pixels, 45, 33));
    EXPECT_EQ(0xFF00FF00u, At(pixels, 45, 36));
    EXPECT_EQ(kBackground, At(pixels, 49, 41)); // the glyph's empty last column and row
    // "-" at (50, 54): lit across its middle row only.
    EXPECT_EQ(0xFF00FF00u, At(pixels, 55, 58));
    EXPECT_EQ(kBackground, At(pixels, 55, 55));
    EXPECT_EQ(kBackground, At(pixels, 55, 62));
    glInventory->ReleaseLevel(0);
}
