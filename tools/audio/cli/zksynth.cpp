// zksynth SOUNDS OUTDIR: renders every sound of the list (data/src/audio/Sounds.txt) as OUTDIR/NAME.wav.
#include "tools/audio/SynthList.h"
#include "tools/files/ToolFiles.h"
#include "tools/snd/WavWriter.h"

#include <cstdio>

namespace {

// Parses the whole sound list before rendering, so a list that fails to parse writes no files,
// then turns each sound into a one-channel WAV at that sound's own rate.
int Run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zksynth SOUNDS OUTDIR\n");
        return 2;
    }
    std::string text, error;
    if (!ReadInputFile(argv[1], text, error))
        return ToolError(error);
    SynthList list;
    if (!ReadSynthList(text, &list, &error))
        return ToolError(std::string(argv[1]) + ": " + error);
    for (const SynthSound& s : list.mSounds) {
        const std::vector<u8> wav = WriteWav(s.mRate, 1, RenderSynthSound(s));
        // The first failed write ends the run, and the files of earlier sounds stay in OUTDIR.
        if (!WriteOutputFile(std::string(argv[2]) + "/" + s.mName + ".wav", wav, error))
            return ToolError(error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
