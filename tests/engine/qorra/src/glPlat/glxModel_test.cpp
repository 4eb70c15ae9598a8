// The model file loader on files made by the model writer: the same models with or without the outer
// container, host byte order, alpha modes, the duplicate filter, the last bundle's count, skin copies and their
// heap, animations and material lists, stitched packets, and every damaged file rejected whole.
#include "engine/qorra/src/glPlat/glxModel.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/gl/GlSource.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// One packet: a triangle of three positions and texture coordinates, indexed, with a diffuse texture.
GlgPacket Triangle(const char* texture = "tex", u32 raster = 0x000D0004u)
{
    GlgPacket p;
    p.m_numVertices = 3;
    p.m_indices = {0, 1, 2};
    GlgStream pos{GLStream_Position, 12, {}}, uv{GLStream_Diffuse, 4, {}};
    for (int v = 0; v < 3; ++v) {
        // Each component gets a value of its own, v × 10 + k + 0.5, so vertex 2 reads 20.5, 21.5,
        // 22.5 and a wrong stride or offset shows up as a wrong number.
        for (int k = 0; k < 3; ++k)
            AppendBEF32(pos.m_data, static_cast<f32>(v * 10 + k) + 0.5f);
        AppendBE16(uv.m_data, static_cast<u16>(v * 1024));
        // The two bytes differ, so a value left in file order would read 0x3412 on a little-endian
        // host.
        AppendBE16(uv.m_data, 0x1234);
    }
    p.m_streams = {pos, uv};
    p.m_textures[0] = glHash(texture);
    p.m_texconfig = 1;
    p.m_raster = raster;
    return p;
}

// The name is stored as its hash, the key under which the tests later look the model up in the
// inventory.
GlgModel Model(const char* name, std::vector<GlgPacket> packets = {Triangle()})
{
    return GlgModel{glHash(name), std::move(packets)};
}

GlgBundle Bundle(std::vector<GlgModel> models)
{
    GlgBundle b;
    b.m_models = std::move(models);
    return b;
}

// The chunk of a bundle's chunk list with the type.
GlgChunk& Find(std::vector<GlgChunk>& chunks, u32 type)
{
    for (GlgChunk& c : chunks)
        if (c.m_type == type)
            return c;
    static GlgChunk none;
    ADD_FAILURE() << "no chunk " << type;
    return none;
}

// Builds an 8 × 8 texture record with the texture writer and enters it through the back end's own
// call. The texels are all zero, because the alpha tests depend on the format and the four bit
// counts and not on the picture.
void AddTexture(const char* name, u32 format, const u8 bits[4])
{
    GltTexture t;
    t.m_format = format;
    t.m_width = 8;
    t.m_height = 8;
    std::copy(bits, bits + 4, t.m_bits);
    t.m_texels.assign(GlTexelBytes(format, 8, 8, 1), 0);
    const std::vector<u8> r = BuildTextureRecord(t);
    // A failed ASSERT leaves only this helper; the calling test carries on and is reported as
    // failed.
    ASSERT_TRUE(glplatTextureAdd(glHash(name), r.data(), static_cast<u32>(r.size())));
}

class glxModelTest : public GraphicsFixture {
protected:
    void TearDown() override
    {
        // The duplicate filter and the skin heap hooks are process-wide, so a test that sets them
        // must not pass them on to the next one.
        glSetIgnoreDuplicateModels(false);
        glxSetSkinHeapHooks(nullptr);
        GraphicsFixture::TearDown();
    }
    // Loads a file image as the loader would get it from disc and hands back the model, the count
    // and, if wanted, everything printed to stderr meanwhile.
    glModel* Load(const std::vector<u8>& bytes, u32* count = nullptr, std::string* pErrors = nullptr)
    {
        // Chunk alignment counts from the block's address: loads use 32-byte aligned blocks.
        u8* block = static_cast<u8*>(zkMalloc(bytes.size() + 1, 32, false));
        std::copy(bytes.begin(), bytes.end(), block);
        // The echo sends debug messages to stderr, where the capture picks them up; it has to be
        // on before the load and is switched off again after it.
        zkSetDebugEcho(true);
        testing::internal::CaptureStderr();
        glModel* m = glxLoadModelFromMemory(block, static_cast<u32>(bytes.size()), count, "t.glg");
        // The file image is freed before the caller looks at the model, so everything the model
        // points to has to be the loader's own copy.
        zkFree(block);
        const std::string out = testing::internal::GetCapturedStderr();
        zkSetDebugEcho(false);
        if (pErrors != nullptr)
            *pErrors = out;
        return m;
    }
};

// Reads component k of a vertex as a host-order float; for vertex 2, k = 2 and a stride of 12 that
// is byte 32. Copying the bytes avoids relying on the stream's alignment.
f32 Float(const glModelStream& s, u32 vertex, u32 k)
{
    f32 f;
    std::memcpy(&f, static_cast<const u8*>(s.address) + vertex * s.stride + 4 * k, 4);
    return f;
}

} // namespace

TEST_F(glxModelTest, TheOuterContainerChangesNothing)
{
    for (bool container : {false, true}) {
        // Releasing this mark at the end of the round takes the model out of the inventory, so the
        // second round has to enter the same name by itself.
        const u64 mark = glResourceMark();
        u32 count = 0;
        const glModel* m = Load(BuildModelFile({Bundle({Model("a")})}, container), &count);
        ASSERT_NE(nullptr, m) << container;
        EXPECT_EQ(1u, count);
        EXPECT_EQ(m, glInventory->GetModel(glHash("a")));
        ASSERT_EQ(1u, m->numPackets);
        const glModelPacket& p = m->packets[0];
        ASSERT_EQ(2u, p.numStreams);
        EXPECT_EQ(GLStream_Position, p.streams[0].id);
        EXPECT_EQ(20.5f, Float(p.streams[0], 2, 0)) << "positions in host order";
        EXPECT_EQ(22.5f, Float(p.streams[0], 2, 2));
        u16 uv[2];
        // Byte 4 is the start of vertex 1, whose first coordinate was written as 1 × 1024.
        std::memcpy(uv, static_cast<const u8*>(p.streams[1].address) + 4, 4);
        EXPECT_EQ(1024, uv[0]);
        EXPECT_EQ(0x1234, uv[1]);
        ASSERT_TRUE(dlIsDisplayList(p.indexBuffer));
        const u16* indices = dlGetIndices(p.indexBuffer);
        EXPECT_EQ(2, indices[2]) << "indices in host order";
        const u8* list = dlGetDisplayList(p.indexBuffer);
        // Byte 0 is the triangle command; byte 2 is the low half of the big-endian vertex count.
        EXPECT_EQ(0x90, list[0]);
        EXPECT_EQ(3, list[2]);
        // The packet's matrix handle has to name a full 64-byte block, sixteen floats, in render
        // memory.
        EXPECT_NE(nullptr, glxAddressFromHandle(p.state.matrix, 64));
        EXPECT_EQ(glHash("tex"), p.state.texture[0]);
        glResourceRelease(mark);
        EXPECT_EQ(nullptr, glInventory->GetModel(glHash("a")));
    }
}

TEST_F(glxModelTest, AlphaModesFollowTheDiffuseTexture)
{
    // The last entry of each set is the alpha bit count. The 0xFF set is used with two formats,
    // and there the format decides: RGB5A3 comes out blended and RGB565 opaque.
    const u8 one[4] = {5, 5, 5, 1}, own[4] = {0xFF, 0xFF, 0xFF, 0xFF}, eight[4] = {8, 8, 8, 8};
    AddTexture("one", GXTex_RGB5A3, one);
    AddTexture("rgb5a3", GXTex_RGB5A3, own);
    AddTexture("rgba8", GXTex_RGBA8, eight);
    AddTexture("opaque", GXTex_RGB565, own);
    u32 depth = 0x000D0004u;
    // Depth writing is switched on in the input, so a 0 in the results has to come from the
    // loader.
    glSetRasterState(depth, GLS_DepthWrite, 1);
    // This packet already asks for additive blending, and the loader must leave that alone
    // although its texture has eight alpha bits.
    u32 blended = depth;
    glSetRasterState(blended, GLS_AlphaBlend, GLB_Additive);
    const u32 working = glHandleizeRasterState();
    const glModel* m = Load(BuildModelFile(
        {Bundle({Model("m", {Triangle("one", depth), Triangle("rgb5a3", depth), Triangle("rgba8", depth),
                              Triangle("opaque", depth), Triangle("rgba8", blended), Triangle("absent", depth)})})},
        true));
    ASSERT_NE(nullptr, m);
    // One alpha bit gives an alpha test against 64 and keeps depth writes. More alpha gives
    // standard blending with a test against 0 and no depth writes. The opaque texture, the packet
    // with its own blending and the texture that was never loaded keep their state.
    const struct {
        u32 blend, test, ref, depthWrite;
    } want[] = {{GLB_None, 1, 64, 1}, {GLB_Standard, 1, 0, 0}, {GLB_Standard, 1, 0, 0},
                {GLB_None, 0, 0, 1},  {GLB_Additive, 0, 0, 1}, {GLB_None, 0, 0, 1}};
    for (u32 i = 0; i < 6; ++i) {
        const u32 r = m->packets[i].state.raster;
        EXPECT_EQ(want[i].blend, glGetRasterState(r, GLS_AlphaBlend)) << i;
        EXPECT_EQ(want[i].test, glGetRasterState(r, GLS_AlphaTest)) << i;
        EXPECT_EQ(want[i].ref, glGetRasterState(r, GLS_AlphaTestRef)) << i;
        EXPECT_EQ(want[i].depthWrite, glGetRasterState(r, GLS_DepthWrite)) << i;
    }
    EXPECT_EQ(working, glHandleizeRasterState()) << "the working raster word is left as it was";
}

TEST_F(glxModelTest, DuplicateFilterKeepsKnownModels)
{
    const glModel* first = Load(BuildModelFile({Bundle({Model("A")})}, true));
    ASSERT_NE(nullptr, first);
    // The filter is switched on only after the first load, so A is already known when the second
    // file brings it again.
    glSetIgnoreDuplicateModels(true);
    u32 count = 0;
    const glModel* m = Load(BuildModelFile({Bundle({Model("A"), Model("B"), Model("C")})}, true), &count);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(3u, count) << "A's record stays in the array";
    EXPECT_EQ(first, glInventory->GetModel(glHash("A")));
    // The skipped model still takes up m[0], so B and C stay at the places the file gave them.
    EXPECT_EQ(&m[1], glInventory->GetModel(glHash("B")));
    EXPECT_EQ(&m[2], glInventory->GetModel(glHash("C")));
}

TEST_F(glxModelTest, TheLastBundleGivesTheCountButAllAreEntered)
{
    u32 count = 0;
    // The returned pointer and count describe the second bundle, so the model of the first can be
    // reached only through the inventory.
    const glModel* m = Load(BuildModelFile({Bundle({Model("one")}), Bundle({Model("two"), Model("three")})}, false), &count);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2u, count);
    EXPECT_EQ(glHash("two"), m[0].id);
    EXPECT_NE(nullptr, glInventory->GetModel(glHash("one")));
    EXPECT_NE(nullptr, glInventory->GetModel(glHash("three")));
}

namespace {
// What the hooks report as the largest free block; the test sets it to steer the loader's choice.
u32 s_largest = 0;
// Counts how often the loader asked the hooks for memory, which shows where the copy went.
u32 s_virtualAllocs = 0;
void* HookAlloc(u32 size, bool)
{
    ++s_virtualAllocs;
    // Ordinary heap memory stands in for virtual memory, with 32-byte alignment for the chunks
    // inside and zkFree as its matching release.
    return zkMalloc(size, 32, false);
}
u32 HookLargest()
{
    return s_largest;
}
} // namespace

TEST_F(glxModelTest, SkinCopiesGoToVirtualMemoryWhenItsLargestBlockHasRoom)
{
    GlgBundle b = Bundle({Model("skinned")});
    // 24,998 pairs of 4 bytes make 99,992, and the child's 8-byte chunk header brings the
    // container's payload to about 100,000.
    std::vector<std::pair<u16, u16>> pairs(24998, {0x0102, 0x0304});
    b.m_skin = {SkinPairsChunk(pairs)};
    // The skin container's payload (what its header counts).
    const std::vector<u8> file = BuildModelFile({b}, false);
    // The container's size is read back from the finished file, padding included, because the
    // limit tested below is exact to the byte.
    u32 payload = 0;
    {
        std::vector<u8> copy = file;
        zkChunkWalk top(copy.data(), static_cast<u32>(copy.size()));
        zkChunk bundle, c;
        ASSERT_TRUE(top.Next(&bundle));
        for (zkChunkWalk inner(bundle); inner.Next(&c);)
            if (c.Type() == GLG_SKIN)
                payload = c.m_Size;
    }
    ASSERT_NEAR(100000.0, payload, 40.0);
    // Both size queries answer s_largest, so the result does not depend on which of them the
    // loader asks.
    const zkVirtualMemoryHooks hooks = {HookAlloc, zkFree, HookLargest, HookLargest};
    glxSetSkinHeapHooks(&hooks);
    // With payload + 264 bytes free the copy goes through the hooks once. One byte less and the
    // hooks are not called, yet the load succeeds and the skin is still found.
    for (const auto& c : {std::pair<u32, u32>{payload + 264, 1}, {payload + 263, 0}}) {
        const u64 mark = glResourceMark();
        s_largest = c.first;
        s_virtualAllocs = 0;
        ASSERT_NE(nullptr, Load(file));
        EXPECT_EQ(c.second, s_virtualAllocs) << "largest block " << c.first;
        // The copy keeps its chunk structure, payloads in host order.
        void* skin = glInventory->GetSkinData(glHash("skinned"));
        ASSERT_NE(nullptr, skin);
        // Chunk headers stay in file order even in the copy, so the size at byte 4 is read as
        // big-endian; the 8 added bytes are the header itself.
        zkChunkWalk walk(skin, ReadBE32(static_cast<u8*>(skin) + 4) + 8);
        zkChunk container, child;
        ASSERT_TRUE(walk.Next(&container));
        EXPECT_EQ(GLG_SKIN, container.Type());
        zkChunkWalk inner(container);
        ASSERT_TRUE(inner.Next(&child));
        ASSERT_EQ(pairs.size() * 4, child.DataSize());
        u16 first[2];
        // The two halves of a pair are separate 16-bit values, so each is swapped by itself and
        // their order stays.
        std::memcpy(first, child.mpData, 4);
        EXPECT_EQ(0x0102, first[0]);
        EXPECT_EQ(0x0304, first[1]);
        glResourceRelease(mark);
    }
}

TEST_F(glxModelTest, AnimationsMaterialsAndStitchedPacketsAreBuilt)
{
    u32 solid = 0x000D0004u;
    // This raster bit marks a packet for stitching. The first packet carries it and the second
    // does not, so one file shows both outcomes.
    glSetRasterState(solid, GLS_SolidOffset, 1);
    GlgBundle b = Bundle({Model("body", {Triangle("tex", solid), Triangle()})});
    b.m_skin = {SkinBoneMapChunk({{1, 2}}), SkinMorphsChunk(3, {7}, {1}, {{{1, 2, 3}, 2}})};
    b.m_texAnims = {{glHash("flip"), GLAnimMode_PingPong, 1.9f, {{glHash("f0"), 0.5f}, {glHash("f1"), 0.25f}}}};
    // 2 frames × 3 vertices × 3 floats = 18 values.
    b.m_vertexAnims = {{glHash("body"), 2, 3, 25, std::vector<f32>(18, 1.5f)}};
    b.m_materials = {{glHash("body"), {{{9, 0, 2}}}}};
    const glModel* m = Load(BuildModelFile({b}, true));
    ASSERT_NE(nullptr, m);
    const glModelPacket& stitched = m->packets[0];
    ASSERT_EQ(3u, stitched.numStreams);
    EXPECT_EQ(GLStream_Indices, stitched.streams[2].id);
    // The added stream holds one byte per vertex, which matches the one-byte slot that leads each
    // vertex in the display list.
    EXPECT_EQ(1, stitched.streams[2].stride);
    // Byte 3 is the first after the list's header, so it is the slot of vertex 0, still at its
    // placeholder value.
    EXPECT_EQ(0xFF, dlGetDisplayList(stitched.indexBuffer)[3]);
    EXPECT_EQ(2u, m->packets[1].numStreams);
    const GLTextureAnim* flip = glInventory->GetTextureAnim(glHash("flip"));
    ASSERT_NE(nullptr, flip);
    EXPECT_EQ(2, flip->m_nNumTextures);
    EXPECT_EQ(1, flip->m_nFrame) << "start frame truncated";
    EXPECT_EQ(GLAnimMode_PingPong, flip->m_ePlayMode);
    EXPECT_EQ(0.25f, flip->GetTexture(1)->m_fTime);
    const GLVertexAnim* va = glInventory->GetVertexAnim(glHash("body"));
    ASSERT_NE(nullptr, va);
    EXPECT_EQ(25.0f, va->m_fFrameRate);
    // The animation is tied to the model of the same name in the same file.
    EXPECT_EQ(&m[0], va->m_pModel);
    // Vertices are stored frame after frame, so index 5 = 1 × 3 + 2 is the last vertex of the
    // second frame.
    EXPECT_EQ(1.5f, va->m_pVertices[5].z);
    const GLMaterialList* ml = glInventory->GetMaterialList(glHash("body"));
    ASSERT_NE(nullptr, ml);
    // Material 9 was written as starting at packet 0 and covering 2 packets, the whole of this
    // model.
    EXPECT_EQ(2u, ml->FindMaterial(9)->numPackets);

    // A second file with the same texture animation: reported on its channel and skipped; the rest loads.
    GlgBundle again = Bundle({Model("other")});
    again.m_texAnims = b.m_texAnims;
    // The repeat has one frame where the first had two, so the count checked below tells which of
    // them was kept.
    again.m_texAnims[0].m_frames.resize(1);
    ASSERT_NE(nullptr, Load(BuildModelFile({again}, true)));
    EXPECT_EQ(2, glInventory->GetTextureAnim(glHash("flip"))->m_nNumTextures);
    EXPECT_NE(nullptr, glInventory->GetModel(glHash("other")));
}

TEST_F(glxModelTest, DamagedFilesAreRejectedWhole)
{
    using Edit = void (*)(std::vector<GlgChunk>&);
    // Each edit damages one thing in the chunk tree of a good bundle before it is written out. The
    // writer works out the chunk sizes afterwards, so the file is well formed apart from that one
    // edit. The model has one packet, two streams and three vertices, which is what makes counts
    // such as 2 packets or 9 streams wrong.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"missing basic chunk", [](auto& c) { c.erase(c.begin() + 3); }},
        {"basic chunk twice", [](auto& c) { c.push_back(c[0]); }},
        {"skin before models", [](auto& c) { c.insert(c.begin(), GlgChunk{GLG_SKIN, 5, {}, {SkinBoneMapChunk({{1, 2}})}}); }},
        {"vertex animation before models",
         [](auto& c) { c.insert(c.begin(), GlgChunk{GLG_VERTEXANIM, 2, std::vector<u8>(16 + 12, 0), {}}); }},
        {"numPackets", [](auto& c) { WriteBE32(&Find(c, GLG_MODELS).m_payload[0], 2); }},
        {"packet offset", [](auto& c) { WriteBE32(&Find(c, GLG_MODELS).m_payload[12], 37); }},
        {"numStreams", [](auto& c) { Find(c, GLG_PACKETS).m_payload[11] = 9; }},
        {"stream offset", [](auto& c) { WriteBE32(&Find(c, GLG_PACKETS).m_payload[12], 600); }},
        {"stream id 15", [](auto& c) { Find(c, GLG_STREAMS).m_payload[4] = 15; }},
        {"stride 0", [](auto& c) { Find(c, GLG_STREAMS).m_payload[5] = 0; }},
        {"vertex address", [](auto& c) { WriteBE32(&Find(c, GLG_STREAMS).m_payload[0], 0xFFFFFFF0u); }},
        {"index offset", [](auto& c) { WriteBE32(&Find(c, GLG_PACKETS).m_payload[4], 4096); }},
        {"index value", [](auto& c) { WriteBE16(&Find(c, GLG_INDICES).m_payload[2], 0xFFFF); }},
        {"matrix offset", [](auto& c) { WriteBE32(&Find(c, GLG_PACKETS).m_payload[36], 64); }},
        {"primitive", [](auto& c) { Find(c, GLG_PACKETS).m_payload[10] = 6; }},
        {"texture animation of no frames",
         [](auto& c) {
             GlgChunk t{GLG_TEXANIM, 2, {}, {}};
             // The second word is the number of frames, here 0.
             for (u32 v : {1u, 0u, 0u, 0u})
                 AppendBE32(t.m_payload, v);
             c.push_back(t);
         }},
        {"texture animation frames past its chunk",
         [](auto& c) {
             GlgChunk t{GLG_TEXANIM, 2, {}, {}};
             // The chunk ends right after these 16 bytes, so none of the 1,000 frames it claims is
             // there.
             for (u32 v : {1u, 1000u, 0u, 0u})
                 AppendBE32(t.m_payload, v);
             c.push_back(t);
         }},
        {"vertex animation frames times vertices",
         [](auto& c) {
             GlgChunk t{GLG_VERTEXANIM, 2, {}, {}};
             // 0x10000 × 0x10000 is 2 to the power 32, which wraps to 0 in 32 bits. A size check
             // done in 32 bits would take the animation for an empty one and let it through.
             for (u32 v : {1u, 0x10000u, 0x10000u, 30u})
                 AppendBE32(t.m_payload, v);
             c.push_back(t);
         }},
        {"material range",
         [](auto& c) {
             GlgChunk t{GLG_MATERIALS, 2, {}, {}};
             // The last three words are material 5, starting at packet 0 and covering 2 packets,
             // one more than model "a" has.
             for (u32 v : {glHash("a"), 1u, 5u, 0u, 2u})
                 AppendBE32(t.m_payload, v);
             c.push_back(t);
         }},
        {"skin morph counts", [](auto& c) { c.push_back(GlgChunk{GLG_SKIN, 5, {}, {SkinMorphsChunk(3, {7}, {2}, {{{1, 2, 3}, 2}})}}); }},
        {"skin bones", [](auto& c) { c.push_back(GlgChunk{GLG_SKIN, 5, {}, {GlgChunk{GLG_SKIN_BONES, 0, {1, 2, 3, 4}, {}}}}); }},
    };
    for (const auto& c : cases) {
        // An intact bundle goes ahead of the damaged one, so the loader has to find the damage
        // before it enters anything from the first.
        std::vector<GlgChunk> first = BuildBundleChunks(Bundle({Model("first")}));
        std::vector<GlgChunk> chunks = BuildBundleChunks(Bundle({Model("a")}));
        c.edit(chunks);
        std::string errors;
        EXPECT_EQ(nullptr, Load(WriteModelFile({first, chunks}, true), nullptr, &errors)) << c.what;
        // A rejection must also be reported, not just return null.
        EXPECT_NE(std::string::npos, errors.find("Error: ")) << c.what;
        EXPECT_EQ(nullptr, glInventory->GetModel(glHash("first"))) << c.what << ": nothing half-entered";
        EXPECT_EQ(nullptr, glInventory->GetModel(glHash("a"))) << c.what;
    }
    // Cut short anywhere: rejected or loaded, never read past the end.
    const std::vector<u8> whole = BuildModelFile({Bundle({Model("cut")})}, true);
    // A step of 7 moves the cut through headers, fields and payloads at changing offsets, starting
    // with an empty file. The result is not checked, since some lengths may still load.
    for (size_t n = 0; n < whole.size(); n += 7) {
        const u64 mark = glResourceMark();
        Load(std::vector<u8>(whole.begin(), whole.begin() + static_cast<long>(n)));
        // Drops whatever a shortened file managed to load, so the rounds do not add up in render
        // memory.
        glResourceRelease(mark);
    }
}

TEST_F(glxModelTest, AFileAskingForMoreRenderMemoryThanIsFreeIsRefused)
{
    // 65,535 indices, all 0, drawn through 255 one-byte streams: a few hundred kilobytes of file whose display list
    // would take 33 MB, more than the render memory holds.
    ASSERT_LT(glxGetResourceCapacity(), 33u << 20);
    // 65,535 vertices × 255 streams × 2 bytes = 33,422,850 bytes of display list.
    GlgPacket p;
    p.m_numVertices = 65535;
    // Index 0 is in range even for a stream of a single byte, so the packet is valid and only its
    // size can get it refused.
    p.m_indices.assign(65535, 0);
    for (int s = 0; s < 255; ++s)
        p.m_streams.push_back(GlgStream{GLStream_Colour, 1, {0}});
    const u32 used = glxGetResourceUsed();
    std::string errors;
    EXPECT_EQ(nullptr, Load(BuildModelFile({Bundle({Model("huge", {p})})}, true), nullptr, &errors));
    EXPECT_NE(std::string::npos, errors.find("more render memory")) << errors;
    // The refusal has to leave the heap as it was, with no part of the model still allocated.
    EXPECT_EQ(used, glxGetResourceUsed());
}

TEST_F(glxModelTest, MissingOrEmptyFilesGiveNullQuietly)
{
    GlTestDisc disc;
    disc.Write("art/empty.glg", {});
    // An odd starting value shows that a failed load does not write to the count.
    u32 count = 99;
    EXPECT_EQ(nullptr, glplatLoadModel("missing.glg", &count));
    EXPECT_EQ(nullptr, glplatLoadModel("empty.glg", &count));
    EXPECT_EQ(99u, count);
    disc.Write("art/one.glg", BuildModelFile({Bundle({Model("ondisc")})}, true));
    // The file was written under art/, so this call takes names relative to that directory.
    EXPECT_NE(nullptr, glplatLoadModel("one.glg", &count));
    EXPECT_EQ(1u, count);
}

TEST_F(glxModelTest, TheDefaultDiscsGraphicsLoadWithoutErrors)
{
    std::vector<u8> bundle, models;
    std::string error;
    // The files are built from the sources in the tree by the same writers the other tests use, so
    // this checks the shipped data as well as the loader.
    ASSERT_TRUE(BuildTextureBundleFromManifest(ZK_SOURCE_DIR "/data/src/gl/global.glt.txt", &bundle, &error)) << error;
    ASSERT_TRUE(BuildModelFileFromSource(ZK_SOURCE_DIR "/data/src/gl/debug.glg.txt", &models, &error)) << error;
    GlTestDisc disc(bundle);
    zkSetDebugEcho(true);
    testing::internal::CaptureStderr();
    // Textures go in before the models, because the loader picks a packet's alpha mode from its
    // diffuse texture.
    EXPECT_TRUE(glplatLoadTextureBundle("global.glt"));
    const char* names[] = {"global/white", "global/white50percent", "global/black", "global/magenta",
                           "global/light_blob", "global/grid"};
    for (const char* name : names)
        EXPECT_TRUE(glTextureLoad(glHash(name))) << name;
    disc.Write("debug/debug.glg", models);
    // This call takes the path from the root of the disc, without art/ in front, and the count may
    // be left out.
    EXPECT_NE(nullptr, glxLoadModelFromDisk("debug/debug.glg", nullptr));
    EXPECT_NE(nullptr, glInventory->GetModel(glHash("debug/sphere")));
    const std::string out = testing::internal::GetCapturedStderr();
    zkSetDebugEcho(false);
    // A successful load may still have printed complaints, so the captured text is searched for
    // errors and warnings too.
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
    EXPECT_EQ(std::string::npos, out.find("Warning: ")) << out;
}
