// The writer of tuning files: every key of one tuning set in the set's own order, each with its built-in
// default or a value given by the caller. Used by tests and by the data build (zktweaks).
#pragma once

#include "global/src/ai/TweaksBase.h"

#include <string>
#include <utility>
#include <vector>

enum class eTweakSet { GAME, SKILL, FIELDER, GOALIE, FUZZY };

// "game", "skill", "fielder", "goalie" or "fuzzy"; false for any other name.
bool TweakSetFromName(const std::string& name, eTweakSet& set);

struct TweakFileKey {
    std::string key;
    eTweakType type;
    float def;
};
// Every key of a set's file, in file order (a character file holds the player keys first).
std::vector<TweakFileKey> TweakSetKeys(eTweakSet set);

using TweakValues = std::vector<std::pair<std::string, std::string>>;

// The file text: one "key = value" line per key. A value must be a number (a whole number for integer and
// angle keys); a key the set does not have, or a bad value, fails with `error` set.
bool WriteTweaksText(eTweakSet set, const TweakValues& values, std::string& text, std::string& error);

// Reads a source of "key = value" lines; blank lines and lines starting with '#' are skipped. A line without
// '=' or with an empty key or value fails with `error` naming the line.
bool ReadTweakSource(const std::string& text, TweakValues& values, std::string& error);
