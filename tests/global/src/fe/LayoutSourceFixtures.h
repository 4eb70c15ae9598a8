// The data tests' reading of the default disc's front-end sources: the lines of a source file, the value of
// "name=" on a layout line, a layout key as the string table hashes it, the English table's string ids and the
// texture names of a bundle manifest.
#pragma once

#include "engine/global/src/core/zkString.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The lines of `path` under the source tree.
inline std::vector<std::string> SourceLines(const std::string& path)
{
    std::ifstream in(std::filesystem::path(ZK_SOURCE_DIR) / path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The lines of the layout source `stem`.
inline std::vector<std::string> LayoutLines(const std::string& stem)
{
    return SourceLines("data/src/fe/layouts/" + stem + ".txt");
}

// The value of "name=" on a line, or "".
inline std::string LineValue(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + name.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// The string id of a key: "LOC_" dropped, the rest hashed in lower case.
inline u32 KeyId(const std::string& key)
{
    return zkStringLowerHash((key.rfind("LOC_", 0) == 0 ? key.substr(4) : key).c_str());
}

// Every string id of the English table.
inline std::set<u32> EnglishStringIds()
{
    std::set<u32> table;
    for (const std::string& line : SourceLines("data/src/fe/strings/English.txt")) {
        const size_t eq = line.find(" = ");
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            table.insert(KeyId(line.substr(0, eq)));
    }
    return table;
}

// The texture names of a bundle manifest in data/src/fe/textures.
inline std::set<std::string> ManifestTextures(const std::string& manifest)
{
    std::set<std::string> names;
    for (const std::string& line : SourceLines("data/src/fe/textures/" + manifest)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#')
            names.insert(name);
    }
    return names;
}
