// The game's graphics start-up and packet hooks: the passes each material becomes and where they land, the
// movie redirect, the blocks made at start-up, and the views' names.
#include "global/src/glapp/glApp.h"

#include "engine/global/src/gl/glRasterState.h"
#include "global/src/world/ScreenEffects.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// What a test puts on the packet before it is attached.
enum Extra : u32 {
    // Each flag below has a bit of its own, so a case can join several: kLight | kSpecular is 24
    // and attaches both blocks.
    kNone = 0,
    kTranslucent = 1,
    kCoPlanarBlock = 2,
    kEnv = 4,
    kLight = 8,
    kSpecular = 16,
};

// One pass as attached: its view, slot, texture configuration and blend.
struct Pass {
    eGLView view;
    u32 slot;
    u32 config;
    u32 blend;
    // Gives the passes a fixed order, so expected and attached lists can be sorted and compared
    // whatever order the packets went in.
    bool operator<(const Pass& o) const
    {
        return std::tie(view, slot, config, blend) < std::tie(o.view, o.slot, o.config, o.blend);
    }
    // Compares the same four fields as operator<, so passes that sort as equal are equal.
    bool operator==(const Pass& o) const = default;
};

// Text for a failed comparison. The texture configuration is in hex, as in the case table;
// std::dec has to follow it because std::hex stays set on the stream.
std::string Describe(const std::vector<Pass>& passes)
{
    std::ostringstream out;
    for (const Pass& p : passes)
        out << "(" << gld_ViewName(p.view) << " " << p.slot << " 0x" << std::hex << p.config << std::dec << " "
            << p.blend << ") ";
    return out.str();
}

// Attached looks in these views only, so a pass that lands elsewhere shows up just as a missing
// one. A case that uses another view needs it added here.
const eGLView kWatched[] = {GLV_Skybox,     GLV_Shadowed,  GLV_WorldShadowed, GLV_Unshadowed, GLV_Characters,
                            GLV_CoPlanar0,  GLV_CoPlanar,  GLV_Particles,     GLV_ElectricFence};

class glAppTest : public RenderFixture {
protected:
    void SetUp() override
    {
        // Raised before the base SetUp runs, so that the flag is already in place while the
        // fixture sets itself up.
        mbGameHooks = true;
        RenderFixture::SetUp();
    }
    void TearDown() override
    {
        // The darkening object is a singleton that outlives the test, so it is switched off here
        // lest a darkened case affect the next test.
        WorldDarkening::Instance()->mActive = false;
        RenderFixture::TearDown();
    }
    // Every pass the watched views hold, with the packets themselves.
    static std::vector<std::pair<Pass, const glModelPacket*>> Attached()
    {
        std::vector<std::pair<Pass, const glModelPacket*>> out;
        for (eGLView v : kWatched)
            for (const auto& [slot, packet] : SlottedPackets(v))
                out.push_back({Pass{v, slot, packet->state.texconfig,
                                    glGetRasterState(packet->state.raster, GLS_AlphaBlend)},
                               packet});
        // Sorted by the pass alone. In a test that expects two passes in one view, the lower slot
        // comes first, which is why got[0] is the base and got[1] the pass added over it. Packets
        // with equal passes have no fixed order.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }
    static std::vector<Pass> Passes()
    {
        std::vector<Pass> out;
        for (const auto& a : Attached())
            out.push_back(a.first);
        return out;
    }
};

// The tests know these blocks by their kind and their address, so their contents are never filled
// in.
GLUserBlock* Block(eGLUserData kind)
{
    return glUserAlloc(kind, 0, false);
}

TEST_F(glAppTest, EachMaterialBecomesItsPassesInTheirViewsAndSlots)
{
    const u32 N = GLB_None, S = GLB_Standard, A = GLB_Additive, SA = GLB_ScaledAdditive, L = GLB_Luminance,
              SC = GLB_Screen;
    // Each row gives a material and where it is attached, then every pass that must come out of
    // it. Rows for the skybox view show the split alone; rows for the world views show the same
    // split with blended passes moved to another view.
    const struct {
        const char* what;
        eGLView view;
        // A pass drawn over the base takes a later slot, and a move to the characters view adds
        // two more. Gloss on a world packet in slot 0 gives 0 + 1 + 2 = 3. A light map also pushes
        // its base up by one, so from slot 0 base and map land in 1 and 2. Results stop at 6: from
        // slot 5 the map would reach 7, so both passes share 6.
        u32 slot;
        // The split takes bits out of the base pass. With gloss, 0x33 becomes 0x23 plus a 0x11
        // pass; with a light map, 0x07 becomes 0x03 plus a 0x01 pass. When both are asked for,
        // gloss wins: 0x37 keeps its light map in the base as 0x27 and gets no map pass.
        u8 config;
        // A translucent block turns no blend into standard and additive into scaled additive, but
        // leaves screen as it is. Without the block, additive stays additive.
        u32 blend;
        // An environment block gives a second pass only when the material has no bump: 0x19 splits
        // into 0x01 and 0x19, while 0x31 and 0x39 both come out as a single 0x21 pass.
        u32 extras;
        // Darkening changes where a blended world packet goes: from slot 0 it lands in the
        // unshadowed view at slot 1 instead of the characters view at slot 2.
        bool darkened;
        std::vector<Pass> passes;
    } cases[] = {
        {"plain", GLV_Shadowed, 3, 0x01, N, kNone, false, {{GLV_Shadowed, 3, 0x01, N}}},
        {"slot clamped", GLV_Shadowed, 9, 0x01, N, kNone, false, {{GLV_Shadowed, 6, 0x01, N}}},
        {"co-planar decal", GLV_CoPlanar, 0, 0x01, N, kNone, false, {{GLV_CoPlanar, 1, 0x01, N}}},
        {"co-planar already", GLV_CoPlanar0, 0, 0x01, N, kCoPlanarBlock, false, {{GLV_CoPlanar0, 0, 0x01, N}}},
        {"late view, untouched", GLV_Particles, 9, 0x33, N, kTranslucent | kEnv, false,
         {{GLV_Particles, 6, 0x33, N}}},
        {"late view, fence", GLV_ElectricFence, 2, 0x07, A, kTranslucent, false, {{GLV_ElectricFence, 2, 0x07, A}}},
        {"translucent none", GLV_Skybox, 0, 0x01, N, kTranslucent, false, {{GLV_Skybox, 0, 0x01, S}}},
        {"translucent additive", GLV_Skybox, 0, 0x01, A, kTranslucent, false, {{GLV_Skybox, 0, 0x01, SA}}},
        {"translucent screen", GLV_Skybox, 0, 0x01, SC, kTranslucent, false, {{GLV_Skybox, 0, 0x01, SC}}},
        {"additive, not translucent", GLV_Skybox, 0, 0x01, A, kNone, false, {{GLV_Skybox, 0, 0x01, A}}},
        {"blended world packet", GLV_Shadowed, 0, 0x01, S, kNone, false, {{GLV_Characters, 2, 0x01, S}}},
        {"blended, darkened", GLV_Shadowed, 0, 0x01, S, kNone, true, {{GLV_Unshadowed, 1, 0x01, S}}},
        {"blended, world view", GLV_WorldShadowed, 1, 0x01, S, kNone, false, {{GLV_Characters, 3, 0x01, S}}},
        {"blended character", GLV_Characters, 0, 0x01, S, kNone, false, {{GLV_Characters, 1, 0x01, S}}},
        {"gloss over bump", GLV_Skybox, 0, 0x31, N, kEnv, false, {{GLV_Skybox, 0, 0x21, N}}},
        {"gloss and glow over bump", GLV_Skybox, 0, 0x39, N, kEnv, false, {{GLV_Skybox, 0, 0x21, N}}},
        {"gloss pass", GLV_Skybox, 1, 0x33, N, kLight | kSpecular, false,
         {{GLV_Skybox, 1, 0x23, N}, {GLV_Skybox, 2, 0x11, A}}},
        {"gloss pass, world", GLV_Shadowed, 0, 0x33, N, kNone, false,
         {{GLV_Shadowed, 0, 0x23, N}, {GLV_Characters, 3, 0x11, A}}},
        {"gloss over light map", GLV_Skybox, 0, 0x37, N, kNone, false,
         {{GLV_Skybox, 0, 0x27, N}, {GLV_Skybox, 1, 0x11, A}}},
        {"gloss over light map, plain", GLV_Skybox, 0, 0x17, N, kNone, false,
         {{GLV_Skybox, 0, 0x07, N}, {GLV_Skybox, 1, 0x11, A}}},
        {"light map", GLV_Skybox, 0, 0x07, N, kLight, false, {{GLV_Skybox, 1, 0x03, N}, {GLV_Skybox, 2, 0x01, L}}},
        {"light map, late slot", GLV_Skybox, 5, 0x07, N, kNone, false,
         {{GLV_Skybox, 6, 0x03, N}, {GLV_Skybox, 6, 0x01, L}}},
        {"light map, world", GLV_Shadowed, 0, 0x27, N, kNone, false,
         {{GLV_Shadowed, 1, 0x23, N}, {GLV_Characters, 4, 0x01, L}}},
        {"environment", GLV_Skybox, 2, 0x19, N, kEnv | kLight, false,
         {{GLV_Skybox, 2, 0x01, N}, {GLV_Skybox, 3, 0x19, SA}}},
        {"environment, translucent world", GLV_Shadowed, 0, 0x11, N, kEnv | kTranslucent, false,
         {{GLV_Characters, 2, 0x01, S}, {GLV_Characters, 3, 0x11, SA}}},
    };
    for (const auto& c : cases) {
        // The views keep what is attached to them, so without the reset a case would also count
        // the packets of those before it.
        gl_ViewReset();
        WorldDarkening::Instance()->mActive = c.darkened;
        // A fresh model for each case, so that blocks attached for one material do not carry over
        // to the next.
        RenderTestModel model;
        glModelPacket& p = model.Packet();
        p.state.texconfig = c.config;
        p.state.texture[GLTT_Shadow] = glGetTexture("test/lightmap");
        glSetRasterState(p.state.raster, GLS_AlphaBlend, c.blend);
        if (c.extras & kTranslucent)
            glUserAttach(Block(GLUD_Translucent), &p, false);
        if (c.extras & kCoPlanarBlock)
            glUserAttach(Block(GLUD_CoPlanar), &p, false);
        if (c.extras & kEnv)
            glUserAttach(Block(GLUD_EnvDiffuse), &p, false);
        if (c.extras & kLight)
            glUserAttach(Block(GLUD_Light), &p, false);
        if (c.extras & kSpecular)
            glUserAttach(Block(GLUD_Specular), &p, false);
        // The packet holds only a pointer to its user data, so comparing packets would miss a
        // change inside the table. The table is therefore copied as well, after the set-up and
        // before the attach.
        glModelPacket before = p;
        GLUserDataTable table = {};
        if (p.userData != nullptr)
            table = *p.userData;

        glViewAttachModel(c.view, c.slot, model.Model());
        std::vector<Pass> want = c.passes;
        // The rows list the base pass first, which is not always sorted order: with both light-map
        // passes in slot 6, 0x01 sorts before 0x03.
        std::sort(want.begin(), want.end());
        const std::vector<Pass> got = Passes();
        EXPECT_EQ(want, got) << c.what << ": " << Describe(got);
        // The packet given is never changed.
        EXPECT_EQ(0, std::memcmp(&before, &p, sizeof(p))) << c.what;
        // Had the attach given a table to a packet without one, the pointer itself would differ
        // and the comparison above would fail, so only an existing table is checked here.
        if (p.userData != nullptr) {
            EXPECT_EQ(0, std::memcmp(&table, p.userData, sizeof(table))) << c.what;
        }
    }
}

TEST_F(glAppTest, PassesCarryTheirTexturesBlocksAndStates)
{
    RenderTestModel model;
    glModelPacket& p = model.Packet();
    const u32 black = glGetTexture("global/black");
    const u32 lightMap = glGetTexture("test/lightmap");
    p.state.texture[GLTT_Shadow] = lightMap;
    // Starts with a lit program so that the switch to the unlit one in the light-map pass can be
    // seen.
    p.state.program = glGetProgram("3d pointlit");
    // The pointers are kept to check that a pass carries this very block, not just one of the same
    // kind.
    GLUserBlock* light = Block(GLUD_Light);
    GLUserBlock* specular = Block(GLUD_Specular);
    glUserAttach(light, &p, false);
    glUserAttach(specular, &p, false);

    // The co-planar decal: its own depth test with the co-planar block; none is added twice.
    glViewAttachModel(GLV_CoPlanar, 0, model.Model());
    auto got = Attached();
    ASSERT_EQ(1u, got.size());
    const glModelPacket* decal = got[0].second;
    EXPECT_NE(&p, decal);
    EXPECT_EQ(glAppGetCoPlanarUserData(), glUserGet(GLUD_CoPlanar, decal));
    EXPECT_EQ(static_cast<u32>(GLD_Less), glGetRasterState(decal->state.raster, GLS_DepthFunc));
    EXPECT_EQ(1u, glGetRasterState(decal->state.raster, GLS_DepthTest));
    EXPECT_EQ(1u, glGetRasterState(decal->state.raster, GLS_DepthWrite));
    // Drawn from the streams (no index data): no decal copy.
    gl_ViewReset();
    p.indexBuffer = nullptr;
    glViewAttachModel(GLV_CoPlanar, 0, model.Model());
    EXPECT_EQ(&p, Attached().at(0).second);
    // Put back because the steps below need a packet with index data again.
    p.indexBuffer = model.mIndices.data();

    // The gloss pass: the base loses the gloss map and the specular lights, the gloss copy its light.
    gl_ViewReset();
    p.state.texconfig = 0x33;
    glViewAttachModel(GLV_Skybox, 0, model.Model());
    got = Attached();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(nullptr, glUserGet(GLUD_Specular, got[0].second));
    EXPECT_EQ(light, glUserGet(GLUD_Light, got[0].second));
    EXPECT_EQ(nullptr, glUserGet(GLUD_Light, got[1].second));
    EXPECT_EQ(specular, glUserGet(GLUD_Specular, got[1].second));
    // The gloss pass is added to the picture, and black adds nothing, so the surface's own texture
    // is not counted a second time.
    EXPECT_EQ(black, got[1].second->state.texture[GLTT_Diffuse]);

    // The light-map pass: the map through the diffuse slot with the map's coordinates, unlit, white, no fog.
    gl_ViewReset();
    p.state.texconfig = 0x07;
    glViewAttachModel(GLV_Skybox, 0, model.Model());
    got = Attached();
    ASSERT_EQ(2u, got.size());
    // The base sits in slot 1 and the map in slot 2, so the map is the second entry.
    const glModelPacket* map = got[1].second;
    EXPECT_EQ(lightMap, map->state.texture[GLTT_Diffuse]);
    EXPECT_EQ(0u, glGetRasterState(map->state.raster, GLS_DepthWrite));
    EXPECT_EQ(nullptr, glUserGet(GLUD_Light, map));
    EXPECT_EQ(glGetProgram("3d unlit"), map->state.program);
    EXPECT_EQ(glAppGetNoFogUserData(), glUserGet(GLUD_NoFog, map));
    GLUserBlock* white = glUserGet(GLUD_ConstantColour, map);
    // Stops the test before the block's data is read through a null pointer.
    ASSERT_NE(nullptr, white);
    const u8 wantWhite[4] = {255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(wantWhite, glUserGetData(white), 4));
    ASSERT_EQ(p.numStreams, map->numStreams);
    // Stream 3 keeps its place and its diffuse id but now points at the light map's coordinates.
    // The pass needs a stream list of its own for this, since the model's entry must still point
    // at the ordinary ones.
    EXPECT_EQ(GLStream_Diffuse, map->streams[3].id);
    EXPECT_EQ(model.mMapUVs.data(), map->streams[3].address);
    EXPECT_EQ(model.mUVs.data(), p.streams[3].address) << "the model's streams are untouched";
    EXPECT_EQ(light, glUserGet(GLUD_Light, got[0].second)) << "the base pass stays lit";

    // The environment pass: the base without vertex alpha or the environment lookup, the copy added on black.
    gl_ViewReset();
    p.state.texconfig = 0x19;
    // Attached only now, because the block would have changed how the earlier steps split the
    // packet. The light and specular blocks from the start are still on it.
    glUserAttach(Block(GLUD_EnvDiffuse), &p, false);
    glViewAttachModel(GLV_Skybox, 0, model.Model());
    got = Attached();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(nullptr, glUserGet(GLUD_EnvDiffuse, got[0].second));
    EXPECT_TRUE(glUserHasType(GLUD_NoRasterizedAlpha, got[0].second));
    EXPECT_TRUE(glUserHasType(GLUD_EnvDiffuse, got[1].second));
    EXPECT_EQ(black, got[1].second->state.texture[GLTT_Diffuse]);
    EXPECT_EQ(nullptr, glUserGet(GLUD_Light, got[1].second));
    EXPECT_TRUE(glUserHasType(GLUD_NoFog, got[1].second));
}

TEST_F(glAppTest, ALightMapWithoutItsCoordinatesIsDrawnWithoutItOnce)
{
    RenderTestModel model;
    glModelPacket& p = model.Packet();
    p.state.texconfig = 0x07;
    // Cuts off the fifth stream; the four that remain still include the diffuse coordinates.
    p.numStreams = 4; // no light-map coordinates
    zkCapturePrints prints;
    for (int i = 0; i < 2; ++i)
        glViewAttachModel(GLV_Skybox, 1, model.Model());
    // With no map pass to follow, the base stays in slot 1 instead of moving up to 2, and its
    // configuration still drops from 0x07 to 0x03.
    const std::vector<Pass> want = {{GLV_Skybox, 1, 0x03, GLB_None}, {GLV_Skybox, 1, 0x03, GLB_None}};
    EXPECT_EQ(want, Passes());
    const std::string out = prints.Take();
    // The material is attached twice and drawn both times, but one line break means that only the
    // first attach reported it.
    EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
    EXPECT_EQ(0u, out.find("Error: ")) << out;
}

TEST_F(glAppTest, MoviePacketsAreDrawnFromTheThreePlanes)
{
    RenderTestModel model;
    glModelPacket& p = model.Packet();
    // The same pointer back means that no copy was made. It is the diffuse texture set next that
    // turns the packet into a movie.
    EXPECT_EQ(&p, glAppModifyPacket(GLV_FrontEnd, &p)) << "not the movie";
    p.state.texture[GLTT_Diffuse] = glGetTexture("movie");
    // Blending and the alpha test are switched on first, so that finding both off in the result
    // proves the redirect cleared them.
    glSetRasterState(p.state.raster, GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(p.state.raster, GLS_AlphaTest, GLA_Greater);
    const glModelPacket before = p;
    const glModelPacket* m = glAppModifyPacket(GLV_FrontEnd, &p);
    ASSERT_NE(&p, m);
    EXPECT_EQ(0, std::memcmp(&before, &p, sizeof(p)));
    EXPECT_EQ(glGetProgram("2d movie"), m->state.program);
    EXPECT_EQ(0x07, m->state.texconfig);
    EXPECT_EQ(glGetTexture("movie_u"), m->state.texture[GLTT_Detail]);
    EXPECT_EQ(glGetTexture("movie_v"), m->state.texture[GLTT_Shadow]);
    EXPECT_EQ(static_cast<u32>(GLB_None), glGetRasterState(m->state.raster, GLS_AlphaBlend));
    EXPECT_EQ(static_cast<u32>(GLA_None), glGetRasterState(m->state.raster, GLS_AlphaTest));
    // Adding the slot to the first wrap or filter state reaches that slot's own state, which holds
    // only while those states run in the same order as the texture slots.
    for (int slot : {GLTT_Diffuse, GLTT_Detail, GLTT_Shadow}) {
        EXPECT_EQ(static_cast<u32>(GLTM_ClampClamp),
                  glGetTextureState(m->state.texturestate, static_cast<eGLTextureState>(GLTS_DiffuseWrap + slot)));
        EXPECT_EQ(static_cast<u32>(GLTF_Linear),
                  glGetTextureState(m->state.texturestate, static_cast<eGLTextureState>(GLTS_DiffuseFilter + slot)));
    }
    // One more stream: the diffuse coordinates again, as the detail slot's.
    ASSERT_EQ(p.numStreams + 1, m->numStreams);
    for (u32 i = 0; i < p.numStreams; ++i)
        EXPECT_EQ(p.streams[i].address, m->streams[i].address);
    EXPECT_EQ(GLStream_Detail, m->streams[p.numStreams].id);
    EXPECT_EQ(model.mUVs.data(), m->streams[p.numStreams].address);
    EXPECT_EQ(5, p.numStreams);

    // Without light-map coordinates (a front-end image) the diffuse ones serve that slot too.
    p.numStreams = 4;
    const glModelPacket* one = glAppModifyPacket(GLV_FrontEnd, &p);
    ASSERT_NE(&p, one);
    // Four streams become six here, as both the detail and the shadow coordinates have to be
    // added, each pointing at the diffuse ones.
    ASSERT_EQ(6, one->numStreams);
    EXPECT_EQ(GLStream_Detail, one->streams[4].id);
    EXPECT_EQ(GLStream_Shadow, one->streams[5].id);
    EXPECT_EQ(model.mUVs.data(), one->streams[5].address);

    // Without diffuse coordinates it is drawn as it is, reported once.
    for (u32 i = 0; i < p.numStreams; ++i)
        if (p.streams[i].id == GLStream_Diffuse)
            p.numStreams = static_cast<u8>(i);
    zkCapturePrints prints;
    // Called twice with the same packet: it comes back unchanged both times, while the text taken
    // below may hold only one line.
    EXPECT_EQ(&p, glAppModifyPacket(GLV_FrontEnd, &p));
    EXPECT_EQ(&p, glAppModifyPacket(GLV_FrontEnd, &p));
    const std::string out = prints.Take();
    EXPECT_EQ(0u, out.find("Error: ")) << out;
    EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
}

TEST_F(glAppTest, StartUpMakesThePersistentBlocksAndRegistersTheHooks)
{
    ASSERT_NE(nullptr, glAppGetCoPlanarUserData());
    ASSERT_NE(nullptr, glAppGetNoFogUserData());
    EXPECT_EQ(static_cast<u32>(GLUD_CoPlanar), glAppGetCoPlanarUserData()->kind);
    EXPECT_EQ(static_cast<u32>(GLUD_NoFog), glAppGetNoFogUserData()->kind);
    // The modify hook answers for the unsorted views.
    glViewSetSortMode(GLV_UnsortedOrtho, GLVSort_None);
    RenderTestModel model;
    model.Packet().state.texture[GLTT_Diffuse] = glGetTexture("movie");
    glViewAttachModel(GLV_UnsortedOrtho, model.Model());
    std::vector<const glModelPacket*> stored = ViewPackets(GLV_UnsortedOrtho);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(glGetProgram("2d movie"), stored[0]->state.program);
}

TEST(gld_ViewName, NamesEveryViewAndRefusesOthers)
{
    const struct {
        // A plain int, so that the table can also hold numbers outside the enum. Both -1 and 34
        // must give the placeholder text and not a null pointer, since callers such as Describe
        // print the result unchecked.
        int view;
        const char* name;
    } cases[] = {{GLV_ShadowTexture, "ShadowTexture"}, {GLV_CoPlanar0, "CoPlanar0"},
                 {GLV_UnsortedPerspective, "UnsortedPerspective"}, {30, "Stage3DBG"}, {31, "Stage"},
                 {32, "Stage3DFG"}, {GLV_Debug, "Debug"}, {34, "[bad view]"}, {-1, "[bad view]"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, gld_ViewName(c.view)) << c.view;
}

} // namespace
