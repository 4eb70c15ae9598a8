// zksynth SOUNDS OUTDIR: renders every sound of the list (data/src/audio/Sounds.txt) as OUTDIR/NAME.wav.
#include "tools/audio/SynthList.h"
#include "tools/snd/WavWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zksynth SOUNDS OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Error: zksynth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    SynthList list;
    std::string error;
    if (!ReadSynthList(text.str(), &list, &error)) {
        std::fprintf(stderr, "Error: zksynth: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const SynthSound& s : list.mSounds) {
        const std::vector<u8> wav = WriteWav(s.mRate, 1, RenderSynthSound(s));
        const std::string path = std::string(argv[2]) + "/" + s.mName + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "Error: zksynth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
