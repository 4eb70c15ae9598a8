// The effect texturing table: each kind's record, the "nothing" record for anything else, and the textures found
// in the default disc's effect bundle.
#include "global/src/render/EffectsTexturing.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <gtest/gtest.h>

namespace {

// Adds to the base fixture only the return of the disc root, which the test below moves to the
// source tree's data.
class EffectsTexturingTest : public GraphicsFixture {
protected:
    void TearDown() override
    {
        // The root is a setting shared by the whole process, so it is put back here rather than at
        // the end of the test, where a failed ASSERT would skip it.
        DVDSetRoot("data");
        GraphicsFixture::TearDown();
    }
};

TEST_F(EffectsTexturingTest, EachKindHasItsRecordAndTheTexturesComeWithTheEffects)
{
    const struct {
        eEffectsTextureType kind;
        const char* texture;
        eGLBlend blend;
        bool enviro, detail;
    } cases[] = {
        {eFXTex_Freeze, "effects/fx_env_ice", GLB_ScaledAdditive, false, false},
        {eFXTex_Fire, "effects/fx_env_fire", GLB_ScaledAdditive, true, false},
        {eFXTex_Aegis, "effects/fx_yellow_glow", GLB_None, false, true},
        {eFXTex_Electrocution, "effects/fx_electrocution", GLB_None, true, false},
    };
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitFileSystem();
    // The bundle has to be loaded before the loop, since glTextureLoad is expected to find each
    // record's texture by then.
    ASSERT_TRUE(glLoadTextureBundle("effects/effects.glt"));
    const EffectsTexturing* table = fxGetTexturing(eFXTex_Nothing);
    for (const auto& c : cases) {
        const EffectsTexturing* r = fxGetTexturing(c.kind);
        // Pointer distance from the nothing record must equal the enum value, so reordering either
        // the enum or the table alone fails here.
        EXPECT_EQ(c.kind, r - table) << "the kind is the record's place in the table";
        EXPECT_EQ(glGetTexture(c.texture), r->m_uTexture) << c.texture;
        EXPECT_TRUE(glTextureLoad(r->m_uTexture)) << c.texture;
        EXPECT_EQ(c.blend, r->m_eBlendMode) << c.texture;
        EXPECT_EQ(c.enviro, r->m_bEnviro) << c.texture;
        EXPECT_EQ(c.detail, r->m_bDetail) << c.texture;
    }
}

TEST(fxGetTexturing, NothingAndKindsOutsideTheTableGiveTheNothingRecord)
{
    const EffectsTexturing* nothing = fxGetTexturing(eFXTex_Nothing);
    // All bits set stands for no texture at all.
    EXPECT_EQ(0xFFFFFFFFu, nothing->m_uTexture);
    EXPECT_EQ(GLB_None, nothing->m_eBlendMode);
    EXPECT_FALSE(nothing->m_bEnviro || nothing->m_bDetail);
    // One kind below the table and two past its end; the pointers are compared, so a copy of the
    // record would not do.
    for (const int kind : {-1, 5, 1000})
        EXPECT_EQ(nothing, fxGetTexturing(static_cast<eEffectsTextureType>(kind))) << kind;
}

} // namespace
