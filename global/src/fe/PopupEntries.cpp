// The popup table, one row per kind in kind order.
#include "global/src/fe/PopupEntries.h"

namespace {

// Holds the data of the popups as one constant table: each row gives a leading id and then four
// option slots, filled from the left with 0 in the rest. No row uses more than three options, so
// the last slot is 0 throughout. The ids that recur are named here, and changing one of these
// constants changes every row that uses it.
constexpr u32 kOk = 0x56970fcc;   // the single option of every notice
// Wherever this id appears, kPair2 is in the same row. The order is usually this one first, but
// POPUP_REVERT_OPTION_CHANGES lists kPair2 first, so the same option sits at index 0 in one popup
// and at index 1 in another.
constexpr u32 kPair1 = 0x56970faf;  // the pair of options of the confirmations
// Also used without kPair1: POPUP_ABOUTTOSAVE and POPUP_MEMCARD_ASK_SAVE_NO_FILE put it first and
// kCard2 second.
constexpr u32 kPair2 = 0x29793383;
// Appears only in the first slot, and kCard2 follows it each time; some of those rows add a third
// option with an id of its own.
constexpr u32 kCard1 = 0x6c158828; // the first two options of the memory-card popups
// Stays in the second slot in every row that has it, even where the first option is not kCard1, as
// in the two overwrite questions.
constexpr u32 kCard2 = 0x265190f3;

} // namespace

// The row's position is its only link to its kind; the trailing names are just comments. A kind
// added in the middle of the enum needs its row at the same place, or the later kinds show their
// neighbour's popup. Too many rows fail to compile, but missing ones are silently filled with
// zeros. Some kinds share a leading id on purpose of the data alone: the new cup and new
// tournament rows differ only in their three options.
const PopupEntry PopupEntries[NUM_POPUP_MENUS] = {
    {0x53ff99b4, {kPair1, kPair2, 0, 0}},                               // POPUP_END_CUP
    {0xc5df4fd6, {kOk, 0, 0, 0}},                                  // POPUP_FLOWER_CUP_LOCKED
    {0x9fec7da1, {kOk, 0, 0, 0}},                                  // POPUP_AEGIS_CUP_LOCKED
    {0xb49b9a79, {kOk, 0, 0, 0}},                                  // POPUP_VORGATH_CUP_LOCKED
    {0xaf3b0976, {kOk, 0, 0, 0}},                                  // POPUP_SUPER_CUPS_LOCKED
    {0x8c8db4c5, {kPair1, kPair2, 0, 0}},                               // POPUP_INGAME_FORFEIT_MATCH
    {0xe3096a19, {kPair1, kPair2, 0, 0}},                               // POPUP_INGAME_QUIT_MATCH
    {0xaf2ef7bb, {kPair1, kPair2, 0, 0}},                               // POPUP_INGAME_QUIT_VANTORS_101
    {0x83aebe4a, {kOk, 0, 0, 0}},                                  // POPUP_NO_SIDES_CHOSEN
    {0xbfab9c0b, {kOk, 0, 0, 0}},                                  // POPUP_NO_HUMAN_TOURNAMENT
    {0xe04e2367, {0x93f834cc, 0x93f834cd, 0x93f834ce, 0}},         // POPUP_START_NEW_CUP
    {0xe04e2367, {0xe4fa843c, 0xe4fa843d, 0xe4fa843e, 0}},         // POPUP_START_NEW_TOURNAMENT
    {0x01d6e088, {kOk, 0, 0, 0}},                                  // POPUP_FILLALLSLOTS
    {0x7401b743, {kPair2, kPair1, 0, 0}},                               // POPUP_REVERT_OPTION_CHANGES
    {0x00768290, {kPair1, kPair2, 0, 0}},                               // POPUP_TOURNEY_OVER
    {0x83aebe4a, {kOk, 0, 0, 0}},                                  // POPUP_NO_FORFEIT
    {0x657fef59, {kCard1, kCard2, 0, 0}},                          // POPUP_NO_MEMCARD
    {0x3bb17094, {kCard1, kCard2, 0xeee94b74, 0}},                 // POPUP_MEMCARD_CORRUPTED
    {0x3bb17094, {kCard1, kCard2, 0xeee94b74, 0}},                 // POPUP_MEMCARD_WRONGFORMAT
    {0xe7b97a1b, {kCard1, kCard2, 0x5474cfe5, 0}},                 // POPUP_FILE_CORRUPTED
    {0xf5d2425f, {kCard1, kCard2, 0, 0}},                          // POPUP_MEMCARD_DAMAGED
    {0x70c310a0, {kCard1, kCard2, 0, 0}},                          // POPUP_WRONG_DEVICE
    {0x1ed2aa65, {kCard1, kCard2, 0, 0}},                          // POPUP_NOT_ENOUGH_SPACE
    {0x1ed2aa65, {kCard1, kCard2, 0xf6e79f0e, 0}},                 // POPUP_NOT_ENOUGH_SPACE_CANMANAGE
    {0x702ae111, {kPair2, kCard2, 0, 0}},                             // POPUP_ABOUTTOSAVE
    {0xe9210639, {kCard1, kCard2, 0, 0}},                          // POPUP_NOTSAMECARD
    {0xe151c8ee, {0xf7b71d79, kCard2, 0, 0}},                      // POPUP_MEMCARD_ASK_SAVE_OVERWRITE
    {0x66620884, {0x104afe8a, kCard2, 0, 0}},                      // POPUP_MEMCARD_ASK_LOAD_OVERWRITE
    {0x533a9343, {kPair2, kCard2, 0, 0}},                             // POPUP_MEMCARD_ASK_SAVE_NO_FILE
    {0x3a310cb4, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_FLOWER_CUP
    {0x2480233f, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_AEGIS_CUP
    {0x8b820ad7, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_VORGATH_CUP
    {0x96b3f7e7, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_SUPER_CUPS
    {0x1d38741b, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_CUSTOM_POWERUPS
    {0xd2d06999, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_TAMBO_STADIUM
    {0xb567b415, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_JORVEL_STADIUM
    {0xacbf4236, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_FORBIDDEN_STADIUM
    {0x96bcb7b8, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_SUPER_STADIUM
    {0xb1857565, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_LEGEND_DIFFICULTY
    {0x96bd0453, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_SUPER_TEAM
    {0x364a97b2, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_CHEAT_GOALIE
    {0x8a4f1917, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_CHEAT_INFINITE
    {0xebdc519e, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_CHEAT_TILT
    {0x281b81d4, {kOk, 0, 0, 0}},                                  // POPUP_UNLOCKED_ALL_STS
};
