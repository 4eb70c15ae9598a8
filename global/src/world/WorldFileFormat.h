// The world file (".wld"): one outer chunk whose children are the level's placed objects, lights, helper points
// and physics elements, big-endian. Shared by the reader (WorldFile.cpp) and the writer (tools/world).
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Child chunk types (compared without the alignment bits).
constexpr u32 kWldFileChunk = 0x80019000u;   // the outer chunk (its type is not checked)
constexpr u32 kWldObjectChunk = 0x19003u;
constexpr u32 kWldLightChunk = 0x19005u;
constexpr u32 kWldHelperChunk = 0x19101u;    // first form: effects and helper points
constexpr u32 kWldHelper2Chunk = 0x19201u;   // second form: "<level>/<name>" helpers, flashes and flares
constexpr u32 kWldPhysicsChunk = 0x8001D000u; // character physics elements (their own chunk file layout)

// Object record: name[128], hash, model id, unused, shadow id, creation flags, render layer, radius, unused,
// world matrix (16 floats by rows).
constexpr u32 kWldObjectRecordSize = 224;
constexpr u32 kWldObjectMatrixAt = 160;
// Light record: name[64], hash, intensity, attenuation start and end, r, g, b, emit flags, world matrix.
constexpr u32 kWldLightRecordSize = 160;
constexpr u32 kWldLightMatrixAt = 96;
// First-form helper: name[64], hash, 28 unused bytes, world matrix.
constexpr u32 kWldHelperRecordSize = 160;
constexpr u32 kWldHelperMatrixAt = 96;
// Second-form helper: name[60], hash, world matrix.
constexpr u32 kWldHelper2RecordSize = 128;
constexpr u32 kWldHelper2MatrixAt = 64;
static_assert(kWldObjectMatrixAt + 64 == kWldObjectRecordSize);
static_assert(kWldLightMatrixAt + 64 == kWldLightRecordSize);
static_assert(kWldHelperMatrixAt + 64 == kWldHelperRecordSize);
static_assert(kWldHelper2MatrixAt + 64 == kWldHelper2RecordSize);

// The user-data word of the stadium's persistent effects (the presentation finds them by it).
constexpr u32 kPersistentEffectTag = 0xDEADBEEFu;
