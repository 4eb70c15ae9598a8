// Skinned meshes: posing from an accumulator, pose matrices in and out, the skin user data, morphs, software
// skinning with its weights, hardware-skinned packets and stitching, and the checks that reject malformed skin
// data before a mesh is built.
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/qorra/src/glPlat/SkinTestData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace skin_test;

namespace {

// ThreeVertices gives a small valid skin that a test extends or spoils in one place, so the result
// can be put down to that change.
class ShaderSkinMeshTest : public GraphicsFixture {
protected:
    static zkMatrix4 Identity()
    {
        zkMatrix4 m;
        m.SetIdentity();
        return m;
    }
    // Bones 100 and 200, one software-skinned packet of three vertices, each vertex on bone 100 at full weight.
    static SkinDesc ThreeVertices()
    {
        SkinDesc d;
        d.boneMatrices = {{100, Identity()}, {200, Identity()}};
        d.boneMaps = {{{100, 0}, {200, 1}}};
        // A normal component of 64 stands for 1.0, so these normals are the unit z, y and x axes.
        d.vertices = {{1, 0, 0, {0, 0, 64}}, {0, 1, 0, {0, 64, 0}}, {0, 0, 1, {64, 0, 0}}};
        // The position of a pair list is the bone's index in the first map, and each pair is a
        // vertex number and a weight, with 65535 as full weight. The one list here serves index 0,
        // bone 100, so bone 200 moves no vertex.
        d.pairLists = {{{0, 65535}, {1, 65535}, {2, 65535}}};
        return d;
    }
    // Gives skinned positions only for a software packet and only after PrepareToRender, which
    // points stream 0 at the deformed array. Before that the address is still that of the model's
    // rest positions.
    static const zkVector3* Deformed(const glModelPacket& p)
    {
        return static_cast<const zkVector3*>(p.streams[0].address);
    }
};

} // namespace

TEST_F(ShaderSkinMeshTest, UserDataListsBonesInAscendingIdWithTheirRegisterAndTransposedPose)
{
    ShaderSkinMesh mesh;
    mesh.boneMatrices.Add(3, Identity());
    mesh.boneMatrices.Add(7, Identity());
    ShaderSkinMesh::BoneMap* map = mesh.AppendBoneMap();
    // Bones go into the map as 7 then 3, and the poses come in the same order, so the ascending
    // order of the records has to be made by the mesh code.
    map->Add(7, 40);
    map->Add(3, 33);
    const GLSkinMeshMatrix poses[2] = {{7, Translation(4, 5, 6)}, {3, Translation(1, 2, 3)}};
    mesh.SetPoseMatrices(2, poses);

    GLUserBlock* block = mesh.MakeUserData(*map);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(static_cast<u32>(GLUD_Skin), block->kind);
    // The payload is a 32-bit count followed directly by the records. Copying them out with memcpy
    // makes no demand on the alignment of the bytes.
    const auto* payload = static_cast<const u8*>(glUserGetData(block));
    u32 n = 0;
    std::memcpy(&n, payload, 4);
    ASSERT_EQ(2u, n);
    GLSkinUserData records[2];
    std::memcpy(records, payload + 4, sizeof records);
    // The register is (index - 32) * 3: bone 3 at index 33 gives 3, and bone 7 at index 40 gives
    // 24.
    EXPECT_EQ(3, records[0].reg);
    EXPECT_EQ(24, records[1].reg);
    const f32 translations[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int b = 0; b < 2; ++b)
        for (int r = 0; r < 3; ++r) {
            // The identity part reads the same transposed or not. What shows the transposition is
            // the translation, which moves from the fourth row of the pose to the last column of
            // the record.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(r == c ? 1.0f : 0.0f, records[b].mat[r][c]);
            EXPECT_EQ(translations[b][r], records[b].mat[r][3]) << b << r;
        }
}

TEST_F(ShaderSkinMeshTest, PoseMatricesOnlyForBonesOfTheSkinInAscendingId)
{
    ShaderSkinMesh mesh;
    for (u32 bone : {30u, 10u, 20u})
        mesh.boneMatrices.Add(bone, Identity());
    // Bone 99 is not in the skin and is dropped, bone 20 comes twice and the later pose wins, and
    // bone 30 is in the skin but gets no pose. That leaves two poses, for 10 and 20.
    const GLSkinMeshMatrix in[4] = {
        {20, Translation(2, 0, 0)}, {99, Translation(9, 0, 0)}, {10, Translation(1, 0, 0)}, {20, Translation(3, 0, 0)}};
    mesh.SetPoseMatrices(4, in);
    EXPECT_EQ(nullptr, mesh.GetPoseMatrix(99));
    EXPECT_EQ(nullptr, mesh.GetPoseMatrix(30));
    ASSERT_EQ(2u, mesh.GetNumPoseMatrices());
    // There is room for three, so the returned count must be the number of poses held and not the
    // size of the array.
    GLSkinMeshMatrix out[3] = {};
    ASSERT_EQ(2u, mesh.GetPoseMatrices(out, 3));
    EXPECT_EQ(10u, out[0].boneID);
    EXPECT_EQ(1.0f, out[0].matrix.m41);
    EXPECT_EQ(20u, out[1].boneID);
    EXPECT_EQ(3.0f, out[1].matrix.m41);
    EXPECT_EQ(1u, mesh.GetPoseMatrices(out, 1)); // never more than the array holds
}

TEST_F(ShaderSkinMeshTest, PoseTakesEachSkinBoneFromItsNodeAndTheMorphWeights)
{
    // A 20-node chain; the skin has bone matrices for 15 of its bones (not nodes 3, 7, 11, 15, 19).
    SkeletonDesc desc;
    desc.mName = "chain";
    for (int i = 0; i < 20; ++i) {
        SkeletonBone bone;
        bone.mName = "bone" + std::to_string(i);
        // Bone 0 gets parent -1 and so heads the chain.
        bone.mParent = i - 1;
        bone.mMirror = i;
        desc.mBones.push_back(bone);
    }
    cInventory<cSHierarchy> skeletons;
    const cSHierarchy* skeleton = sanim_test::Bind(skeletons, sanim_test::File(desc));
    ASSERT_NE(nullptr, skeleton);
    cPoseAccumulator pose(skeleton, false, true);
    pose.InitAccumulators();
    pose.AddMorphWeight(0, 0.5f);
    pose.AddMorphWeight(1, 0.25f);
    // Node matrices are written straight into the accumulator, so the expected products do not
    // depend on any animation.
    for (int i = 0; i < 20; ++i)
        *pose.GetNodeMatrix(i) = Translation(static_cast<f32>(i), 0, 0);

    ShaderSkinMesh mesh;
    // Two morphs are declared, so Pose fills two weights and the third must stay 0.
    mesh.numMorphs = 2;
    for (int i = 0; i < 20; ++i)
        if (i % 4 != 3) // the stored bone matrix is the inverse of the rest pose
            mesh.boneMatrices.Add(skeleton->GetNodeID(i), Translation(0, -static_cast<f32>(i), 0));
    mesh.Pose(pose);

    ASSERT_EQ(15u, mesh.GetNumPoseMatrices());
    GLSkinMeshMatrix out[15];
    ASSERT_EQ(15u, mesh.GetPoseMatrices(out, 15));
    // The comparison is strict, so a bone listed twice would fail as well.
    for (int k = 1; k < 15; ++k)
        EXPECT_LT(out[k - 1].boneID, out[k].boneID);
    for (int i = 0; i < 20; ++i) {
        const zkMatrix4* m = mesh.GetPoseMatrix(skeleton->GetNodeID(i));
        if (i % 4 == 3) {
            EXPECT_EQ(nullptr, m) << i;
            continue;
        }
        ASSERT_NE(nullptr, m) << i;
        // Node 5, for example, gives (5, -5, 0): x comes from the node's matrix and y from the
        // stored bone matrix.
        EXPECT_EQ(static_cast<f32>(i), m->m41); // bone matrix first, then the node's
        EXPECT_EQ(-static_cast<f32>(i), m->m42);
    }
    EXPECT_EQ(0.5f, mesh.morphWeights[0]);
    EXPECT_EQ(0.25f, mesh.morphWeights[1]);
    EXPECT_EQ(0.0f, mesh.morphWeights[2]);
}

TEST_F(ShaderSkinMeshTest, OnlyMorphsWithAPositiveWeightMoveAndRepeatedVerticesMoveForEachDelta)
{
    SkinDesc d = ThreeVertices();
    zkVector3 a, b, c, far;
    a.Set(2, 0, 0);
    b.Set(0, 4, 0);
    c.Set(0, 0, 6);
    far.Set(10, 10, 10);
    // The first morph names vertex 0 twice, so both deltas must add up. The second would throw
    // vertex 2 far off if its weight of zero were not respected.
    d.morphs = {{1, {{a, 0}, {b, 0}, {c, 1}}}, {2, {{far, 2}}}};
    MeshPtr mesh = Build(d, MakeModel({false}, 3));
    ASSERT_NE(nullptr, mesh);
    ShaderSkinMesh& s = Shader(mesh);
    EXPECT_EQ(2, s.numMorphs);
    EXPECT_EQ(3, s.numBaseVerts);
    // With an identity pose for the one bone in use, all movement comes from the morphs.
    const GLSkinMeshMatrix identity[1] = {{100, Identity()}};
    s.SetPoseMatrices(1, identity);
    s.morphWeights[0] = 0.5f;
    s.morphWeights[1] = 0.0f;
    s.PrepareToRender(0xFFFFFFFFu, nullptr);

    const zkVector3* p = Deformed(s.pModel->packets[0]);
    // At weight 0.5, vertex 0 goes from (1, 0, 0) by (1, 0, 0) and (0, 2, 0) to (2, 2, 0), and
    // vertex 1 from (0, 1, 0) by (0, 0, 3) to (0, 1, 3). Vertex 2 stays at rest.
    const f32 want[3][3] = {{2, 2, 0}, {0, 1, 3}, {0, 0, 1}};
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(want[v][k], p[v].e[k]) << v << k;
    EXPECT_EQ(nullptr, s.morphBuffer); // the shared buffer is only held while preparing
}

TEST_F(ShaderSkinMeshTest, SoftwareSkinningWeighsEachBonesTransform)
{
    SkinDesc d = ThreeVertices();
    // A vertex at the origin is not moved by rotation, so its skinned position is the weighted sum
    // of the two translations alone.
    d.vertices = {{0, 0, 0, {0, 0, 64}}};
    // One list per bone index, both naming vertex 0. The weights 32768 and 32767 add up to 65535,
    // which is full weight.
    d.pairLists = {{{0, 32768}}, {{0, 32767}}};
    MeshPtr mesh = Build(d, MakeModel({false}, 1));
    ASSERT_NE(nullptr, mesh);
    zkMatrix4 turn;
    zkMakeRotationMatrixX(turn, 3.14159265f); // turns the normal (0, 0, 1) over
    turn.m42 = 20.0f;
    const GLSkinMeshMatrix poses[2] = {{100, Translation(10, 0, 0)}, {200, turn}};
    mesh->SetPoseMatrices(2, poses);
    mesh->PrepareToRender(0xFFFFFFFFu, nullptr);

    const glModelPacket& p = mesh->pModel->packets[0];
    // Weights are divided by 65535 and not 65536, so the position comes to about (5.00008,
    // 9.99985, 0).
    const f32 w0 = 32768.0f / 65535.0f; // about 0.500008
    const f32 w1 = 32767.0f / 65535.0f; // about 0.499992
    EXPECT_NEAR(0.500008f, w0, 1e-6f);
    EXPECT_FLOAT_EQ(10.0f * w0, Deformed(p)[0].x);
    EXPECT_FLOAT_EQ(20.0f * w1, Deformed(p)[0].y);
    // Normals are weighed the same way and not renormalised: (0, 0, w0 - w1).
    ASSERT_EQ(12, p.streams[1].stride);
    // The stride of 12 checked just before is what makes this cast valid: the deformed normals are
    // three floats each, not the small integers of the skin data.
    const auto* n = static_cast<const zkVector3*>(p.streams[1].address);
    // The half turn sends the normal to (0, 0, -1), so the two parts nearly cancel and leave about
    // 0.000015. A renormalised normal would have length 1 and fail.
    EXPECT_NEAR(w0 - w1, n[0].z, 1e-4f);
}

TEST_F(ShaderSkinMeshTest, HardwarePacketsKeepTheirStreamsAndGainSkinDataSoftwarePacketsDrawTheDeformedArrays)
{
    SkinDesc d = ThreeVertices();
    d.boneMaps.push_back({{200, 1}});                   // the second map serves the first packet
    // The second number is the packet's index in the model, and the list holds one bone slot for
    // each of its vertices.
    d.stitching = {{2, 0, {0, 1, 2}}};
    glModel* model = MakeModel({true, false}, 3);
    // Both addresses are noted before the mesh is built, because preparing it redirects the
    // software packet's stream.
    void* hardwarePositions = model->packets[0].streams[0].address;
    void* restPositions = model->packets[1].streams[0].address;
    MeshPtr mesh = Build(d, model);
    ASSERT_NE(nullptr, mesh);
    const GLSkinMeshMatrix poses[2] = {{100, Identity()}, {200, Translation(0, 0, 7)}};
    mesh->SetPoseMatrices(2, poses);

    const zkMatrix4 mirror = Translation(0, -1, 0);
    const u32 program = glGetProgram("skin");
    // The first pass gives neither a program nor a matrix, the second gives both. Running twice
    // also shows that preparing again does not pile up skin data: the count is 1 each time.
    for (int frame = 0; frame < 2; ++frame) {
        mesh->PrepareToRender(frame == 0 ? 0xFFFFFFFFu : program, frame == 0 ? nullptr : &mirror);
        const glModelPacket& hw = model->packets[0];
        const glModelPacket& sw = model->packets[1];
        EXPECT_EQ(hardwarePositions, hw.streams[0].address);
        GLUserBlock* skin = glUserGet(GLUD_Skin, &hw);
        ASSERT_NE(nullptr, skin);
        const auto* payload = static_cast<const u8*>(glUserGetData(skin));
        u32 n = 0;
        std::memcpy(&n, payload, 4);
        // The skin has two bones, but the hardware packet's own map lists only bone 200, so it
        // gets one record.
        EXPECT_EQ(1u, n);
        GLSkinUserData record;
        std::memcpy(&record, payload + 4, sizeof record);
        // The register rule gives (1 - 32) * 3 = -93, so a low bone index makes it negative and
        // the field must be signed.
        EXPECT_EQ(-93, record.reg); // bone index 1
        EXPECT_EQ(7.0f, record.mat[2][3]);

        EXPECT_NE(restPositions, sw.streams[0].address);
        // The bones are already worked into the deformed arrays, so a software packet carries no
        // skin data.
        EXPECT_EQ(nullptr, sw.userData);
        EXPECT_EQ(1.0f, Deformed(sw)[0].x);
        if (frame == 0) {
            // Without a matrix the packet gets the shared identity handle.
            EXPECT_EQ(glGetIdentityMatrix(), hw.state.matrix);
            EXPECT_EQ(0xFFFFFFFFu, sw.state.program);
        } else {
            zkMatrix4 m;
            ASSERT_TRUE(glGetMatrix(sw.state.matrix, m));
            EXPECT_EQ(-1.0f, m.m42);
            EXPECT_EQ(program, hw.state.program);
            EXPECT_EQ(program, sw.state.program);
        }
    }
}

TEST_F(ShaderSkinMeshTest, StitchingWritesEachVertexsBoneSlotOnce)
{
    SkinDesc d = ThreeVertices();
    // Three different slots, so that a byte written for the wrong vertex shows up.
    d.stitching = {{1, 0, {0, 1, 2}}};
    glModel* model = MakeModel({true}, 3);
    const DisplayList* dl = dlGetStruct(model->packets[0].indexBuffer);
    MeshPtr mesh = Build(d, model);
    ASSERT_NE(nullptr, mesh);
    // A vertex in the list is one matrix byte and two 16-bit indices, 5 bytes. The list opens with
    // a command byte and a 16-bit count, so the slots sit at bytes 3, 8 and 13. Slot n is written
    // as 3 * (n + 1), because position matrices are numbered in steps of three and the first is
    // not used.
    const u32 stride = 1 + 2 * 2;
    for (u32 v = 0; v < 3; ++v)
        EXPECT_EQ(3 * (v + 1), dl->list[3 + v * stride]) << v;
    EXPECT_EQ(0x90, dl->list[0]);
    // Byte 16 follows the last vertex's slot and its first index, so this reads its second index,
    // big-endian.
    EXPECT_EQ(2, ReadBE16(dl->list + 3 + 2 * stride + 3)); // the indices around the slots are untouched

    // A second mesh on the same list, with other bones, leaves the stitched list alone.
    std::vector<u8> before(dl->list, dl->list + dl->size);
    // Slot 8 would be written as 27, so a second stitching could not go unnoticed.
    d.stitching = {{1, 0, {8, 8, 8}}};
    MeshPtr again = Build(d, model);
    ASSERT_NE(nullptr, again);
    Shader(again).StitchModel();
    EXPECT_EQ(before, std::vector<u8>(dl->list, dl->list + dl->size));
}

TEST_F(ShaderSkinMeshTest, MalformedSkinDataIsRejected)
{
    // Each case spoils a fresh copy of the valid skin and gives the model's packets, true for a
    // hardware one. The vertex count defaults to 3 and is raised in two cases, to 5 where the
    // stitching holds three slots and to 4 where the skin holds three vertices.
    const struct {
        const char* what;
        void (*spoil)(SkinDesc&);
        std::vector<bool> hardware;
        u16 vertices = 3; // per packet
    } cases[] = {
        {"nine morphs", [](SkinDesc& d) { d.morphs.resize(9); }, {false}},
        {"a delta before the first vertex", [](SkinDesc& d) { d.morphs = {{1, {{zkVector3{}, -1}}}}; }, {false}},
        {"a delta past the last vertex", [](SkinDesc& d) { d.morphs = {{1, {{zkVector3{}, 3}}}}; }, {false}},
        {"a morphing mesh beyond the shared buffer",
         [](SkinDesc& d) {
             // The morph has no deltas, so the refusal cannot come from a bad vertex number; the
             // vertex count of a morphing mesh is what matters.
             d.vertices.resize(3073);
             d.morphs = {{1, {}}};
         },
         {false}},
        {"a pair past the last vertex", [](SkinDesc& d) { d.pairLists[0].push_back({3, 1}); }, {false}},
        {"more pair lists than bones", [](SkinDesc& d) { d.pairLists.resize(3); }, {false}},
        {"a bone index beyond the first map", [](SkinDesc& d) { d.boneMaps[0][1].second = 2; }, {false}},
        {"software packets without bones", [](SkinDesc& d) { d.boneMaps.clear(); d.pairLists.clear(); }, {false}},
        {"an empty first bone map",
         [](SkinDesc& d) {
             d.boneMaps[0].clear();
             // Cleared too, so the case does not fall under the rule about more pair lists than
             // bones.
             d.pairLists.clear();
         },
         {false}},
        {"a stitched bone beyond slot 9", [](SkinDesc& d) { d.stitching = {{1, 0, {0, 9, 0}}}; }, {true}},
        {"a hardware packet without stitching", [](SkinDesc&) {}, {true}},
        {"stitching shorter than the packet", [](SkinDesc& d) { d.stitching = {{1, 0, {0, 1, 2}}}; }, {true}, 5},
        {"stitching of a packet out of range", [](SkinDesc& d) { d.stitching = {{1, 1, {0, 1, 2}}}; }, {true}},
        {"stitching for the wrong packet", [](SkinDesc& d) { d.stitching = {{2, 1, {0, 1, 2}}}; }, {true, false}},
        {"a software packet drawing vertices the skin lacks", [](SkinDesc&) {}, {false}, 4},
        {"a part record of bone matrices", [](SkinDesc& d) { d.raw = {{0x1B00Au, std::vector<u8>(68 + 4)}}; },
         {false}},
        {"a part vertex record", [](SkinDesc& d) { d.raw = {{0x1B00Du, std::vector<u8>(20)}}; }, {false}},
        {"a morph chunk cut short", [](SkinDesc& d) { d.raw = {{0x1B00Cu, std::vector<u8>{0, 0, 0, 2, 0, 0, 0, 3}}}; },
         {false}},
    };
    for (const auto& c : cases) {
        SkinDesc d = ThreeVertices();
        c.spoil(d);
        // A new capture for each case, so the message must come from this build and not from an
        // earlier one.
        zkCapturePrints prints;
        MeshPtr mesh = Build(d, MakeModel(c.hardware, c.vertices));
        EXPECT_EQ(nullptr, mesh) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: skin data rejected")) << c.what;
    }
    // The unspoilt data builds, and nothing is built without a model or skin data.
    EXPECT_NE(nullptr, Build(ThreeVertices(), MakeModel({false}, 3)));
    zkCapturePrints prints;
    EXPECT_EQ(nullptr, Build(ThreeVertices(), nullptr));
    EXPECT_EQ(nullptr, glx_MakeSkinMesh(nullptr, MakeModel({false}, 3)));
    std::vector<u8> notSkin = WriteSkin(ThreeVertices());
    // Only the first word is overwritten and the rest stays valid, so the refusal rests on that
    // word.
    WriteBE32(notSkin.data(), 0x8001B009u);
    EXPECT_EQ(nullptr, glx_MakeSkinMesh(notSkin.data(), MakeModel({false}, 3)));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
}

TEST_F(ShaderSkinMeshTest, TheInventoryBuildsTheMeshOfAModelAndItsSkinData)
{
    const std::vector<u8> bytes = WriteSkin(ThreeVertices());
    // The vector frees its bytes when the test ends, so the inventory is given a separate zkMalloc
    // block, aligned to 32 bytes.
    void* copy = zkMalloc(bytes.size(), 32);
    std::memcpy(copy, bytes.data(), bytes.size());
    glModel* model = MakeModel({false}, 3);
    ASSERT_TRUE(glInventory->AddModel(42, model));
    // Model and skin data share the key 42, which is how MakeSkinMesh brings them together.
    ASSERT_TRUE(glInventory->AddSkinData(42, copy));
    MeshPtr mesh(glInventory->MakeSkinMesh(42));
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(model, mesh->pModel);
    EXPECT_EQ(3, Shader(mesh).numSoftwareVerts);
    glInventory->ReleaseLevel(0);
}
