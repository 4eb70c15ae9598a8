// The generated class set against the contact tables: every clip a receive or a one-timer plays still runs, half
// a blend into run_with_ball before its end, when it reaches its contact frame.
#include "global/src/ai/ContactAnimTables.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/global/src/ai/ClassSetFixture.h"

#include <gtest/gtest.h>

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

} // namespace
