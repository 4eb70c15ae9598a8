// The match's tests hear through the fake of the match's sounds.
#include "tests/global/src/ai/MatchSoundsFake.h"

namespace {
::testing::Environment* const gpFakeSounds = ::testing::AddGlobalTestEnvironment(new MatchSoundsFake::Environment);
}
