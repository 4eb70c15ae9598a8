// The net model loader on models written by the model writer and loaded by the model file loader: particles,
// distance constraints and pins of a strip grid, the world transform, strip indices across packets, packets that
// only fall, the key order, and each damaged model disabling only its own cloth.
#include "engine/global/src/physics/NetMeshModelLoader.h"

#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/physics/FakeNetMeshHook.h"
#include "tests/engine/global/src/physics/NetModelTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using namespace net_test;

namespace {

constexpr u32 kPositiveHash = 0x11111111u;
constexpr u32 kNegativeHash = 0x22222222u;

class NetMeshModelLoaderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Twice the model's size, moved 20 m along x.
        zkMatrix4& m = mHook.mWorld;
        m.SetIdentity();
        m.m11 = m.m22 = m.m33 = 2.0f;
        m.m41 = 20.0f;
    }
    void TearDown() override
    {
        glInventory->ReleaseLevel(0);
        GraphicsFixture::TearDown();
    }
    // Builds the cloth from `model`; what it reported.
    std::string Build(NetMesh& net, const glModel* model, u32 hash)
    {
        mHook.mpModel = model;
        testing::internal::CaptureStderr();
        net.Initialize(hash);
        return testing::internal::GetCapturedStderr();
    }

    FakeNetMeshHook mHook;
};

float Distance(const zkVector3& a, const zkVector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST_F(NetMeshModelLoaderTest, AStripGridBecomesParticlesConstraintsAndPins)
{
    const NetGrid grid; // 4 columns, 3 rows
    glModel* model = LoadNetModel(NetModelFile(1, {NetPacket(grid)}));
    ASSERT_NE(nullptr, model);
    NetMesh net(true);
    EXPECT_EQ("", Build(net, model, kPositiveHash));
    ASSERT_TRUE(net.mbInitialized);

    // Every vertex a particle in index order; the 13 edges shared by two triangles become constraints (all 23
    // edges are counted for the array); the 10 vertices on the border are pinned.
    ASSERT_EQ(12, net.m_NumParticles);
    EXPECT_EQ(13, net.m_NumDistanceConstraints);
    EXPECT_EQ(23, net.m_MaxDistanceConstraints);
    EXPECT_EQ(10, net.m_NumPositionConstraints);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i != 5 && i != 6, net.m_bIsParticleFixed[i]) << i;
    for (int c = 0; c < net.m_NumPositionConstraints; ++c) {
        const cPositionConstraint& pc = net.m_aPositionConstraints[c];
        EXPECT_EQ(net.m_v3Position[pc.nParticle].y, pc.v3Position.y);
        EXPECT_EQ(net.m_v3Position[pc.nParticle].z, pc.v3Position.z);
    }

    // Vertex 5 (row 1, column 1) at model (0, 1, 1): placed by the world matrix; its normal turned and scaled,
    // not renormalised; its texture coordinate x 1024.
    EXPECT_EQ(20.0f, net.m_v3Position[5].x);
    EXPECT_EQ(2.0f, net.m_v3Position[5].y);
    EXPECT_EQ(2.0f, net.m_v3Position[5].z);
    EXPECT_EQ(2.0f, net.m_v3Normal[5].x);
    EXPECT_EQ(512, net.m_v2TextureCoords[5].x);
    EXPECT_EQ(-256, net.m_v2TextureCoords[5].y);
    EXPECT_EQ(net.m_v3Position[5].z, net.m_v3PrevPosition[5].z);
    EXPECT_EQ(0.0f, net.m_v3Accel[5].z);

    // Rest lengths are model-space lengths; the degenerate join between the bands (vertices 7 and 4) gives none.
    for (int c = 0; c < net.m_NumDistanceConstraints; ++c) {
        const cDistanceConstraint& dc = net.m_aDistanceConstraints[c];
        const float world = Distance(net.m_v3Position[dc.nParticleA], net.m_v3Position[dc.nParticleB]);
        EXPECT_NEAR(world / 2.0f, dc.fDistance, 1e-6f) << c;
        EXPECT_LT(dc.nParticleA, dc.nParticleB);
        EXPECT_FALSE(std::min(dc.nParticleA, dc.nParticleB) == 4 && std::max(dc.nParticleA, dc.nParticleB) == 7);
    }

    const std::vector<u16> strip = GridStrip(4, 3);
    ASSERT_EQ(static_cast<int>(strip.size()), net.m_NumTriStripIndices);
    EXPECT_TRUE(std::equal(strip.begin(), strip.end(), net.m_TriStripIndices));
    EXPECT_EQ(grid.mTexture, NetMesh::sNetTextureHandle);
    EXPECT_EQ(std::vector<u32>{kPositiveHash}, mHook.mHidden);
    EXPECT_EQ(20.0f, net.mfMinX);
    EXPECT_EQ(20.0f, net.mfMaxX);
    EXPECT_EQ(0.0f, net.mfMinY);
    EXPECT_EQ(6.0f, net.mfMaxY);
}

TEST_F(NetMeshModelLoaderTest, PacketsFollowOneAnotherAndANonStripPacketOnlyFalls)
{
    NetGrid second;
    second.mCols = 4;
    second.mRows = 1;
    second.mOrigin = {1, 0, 3};
    second.mTexture = 0xBEEFu;
    // A triangle list using indices 0, 3 and 1: every index up to the largest becomes a particle, 2 as well.
    glModel* model =
        LoadNetModel(NetModelFile(1, {NetPacket(NetGrid{}), NetPacket(second, {0, 3, 1}, GLP_TriList)}));
    ASSERT_NE(nullptr, model);
    NetMesh net(false);
    EXPECT_EQ("", Build(net, model, kNegativeHash));
    ASSERT_EQ(16, net.m_NumParticles);
    EXPECT_EQ(13, net.m_NumDistanceConstraints);
    EXPECT_EQ(10, net.m_NumPositionConstraints);
    const int n = net.m_NumTriStripIndices;
    ASSERT_EQ(static_cast<int>(GridStrip(4, 3).size()) + 3, n);
    EXPECT_EQ(12, net.m_TriStripIndices[n - 3]);
    EXPECT_EQ(15, net.m_TriStripIndices[n - 2]);
    EXPECT_EQ(13, net.m_TriStripIndices[n - 1]);
    EXPECT_EQ(0xBEEFu, NetMesh::sNetTextureHandle); // the last packet's
    // Particle 14 is the second packet's unused vertex 2, at model (1, 2, 3).
    EXPECT_EQ(22.0f, net.m_v3Position[14].x);
    EXPECT_EQ(4.0f, net.m_v3Position[14].y);

    // Unconstrained, the second packet's particles only fall; the grid's pins hold.
    const zkVector3 pinned = net.m_v3Position[8];
    for (int step = 0; step < 3; ++step)
        net.Update(0.02f, {}, {}, false, nullptr);
    for (int i = 12; i < 16; ++i) {
        EXPECT_FALSE(net.m_bIsParticleFixed[i]);
        EXPECT_NEAR(6.0f - 6 * 10.0f * 0.0004f, net.m_v3Position[i].z, 1e-5f) << i;
    }
    EXPECT_EQ(pinned.z, net.m_v3Position[8].z);
}

TEST_F(NetMeshModelLoaderTest, VertexKeysOrderByPacketPlaceNotAddress)
{
    glModelPacket packets[2];
    NetMeshModelLoader::NetMeshVertex first, second;
    // The first packet lies at the higher address.
    first.mpPacket = &packets[1];
    first.mPacket = 0;
    first.mIndex = 9;
    second.mpPacket = &packets[0];
    second.mPacket = 1;
    second.mIndex = 0;
    const NetMeshModelLoader::VertexCompare order;
    EXPECT_EQ(-1, order(first, second));
    EXPECT_EQ(1, order(second, first));
    second.mPacket = 0;
    EXPECT_EQ(1, order(first, second));
    second.mIndex = 9;
    EXPECT_EQ(0, order(first, second));
}

TEST_F(NetMeshModelLoaderTest, EachDamagedModelDisablesOnlyItsOwnCloth)
{
    // Sixty-five thousand and thirty-six particles: beyond 16-bit strip indices.
    std::vector<u8> big(65536u * 12u, 0);
    glModelStream bigStreams[4] = {{big.data(), GLStream_Position, 12}, {big.data(), GLStream_Normal, 12},
                                   {big.data(), GLStream_Colour, 12}, {big.data(), GLStream_Diffuse, 12}};
    u16 bigIndices[3] = {0, 65535, 1};
    glModelPacket bigPacket;
    bigPacket.indexBuffer = bigIndices;
    bigPacket.numVertices = 3;
    bigPacket.primType = GLP_TriStrip;
    bigPacket.numStreams = 4;
    bigPacket.streams = bigStreams;
    bigPacket.indexBuffer = dlMakeDisplayList(&bigPacket, true);
    glModel bigModel;
    bigModel.numPackets = 1;
    bigModel.packets = &bigPacket;

    const struct {
        const char* mpWhat;
        void (*mDamage)(glModel&);
        bool mbNoModel;
        const char* mpWant;
    } cases[] = {
        {"no model drawable", nullptr, true, "no model drawable"},
        {"plain index data", [](glModel& m) { m.packets[0].indexBuffer = const_cast<u16*>(dlGetIndices(m.packets[0].indexBuffer)); },
         false, "not a display list"},
        {"three streams", [](glModel& m) { m.packets[0].numStreams = 3; }, false, "texture-coordinate stream"},
        {"short positions", [](glModel& m) { m.packets[0].streams[0].stride = 8; }, false, "position"},
        {"no packets", [](glModel& m) { m.numPackets = 0x10000u; }, false, "no vertices"},
        {"too many vertices", nullptr, false, "16-bit strip indices"},
    };
    for (const auto& c : cases) {
        glModel* good = LoadNetModel(NetModelFile(1, {NetPacket(NetGrid{})}));
        glModel* bad = LoadNetModel(NetModelFile(2, {NetPacket(NetGrid{})}));
        ASSERT_NE(nullptr, good);
        ASSERT_NE(nullptr, bad);
        if (c.mDamage != nullptr)
            c.mDamage(*bad);
        mHook.mHidden.clear();
        NetMesh positive(true), negative(false);
        EXPECT_EQ("", Build(positive, good, kPositiveHash)) << c.mpWhat;
        const glModel* badModel = c.mbNoModel ? nullptr : (c.mDamage != nullptr ? bad : &bigModel);
        const std::string out = Build(negative, badModel, kNegativeHash);
        EXPECT_EQ(0u, out.find("Error: ")) << c.mpWhat << ": " << out;
        EXPECT_NE(std::string::npos, out.find(c.mpWant)) << c.mpWhat << ": " << out;

        // The damaged cloth is empty, its static net stays drawn and its steps do nothing; the other is whole.
        EXPECT_FALSE(negative.mbInitialized) << c.mpWhat;
        EXPECT_EQ(0, negative.m_NumParticles) << c.mpWhat;
        EXPECT_EQ(std::vector<u32>{kPositiveHash}, mHook.mHidden) << c.mpWhat;
        negative.mbBallIsInsideNet = true;
        mHook.mbOutside = false;
        negative.Update(0.02f, {}, {}, false, nullptr);
        negative.Update(0.02f, {}, {}, false, nullptr);
        EXPECT_EQ(0.0f, negative.m_fBallPenetrationDepth) << c.mpWhat;
        mHook.mbOutside = true;
        EXPECT_TRUE(positive.mbInitialized) << c.mpWhat;
        EXPECT_EQ(12, positive.m_NumParticles) << c.mpWhat;
        glInventory->ReleaseLevel(0);
    }
}
