// zksoundprops: the sound property tables and the bank manifest from data/src/audio/SoundProps.txt.
//   zksoundprops tables SOURCE OUTDIR [UNIT...]     the tables' header and units and the define table; with UNITs
//                                                  (file names) given, they must be exactly the table units written
//   zksoundprops manifest SOURCE SOUNDS OUT        the bank manifest, with the sounds of the list SOUNDS
#include "tools/audio/SoundPropsWriter.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zksoundprops tables SOURCE OUTDIR [UNIT...]\n"
                         "       zksoundprops manifest SOURCE SOUNDS OUT\n");
    return 2;
}

bool ReadText(const char* pPath, std::string* pOut)
{
    std::ifstream in(pPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: zksoundprops: cannot read %s\n", pPath);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    *pOut = text.str();
    return true;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        std::fprintf(stderr, "Error: zksoundprops: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

bool ReadSource(const char* pPath, SoundPropsSource* pOut)
{
    std::string text, error;
    if (!ReadText(pPath, &text))
        return false;
    if (!ReadSoundPropsSource(text, pOut, &error)) {
        std::fprintf(stderr, "Error: zksoundprops: %s: %s\n", pPath, error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    SoundPropsSource source;
    if (command == "tables" && argc >= 4) {
        if (!ReadSource(argv[2], &source))
            return 1;
        const auto files = WriteSoundPropUnits(source);
        if (argc > 4) {
            std::set<std::string> expected(argv + 4, argv + argc), written;
            for (const auto& [name, text] : files)
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0 && name != "OrvaneSoundDefines.cpp")
                    written.insert(name);
            if (expected != written) {
                std::fprintf(stderr, "Error: zksoundprops: the build lists %zu table units, the source makes %zu "
                                     "(update the list in global/CMakeLists.txt)\n",
                             expected.size(), written.size());
                return 1;
            }
        }
        for (const auto& [name, text] : files)
            if (!WriteText(std::string(argv[3]) + "/" + name, text))
                return 1;
        return 0;
    }
    if (command == "manifest" && argc == 5) {
        std::string soundsText, error, manifest;
        SynthList sounds;
        if (!ReadSource(argv[2], &source) || !ReadText(argv[3], &soundsText))
            return 1;
        if (!ReadSynthList(soundsText, &sounds, &error) || !WriteBankManifest(source, sounds, &manifest, &error)) {
            std::fprintf(stderr, "Error: zksoundprops: %s\n", error.c_str());
            return 1;
        }
        return WriteText(argv[4], manifest) ? 0 : 1;
    }
    return Usage();
}
