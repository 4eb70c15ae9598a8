// zkscore: the music's scores (data/src/audio/music) at data-build time.
//   zkscore midi SCORE OUT.mid        the score as a MIDI file, with two bars after the loop for the tails
//   zkscore loop SCORE IN.wav OUT.wav the render folded into a clean loop of the score's length, peaking at -1 dB
#include "tools/audio/Score.h"
#include "tools/files/ToolFiles.h"
#include "tools/snd/SndManifest.h"
#include "tools/snd/WavWriter.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kTailBars = 2;
constexpr double kPeak = 0.89;  // -1 dB of full scale

int Run(int argc, char** argv)
{
    const bool midi = argc == 4 && std::strcmp(argv[1], "midi") == 0;
    const bool loop = argc == 5 && std::strcmp(argv[1], "loop") == 0;
    if (!midi && !loop) {
        std::fprintf(stderr, "usage: zkscore midi SCORE OUT.mid\n       zkscore loop SCORE IN.wav OUT.wav\n");
        return 2;
    }
    std::string text, error;
    Score score;
    if (!ReadInputFile(argv[2], text, error))
        return ToolError(error);
    if (!ReadScore(text, &score, &error))
        return ToolError(std::string(argv[2]) + ": " + error);
    if (midi) {
        if (!WriteOutputFile(argv[3], WriteScoreMidi(score, kTailBars), error))
            return ToolError(error);
        return 0;
    }
    WavData wav;
    if (!ReadWavFile(argv[3], &wav, &error))
        return ToolError(error);
    const std::vector<s16> folded = FoldLoop(wav.mSamples, wav.mChannels, ScoreLoopFrames(score, wav.mRate), kPeak);
    if (!WriteOutputFile(argv[4], WriteWav(wav.mRate, wav.mChannels, folded), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
