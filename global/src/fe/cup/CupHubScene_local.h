// What the cup hub's source files share: the database and menu stack, localised texts and the hub's own keys.
#pragma once

#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/core/zkLexicalCast.h"
#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FEStringIds.h"

#include <cstdio>

class GameInfoManager;
class GameSceneManager;

namespace cuphub {

using WideString = Detail::LexicalWideString;

inline constexpr const char* kStandingsQuarterKey = "STANDINGS_QUARTER";
inline constexpr const char* kStandingsSemiKey = "STANDINGS_SEMI";
inline constexpr const char* kStandingsFinalKey = "STANDINGS_FINAL";

GameInfoManager* Info();
GameSceneManager* Menus();
// The current cup's round; -5 (over) without a database.
s16 CurrentRound();
// The localised text of a string id.
inline WideString Loc(u32 id)
{
    return FELocWideString(id);
}

inline WideString Number(s32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    u16 wide[16] = {};
    for (size_t i = 0; i < sizeof text && text[i] != 0; ++i)
        wide[i] = static_cast<u8>(text[i]);
    return WideString(wide);
}

} // namespace cuphub

struct TLTextInstance;

namespace cuphub {

// Shows the localised string `id` on `text` (null: nothing).
void ShowStringId(TLTextInstance* text, u32 id);

} // namespace cuphub
