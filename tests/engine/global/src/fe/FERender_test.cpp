// Front-end rendering read back from the recorded render list: inherited colour, time windows and visibility,
// images without their texture, components, the quad's corners, texture coordinates and states, and nesting
// deeper than the transform stack.
#include "FEPackageFixtures.h"
#include "FontFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FERender.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Eleven image instances, of which six are drawn. Hidden and Later drop out together with their
// children, one by its flag and the other because time 0 lies before its start at 5. Waiting draws
// nothing itself, but its child is drawn. Idle has no slide at all, while Shown brings in Inside
// through its slide On.
const char* const kLayout = R"(image Red texture=tex_red
image Late texture=tex_late
image Grab texture=target/grab_texture
component Idle
component Shown active=On
  slide On start=0 duration=1
    image Inside lib=Red colour=0,255,0,255
presentation P active=S
  slide S start=0 duration=10 mode=stop
    layer Parent colour=255,255,255,128
      image Child lib=Red colour=255,0,0,255
      image Sibling lib=Red pos=0,0,10
    image Hidden lib=Red visible=0
      image UnderHidden lib=Red
    image Later lib=Red start=5 duration=1
      image UnderLater lib=Red
    image Waiting lib=Late
      image UnderWaiting lib=Red pos=1,2,0
    component NoSlide lib=Idle
      image UnderNoSlide lib=Red
    component WithSlide lib=Shown
    image GrabPic lib=Grab
)";

class FERenderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        // The graphics come up before the front-end renderer and go down after it.
        GraphicsFixture::SetUp();
        // Without sorting the packets stay in the order they were drawn, and the tests rely on
        // that when they pick a packet by its index.
        glViewSetSortMode(GLV_Debug, GLVSort_None);
        FERender::Initialize();
    }
    void TearDown() override
    {
        FERender::Cleanup();
        GraphicsFixture::TearDown();
    }
    // A scene of the layout drawn into the debug view with an identity view matrix; every texture present except
    // tex_late.
    std::unique_ptr<FEScene> Scene(const std::string& layout)
    {
        // The package goes through a file, so the path given here is also the one that error
        // reports name.
        mDisc.Write("art/fe/render.fen", CompileLayout(layout));
        auto scene = std::make_unique<FEScene>();
        EXPECT_TRUE(scene->LoadPackage("art/fe/render.fen"));
        scene->m_uRenderView = GLV_Debug;
        scene->m_matView.SetIdentity();
        // No resource manager runs in these tests, so the handles are made valid by hand. The
        // name's hash serves as the texture handle, which lets a test read from a packet which
        // texture it was drawn with. A handle skipped here stays invalid, as if its texture were
        // still being loaded.
        for (FEResourceHandle* h : RingElements(scene->m_pFEPackage->m_pResourceList)) {
            if (h->type != FERT_TEXTURE || h->m_hashID == zkStringLowerHash("tex_late"))
                continue;
            h->m_bValid = true;
            static_cast<FETextureResource*>(h)->m_glTextureHandle = h->m_hashID;
        }
        return scene;
    }
    // The first instance of the scene's active slide, a text, given the monospaced test font (kept in mFont).
    TLTextInstance* FirstTextWithFont(FEScene& scene)
    {
        mFont = ParseFont(MonoDescription());
        EXPECT_NE(nullptr, mFont);
        // The casts are unchecked: the layout must open its active slide with a text, or the
        // memory is read as the wrong type.
        auto* text = static_cast<TLTextInstance*>(scene.m_pFEPackage->m_pFEPresentation->m_pActiveSlide->pChildren);
        FEFontResource* resource = static_cast<FEText*>(text->GetLibRefObject())->m_pFeFontResource;
        // The resource gets a bare pointer. The fixture owns the font, so it outlives the scene,
        // which is a local of the test.
        resource->m_pFontReference = mFont.get();
        resource->m_bValid = true;
        return text;
    }

    FETempDisc mDisc;
    std::unique_ptr<zkFont> mFont;
};

zkColour Expected(f32 r, f32 g, f32 b, f32 a)
{
    zkColour out;
    // The expected colour goes through the engine's own conversion, so the tests need not repeat
    // how it rounds to bytes.
    ConvertColour(out, zkFloatColour{{r, g, b, a}});
    return out;
}

bool Same(const zkColour& a, const zkColour& b)
{
    return std::memcmp(a.c, b.c, 4) == 0;
}

zkMatrix4 PacketMatrix(const glModelPacket& p)
{
    zkMatrix4 m;
    // The packet's state holds a reference to the matrix, which has to be looked up to get its
    // values.
    glGetMatrix(p.state.matrix, m);
    return m;
}

} // namespace

TEST_F(FERenderTest, WalkDrawsVisibleImagesInOrderWithInheritedColour)
{
    auto scene = Scene(kLayout);
    FERender::RenderScene(scene.get());
    const auto packets = ViewPackets(GLV_Debug);
    // Child, Sibling, UnderWaiting, UnderNoSlide, Inside, GrabPic.
    ASSERT_EQ(6u, packets.size());
    // The parent's alpha of 128 times the child's 255 leaves 128/255. Red comes from the child
    // itself, and Sibling, drawn after it, must be back at the parent's white.
    const f32 half = 128.0f / 255.0f;
    const struct {
        const char* mpName;
        zkColour mColour;
    } want[] = {
        {"Child: red at the parent's alpha", Expected(1, 0, 0, half)},
        {"Sibling: the parent's colour, not the child's", Expected(1, 1, 1, half)},
        {"UnderWaiting: drawn though its parent waits for a texture", Expected(1, 1, 1, 1)},
        {"UnderNoSlide: a component without a slide draws its children", Expected(1, 1, 1, 1)},
        {"Inside: the component's active slide", Expected(0, 1, 0, 1)},
        {"GrabPic", Expected(1, 1, 1, 1)},
    };
    for (size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE(want[i].mpName);
        // The colour is stored per vertex, so the four corners are checked one by one.
        for (int v = 0; v < 4; ++v)
            EXPECT_TRUE(Same(want[i].mColour, PacketColour(*packets[i], v)));
        // Scene made the texture handle equal to the hash of the texture's name. Packet 5 is
        // GrabPic, the one image here with another texture than tex_red.
        EXPECT_EQ(zkStringLowerHash(i == 5 ? "target/grab_texture" : "tex_red"), packets[i]->state.texture[0]);
    }
    // Front-end z points into the screen; x and y are kept.
    // (The engine's sines and cosines come from 16-bit angles: an angle of 0 is not exactly the identity.)
    EXPECT_NEAR(-10.0f, PacketMatrix(*packets[1]).m43, 1e-4f);
    // UnderWaiting stands at 1,2. Its parent has no texture to draw, but the transform under it is
    // still set up.
    EXPECT_NEAR(1.0f, PacketMatrix(*packets[2]).m41, 1e-4f);
    EXPECT_NEAR(2.0f, PacketMatrix(*packets[2]).m42, 1e-4f);
}

TEST_F(FERenderTest, ImageIsOneQuadWithInsetTextureCoordinatesAndItsStates)
{
    auto scene = Scene(kLayout);
    FERender::RenderScene(scene.get());
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(6u, packets.size());
    const glModelPacket& quad = *packets[0];
    // The packet has four vertices where the platform draws quads directly, and the corner checks
    // below count on that form.
    ASSERT_TRUE(glHasQuads());
    EXPECT_EQ(GLP_QuadList, quad.primType);
    ASSERT_EQ(4, quad.numVertices);
    // Corners at +-50 and texture coordinates 1/128 and 127/128 (10 fraction bits: 8 and 1016).
    const f32 corners[4][2] = {{-50, 50}, {-50, -50}, {50, -50}, {50, 50}};
    const s16 uvs[4][2] = {{8, 8}, {8, 1016}, {1016, 1016}, {1016, 8}};
    for (int v = 0; v < 4; ++v) {
        const zkVector3 p = PacketPosition(quad, v);
        EXPECT_EQ(corners[v][0], p.x);
        EXPECT_EQ(corners[v][1], p.y);
        EXPECT_EQ(0.0f, p.z);
        // The coordinates are stored as pairs of s16, so 1/128 becomes 1024 / 128 = 8 and 127/128
        // becomes 1016.
        const auto uv = PacketElement<std::array<s16, 2>>(quad, GLStream_Diffuse, v);
        EXPECT_EQ(uvs[v][0], uv[0]);
        EXPECT_EQ(uvs[v][1], uv[1]);
    }
    EXPECT_EQ(glGetProgram("2d unlit"), quad.state.program);
    // Without culling an image turned round still shows. The alpha test passes values above 0, so
    // fully transparent texels are dropped.
    EXPECT_EQ(u32{GLC_None}, glGetRasterState(quad.state.raster, GLS_Culling));
    EXPECT_EQ(u32{GLA_Greater}, glGetRasterState(quad.state.raster, GLS_AlphaTest));
    EXPECT_EQ(0u, glGetRasterState(quad.state.raster, GLS_AlphaTestRef));
    EXPECT_EQ(u32{GLB_Standard}, glGetRasterState(quad.state.raster, GLS_AlphaBlend));
    EXPECT_EQ(3u, glGetTextureState(quad.state.texturestate, GLTS_DiffuseWrap));
    // The screen grab without alpha test.
    EXPECT_EQ(u32{GLA_None}, glGetRasterState(packets[5]->state.raster, GLS_AlphaTest));
}

TEST_F(FERenderTest, NestingBeyondSixteenLevelsIsLeftOutAndReportedOnce)
{
    std::string layout = "image Red texture=tex_red\npresentation P\n  slide S start=0 duration=1\n";
    // Indentation makes the nesting: L1 has 4 spaces, right below the slide, and every further
    // level has 2 more. That puts L17 one level past the sixteen that fit.
    for (int level = 1; level <= 17; ++level)
        layout += std::string(2 * (level + 1), ' ') + "image L" + std::to_string(level) + " lib=Red pos=1,0,0\n";
    auto scene = Scene(layout);
    zkCapturePrints prints;
    FERender::RenderScene(scene.get());
    const auto packets = ViewPackets(GLV_Debug);
    // The packets of the first scene have already been fetched. This second walk meets the same
    // nesting again, and its report has to stay out.
    FERender::RenderScene(scene.get());
    const std::string report = prints.Take();
    ASSERT_EQ(16u, packets.size());
    // Packet 15 is L16, and sixteen steps of 1 add up to 16.
    EXPECT_NEAR(16.0f, PacketMatrix(*packets[15]).m41, 1e-4f); // every level's step, none lost or doubled
    EXPECT_EQ(1, zkCapturePrints::Count(report, "Error: art/fe/render.fen: instances nested deeper than 16"))
        << report;
    // The stack is balanced: the next scene starts from the top.
    FERender::RenderScene(scene.get());
    // The view gathers packets over several scenes: two walks of 16 fill 0 to 31, so 32 is L1 of
    // the third. A matrix left on the stack would add to its step of 1.
    EXPECT_EQ(1.0f, PacketMatrix(*ViewPackets(GLV_Debug)[32]).m41);
}

TEST_F(FERenderTest, TextsAreDrawnInTheSceneViewAndACutTextIsReportedOnce)
{
    // A box 20 wide has room for one "a" in a row, so the number of words decides the number of
    // rows.
    auto scene = Scene("text Body font=test box=20,400\npresentation P\n  slide S start=0 duration=1\n"
                       "    text Long lib=Body pos=30,0,0 colour=255,255,255,128\n");
    TLTextInstance* text = FirstTextWithFont(*scene);
    text->SetString(u"a a a a a a a a a a a a a a a a a a a a"); // a row each: more than 16
    zkCapturePrints prints;
    FERender::RenderScene(scene.get());
    // Taken before the second walk, which adds its packets to the same view.
    const size_t drawn = ViewPackets(GLV_Debug).size();
    FERender::RenderScene(scene.get());
    const std::string report = prints.Take();
    ASSERT_GT(drawn, 0u);
    EXPECT_EQ(1, zkCapturePrints::Count(report, "Error: art/fe/render.fen: text Long needs more than 16 rows")) << report;
    EXPECT_EQ(nullptr, text->m_DrawInfo.pMatrix); // the matrix lived for the draw only
    // The layout gives the instance white at alpha 128, and the glyph's vertices must carry it.
    const glModelPacket& first = *ViewPackets(GLV_Debug)[0];
    EXPECT_TRUE(Same(Expected(1, 1, 1, 128.0f / 255.0f), PacketColour(first, 0))); // the instance's colour
}

TEST_F(FERenderTest, AKeptTextLayoutFollowsItsTextAndBox)
{
    auto scene = Scene("text Body font=test box=20,400\npresentation P\n  slide S start=0 duration=1\n"
                       "    text Score lib=Body\n");
    TLTextInstance* text = FirstTextWithFont(*scene);
    // The caller's buffer is rewritten in place, as a score or a clock is.
    char16_t shown[8] = u"a a a";
    // Set once for the changes that follow. They are made in the buffer behind the stored pointer
    // or in the box, so no setter tells the instance that its layout is out of date.
    text->SetString(shown);
    const auto rows = [&] {
        FERender::RenderScene(scene.get());
        return text->m_DrawInfo.RowCount;
    };
    EXPECT_EQ(3, rows()); // a row a word
    // Nothing has changed, so the layout from the draw before must give the same rows.
    EXPECT_EQ(3, rows());
    // Five characters and the terminator, as long as "a a a" was. A check of the length alone
    // would miss this change.
    std::copy_n(u"aa aa", 6, shown);
    EXPECT_EQ(2, rows()) << "same length, other text";
    // The terminator at index 2 cuts the text to "aa", which is one word and one row.
    shown[2] = 0;
    EXPECT_EQ(1, rows()) << "a shorter text";
    // Seven characters and the terminator fill the buffer of eight exactly.
    std::copy_n(u"a a a a", 8, shown);
    EXPECT_EQ(4, rows()) << "a longer text";
    // The text is untouched here. At 400 wide its four words fit in one row, so the box must count
    // as well.
    text->m_OverloadedAttributes.BoxSize.x = 400.0f;
    EXPECT_EQ(1, rows()) << "a wider box";
    std::u16string longText;
    // Forty words in the narrow box would need 40 rows; the layout stops at 16.
    for (int n = 0; n < 40; ++n)
        longText += u"a ";
    text->m_OverloadedAttributes.BoxSize.x = 20.0f;
    text->SetString(longText.c_str());
    EXPECT_EQ(16, rows()) << "a text too long to keep is laid out each time";
    // Back to the short buffer, still "a a a a": its four rows must come back, with nothing left
    // of the long text.
    text->SetString(shown);
    EXPECT_EQ(4, rows());
}
