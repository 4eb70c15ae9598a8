// The scene's entries of the match's presentation: the director's entries, the cut-scenes' winner and the
// highlights dropped for a new match.
#include "global/src/render/ScenePresentation.h"

#include "global/src/ai/MatchPresentation.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "tests/CallTraceHelpers.h"

#include <gtest/gtest.h>

// Each entry is called through the match's table and judged by what the director and the cut-scene
// player then hold.
TEST(ScenePresentation, TheMatchsCallsReachTheDirectorTheCutScenesAndTheHighlights)
{
    ResetMatchPresentation();
    InstallScenePresentation();
    ScopedCallTrace trace;
    const struct {
        // A lambda without captures converts to a plain function pointer, which keeps the table
        // simple.
        void (*call)();
        const char* entry;
        int winner;
    } cases[] = {
        {[] { g_matchPresentation.GameBegin(); }, "GameBegin", 0},
        {[] { g_matchPresentation.EndOfGame(1); }, "EndOfGame", 1},
        {[] { g_matchPresentation.EndOfGame(0); }, "EndOfGame", 0},
    };
    for (const auto& c : cases) {
        zkCallTrace::Clear();
        // Has to bring the director back to Idle before each call, or the entry of the case before
        // could pass for this one's.
        g_matchPresentation.Reset();
        EXPECT_LE(1u, zkCallTrace::CountOf("ReplayChoreo::FlushHighlights")) << "the last match's highlights dropped";
        EXPECT_STREQ("Idle", Presentation::Instance()->mCurrentFunction);
        c.call();
        EXPECT_STREQ(c.entry, Presentation::Instance()->mCurrentFunction);
        // The win for side 0 comes after the one for side 1, so a winner left over from the
        // earlier case would fail.
        EXPECT_EQ(c.winner, NisPlayer::Instance()->mWinnerSide) << c.entry;
    }
    Presentation::Instance()->Reset();
    ResetMatchPresentation();
}
