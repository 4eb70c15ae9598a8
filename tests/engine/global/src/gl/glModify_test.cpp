// Packet modifiers: which mappings apply, one copy per packet, comparisons against the original, and the
// table's limits.
#include "engine/global/src/gl/glModify.h"

#include "GraphicsFixture.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

namespace {

class gl_Modify : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        mPacket.state.program = 10;
        mPacket.state.texture[GLTT_Diffuse] = 20;
        mPacket.state.texture[GLTT_Gloss] = 30;
        mPacket.state.texconfig = 0x2F;
    }
    glModelPacket mPacket;
};

} // namespace

TEST_F(gl_Modify, MappingsThatDoNotApplyMakeNoCopy)
{
    gl_ModifyAddMapping(GLMod_Program, 11, 99);  // another program
    gl_ModifyAddMapping(GLMod_DiffuseTex, 21, 99); // another diffuse texture
    gl_ModifyAddMapping(GLMod_Num, 0);            // no such modifier
    EXPECT_EQ(nullptr, ::gl_Modify(&mPacket));
}

TEST_F(gl_Modify, OneCopyCarriesEveryMappingThatApplies)
{
    gl_ModifyAddMapping(GLMod_DiffuseTex, 1);
    gl_ModifyAddMapping(GLMod_DiffuseTex, 2); // the last writer wins
    gl_ModifyAddMapping(GLMod_Program, 10, 12);
    gl_ModifyAddMapping(GLMod_GlossTex, 12345, 40); // gloss applies whatever its source value
    gl_ModifyAddMapping(GLMod_TextureMask, 0xFFFFFF0Fu);
    const u32 before = glxGetFrameUsed(GLM_Header);
    glModelPacket* copy = ::gl_Modify(&mPacket);
    ASSERT_NE(nullptr, copy);
    EXPECT_LE(glxGetFrameUsed(GLM_Header) - before, static_cast<u32>(sizeof(glModelPacket)) + 31u);
    EXPECT_EQ(2u, copy->state.texture[GLTT_Diffuse]);
    EXPECT_EQ(12u, copy->state.program);
    EXPECT_EQ(40u, copy->state.texture[GLTT_Gloss]);
    EXPECT_EQ((0x2Fu | 0x11u) & 0x0Fu, copy->state.texconfig); // set bits, then the mask ANDs
    EXPECT_EQ(10u, mPacket.state.program);                     // the original is untouched
    EXPECT_EQ(0x2Fu, mPacket.state.texconfig);
}

TEST_F(gl_Modify, ComparisonsReadThePacketPassedIn)
{
    gl_ModifyAddMapping(GLMod_DiffuseTex, 20, 21);
    gl_ModifyAddMapping(GLMod_DiffuseTex, 20, 22); // still sees 20, not the copy's 21
    gl_ModifyAddMapping(GLMod_DiffuseTex, 21, 23); // never applies
    glModelPacket* copy = ::gl_Modify(&mPacket);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(22u, copy->state.texture[GLTT_Diffuse]);
}

TEST_F(gl_Modify, TheTableHoldsSixMappings)
{
    gl_ModifyClearLastMapping();
    EXPECT_EQ(0u, gl_ModifyGetNum());
    for (u32 i = 0; i < 7; ++i)
        gl_ModifyAddMapping(GLMod_DiffuseTex, i);
    EXPECT_EQ(6u, gl_ModifyGetNum());
    EXPECT_EQ(5u, gl_ModifyGetMapping(5).willBe);
    gl_ModifyClearLastMapping();
    EXPECT_EQ(5u, gl_ModifyGetNum());
    EXPECT_EQ(0xFFFFFFFFu, gl_ModifyGetMapping(0).was);
    gl_ModifyClearMappings();
    EXPECT_EQ(0u, gl_ModifyGetNum());
}
