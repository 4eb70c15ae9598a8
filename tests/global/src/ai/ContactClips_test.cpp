// The generated class set against the contact tables: every clip a receive or a one-timer plays still runs, half
// a blend into run_with_ball before its end, when it reaches its contact frame, and meets the ball where its table
// says.
#include "global/src/ai/ContactAnimTables.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/global/src/ai/ClassSetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class ContactClipsTest : public ClassSetFixture {
protected:
    void SetUp() override
    {
        ClassSetFixture::SetUp();
        CreateAnimScriptInterp(true);
    }
};

TEST_F(ContactClipsTest, EveryContactClipOutlastsItsContactByHalfTheRunBlend)
{
    const float halfBlend = 0.5f * g_GlobalAnimProperties[ANIM_RUN].blendAmount;
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c) {
        std::unique_ptr<cPlayer> p(CreateCharacter(0, 0, static_cast<eCharacterClass>(c), false));
        ASSERT_NE(nullptr, p);
        for (const ContactTable* table : g_AllContactTables)
            for (int i = 0; i < table->count; ++i) {
                const LooseBallContactAnimInfo& row = table->rows[i];
                SCOPED_TRACE(std::string(g_GlobalAnimProperties[row.nAnimID].animName) + " of class " +
                             std::to_string(c));
                const cSAnim* clip = p->m_pAnimInventory->GetAnim(row.nAnimID);
                ASSERT_NE(nullptr, clip);
                // A clip plays a key each 30th of a second.
                const float keys = static_cast<float>(clip->GetNumKeys());
                EXPECT_GE(keys / 30.0f - row.fAnimContactFrame / 30.0f, halfBlend - 1e-4f);
                EXPECT_LT(row.fAnimContactFrame / keys, 1.0f) << "the contact falls inside the clip";
            }
    }
}

// Where the ball joint stands at a row's contact, seen from the fielder facing along x (the offset a pass is aimed
// by): a ground row's holds a ball lying on the ground away from the body's middle, so a pass rolls to the foot
// rather than into the body; an air row's holds it well above the ground, so a lofted pass aimed there is met
// before it lands; and a volley pass's receive and one-timer meet it at heights the one-timer's search takes for
// the same ball (within the 0.18 of its height test).
TEST_F(ContactClipsTest, EveryContactClipMeetsTheBallWhereItsTableSays)
{
    constexpr float kBallRadius = 0.18f;
    const auto air = [](const ContactTable* t) {
        return t == &g_IdleVolleyContactAnims || t == &g_LeadVolleyContactAnims ||
               t == &g_OneTimerIdleVolleyContactAnims || t == &g_OneTimerLeadVolleyContactAnims;
    };
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c) {
        std::unique_ptr<cPlayer> p(CreateCharacter(0, 0, static_cast<eCharacterClass>(c), false));
        ASSERT_NE(nullptr, p);
        const auto* fielder = static_cast<const cFielder*>(p.get());
        float volleyReceive = -1.0f;
        float volleyKick = -1.0f;
        for (const ContactTable* table : g_AllContactTables)
            for (int i = 0; i < table->count; ++i) {
                const LooseBallContactAnimInfo& row = table->rows[i];
                SCOPED_TRACE(std::string(g_GlobalAnimProperties[row.nAnimID].animName) + " of class " +
                             std::to_string(c));
                zkVector3 at = {};
                fielder->GetReceivePassBallContactOffset(at, 0, &row);
                const float reach = std::sqrt(at.x * at.x + at.y * at.y);
                if (air(table)) {
                    EXPECT_GT(at.z, 2.0f * kBallRadius) << "in the air";
                    const bool kick = table == &g_OneTimerIdleVolleyContactAnims ||
                                      table == &g_OneTimerLeadVolleyContactAnims;
                    (kick ? volleyKick : volleyReceive) = at.z;
                } else {
                    EXPECT_NEAR(kBallRadius, at.z, 0.02f) << "a ball on the ground";
                    EXPECT_GT(reach, 0.25f) << "at the foot, away from the body's middle";
                }
            }
        EXPECT_NEAR(volleyReceive, volleyKick, 0.18f) << "class " << c;
    }
}

} // namespace
