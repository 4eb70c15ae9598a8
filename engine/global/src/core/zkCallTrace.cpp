// The call trace: a fixed array of names and values.
#include "engine/global/src/core/zkCallTrace.h"

#include <cstring>

namespace {
// Keeps calls in arrival order in one shared array, with a single counter that is both the next
// write index and the total. Calls made while recording is off leave no mark, and switching it off
// keeps what is already there.
zkCallTrace::Entry s_entries[zkCallTrace::kMaxEntries];
u32 s_count = 0;
bool s_enabled = false;
} // namespace

void zkCallTrace::Record(const char* name, f32 value)
{
    if (!s_enabled)
        return;
    if (s_count < kMaxEntries)
        s_entries[s_count] = {name, value};
    // Counts past the array's end too: after 5000 calls Count gives 5000, while Get, CountOf and
    // Find see the first 4096.
    ++s_count;
}

void zkCallTrace::Enable(bool on)
{
    s_enabled = on;
}

bool zkCallTrace::IsEnabled()
{
    return s_enabled;
}

void zkCallTrace::Clear()
{
    s_count = 0;
}

u32 zkCallTrace::Count()
{
    return s_count;
}

zkCallTrace::Entry zkCallTrace::Get(u32 index)
{
    if (index >= s_count || index >= kMaxEntries)
        return {};
    return s_entries[index];
}

u32 zkCallTrace::CountOf(const char* name)
{
    u32 n = 0;
    const u32 kept = s_count < kMaxEntries ? s_count : kMaxEntries;
    for (u32 i = 0; i < kept; ++i)
        if (std::strcmp(s_entries[i].mpName, name) == 0)
            ++n;
    return n;
}

s32 zkCallTrace::Find(const char* name, u32 from)
{
    const u32 kept = s_count < kMaxEntries ? s_count : kMaxEntries;
    for (u32 i = from; i < kept; ++i)
        if (std::strcmp(s_entries[i].mpName, name) == 0)
            return static_cast<s32>(i);
    return -1;
}
