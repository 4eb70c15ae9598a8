// A switchable record of named calls with one value each, for tests that check the order in which a frame calls
// the services around it. The services record their calls into it; recording is off unless a test enables it.
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace zkCallTrace {

struct Entry {
    const char* mpName = nullptr; // a string literal: the trace keeps the pointer
    f32 mfValue = 0.0f;           // the call's argument of interest (a step, an index), 0 when none
};

// Appends a call while recording is on; the first kMaxEntries are kept, later ones only counted.
void Record(const char* name, f32 value = 0.0f);
void Enable(bool on);
bool IsEnabled();
void Clear();

constexpr u32 kMaxEntries = 4096;
// Calls recorded since the last Clear (including those past kMaxEntries).
u32 Count();
// The index-th call kept; an empty entry past the end.
Entry Get(u32 index);
// How many kept calls have this name (compared as text).
u32 CountOf(const char* name);
// Index of the first kept call with this name at or after `from`, or -1.
s32 Find(const char* name, u32 from = 0);

} // namespace zkCallTrace
