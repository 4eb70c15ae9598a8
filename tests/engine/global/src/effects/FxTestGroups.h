// Effect groups for tests that only need an effect to exist by name: each is parsed from a one-group text with
// no play lines, and its name is remembered so that tests can name the group a controller plays.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"

#include <map>
#include <string>

inline std::map<u32, std::string>& FxTestGroupNames()
{
    static std::map<u32, std::string> names;
    return names;
}

// Defines an empty group called `name` (kept when one of that name exists).
inline void fxDefineGroup(const char* name)
{
    const std::string text = std::string("begin ") + name + "\nend\n";
    fxParseGroups(text.c_str(), static_cast<u32>(text.size()));
    FxTestGroupNames()[zkStringHash(name)] = name;
}

// Forgets every group.
inline void fxClearGroups()
{
    fxUnloadGroups();
    FxTestGroupNames().clear();
}

// The name a test gave the group, "-" for none, "?" for one it did not define.
inline std::string FxTestGroupName(const EffectsGroup* g)
{
    if (g == nullptr)
        return "-";
    const auto it = FxTestGroupNames().find(g->m_uHashID);
    return it != FxTestGroupNames().end() ? it->second : "?";
}
