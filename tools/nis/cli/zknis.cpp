// zknis: cut-scene files and their dictionary from readable manifests (see NisWriter.h).
// Usage: zknis scene MANIFEST OUTPUT        writes the scene file
//        zknis dict MANIFEST... OUTPUT      writes the dictionary of the scenes, in the order given
//        zknis list SCENE                   prints a scene file's chunks
#include "tools/files/ToolFiles.h"
#include "tools/nis/NisWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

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
        std::string dictionary;
        for (int i = 2; i + 1 < argc; ++i) {
            NisSceneDesc scene;
            if (!ReadManifest(argv[i], scene, error))
                return ToolError(error);
            dictionary += WriteNisDictEntry(scene, WriteNisScene(scene).size());
        }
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
    std::fprintf(stderr, "usage: zknis scene MANIFEST OUTPUT | zknis dict MANIFEST... OUTPUT | zknis list SCENE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
