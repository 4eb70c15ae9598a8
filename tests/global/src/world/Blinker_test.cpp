// Eye blinking: the eyes material of each model's list, the eye textures by naming pattern, the refusals, the
// open-half-closed-half cycle with its random intervals and double blinks, and the texture put on the eyes
// packets of the model drawn.
#include "global/src/ai/Blinker.h"

#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glModel.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/world/ScreenTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests register small textures by hashed name, build a Blinker over the fixture's hand-made
// material lists, and read its members directly. Textures have to be registered before the Blinker
// is built, because its constructor looks the names up and decides whether it is valid. From then
// on Update moves it from state to state as time passes, and Blink writes the current state's
// texture into the packets of the model it is handed. The fixture fixes the global random seed for
// each test.
constexpr u32 kEyes = 0xE7E5u;
constexpr u32 kSkin = 0x5C1Eu;
constexpr u32 kModel0 = 7;
// One above kModel0. A Blinker is given only kModel0, and a model with this id takes the second
// material list.
constexpr u32 kModel1 = 8;
constexpr u32 kNone = 0xFFFFFFFFu; // a packet's texture slot before the blinker

class BlinkerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Each entry is a material, its first packet and its packet count, so the eyes cover
        // packets 2 and 3.
        const GLMaterialEntry withEyes[] = {{kSkin, 0, 2}, {kEyes, 2, 2}};
        mWithEyes.SetMaterials(2, withEyes);
        // A count of 1 takes in the skin entry alone, which leaves this list without eyes.
        mWithoutEyes.SetMaterials(1, withEyes);
        mSavedSeed = uSeed;
        uSeed = 20061;
    }
    void TearDown() override
    {
        uSeed = mSavedSeed;
        GraphicsFixture::TearDown();
    }
    // ASSERT_TRUE returns from this helper only: a failed add fails the test, but the caller
    // carries on.
    static void AddTextures(std::initializer_list<const char*> names)
    {
        const std::vector<u8> record = screen_test::Plain(4, 4, 1, 0, GXTex_RGB565);
        for (const char* n : names)
            ASSERT_TRUE(glplatTextureAdd(glHash(n), record.data(), static_cast<u32>(record.size())));
    }
    // A model of four packets, the last two the eyes', no diffuse textures.
    struct Model {
        explicit Model(u32 id)
        {
            model.id = id;
            model.numPackets = 4;
            // Points into this same object, so a copied Model would still refer to the packets of
            // its source.
            model.packets = packets;
        }
        // A fresh packet's diffuse slot starts at kNone, which is how the tests tell an untouched
        // packet from a written one.
        glModelPacket packets[4] = {};
        glModel model;
    };

    GLMaterialList mWithEyes;
    GLMaterialList mWithoutEyes;
    u32 mSavedSeed = 0;
};

} // namespace

TEST_F(BlinkerTest, TheFirstNamingPatternThatFitsGivesOpenHalfClosedHalf)
{
    // A set needs three numbers in a row, starting at 0 or 1. With only 0 and 1 present, the start
    // at 0 lacks 2 and the start at 1 lacks 2 and 3, so the Blinker is refused.
    const struct {
        std::vector<const char*> textures;
        std::vector<const char*> expected; // open, half, closed, half; empty: not valid
    } cases[] = {
        {{"zibbo/zibbo_eye_0", "zibbo/zibbo_eye_1", "zibbo/zibbo_eye_2"},
         {"zibbo/zibbo_eye_0", "zibbo/zibbo_eye_1", "zibbo/zibbo_eye_2", "zibbo/zibbo_eye_1"}},
        {{"zibbo/zibbo_eye1", "zibbo/zibbo_eye2", "zibbo/zibbo_eye3"},
         {"zibbo/zibbo_eye1", "zibbo/zibbo_eye2", "zibbo/zibbo_eye3", "zibbo/zibbo_eye2"}},
        {{"zibbo/zibboeye_0", "zibbo/zibboeye_1", "zibbo/zibboeye_2"},
         {"zibbo/zibboeye_0", "zibbo/zibboeye_1", "zibbo/zibboeye_2", "zibbo/zibboeye_1"}},
        // The first pattern from 1 comes before the second from 0.
        {{"zibbo/zibbo_eye_1", "zibbo/zibbo_eye_2", "zibbo/zibbo_eye_3", "zibbo/zibbo_eye0", "zibbo/zibbo_eye1",
          "zibbo/zibbo_eye2"},
         {"zibbo/zibbo_eye_1", "zibbo/zibbo_eye_2", "zibbo/zibbo_eye_3", "zibbo/zibbo_eye_2"}},
        {{"zibbo/zibbo_eye_0", "zibbo/zibbo_eye_1"}, {}}, // no closed eyes
        {{"zibbo/zibbo_eye_0", "zibbo/zibbo_eye_2"}, {}}, // no half-closed eyes
        {{"zibbo/zibbo_eye_2", "zibbo/zibbo_eye_3"}, {}},
        {{}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Drops the textures of the case before. Otherwise the case with only 0 and 1 would find
        // the 2 left by the first case and pass as valid.
        ASSERT_TRUE(glxInitMemory());
        for (const char* n : cases[i].textures)
            AddTextures({n});
        zkCapturePrints prints;
        const Blinker b("zibbo", kModel0, &mWithEyes, nullptr, kEyes);
        const std::string text = prints.Take();
        // Has to stop the test on a mismatch: a valid Blinker with an empty expected list would
        // index past its end below.
        ASSERT_EQ(!cases[i].expected.empty(), b.IsValid()) << i;
        if (!b.IsValid()) {
            EXPECT_EQ("Error: zibbo not properly configured for blinking.\n", text) << i;
            continue;
        }
        EXPECT_EQ("", text);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(glHash(cases[i].expected[s]), b.m_Textures[s]) << i << " state " << s;
        EXPECT_EQ(0, b.m_State);
        EXPECT_EQ(1.25f, b.m_fBlinkTimes[0]);
    }
}

TEST_F(BlinkerTest, WithoutEyesOnTheFirstListItNeverBlinksAndASecondListWithoutEyesIsDropped)
{
    AddTextures({"gorrik/gorrik_eye_0", "gorrik/gorrik_eye_1", "gorrik/gorrik_eye_2"});
    {
        zkCapturePrints prints;
        // The textures are all there and the second list has eyes, so the refusal can only come
        // from the first list.
        const Blinker b("gorrik", kModel0, &mWithoutEyes, &mWithEyes, kEyes);
        EXPECT_FALSE(b.IsValid());
        EXPECT_EQ("gorrik has no eyes on material 0\n", prints.Take());
    }
    const Blinker dropped("gorrik", kModel0, &mWithEyes, &mWithoutEyes, kEyes);
    ASSERT_TRUE(dropped.IsValid());
    EXPECT_EQ(nullptr, dropped.m_pMats[1]);
    Model second(kModel1);
    dropped.Blink(&second.model);
    for (const glModelPacket& p : second.packets)
        EXPECT_EQ(kNone, p.state.texture[GLTT_Diffuse]);

    const Blinker both("gorrik", kModel0, &mWithEyes, &mWithEyes, kEyes);
    both.Blink(&second.model);
    // The same model serves again because the dropped list left its slots at kNone.
    EXPECT_EQ(kNone, second.packets[1].state.texture[GLTT_Diffuse]);
    EXPECT_EQ(glHash("gorrik/gorrik_eye_0"), second.packets[2].state.texture[GLTT_Diffuse]);
    EXPECT_EQ(glHash("gorrik/gorrik_eye_0"), second.packets[3].state.texture[GLTT_Diffuse]);
}

TEST_F(BlinkerTest, TheEyesPacketsOfTheModelDrawnFollowTheCycle)
{
    AddTextures({"puffet/puffet_eye1", "puffet/puffet_eye2", "puffet/puffet_eye3"});
    Blinker b("puffet", kModel0, &mWithEyes, nullptr, kEyes);
    ASSERT_TRUE(b.IsValid());
    // The fifth entry checks the wrap from state 3 back to 0.
    const char* expected[] = {"puffet/puffet_eye1", "puffet/puffet_eye2", "puffet/puffet_eye3", "puffet/puffet_eye2",
                              "puffet/puffet_eye1"};
    for (int s = 0; s < 5; ++s) {
        Model m(kModel0);
        b.Blink(&m.model);
        EXPECT_EQ(kNone, m.packets[1].state.texture[GLTT_Diffuse]);
        EXPECT_EQ(glHash(expected[s]), m.packets[2].state.texture[GLTT_Diffuse]) << s;
        EXPECT_EQ(glHash(expected[s]), m.packets[3].state.texture[GLTT_Diffuse]) << s;
        // Stops 0.001 short of the current state's time; the 0.002 that follows carries it just
        // past.
        b.Update(b.m_fBlinkTimes[b.m_State] - 0.001f); // not yet
        EXPECT_EQ(s % 4, b.m_State);
        b.Update(0.002f);
    }
    // A model without the second list's eyes is left alone; so is a material past the model's packets.
    Model other(kModel1);
    b.Blink(&other.model);
    EXPECT_EQ(kNone, other.packets[2].state.texture[GLTT_Diffuse]);
    Model small(kModel0);
    // The eyes reach packet 3 but the count now ends at 2. The array still holds four packets, so
    // a stray write would show in the check.
    small.model.numPackets = 3;
    b.Blink(&small.model);
    EXPECT_EQ(kNone, small.packets[3].state.texture[GLTT_Diffuse]);
    b.Blink(nullptr);
}

TEST_F(BlinkerTest, AboutOneOpenIntervalInSixIsADoubleBlinkGapAndNeverTwoInARow)
{
    AddTextures({"vessa/vessa_eye_0", "vessa/vessa_eye_1", "vessa/vessa_eye_2"});
    Blinker b("vessa", kModel0, &mWithEyes, nullptr, kEyes);
    ASSERT_TRUE(b.IsValid());
    int shortGaps = 0;
    bool lastShort = false;
    for (int interval = 0; interval < 1000; ++interval) {
        // Open to half: the next open interval is chosen.
        b.Update(b.m_fBlinkTimes[0] + 0.0001f);
        ASSERT_EQ(1, b.m_State);
        const float open = b.m_fBlinkTimes[0];
        // Any value between the two ranges would do: gaps end at 0.1 and normal intervals begin at
        // 0.7.
        const bool isShort = open < 0.5f;
        EXPECT_EQ(isShort, b.m_bJustDoubleBlinked);
        if (isShort) {
            EXPECT_GE(open, 1.0f / 30.0f);
            EXPECT_LE(open, 1.0f / 10.0f);
            EXPECT_FALSE(lastShort) << "after a double-blink gap comes a normal interval";
            ++shortGaps;
        } else {
            EXPECT_GE(open, 0.7f);
            EXPECT_LE(open, 1.7f);
        }
        lastShort = isShort;
        // Runs through half, closed and half, each by its own time, to be open again for the next
        // round.
        for (int s = 1; s < 4; ++s)
            b.Update(b.m_fBlinkTimes[s] + 0.0001f);
        ASSERT_EQ(0, b.m_State);
    }
    // Accepts 127 to 206 gaps. As a gap cannot follow a gap, the share over all intervals is lower
    // than the chance at a single draw.
    EXPECT_NEAR(1000.0 / 6.0, shortGaps, 40.0);
}
