// The match's run digest: it follows every character's place and facing as well as the match and the ball.
#include "engine/global/src/core/zkMain.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

u32 Digest()
{
    RunningChecksum digest;
    g_pGame->AddToDigest(digest);
    return digest.GetChecksum();
}

TEST(cGame, DigestFollowsEveryCharactersPlaceAndFacing)
{
    CreateGame();
    CreateCharacters();
    const u32 start = Digest();
    EXPECT_EQ(start, Digest()); // nothing changed, nothing differs
    for (int i = 0; i < kNumCharacters; ++i) {
        cCharacter* c = g_pCharacters[i];
        ASSERT_NE(nullptr, c);
        const zkVector3 place = c->m_v3Position;
        const u16 facing = c->m_aActualFacingDirection;
        for (int axis = 0; axis < 3; ++axis) {
            (&c->m_v3Position.x)[axis] += 0.001f;
            EXPECT_NE(start, Digest()) << "character " << i << " axis " << axis;
            c->m_v3Position = place;
        }
        c->m_aActualFacingDirection = static_cast<u16>(facing + 1);
        EXPECT_NE(start, Digest()) << "character " << i << " facing";
        c->m_aActualFacingDirection = facing;
        EXPECT_EQ(start, Digest()) << i;
    }
    // Two characters trading places change the digest: the order counts.
    g_pCharacters[0]->m_v3Position.Set(1.0f, 0.0f, 0.0f);
    g_pCharacters[1]->m_v3Position.Set(2.0f, 0.0f, 0.0f);
    const u32 before = Digest();
    std::swap(g_pCharacters[0]->m_v3Position, g_pCharacters[1]->m_v3Position);
    EXPECT_NE(before, Digest());
    DestroyCharacters();
    DestroyGame();
}

} // namespace
