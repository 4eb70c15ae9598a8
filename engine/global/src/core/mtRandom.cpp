// The Mersenne-twister state and its seeding.
#include "engine/global/src/core/mtRandom.h"

u32 mt[MT_STATE_WORDS];
s32 mti = MT_STATE_WORDS + 1;

void seedMT(u32 seed) {
    mt[0] = seed;
    for (s32 i = 1; i < MT_STATE_WORDS; ++i)
        mt[i] = 69069u * mt[i - 1];
    mti = MT_STATE_WORDS;
}
