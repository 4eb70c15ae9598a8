// Disc paths that differ from the files only in letter case: the game names some files with capitals that the
// disc holds in lower case and the other way round.
#include "platform/dvd/DVD_local.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace {
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` named `segment` ignoring ASCII case; of several, the first in byte order. Empty when none.
std::string MatchEntry(const std::string& dir, const std::string& segment)
{
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return {};
    std::string best;
    while (const dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // strcasecmp folds ASCII letters only in the C locale, which the program never leaves.
        if (strcasecmp(e->d_name, segment.c_str()) != 0)
            continue;
        if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0)
            best = e->d_name;
    }
    closedir(d);
    return best;
}
} // namespace

std::string DVDMatchPathCase(const std::string& root, const std::string& relative)
{
    std::string path = root;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string segment = relative.substr(start, end - start);
        start = end + 1;
        if (segment.empty())
            continue;
        if (Exists(path + '/' + segment)) {
            path += '/' + segment;
            continue;
        }
        const std::string match = MatchEntry(path, segment);
        if (match.empty())
            return {};
        path += '/' + match;
    }
    return path;
}
