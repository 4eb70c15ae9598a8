// The Mersenne-twister state. Seeded once at start-up (zkInitRandom); nothing draws numbers from it.
#pragma once

#include "engine/global/src/core/zkTypes.h"

inline constexpr s32 MT_STATE_WORDS = 624;

// State words and the index word; mti is 625 until the first seeding.
extern u32 mt[MT_STATE_WORDS];
extern s32 mti;

// mt[0] = seed, each further word 69069 times the one before (modulo 2^32); mti = 624.
void seedMT(u32 seed);
