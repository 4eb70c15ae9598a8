// The localised text of a string id as the screens show it: the current table's string, or the localisation's
// own answers when the table or the id is missing.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/zkLocalization.h"

inline const char16_t* FELocString(u32 id)
{
    return g_pLocalization != nullptr ? g_pLocalization->GetString(id) : u"Localization Table Not Found";
}
