// The texture table: bundles read front to back, the remap function, shadowing by level, the bits table, grid
// substitution, record layouts and sizes, and every damaged bundle rejected whole.
#include "engine/qorra/src/glPlat/glxTexture.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glTexture.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A record of a format and size whose texels are all `fill`.
GltTexture Texture(u32 format, u16 w, u16 h, u8 fill = 0x11, u32 levels = 1)
{
    // m_bits and the palette are left as GltTexture makes them, so a test that needs either one
    // sets it on the result.
    GltTexture t;
    t.m_format = format;
    t.m_width = w;
    t.m_height = h;
    t.m_levels = levels;
    // The byte count takes in every level, so a two-level 8x8 RGB565 record holds 128 + 32 = 160
    // bytes. With one value throughout, the first texel byte is enough to tell which record a
    // texture came from.
    t.m_texels.assign(GlTexelBytes(format, w, h, levels), fill);
    return t;
}

std::vector<u8> Record(const GltTexture& t)
{
    return BuildTextureRecord(t);
}

// The load callback and the grid mode are set through free functions and outlive a single test, so
// they are cleared on both sides of each one. A remap left in place would file the next test's
// textures under another hash.
class glxTextureTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        glx_SetLoadCallback(nullptr);
        glx_SetGridMode(false);
    }
    // The hooks are cleared while the graphics fixture is still up; the base teardown comes last,
    // mirroring SetUp.
    void TearDown() override
    {
        glx_SetLoadCallback(nullptr);
        glx_SetGridMode(false);
        GraphicsFixture::TearDown();
    }
    // Runs `f` with debug echo captured; the text printed.
    template <typename F>
    static std::string Captured(F f)
    {
        // Echo is on only while `f` runs, so the messages it provokes go to the captured stream.
        // The capture has to be ended before returning, because gtest allows one stderr capture at
        // a time. An ASSERT inside `f` leaves only the lambda, so the lines after the call still
        // run.
        zkSetDebugEcho(true);
        testing::internal::CaptureStderr();
        f();
        const std::string out = testing::internal::GetCapturedStderr();
        zkSetDebugEcho(false);
        return out;
    }
    // Looks up by name with grid substitution off (the last argument), so the sizes seen are those
    // of the loaded record even in grid mode. Null means that the name is not in the table.
    const PlatTexture* Get(const char* name) { return glx_GetTex(glHash(name), false, false); }
    GlTestDisc mDisc;
};

// Counts calls to RemapToB; a test that reads it sets it to zero first, since it keeps its value
// between loads.
u32 s_remapCalls = 0;
// Ignores the incoming hash, so every entry of a bundle lands on "b". With two entries this forces
// a collision.
u32 RemapToB(u32)
{
    ++s_remapCalls;
    return glHash("b");
}

} // namespace

TEST(QxTextureSize, SumsEveryLevelByRowBytes)
{
    // The first case adds 64x32, 32x16 and 16x8 at two bytes a texel: 4096 + 1024 + 256 = 5376.
    // CMPR and I4 take half a byte a texel, so 8x8 CMPR is 32 bytes and the second I4 level adds
    // 32 to 128. GXTex_Num is the end marker of the formats and must give 0.
    const struct {
        u32 format, w, h, levels, want;
    } cases[] = {{GXTex_RGB565, 64, 32, 3, 5376},     {GXTex_RGBA8, 256, 256, 1, 262144}, {GXTex_CMPR, 8, 8, 1, 32},
                 {GXTex_I4, 16, 16, 2, 128 + 32},      {GXTex_CI8, 16, 4, 1, 64},          {GXTex_Num, 8, 8, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, QxTextureSize(c.format, c.w, c.h, c.levels)) << c.format;
}

TEST_F(glxTextureTest, UnsortedDirectoryIsReadInOffsetOrderAndLoadsEveryTexture)
{
    GltWriter w;
    w.Add("a", Record(Texture(GXTex_RGB565, 8, 8, 0xA0)));
    w.Add("b", Record(Texture(GXTex_I8, 16, 8, 0xB0)));
    w.Add("c", Record(Texture(GXTex_RGBA8, 4, 4, 0xC0)));
    // The directory no longer follows the order of the Add calls, so a loader that read records in
    // directory order would seek backwards and fail the sorted check below.
    w.SetDirectoryOrder({2, 0, 1});
    mDisc.Write("art/t.glt", w.Build());
    // Writing the disc file and building the bundle stay out of the log: it is cleared first and
    // records only during the load.
    DVDClearTransferLog();
    DVDRecordTransfers(true);
    ASSERT_TRUE(glplatLoadTextureBundle("t.glt"));
    DVDRecordTransfers(false);
    // The records are the last three reads (the headers were checked before), front to back.
    const std::vector<DVDTransfer>& log = DVDGetTransferLog();
    // Must stop the test here, because log.size() - 3 is unsigned and would wrap round for a
    // shorter log.
    ASSERT_GE(log.size(), 3u);
    std::vector<u32> offsets;
    for (size_t i = log.size() - 3; i < log.size(); ++i)
        offsets.push_back(log[i].offset);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end())) << ::testing::PrintToString(offsets);
    const struct {
        const char* name;
        u16 w, h;
        u8 fill;
    } want[] = {{"a", 8, 8, 0xA0}, {"b", 16, 8, 0xB0}, {"c", 4, 4, 0xC0}};
    for (const auto& c : want) {
        const PlatTexture* t = Get(c.name);
        ASSERT_NE(nullptr, t) << c.name;
        EXPECT_EQ(c.w, t->m_Width);
        EXPECT_EQ(c.h, t->m_Height);
        // The fill differs for each record, so this catches texels filed under the wrong name,
        // which matters when reads are reordered.
        EXPECT_EQ(c.fill, t->m_SwizzledData[0]) << c.name;
        // GX takes texture addresses in units of 32 bytes, so a misaligned block could not be
        // given to the hardware.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(t->m_SwizzledData) % 32);
    }
}

TEST_F(glxTextureTest, RemapAddsOnTheSynchronousLoadButOnlyReplacesFromMemory)
{
    GltWriter w;
    w.Add("a", Record(Texture(GXTex_RGB565, 8, 8, 0x22)));
    const std::vector<u8> bundle = w.Build();
    mDisc.Write("art/t.glt", bundle);
    glx_SetLoadCallback(RemapToB);
    // The parser works on a copy, which leaves `bundle` as it was written to the disc.
    std::vector<u8> copy = bundle;
    // Skipping an entry that has no texture to refresh still counts as success.
    ASSERT_TRUE(glxParseTextureBundle(copy.data(), static_cast<u32>(copy.size())));
    EXPECT_EQ(nullptr, Get("b")) << "the in-memory path only refreshes textures already there";
    // Drops the calls made by the in-memory parse, so the count below belongs to the synchronous
    // load alone.
    s_remapCalls = 0;
    ASSERT_TRUE(glplatLoadTextureBundle("t.glt"));
    EXPECT_GT(s_remapCalls, 0u);
    ASSERT_NE(nullptr, Get("b"));
    EXPECT_EQ(nullptr, Get("a"));
    // Now "b" exists: a second load replaces its texels in place.
    u8* texels = Get("b")->m_SwizzledData;
    GltWriter w2;
    w2.Add("a", Record(Texture(GXTex_RGB565, 8, 8, 0x33)));
    copy = w2.Build();
    ASSERT_TRUE(glxParseTextureBundle(copy.data(), static_cast<u32>(copy.size())));
    EXPECT_EQ(texels, Get("b")->m_SwizzledData);
    EXPECT_EQ(0x33, texels[0]);
}

TEST_F(glxTextureTest, ALaterLevelShadowsUntilItsMarkIsReleased)
{
    const std::vector<u8> small = Record(Texture(GXTex_RGB565, 8, 8)), big = Record(Texture(GXTex_RGB565, 16, 16));
    ASSERT_TRUE(glplatTextureAdd(glHash("x"), small.data(), static_cast<u32>(small.size())));
    // Starts a new resource level. The 16x16 "x" goes in above the 8x8 one, and releasing the mark
    // removes it and uncovers the first.
    const u64 mark = glResourceMark();
    ASSERT_TRUE(glplatTextureAdd(glHash("x"), big.data(), static_cast<u32>(big.size())));
    ASSERT_TRUE(glTextureLoad(glHash("x")));
    EXPECT_EQ(16u, glTextureGetWidth());
    glResourceRelease(mark);
    ASSERT_TRUE(glTextureLoad(glHash("x")));
    EXPECT_EQ(8u, glTextureGetWidth());
    // The same level keeps its first texture.
    ASSERT_TRUE(glplatTextureAdd(glHash("x"), big.data(), static_cast<u32>(big.size())));
    ASSERT_TRUE(glTextureLoad(glHash("x")));
    EXPECT_EQ(8u, glTextureGetWidth());
    // A null texture is refused, and so is the hash 0xFFFFFFFF even with a valid texture.
    EXPECT_FALSE(glx_AddTex(glHash("y"), nullptr));
    EXPECT_FALSE(glx_AddTex(0xFFFFFFFFu, glx_CreatePlatTexture()));
}

TEST_F(glxTextureTest, BitsComeFromTheRecordOrTheFormatTable)
{
    // Same format as the "rgb5a3" case but with bits of its own: 4, 4, 4, 3 must win over the
    // table's 5, 5, 5, 3.
    GltTexture own = Texture(GXTex_RGB5A3, 8, 8);
    const u8 given[4] = {4, 4, 4, 3};
    std::copy(given, given + 4, own.m_bits);
    const struct {
        const char* name;
        GltTexture t;
        u32 want[4];
    } cases[] = {{"rgb5a3", Texture(GXTex_RGB5A3, 8, 8), {5, 5, 5, 3}},
                 {"given", own, {4, 4, 4, 3}},
                 {"ia8", Texture(GXTex_IA8, 8, 8), {8, 0, 0, 8}},
                 {"cmpr", Texture(GXTex_CMPR, 8, 8), {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        const std::vector<u8> r = Record(c.t);
        ASSERT_TRUE(glplatTextureAdd(glHash(c.name), r.data(), static_cast<u32>(r.size())));
        ASSERT_TRUE(glTextureLoad(glHash(c.name)));
        for (u32 ch = 0; ch < 4; ++ch)
            EXPECT_EQ(c.want[ch], glTextureGetNumBits(ch)) << c.name << " channel " << ch;
    }
    // A failed load must also drop the current texture; otherwise the width would still read 8
    // from the last case.
    EXPECT_FALSE(glTextureLoad(glHash("none")));
    EXPECT_EQ(0u, glTextureGetWidth());
}

TEST_F(glxTextureTest, GridModeSubstitutesQuarterSizeCheckerboards)
{
    const std::vector<u8> wide = Record(Texture(GXTex_RGB565, 256, 128)), small = Record(Texture(GXTex_RGB565, 16, 16));
    ASSERT_TRUE(glplatTextureAdd(glHash("wide"), wide.data(), static_cast<u32>(wide.size())));
    ASSERT_TRUE(glplatTextureAdd(glHash("small"), small.data(), static_cast<u32>(small.size())));
    glx_SetGridMode(true);
    // 256x128 becomes a grid of a quarter in each direction, 64x32. The stored texture is
    // untouched, as the lookup without substitution shows further down.
    const PlatTexture* g = glx_GetTex(glHash("wide"), false, true);
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(64, g->m_Width);
    EXPECT_EQ(32, g->m_Height);
    EXPECT_EQ(g, glx_GetGridTexture(64, 32)) << "made once";
    // Column 4 is the first black square of the first row: tile 1, first texel.
    EXPECT_EQ(0xFFFF, ReadBE16(g->m_SwizzledData));
    // An RGB565 tile is 4x4 texels of two bytes, 32 bytes in all, so byte 32 starts the second
    // tile, at column 4.
    EXPECT_EQ(0x0000, ReadBE16(g->m_SwizzledData + 32));
    // A 16x16 texture keeps its own texels even where substitution is allowed.
    EXPECT_EQ(16, glx_GetTex(glHash("small"), false, true)->m_Width);
    EXPECT_EQ(256, glx_GetTex(glHash("wide"), false, false)->m_Width) << "no substitution unless allowed";
    EXPECT_EQ(nullptr, glx_GetGridTexture(24, 8));
}

TEST_F(glxTextureTest, PaletteFollowsTheTexelsAndTheScratchLimitFits)
{
    GltTexture ci = Texture(GXTex_CI8, 16, 8);
    // Entry i holds 0x8000 | i, so the last one, 255, reads 0x80FF. Checking that entry shows the
    // whole palette was taken, from the right place after the 128 texel bytes.
    for (u32 i = 0; i < 256; ++i)
        ci.m_palette.push_back(static_cast<u16>(0x8000 | i));
    GltWriter w;
    w.Add("ci", Record(ci));
    w.Add("big", Record(Texture(GXTex_RGBA8, 256, 256)));
    const std::vector<u8> bundle = w.Build();
    // A 32-byte header plus 256 x 256 x 4 texel bytes gives 262176. A record of this size must
    // still load through the scratch block; the 256x260 one in the next test must not.
    ASSERT_EQ(32u + 262144u, Record(Texture(GXTex_RGBA8, 256, 256)).size());
    mDisc.Write("art/t.glt", bundle);
    ASSERT_TRUE(glplatLoadTextureBundle("t.glt"));
    const PlatTexture* t = Get("ci");
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(256, t->m_nPaletteEntries);
    EXPECT_EQ(0x80FF, ReadBE16(t->m_PaletteData + 255));
    EXPECT_EQ(GX_TLUT0, t->m_TexObj.m_tlut);
    EXPECT_NE(nullptr, Get("big"));
}

TEST_F(glxTextureTest, DamagedBundlesAreRejectedWhole)
{
    GltWriter good;
    good.Add("first", Record(Texture(GXTex_RGB565, 8, 8)));
    std::vector<u8> base = good.Build();
    // The intact "first" goes in ahead of the damaged record, so a loader that installed entries
    // as it went would leave it behind and be caught.
    auto withSecond = [&](const std::vector<u8>& record) {
        GltWriter w;
        w.Add("first", Record(Texture(GXTex_RGB565, 8, 8)));
        w.Add("second", record);
        return w.Build();
    };
    // The record is 32 header bytes and 32 texel bytes. Sixteen entries would need 32 more, past
    // the end of the record.
    std::vector<u8> shortPalette = Record(Texture(GXTex_CI8, 8, 4));
    WriteBE32(&shortPalette[20], 16); // entries with no bytes behind them
    std::vector<u8> badFormat = Record(Texture(GXTex_RGB565, 8, 8));
    // The format is the word at offset 4 of the record.
    WriteBE32(&badFormat[4], 9);
    std::vector<u8> count = base;
    WriteBE32(&count[4], 0x10000000u);
    std::vector<u8> pastEnd = base;
    // The directory starts after the 32-byte bundle header, and an entry's record offset is its
    // second word.
    WriteBE32(&pastEnd[32 + 4], 0x7FFFFFF0u);
    const struct {
        const char* what;
        std::vector<u8> bytes;
        bool inMemoryToo; // the in-memory form has no scratch block to outgrow
    } cases[] = {
        {"directory count", count, true},
        {"offset past the end", pastEnd, true},
        {"above the scratch block", withSecond(Record(Texture(GXTex_RGBA8, 256, 260))), false},
        {"palette past its record", withSecond(shortPalette), true},
        {"unknown format", withSecond(badFormat), true},
        {"short file", std::vector<u8>(12, 0), true},
    };
    for (const auto& c : cases) {
        mDisc.Write("art/bad.glt", c.bytes);
        // The scratch block case does install "first" from memory. Releasing the mark at the end
        // of the pass removes it, so the next case starts with that name absent.
        const u64 mark = glResourceMark();
        const std::string out = Captured([&] { EXPECT_FALSE(glplatLoadTextureBundle("bad.glt")) << c.what; });
        EXPECT_NE(std::string::npos, out.find("Error: ")) << c.what;
        EXPECT_EQ(nullptr, Get("first")) << c.what << ": nothing half-entered";
        std::vector<u8> copy = c.bytes;
        // Only the oversized record is good in memory, so both the result and the presence of
        // "first" are the opposite of inMemoryToo.
        EXPECT_EQ(!c.inMemoryToo, glxParseTextureBundle(copy.data(), static_cast<u32>(copy.size()))) << c.what;
        EXPECT_EQ(!c.inMemoryToo, Get("first") != nullptr) << c.what;
        glResourceRelease(mark);
    }
    const std::string out = Captured([] { EXPECT_FALSE(glplatLoadTextureBundle("missing.glt")); });
    EXPECT_NE(std::string::npos, out.find("file 'missing.glt' not found"));
}

TEST_F(glxTextureTest, ReplaceNeedsTheSameShape)
{
    const std::vector<u8> a = Record(Texture(GXTex_RGB565, 8, 8, 0x01));
    ASSERT_TRUE(glplatTextureAdd(glHash("r"), a.data(), static_cast<u32>(a.size())));
    // Each case differs from the stored texture in one property. RGB5A3 at 8x8 has the same 128
    // texel bytes as RGB565, so comparing byte counts alone would let it through.
    const struct {
        const char* what;
        GltTexture t;
    } bad[] = {{"format", Texture(GXTex_RGB5A3, 8, 8)}, {"size", Texture(GXTex_RGB565, 16, 8)},
               {"levels", Texture(GXTex_RGB565, 8, 8, 0, 2)}};
    for (const auto& c : bad) {
        const std::vector<u8> r = Record(c.t);
        EXPECT_FALSE(glplatTextureReplace(glHash("r"), r.data(), static_cast<u32>(r.size()))) << c.what;
    }
    const std::vector<u8> b = Record(Texture(GXTex_RGB565, 8, 8, 0x02));
    ASSERT_TRUE(glplatTextureReplace(glHash("r"), b.data(), static_cast<u32>(b.size())));
    EXPECT_EQ(0x02, Get("r")->m_SwizzledData[0]);
    // Replacing does not add: an unknown hash is a failure here, although the in-memory parse
    // passes over one quietly.
    EXPECT_FALSE(glplatTextureReplace(glHash("nothing"), b.data(), static_cast<u32>(b.size())));
}

namespace {
void* s_loadedBlock = nullptr;
u32 s_loadedSize = 0;
// Only notes the block and its size. The test hands both to the end call, which does the
// installing.
void Loaded(void* block, u32 size, void*)
{
    s_loadedBlock = block;
    s_loadedSize = size;
}
} // namespace

TEST_F(glxTextureTest, AsynchronousLoadInstallsWhenTheReadCompletes)
{
    GltWriter w;
    w.Add("later", Record(Texture(GXTex_I8, 8, 4)));
    mDisc.Write("art/async.glt", w.Build());
    s_loadedBlock = nullptr;
    EXPECT_FALSE(glplatBeginLoadTextureBundle("absent.glt", Loaded, nullptr));
    ASSERT_TRUE(glplatBeginLoadTextureBundle("async.glt", Loaded, nullptr));
    // The read completes through the file system service, so it has to be pumped. The limit turns
    // a read that does not finish into a failed assertion instead of a hang.
    for (int i = 0; i < 1000 && s_loadedBlock == nullptr; ++i)
        zkServiceFileSystem();
    ASSERT_NE(nullptr, s_loadedBlock);
    EXPECT_EQ(nullptr, Get("later")) << "nothing is installed before the end call";
    EXPECT_TRUE(glplatEndLoadTextureBundle(s_loadedBlock, s_loadedSize));
    EXPECT_NE(nullptr, Get("later"));
}

TEST_F(glxTextureTest, ATextureAnimationsHashFindsItsCurrentFrame)
{
    const std::vector<u8> a = Record(Texture(GXTex_RGB565, 8, 8)), b = Record(Texture(GXTex_RGB565, 16, 16));
    ASSERT_TRUE(glplatTextureAdd(glHash("frame0"), a.data(), static_cast<u32>(a.size())));
    ASSERT_TRUE(glplatTextureAdd(glHash("frame1"), b.data(), static_cast<u32>(b.size())));
    // The two frames differ in size, so the width tells which one the animation's hash led to: 16
    // means frame 1, the one set as current.
    GLTextureAnim* anim = glNewObject<GLTextureAnim>();
    anim->m_uHashID = glHash("anim");
    anim->SetNumTextures(2);
    anim->SetTexture(0, {glHash("frame0"), 1.0f});
    anim->SetTexture(1, {glHash("frame1"), 1.0f});
    anim->SetFrame(1);
    ASSERT_TRUE(glInventory->AddTextureAnim(glHash("anim"), anim));
    const PlatTexture* t = glx_GetTex(glHash("anim"), false, false);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(16, t->m_Width);
}

TEST_F(glxTextureTest, TwoEntriesRemappedToOneHashMustShareAShape)
{
    GltWriter w;
    w.Add("a", Record(Texture(GXTex_RGB565, 8, 8)));
    w.Add("c", Record(Texture(GXTex_RGB565, 64, 64)));
    mDisc.Write("art/t.glt", w.Build());
    // Both entries now become "b". The 8x8 one comes first, the 64x64 one cannot share its place,
    // and the whole load must fail and undo the first.
    glx_SetLoadCallback(RemapToB);
    EXPECT_FALSE(glplatLoadTextureBundle("t.glt"));
    EXPECT_EQ(nullptr, Get("b")) << "the texture added first is taken back";
}
