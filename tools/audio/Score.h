// The music's scores (data/src/audio/music/*.score): a readable text of chord sections, a form, parts that play
// the chords in a style (pads, bass lines, arpeggios, stabs, drum patterns) and melodies, turned into a
// standard MIDI file that FluidSynth renders at data-build time; and the fold that makes the render loop cleanly.
//
//   tempo BPM                                  beats a minute (4/4 throughout)
//   section NAME CHORD... | CHORD... | ...     a section's bars; a bar's chords share it evenly ("." holds on)
//   form NAME...                               the sections in play order: the loop
//   part NAME STYLE [program=N] [volume=N] [pan=N] [octave=N] [reverb=N] [velocity=N]
//                                              STYLE: melody, pad, bass8, bass4, arp8, arp16, stabs, drums
//   melody PART SECTION NOTE/LENGTH...         a part's line over a section: NOTE is c4, f#5, bb3 or r (a
//                                              rest), LENGTH in sixteenths; "|" between bars is only for reading
//   drums SECTION KIT=STEPS...                 a bar of 16 steps per kit piece (kick, snare, hat, openhat, clap,
//                                              ride, crash, tom, tamb): x a hit, X an accent, o a soft one, . none
// A chord is a root (C to B with # or b) and a quality: "" major, m, 7, m7, maj7, sus4, dim, 5 (a power chord).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct ScoreNote {
    u32 mStart = 0;   // ticks (kScoreTicksPerBeat a beat) from the loop's start
    u32 mLength = 0;  // ticks
    u8 mChannel = 0;
    u8 mKey = 60;
    u8 mVelocity = 100;
};

struct ScorePart {
    std::string mName;
    std::string mStyle;
    u8 mChannel = 0;
    u8 mProgram = 0;   // General MIDI, 0-based
    u8 mVolume = 100;
    u8 mPan = 64;
    u8 mReverb = 40;
    u8 mVelocity = 96;
    s32 mOctave = 4;
};

struct Score {
    f64 mTempo = 120.0;
    u32 mBars = 0;                 // the loop's length
    std::vector<ScorePart> mParts;
    std::vector<ScoreNote> mNotes; // in start order
};

constexpr u32 kScoreTicksPerBeat = 480;
constexpr u32 kScoreTicksPerBar = 4 * kScoreTicksPerBeat;

// Reads and arranges a score. False with "line N: ..." (or what is missing) in *pError.
bool ReadScore(const std::string& text, Score* pOut, std::string* pError);

// A format-0 MIDI file of the score, with `tailBars` of silence after the loop so the render keeps its tails.
std::vector<u8> WriteScoreMidi(const Score& score, u32 tailBars);

// The loop's length in sample frames at `rate`.
u32 ScoreLoopFrames(const Score& score, u32 rate);

// Folds a render's tail (what sounds after `loopFrames`) back onto its start, so the loop joins as if it had
// played before, cuts it to `loopFrames`, and scales it to `peak` (0-1 of full scale). Interleaved 16-bit frames
// of `channels` channels; fewer frames than the loop are padded with silence.
std::vector<s16> FoldLoop(const std::vector<s16>& render, u32 channels, u32 loopFrames, f64 peak);
