/*
 * Cuts the lines of one named section out of a description, switching copying on or off at each
 * line that starts with '[', and puts the level name into the gathered text only after the last
 * line.
 */
#include "tools/gl/StadiumSource.h"

#include <cctype>
#include <sstream>

namespace {

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string StadiumSection(const std::string& description, const std::string& section, const std::string& level)
{
    std::istringstream lines(description);
    std::string line, out;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            // "[section]" for every level, "[section Level]" for that one.
            const size_t close = line.find(']');
            // Takes what lies between the brackets: in "[world A]" the ']' is at 8, so 7
            // characters give "world A". Without a ']' the rest of the line counts.
            std::istringstream words(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            std::string name, only;
            words >> name >> only;
            // Matching sections add up, so a general one and one for this level both land in the
            // result, in the order of the text.
            inside = name == section && (only.empty() || only == level);
            continue;
        }
        if (inside)
            out += line + "\n";
    }
    std::string lower = level;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ReplaceAll(out, "$level", lower);
    ReplaceAll(out, "$Level", level);
    return out;
}
