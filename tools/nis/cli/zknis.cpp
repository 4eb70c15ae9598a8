// zknis: cut-scene files and their dictionary from readable manifests (see NisWriter.h).
// Usage: zknis scene MANIFEST OUTPUT        writes the scene file
//        zknis dict [--prefixes P,Q,...] MANIFEST... [--prefixes R,S,... MANIFEST...]... OUTPUT
//                                           writes the dictionary of the scenes, in the order given; with
//                                           prefixes, each scene (and each of its aliases) after them once per
//                                           prefix as "P_<name>" (scenes played for a team or a stadium start with
//                                           its name; the files are the same)
//        zknis list SCENE                   prints a scene file's chunks
#include "tools/files/ToolFiles.h"
#include "tools/nis/NisWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool ReadManifest(const std::string& path, NisSceneDesc& scene, std::string& error)
{
    std::string text;
    if (!ReadInputFile(path, text, error))
        return false;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!ParseNisManifest(text, folder, &scene, &error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

int Run(int argc, char** argv)
{
    const char* mode = argc >= 2 ? argv[1] : "";
    std::string error;
    if (std::strcmp(mode, "scene") == 0 && argc == 4) {
        NisSceneDesc scene;
        if (!ReadManifest(argv[2], scene, error) || !WriteOutputFile(argv[3], WriteNisScene(scene), error))
            return ToolError(error);
        return 0;
    }
    if (std::strcmp(mode, "dict") == 0 && argc >= 4) {
        std::vector<std::string> prefixes(1);
        std::string dictionary;
        int manifests = 0;
        for (int i = 2; i + 1 < argc; ++i) {
            if (std::strcmp(argv[i], "--prefixes") == 0) {
                if (i + 2 >= argc)
                    return ToolError("--prefixes: no list");
                const std::string list = argv[++i];
                prefixes.clear();
                for (size_t at = 0; at <= list.size();) {
                    const size_t comma = std::min(list.find(',', at), list.size());
                    if (comma == at)
                        return ToolError("--prefixes: an empty prefix in \"" + list + "\"");
                    prefixes.push_back(list.substr(at, comma - at));
                    at = comma + 1;
                }
                continue;
            }
            NisSceneDesc scene;
            if (!ReadManifest(argv[i], scene, error))
                return ToolError(error);
            ++manifests;
            const size_t size = WriteNisScene(scene).size();
            std::vector<std::string> names = {scene.mName};
            names.insert(names.end(), scene.mAliases.begin(), scene.mAliases.end());
            for (const std::string& name : names)
                for (const std::string& prefix : prefixes) {
                    scene.mName = prefix.empty() ? name : prefix + "_" + name;
                    if (scene.mName.size() > 63)
                        return ToolError(argv[i] + std::string(": the name ") + scene.mName +
                                         " is longer than 63 characters");
                    dictionary += WriteNisDictEntry(scene, size);
                }
        }
        if (manifests == 0)
            return ToolError("dict: no manifest");
        if (!WriteOutputFile(argv[argc - 1], dictionary, error))
            return ToolError(error);
        return 0;
    }
    if (std::strcmp(mode, "list") == 0 && argc == 3) {
        std::vector<std::uint8_t> bytes;
        if (!ReadInputFile(argv[2], bytes, error))
            return ToolError(error);
        std::fputs(ListNisScene(bytes.data(), bytes.size()).c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "usage: zknis scene MANIFEST OUTPUT | zknis dict [--prefixes P,Q,...] MANIFEST... [...] OUTPUT | "
                         "zknis list SCENE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
