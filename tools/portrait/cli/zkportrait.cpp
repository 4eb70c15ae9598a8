// zkportrait: draws the front end's pictures of the characters from their models and writes a texture manifest
// that names them: every line of MANIFEST-IN whose texture is a loading-screen portrait
// ("fe/loadingscreens/TEAM_l", "_r", with "_bg" its outline and "_white" its flash; the cups' "fe/cup_loadingscreens/"
// and "fe/supercup_loadingscreens/" alike), a captain icon ("fe/captain_icons/captain_icons_TEAM", "_r" facing the
// other way), a captain or sidekick grid's cell ("fe/choose_capt_TEAM", "fe/choose_sidek_SIDEKICK") or a winner's
// action picture ("fe/winners/TEAM_action", with "_outline" and "_white") gets a picture (an ASCII netpbm image
// beside OUTPUT); every other line is copied.
// Usage: zkportrait SOURCE-FOLDER MANIFEST-IN OUTPUT
#include "tools/files/ToolFiles.h"
#include "tools/portrait/Portraits.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The class of a team word of the pictures' names.
std::string ClassOfTeam(const std::string& team)
{
    return team == "super" || team == "mystery" ? "superteam" : team;
}

// The character of a grid cell's name ("fe/choose_capt_TEAM", "fe/choose_sidek_SIDEKICK"), or "".
std::string CellCharacter(const std::string& name)
{
    for (const char* team : {"vessa", "brumm", "tandro", "zibbo", "quella", "skelvin", "gorrik", "jorvel", "super"})
        if (name == std::string("fe/choose_capt_") + team)
            return team;
    for (const char* sidekick : {"bolter", "fessel", "hobble", "puffet"})
        if (name == std::string("fe/choose_sidek_") + sidekick)
            return sidekick;
    return "";
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The picture a texture name asks for; false for a name that is no picture of a character.
bool RequestOf(const std::string& name, u32 size, PortraitRequest* pOut)
{
    PortraitRequest r;
    r.mSize = size;
    std::string stem;
    const std::string icons = "fe/captain_icons/captain_icons_";
    const std::string winners = "fe/winners/";
    const size_t portraits = name.find("loadingscreens/");
    if (name.compare(0, 3, "fe/") == 0 && portraits != std::string::npos &&
        (portraits == 3 || name.compare(3, portraits - 3, "cup_") == 0 || name.compare(3, portraits - 3, "supercup_") == 0)) {
        stem = name.substr(portraits + 15);
        if (name.compare(3, 9, "supercup_") == 0)
            r.mOutline = {253, 200, 0}; // the super cups' outlines are gold
        if (EndsWith(stem, "_bg"))
            r.mKind = PortraitRequest::OUTLINE, stem.resize(stem.size() - 3);
        else if (EndsWith(stem, "_white"))
            r.mKind = PortraitRequest::FLASH, stem.resize(stem.size() - 6);
        if (!EndsWith(stem, "_l") && !EndsWith(stem, "_r"))
            return false;
        // The home side's (_l) faces right: turned to the body's left.
        r.mfTurn = EndsWith(stem, "_l") ? 35.0f : -35.0f;
        stem.resize(stem.size() - 2);
        r.mMotion = "portrait";
    } else if (name.compare(0, icons.size(), icons) == 0) {
        stem = name.substr(icons.size());
        r.mfTurn = 20.0f;
        if (EndsWith(stem, "_r"))
            r.mfTurn = -20.0f, stem.resize(stem.size() - 2);
        r.mbHead = true;
        r.mMotion = "icon";
    } else if (!CellCharacter(name).empty()) {
        stem = CellCharacter(name);
        r.mfTurn = 20.0f;
        r.mbHead = true;
        r.mMotion = "icon";
    } else if (name.compare(0, winners.size(), winners) == 0 && name.find("_action") != std::string::npos) {
        stem = name.substr(winners.size());
        if (EndsWith(stem, "_outline"))
            r.mKind = PortraitRequest::OUTLINE, r.mOutline = {0, 0, 0}, stem.resize(stem.size() - 8);
        else if (EndsWith(stem, "_white"))
            r.mKind = PortraitRequest::FLASH, stem.resize(stem.size() - 6);
        if (!EndsWith(stem, "_action"))
            return false;
        stem.resize(stem.size() - 7);
        r.mfTurn = 30.0f;
        r.mbWhole = true;
        r.mMotion = "winner";
    } else {
        return false;
    }
    r.mClass = ClassOfTeam(stem);
    *pOut = r;
    return true;
}

int Run(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zkportrait SOURCE-FOLDER MANIFEST-IN OUTPUT\n");
        return 2;
    }
    std::string error, text;
    ClassSetSources sources;
    if (!ReadClassSetSources(argv[1], &sources, &error) || !ReadInputFile(argv[2], text, error))
        return ToolError(error);
    PortraitStudio studio;
    if (!studio.Open(sources, &error))
        return ToolError(error);
    const std::filesystem::path out(argv[3]);
    // The pictures go beside the manifest, named after it (a temporary output name keeps its final stem).
    std::string stem = out.filename().string();
    stem = stem.substr(0, stem.find('.'));
    std::ostringstream manifest;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, format;
        u32 w = 0, h = 0;
        PortraitRequest r;
        if (line.empty() || line[0] == '#' || !(words >> name >> format >> w >> h) || w != h || w == 0 || w > 256 ||
            !RequestOf(name, w, &r)) {
            manifest << line << "\n";
            continue;
        }
        std::vector<u8> rgba;
        if (!studio.Draw(r, &rgba, &error))
            return ToolError(name + ": " + error);
        const std::string picture = stem + "_" + std::to_string(number++) + ".ppm";
        const std::string ppm = PortraitToPpm(rgba, w, h);
        if (!WriteOutputFile((out.parent_path() / picture).string(), std::vector<u8>(ppm.begin(), ppm.end()), error))
            return ToolError(error);
        manifest << name << " " << format << " " << w << " " << h << " image " << picture << "\n";
    }
    const std::string m = manifest.str();
    if (!WriteOutputFile(out.string(), std::vector<u8>(m.begin(), m.end()), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
