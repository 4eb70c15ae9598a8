/*
 * Feeds small effect texts to the template and group parsers and checks the objects they build.
 * Templates describe particles; groups list play lines that each refer to a template by name, so
 * templates have to be parsed before the groups that use them. Both kinds are kept in global
 * stores that the lookups search, and the fixture empties these after each test. Refused input is
 * checked through the printed messages as well as the values left behind.
 */
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"

#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EffectsFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Groups go first because their specs hold pointers to templates.
        fxUnloadGroups();
        fxUnloadTemplates();
    }
    static void Templates(const std::string& text) { fxParseTemplates(text.c_str(), static_cast<u32>(text.size())); }
    static void Groups(const std::string& text) { fxParseGroups(text.c_str(), static_cast<u32>(text.size())); }
    // This hash does not fold case, and the parser stores lower-case names, so tests must ask for
    // "spark" and not "Spark".
    static const EffectsTemplate* Template(const char* name) { return fxGetTemplate(zkStringHash(name)); }
};

// Only the word true, in either case, counts as true; yes acts like false. A mode that is given
// and not true sets the life to 0 and overrides fountainforever. Otherwise fountainforever true
// gives 1e10, and in the remaining cases the 2 from the text stays.
TEST_F(EffectsFilesTest, FountainFlagsDecideTheEmissionTime)
{
    struct Case {
        const char* flags;
        f32 life;
    } const cases[] = {
        {"", 2.0f},
        {"fountainmode true", 2.0f},
        {"fountainmode yes", 0.0f},
        {"fountainmode false fountainforever true", 0.0f},
        {"fountainforever true", 1e10f},
        {"fountainmode TRUE fountainforever True", 1e10f},
        {"fountainforever false", 2.0f},
    };
    for (const Case& c : cases) {
        Templates(std::string("begin t\nfountainlife 2\n") + c.flags + "\nend\n");
        ASSERT_NE(nullptr, Template("t")) << c.flags;
        EXPECT_EQ(c.life, Template("t")->m_fFountainLife) << c.flags;
        // A first definition wins over later ones of the same name, so without this each pass
        // would see the template of the first case.
        fxUnloadTemplates();
    }
}

TEST_F(EffectsFilesTest, RangesFlagsAndKinds)
{
    Templates("# a comment line\n"
              "begin Spark   # the name is lower-cased\n"
              "  inheritvelocity 50 20\n"
              "  number 10 0\n"
              "  particlelife 1.5 0.5\n"
              "  emitter SPINDLE\n"
              "  blendmode additive\n"
              "  billboardmode groundboard\n"
              "  follow true infront true meshlighting false\n"
              "  texturenumframes 4.7\n"
              "  link whatever words follow\n"
              "  texture spark\n"
              "end\n");
    const EffectsTemplate* t = Template("spark");
    ASSERT_NE(nullptr, t);
    // The velocity share is written in percent and stored as a fraction: 50 and 20 become 0.5 and
    // 0.2. The other ranges are kept as written, base first and range second.
    EXPECT_FLOAT_EQ(0.5f, t->m_rInheritVelocity.base);
    EXPECT_FLOAT_EQ(0.2f, t->m_rInheritVelocity.range);
    EXPECT_EQ(10.0f, t->m_rNumber.base);
    EXPECT_EQ(1.5f, t->m_rParticleLife.base);
    EXPECT_EQ(0.5f, t->m_rParticleLife.range);
    EXPECT_EQ(Emitter_Spindle, t->m_eEmitter);
    EXPECT_EQ(EfBlend_Additive, t->m_eBlend);
    EXPECT_EQ(EfBill_Groundboard, t->m_eBillboard);
    // The word follow sets the local space flag.
    EXPECT_TRUE(t->m_bLocalSpace);
    EXPECT_TRUE(t->m_bInFront);
    EXPECT_FALSE(t->m_bLit);
    // The fraction is cut off, so 4.7 frames become 4.
    EXPECT_EQ(4, t->m_nFrames);
    // The parser puts "effects/" before the texture's name, and the lookup hash has to be made
    // from the full path.
    EXPECT_EQ(zkStringHash("effects/spark"), t->m_hTexture);
    // All bits set means that the template has no model.
    EXPECT_EQ(0xFFFFFFFFu, t->m_uModelID);
}

// Keys are written as position:value over positions 0 to 49. The gaps are filled by linear
// interpolation cut to whole numbers, and each pair of entries is then averaged into one of 25
// colours. Red at position 1 is 255 - 255 / 49, or 249 once cut.
TEST_F(EffectsFilesTest, ColourRampInterpolatesAndHalves)
{
    Templates("begin c\nred 0:255 49:0\ngreen 0:10 10:20 49:20\nend\n");
    const EffectsTemplate* t = Template("c");
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(252, t->m_cColour[0].c[0]);   // (255 + 249) / 2
    EXPECT_EQ(2, t->m_cColour[24].c[0]);    // (5 + 0) / 2: entry 48 is 5
    EXPECT_EQ(10, t->m_cColour[0].c[1]);    // (10 + 11) / 2
    EXPECT_EQ(20, t->m_cColour[24].c[1]);
    EXPECT_EQ(0, t->m_cColour[0].c[2]);     // a channel without keys stays 0
}

TEST_F(EffectsFilesTest, BadValuesAreRefusedOrFallBack)
{
    zkCapturePrints prints;
    // Three red keys are refused: 50 and -1 lie outside 0 to 49, and 7 has no colon. The frame
    // count of 5 falls back to 1 and the unknown emitter to the circle. A single number still sets
    // the base of a range, with a message. The name of 300 characters only has to get through the
    // parser.
    Templates("begin a\nred 0:255 50:0 -1:3 7 49:0\ntexturenumframes 5\nemitter cone\n"
              "size 1\nnumber 3\nend\n"
              "begin " + std::string(300, 'n') + "\nend\n");
    const std::string out = prints.Take();
    const EffectsTemplate* t = Template("a");
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(252, t->m_cColour[0].c[0]);  // the refused keys leave the good ones
    EXPECT_EQ(1, t->m_nFrames);
    EXPECT_EQ(Emitter_Circle, t->m_eEmitter);
    EXPECT_EQ(3.0f, t->m_rNumber.base);
    EXPECT_EQ(3, zkCapturePrints::Count(out, "bad colour key"));
    EXPECT_NE(std::string::npos, out.find("unknown emitter type 'cone'"));
    EXPECT_NE(std::string::npos, out.find("unknown token in a template 'size'"));
    EXPECT_NE(std::string::npos, out.find("wants two numbers"));
}

TEST_F(EffectsFilesTest, UnknownTopLevelWordsAndUnfinishedBlocks)
{
    zkCapturePrints prints;
    // A stray word is reported and skipped, so the block after it still loads. The last block has
    // no end and is not stored.
    Templates("begin one\nend\nstray\nbegin two\nend\nbegin three\nnumber 1 1\n");
    EXPECT_NE(std::string::npos, prints.Take().find("EffectsTemplate: unrecognized token 'stray'"));
    EXPECT_NE(nullptr, Template("one"));
    EXPECT_NE(nullptr, Template("two"));
    EXPECT_EQ(nullptr, Template("three"));
}

TEST_F(EffectsFilesTest, AFirstDefinitionIsKept)
{
    Templates("begin t\nnumber 1 0\nend\nbegin t\nnumber 2 0\nend\n");
    EXPECT_EQ(1.0f, Template("t")->m_rNumber.base);
}

TEST_F(EffectsFilesTest, AModelThatIsNotLoadedLeavesASprite)
{
    // In the second template the name after model is missing; the following end must still close
    // the block and not be taken for the name.
    Templates("begin m\nmodel debris\nend\nbegin n\nmodel\nend\n");
    EXPECT_EQ(0xFFFFFFFFu, Template("m")->m_uModelID);
    EXPECT_EQ(0xFFFFFFFFu, Template("n")->m_uModelID);
}

TEST_F(EffectsFilesTest, PlayLinesBindToJoints)
{
    Templates("begin smoke\nend\n");
    // The four lines cover a joint with a speed, a joint without one, the default speed, and the
    // whole object with its options in a row.
    Groups("begin climb\n"
           "play smoke at joint r_foot ascend 2.5 layer 3\n"
           "play smoke at joint r_foot layer 3 delay 0.5\n"
           "play smoke on joint l_hand ascend\n"
           "play smoke on ball ground light infront offset 0.5 offsetxyz 1 2 3 offsetz 4 linger_start 0.25\n"
           "end\n");
    const EffectsGroup* g = fxGetGroup("climb");
    ASSERT_NE(nullptr, g);
    ASSERT_EQ(4, g->m_nNumSpecs);
    const EffectsSpec& a = g->m_pSpecs[0];
    EXPECT_EQ(Template("smoke"), a.m_pTemplate);
    EXPECT_EQ(FXBind_Joint, a.m_eAttach);
    // The joint name is expanded before hashing: "bip01 " goes in front and the underscore becomes
    // a space.
    EXPECT_EQ(zkStringLowerHash("bip01 r foot"), a.m_uJointID);
    EXPECT_EQ(JB_Ascend, a.m_eJointBinding);
    EXPECT_EQ(2.5f, a.m_fJointVelocity);
    EXPECT_EQ(3u, a.m_uLayer);
    const EffectsSpec& b = g->m_pSpecs[1];
    EXPECT_EQ(JB_Normal, b.m_eJointBinding);
    EXPECT_EQ(3u, b.m_uLayer);
    EXPECT_EQ(0.5f, b.m_fDelay);
    // A delay does not touch the linger times, and -1 marks a linger start that was not given.
    EXPECT_EQ(-1.0f, b.m_fLingerStart);
    const EffectsSpec& c = g->m_pSpecs[2];
    EXPECT_EQ(zkStringLowerHash("bip01 l hand"), c.m_uJointID);
    // Without a number ascend uses a speed of 1, and the line break ends the search for one.
    EXPECT_EQ(1.0f, c.m_fJointVelocity);
    const EffectsSpec& d = g->m_pSpecs[3];
    EXPECT_EQ(FXBind_Object, d.m_eAttach);
    EXPECT_TRUE(d.m_bGround && d.m_bLight && d.m_bInFront);
    EXPECT_EQ(0.5f, d.m_fOffset);
    EXPECT_EQ(1.0f, d.m_vLocalOffset.x);
    EXPECT_EQ(2.0f, d.m_vLocalOffset.y);
    // The later offsetz replaces only the third component of offsetxyz, so 1 2 3 becomes 1 2 4.
    EXPECT_EQ(4.0f, d.m_vLocalOffset.z);
    EXPECT_EQ(0.25f, d.m_fLingerStart);
    // A linger start alone also sets the end to the same time. One spec with linger times is
    // enough to mark the whole group as lingering.
    EXPECT_EQ(0.25f, d.m_fLingerEnd);
    EXPECT_TRUE(g->m_bIsLingering);
}

TEST_F(EffectsFilesTest, TerrainListsAreShared)
{
    Templates("begin dust\nend\n");
    Groups("begin step\n"
           "terrain grass blue_grass\nplay dust\nplay dust\nend\n"
           "play dust\n"
           "terrain grass blue_grass\nplay dust\nend\n"
           "terrain mud\nplay dust\nend\n"
           "end\n");
    const EffectsGroup* g = fxGetGroup("step");
    ASSERT_NE(nullptr, g);
    ASSERT_EQ(5, g->m_nNumSpecs);
    const EffectsTerrainSpec* grass = g->m_pSpecs[0].m_pTerrainSpec;
    ASSERT_NE(nullptr, grass);
    // Specs in the same terrain block share one list, and a later block with the same names reuses
    // it, so pointers can be compared. A play line outside such a block has a null list.
    EXPECT_EQ(grass, g->m_pSpecs[1].m_pTerrainSpec);
    EXPECT_EQ(nullptr, g->m_pSpecs[2].m_pTerrainSpec);
    EXPECT_EQ(grass, g->m_pSpecs[3].m_pTerrainSpec);
    EXPECT_NE(grass, g->m_pSpecs[4].m_pTerrainSpec);
    EXPECT_TRUE(grass->HasTerrain(zkStringLowerHash("blue_grass")));
    EXPECT_FALSE(grass->HasTerrain(zkStringLowerHash("mud")));
    EXPECT_FALSE(g->m_bIsLingering);
}

TEST_F(EffectsFilesTest, MissingTemplatesAndTooManyLines)
{
    Templates("begin dust\nend\n");
    // After an unknown template the rest of the line is not consumed as options, so layer turns up
    // as an unsupported token. The parser then goes on with the next lines.
    std::string text = "begin many\nplay nothing layer 2\n";
    for (int i = 0; i < 70; ++i)
        text += "play dust\n";
    text += "end\nbegin cut\nplay dust\n";
    zkCapturePrints prints;
    Groups(text);
    const std::string out = prints.Take();
    EXPECT_NE(std::string::npos, out.find("couldn't find template 'nothing'"));
    EXPECT_NE(std::string::npos, out.find("unsupported token 'layer'"));
    ASSERT_NE(nullptr, fxGetGroup("many"));
    // A group holds at most 64 specs. Of the 70 valid lines the last six are dropped, and the
    // group itself is still stored.
    EXPECT_EQ(64, fxGetGroup("many")->m_nNumSpecs);
    EXPECT_EQ(nullptr, fxGetGroup("cut"));
    EXPECT_EQ(nullptr, fxGetGroup(nullptr));
}

TEST_F(EffectsFilesTest, MissingFilesLoadNothing)
{
    EXPECT_FALSE(fxLoadTemplateBundle("art/effects/none.fx"));
    EXPECT_FALSE(fxLoadGroupBundle("art/effects/none.fx"));
    // Starts at a value other than 0, so the check below proves that the failed load writes the
    // size.
    u32 size = 7;
    EXPECT_EQ(nullptr, fxLoadEntireFileHigh("art/effects/none.fx", &size));
    EXPECT_EQ(0u, size);
}

} // namespace
