// The character template table, the goalkeepers' looks and the names built from them. They form a library of
// their own (with the animation property tables) so the class-set generator can read them without the match.
#include "global/src/ai/CharacterTemplateTables.h"

#include "engine/global/src/core/zkDebug.h"
#include "artbuild/source/SoundPropTables.h"
#include "global/src/ai/AnimTables.h"

#include <cstdarg>
#include <cstdio>

// Every fielder row follows one pattern; N is the row's name, S the name of its sound property table.
#define ZK_FIELDER_ROW(N, effects, physics, tweaks, S)                                                             \
    {N,                                                                                                            \
     FIELDER,                                                                                                      \
     "characters/" N "/" N ".glg",                                                                                 \
     "characters/" N "/" N "_blend.glg",                                                                           \
     "characters/" N "/" N ".glt",                                                                                 \
     "art/animation/" N ".trg",                                                                                    \
     nullptr,                                                                                                      \
     "art/animation/" N ".shier",                                                                                  \
     N,                                                                                                            \
     g_GlobalAnimProperties,                                                                                       \
     NUM_GLOBAL_ANIMS,                                                                                             \
     "art/animation/" N ".sanim",                                                                                  \
     effects,                                                                                                      \
     &g##S##SoundPropAccessor,                                                                                     \
     physics,                                                                                                      \
     tweaks,                                                                                                       \
     "art/characters/" N "/animretarget/" N ".bin"}
// Joins string literals at compile time, so N must be a literal: ZK_CPH("vessa") is
// "art/animation/vessa.cph". A row that needs another spelling or another class's file passes that
// instead.
#define ZK_CPH(N) "art/animation/" N ".cph"

// Indexed directly by eCharacterClass, so the rows must stay in the order of the enum's values. N
// sets most paths, while effects, body file and tuning are given apart because they do not always
// follow it: "fessel" and "hobble" use the "zibbo" effects, "tandro" uses the "zibbo" body file,
// and "bolter" reads "bolters.ini".
const tCharacterTemplateInfo g_aCharacterTemplateInfo[NUM_FIELDER_CLASSES] = {
    ZK_FIELDER_ROW("fessel", "zibbo", ZK_CPH("fessel"), "fessel.ini", FESSEL),
    ZK_FIELDER_ROW("vessa", "vessa", ZK_CPH("vessa"), "vessa.ini", VESSA),
    ZK_FIELDER_ROW("brumm", "brumm", "art/animation/Brumm.cph", "brumm.ini", BRUMM),
    ZK_FIELDER_ROW("bolter", "bolter", ZK_CPH("bolter"), "bolters.ini", BOLTER),
    ZK_FIELDER_ROW("hobble", "zibbo", ZK_CPH("hobble"), "hobble.ini", HOBBLE),
    ZK_FIELDER_ROW("tandro", "tandro", ZK_CPH("zibbo"), "tandro.ini", TANDRO),
    ZK_FIELDER_ROW("zibbo", "zibbo", ZK_CPH("zibbo"), "zibbo.ini", ZIBBO),
    ZK_FIELDER_ROW("quella", "quella", ZK_CPH("quella"), "quella.ini", QUELLA),
    ZK_FIELDER_ROW("puffet", "puffet", ZK_CPH("puffet"), "puffet.ini", PUFFET),
    ZK_FIELDER_ROW("skelvin", "skelvin", ZK_CPH("skelvin"), "skelvin.ini", SKELVIN),
    ZK_FIELDER_ROW("gorrik", "gorrik", ZK_CPH("gorrik"), "gorrik.ini", GORRIK),
    ZK_FIELDER_ROW("jorvel", "jorvel", ZK_CPH("jorvel"), "jorvel.ini", JORVEL),
    ZK_FIELDER_ROW("superteam", "superteam", ZK_CPH("superteam"), "superteam.ini", SUPER),
};
#undef ZK_FIELDER_ROW
#undef ZK_CPH

// One row serves all goalkeeper looks: models, skeleton, clips and tuning are shared, and
// g_GoalieTextureInfo supplies the textures that differ. The null last entry means that no
// retarget list is loaded for goalkeepers.
const tCharacterTemplateInfo g_GoalieTemplateInfo = {"zibbogoalie",
                                                     GOALIE,
                                                     "characters/zibbogoalie/zibbogoalie.glg",
                                                     "characters/zibbogoalie/zibbogoalie_blend.glg",
                                                     "characters/zibbogoalie/zibbogoalie.glt",
                                                     "art/animation/zibbogoalie.trg",
                                                     nullptr,
                                                     "art/animation/zibbogoalie.shier",
                                                     "zibbogoalie",
                                                     g_GoalieAnimProperties,
                                                     NUM_GOALIE_ANIMS,
                                                     "art/animation/zibbogoalie.sanim",
                                                     "zibbo",
                                                     &gGNARLOSoundPropAccessor,
                                                     "art/animation/zibbogoalie.cph",
                                                     "goalie.ini",
                                                     nullptr};

#define ZK_GOALIE_LOOK(N) {N, "characters/" N "/" N ".glt", false}
// Entry i belongs to class VESSA_GOALIE + i, so the order must follow the goalkeeper classes. The
// table is not const because bLoaded is set when a look's bundle is loaded and cleared when the
// match's characters are destroyed.
tGoalieTextureInfo g_GoalieTextureInfo[NUM_GOALIE_CLASSES] = {
    ZK_GOALIE_LOOK("vessagoalie"),   ZK_GOALIE_LOOK("brummgoalie"),  ZK_GOALIE_LOOK("tandrogoalie"),
    ZK_GOALIE_LOOK("zibbogoalie"),   ZK_GOALIE_LOOK("quellagoalie"), ZK_GOALIE_LOOK("skelvingoalie"),
    ZK_GOALIE_LOOK("gorrikgoalie"),  ZK_GOALIE_LOOK("jorvelgoalie"), ZK_GOALIE_LOOK("superteamgoalie"),
};
#undef ZK_GOALIE_LOOK

namespace {

// Formats into a name buffer; false when the name does not fit (a cut name is never looked for).
bool FormatName(char (&buf)[kCharacterNameSize], const char* fmt, ...) __attribute__((format(printf, 2, 3)));
bool FormatName(char (&buf)[kCharacterNameSize], const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // A va_list is used up by the call that reads it, so the measuring pass works on a copy and
    // the formatting pass on the original.
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    zkVSNPrintf(buf, kCharacterNameSize, fmt, args);
    va_end(args);
    // The count from vsnprintf leaves out the terminator: with a 64-byte buffer 63 characters fit
    // and 64 do not. A negative count means a formatting error and fails as well.
    if (needed >= 0 && needed < static_cast<int>(kCharacterNameSize))
        return true;
    zkPrintf("Error: the name \"%s...\" is longer than %u characters and is not looked for\n", buf,
             kCharacterNameSize - 1);
    return false;
}

} // namespace

// Captains are told by exclusion: a new fielder class counts as one unless it is added here. The
// range test comes first, so goalkeeper classes and -1 give false.
bool IsCaptain(eCharacterClass c)
{
    return IsFielderClass(c) && c != FESSEL && c != BOLTERS && c != HOBBLE && c != PUFFET;
}

// Does not return null, so the result can go straight to %s even for an invalid class.
const char* GetCharacterName(eCharacterClass c)
{
    if (IsFielderClass(c))
        return g_aCharacterTemplateInfo[c].szCharName;
    if (IsGoalieClass(c))
        return g_GoalieTextureInfo[c - VESSA_GOALIE].szName;
    return "";
}

// For "fessel" under "vessa" the names are "characters/fessel/fessel_vessa.glt", the same path
// below "art/", "fessel_vessa/fessel_vessa" and "fessel/fessel_zibbo". The && chain stops at the
// first name that does not fit and leaves the later buffers unwritten, so out may be used only
// when the result is true.
bool GetSidekickTextureNames(eCharacterClass sidekick, eCharacterClass captain, tSidekickTextureNames* out)
{
    const char* s = GetCharacterName(sidekick);
    const char* c = GetCharacterName(captain);
    // The file prefix is spelled out for this class; only the folder follows its row name.
    if (sidekick == BOLTERS)
        return FormatName(out->szBundle, "characters/%s/bolter_%s.glt", s, c) &&
               FormatName(out->szProbe, "art/characters/%s/bolter_%s.glt", s, c) &&
               FormatName(out->szSwap, "bolter_%s/bolter_%s", c, c) && FormatName(out->szNormal, "%s/bolter_zibbo", s);
    // The bundle path is relative to "art/" while the probe is the full path for zkOpen, so the
    // two must go on naming the same file.
    return FormatName(out->szBundle, "characters/%s/%s_%s.glt", s, s, c) &&
           FormatName(out->szProbe, "art/characters/%s/%s_%s.glt", s, s, c) &&
           FormatName(out->szSwap, "%s_%s/%s_%s", s, c, s, c) && FormatName(out->szNormal, "%s/%s_zibbo", s, s);
}
