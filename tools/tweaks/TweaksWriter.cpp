// Tuning file writer.
#include "tools/tweaks/TweaksWriter.h"

#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/SkillTweaks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>

namespace {
template <typename Set>
void Append(std::vector<TweakFileKey>& keys, std::span<const TweakKey<Set>> table)
{
    // Copies the typed keys of one table to the end of the list. Tables of different set types end
    // up in one plain list, and the order of the calls becomes the order of the file.
    for (const TweakKey<Set>& k : table)
        keys.push_back({k.info.key, k.info.type, k.info.def});
}

std::string Trim(const std::string& s)
{
    // A string of blanks alone gives an empty result. '\r' counts as blank, so lines ending in CR
    // LF read the same as lines ending in LF.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsNumber(const std::string& text, bool whole)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // The conversions set errno on overflow but do not clear it on success, so an old error has to
    // be wiped first.
    errno = 0;
    if (whole)
        (void)std::strtol(text.c_str(), &end, 10);
    else
        (void)std::strtod(text.c_str(), &end);
    // The whole text must be used up: "12x" fails, and with `whole` set "1.5" fails too, because
    // strtol stops at the point.
    return errno == 0 && end != nullptr && *end == 0;
}
} // namespace

bool TweakSetFromName(const std::string& name, eTweakSet& set)
{
    static const std::map<std::string, eTweakSet> kNames = {{"game", eTweakSet::GAME},
                                                            {"skill", eTweakSet::SKILL},
                                                            {"fielder", eTweakSet::FIELDER},
                                                            {"goalie", eTweakSet::GOALIE},
                                                            {"fuzzy", eTweakSet::FUZZY}};
    const auto it = kNames.find(name);
    if (it == kNames.end())
        return false;
    set = it->second;
    return true;
}

std::vector<TweakFileKey> TweakSetKeys(eTweakSet set)
{
    std::vector<TweakFileKey> keys;
    switch (set) {
    case eTweakSet::GAME: Append(keys, GameTweaks::Keys()); break;
    case eTweakSet::SKILL:
        Append(keys, SkillTweaks::ValueKeys());
        // The power-up chances have no table of their own. Their key names are made from the
        // index, one for each pair of situation and type, and follow the value keys with a default
        // of 0.5.
        for (int i = 0; i < kNumPowerupSituations * POWERUP_NUM_TYPES; ++i) {
            char key[128];
            SkillTweaks::PowerupChanceKey(i, key);
            keys.push_back({key, eTweakType::FLOAT, 0.5f});
        }
        break;
    case eTweakSet::FIELDER:
        Append(keys, PlayerTweaks::Keys());
        Append(keys, FielderTweaks::Keys());
        break;
    case eTweakSet::GOALIE:
        Append(keys, PlayerTweaks::Keys());
        Append(keys, GoalieTweaks::Keys());
        break;
    case eTweakSet::FUZZY: Append(keys, FuzzyTweaks::Keys()); break;
    }
    return keys;
}

bool WriteTweaksText(eTweakSet set, const TweakValues& values, std::string& text, std::string& error)
{
    const std::vector<TweakFileKey> keys = TweakSetKeys(set);
    std::map<std::string, std::string> given;
    for (const auto& [key, value] : values) {
        const auto it =
            std::find_if(keys.begin(), keys.end(), [&key = key](const TweakFileKey& k) { return k.key == key; });
        if (it == keys.end()) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        // Every type other than FLOAT is held to a whole number.
        if (!IsNumber(value, it->type != eTweakType::FLOAT)) {
            error = "bad value \"" + value + "\" for \"" + key + "\"";
            return false;
        }
        // A key given twice keeps its last value. The text is stored as written, so the file shows
        // the number exactly as the source spelled it.
        given[key] = value;
    }
    // Cleared only after all the values have passed, so a failure leaves the caller's `text` as it
    // was.
    text.clear();
    for (const TweakFileKey& k : keys) {
        const auto it = given.find(k.key);
        char def[32];
        // "%g" keeps six significant digits and drops trailing zeros, so a default of 0.5 is
        // written as "0.5".
        std::snprintf(def, sizeof(def), "%g", static_cast<double>(k.def));
        text += k.key + " = " + (it != given.end() ? it->second : std::string(def)) + "\n";
    }
    return true;
}

bool ReadTweakSource(const std::string& text, TweakValues& values, std::string& error)
{
    size_t start = 0;
    // The test for `start == 0` lets an empty text in for one pass, which finds a blank line and
    // leaves at the break below.
    for (int line = 1; start < text.size() || start == 0; ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string content = Trim(text.substr(start, end - start));
        start = end + 1;
        if (!content.empty() && content[0] != '#') {
            // The split is at the first '=', so "a = b = c" gives the key "a" and the value "b =
            // c". Without any '=' both parts stay empty and fall into the error below.
            const size_t eq = content.find('=');
            const std::string key = eq == std::string::npos ? std::string() : Trim(content.substr(0, eq));
            const std::string value = eq == std::string::npos ? std::string() : Trim(content.substr(eq + 1));
            if (key.empty() || value.empty()) {
                error = "line " + std::to_string(line) + ": expected \"key = value\"";
                return false;
            }
            // Pairs are added behind whatever `values` already holds, repeats included;
            // WriteTweaksText settles which one counts.
            values.emplace_back(key, value);
        }
        if (end >= text.size())
            break;
    }
    return true;
}
