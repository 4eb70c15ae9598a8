// zksoundprops: the sound property tables and the bank manifest from data/src/audio/SoundProps.txt.
//   zksoundprops tables SOURCE OUTDIR [UNIT...]     the tables' header and units and the define table; with UNITs
//                                                  (file names) given, they must be exactly the table units written
//   zksoundprops manifest SOURCE SOUNDS OUT        the bank manifest, with the sounds of the list SOUNDS
#include "tools/audio/SoundPropsWriter.h"
#include "tools/files/ToolFiles.h"

#include <cstdio>
#include <set>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zksoundprops tables SOURCE OUTDIR [UNIT...]\n"
                         "       zksoundprops manifest SOURCE SOUNDS OUT\n");
    return 2;
}

bool ReadSource(const char* pPath, SoundPropsSource* pOut, std::string* pError)
{
    std::string text;
    if (!ReadInputFile(pPath, text, *pError))
        return false;
    if (!ReadSoundPropsSource(text, pOut, pError)) {
        *pError = std::string(pPath) + ": " + *pError;
        return false;
    }
    return true;
}

int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    SoundPropsSource source;
    std::string error;
    if (command == "tables" && argc >= 4) {
        if (!ReadSource(argv[2], &source, &error))
            return ToolError(error);
        const auto files = WriteSoundPropUnits(source);
        if (argc > 4) {
            std::set<std::string> expected(argv + 4, argv + argc), written;
            for (const auto& [name, text] : files)
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0 && name != "OrvaneSoundDefines.cpp")
                    written.insert(name);
            if (expected != written)
                return ToolError("the build lists " + std::to_string(expected.size()) + " table units, the source makes " +
                                 std::to_string(written.size()) + " (update the list in global/CMakeLists.txt)");
        }
        for (const auto& [name, text] : files)
            if (!WriteOutputFile(std::string(argv[3]) + "/" + name, text, error))
                return ToolError(error);
        return 0;
    }
    if (command == "manifest" && argc == 5) {
        std::string soundsText, manifest;
        SynthList sounds;
        if (!ReadSource(argv[2], &source, &error))
            return ToolError(error);
        if (!ReadInputFile(argv[3], soundsText, error))
            return ToolError(error);
        if (!ReadSynthList(soundsText, &sounds, &error))
            return ToolError(std::string(argv[3]) + ": " + error);
        if (!WriteBankManifest(source, sounds, &manifest, &error))
            return ToolError(error);
        return WriteOutputFile(argv[4], manifest, error) ? 0 : ToolError(error);
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
