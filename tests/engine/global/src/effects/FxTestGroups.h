// Effect groups for tests that only need an effect to exist by name: each is parsed from a one-group text with
// no play lines, and its name is remembered so that tests can name the group a controller plays.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"

#include <map>
#include <string>

inline std::map<u32, std::string>& FxTestGroupNames()
{
    static std::map<u32, std::string> names;
    return names;
}

// Defines a group called `name` (kept when one of that name exists): without play lines, so that its effects end
// on their first update, or, for `seconds` > 0, with one line of a fountain that emits nothing for that long.
inline void fxDefineGroup(const char* name, f32 seconds = 0.0f)
{
    std::string text = std::string("begin ") + name + "\n";
    if (seconds > 0.0f) {
        const std::string quiet = "fx_test_quiet_" + std::to_string(seconds);
        const std::string templ = "begin " + quiet + "\nfountainlife " + std::to_string(seconds) + "\nend\n";
        fxParseTemplates(templ.c_str(), static_cast<u32>(templ.size()));
        text += "play " + quiet + "\n";
    }
    text += "end\n";
    fxParseGroups(text.c_str(), static_cast<u32>(text.size()));
    FxTestGroupNames()[zkStringHash(name)] = name;
}

// Forgets every group (and the effects that play them).
inline void fxClearGroups()
{
    EmissionManager::Shutdown();
    fxUnloadGroups();
    fxUnloadTemplates();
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

#include <vector>

// The live controllers, oldest first.
inline std::vector<EmissionController*> FxControllers()
{
    std::vector<EmissionController*> out;
    for (efBaseNode* n = EmissionManager::GetContainer().GetHead(); n != nullptr; n = n->NextNode)
        out.push_back(static_cast<EmissionController*>(n));
    return out;
}
