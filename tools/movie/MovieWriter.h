// The movie writer: a movie file (see platform/thp/THP.h) drawn from a short readable description.
//
// Description lines ("#" starts a comment):
//   size W H          picture size, multiples of 16 up to 1024 (default 640 448)
//   rate R            frames a second (default 60)
//   seconds S         length (required); the movie has round(S x R) frames, at least one
//   quality Q         JPEG quality 1 to 100 (default 80)
//   bars              eight vertical colour bars (otherwise the background colour)
//   background R G B  the picture's colour without bars (default 0 0 0)
//   caption TEXT      the rest of the line, drawn at the top in the 8 x 8 glyph sheet's letters, doubled (at the
//                     bottom over a played match, whose top is the game's score bar)
//   counter           the frame's number in four digits at the bottom, doubled
//   font PATH         the glyph sheet (relative to the description's folder); needed by caption and counter
//   tone HZ           stereo sound at 32 kHz: a sine of HZ (0: silence); without it the movie has no sound
//   crowd             stereo sound at 32 kHz: a stadium crowd's roar, rising and falling
//   stadium LEVEL     the pictures are a fly-over of that level drawn by the game's world (zkstadiumview makes such
//                     movies; the caption is drawn over them)
//   still             with "stadium": the view stays where the fly-over starts
//   play SEED MOMENT S
//                     with "stadium": the pictures are a match the game plays there from start-up with that seed,
//                     the computer on both sides, from S seconds before the first MOMENT of its play (a lesson's
//                     situation played by the game; zkstadiumview's LessonPlay.h names the moments)
//   match_sound       with "play": stereo sound at 32 kHz, the played match's own sound as the game's sound kit mixes
//                     it over the movie's frames (instead of "tone" or "crowd")
#pragma once

#include <functional>

#include "platform/base/PlatformTypes.h"
#include "tools/font/GlyphSheet.h"

#include <string>
#include <vector>

constexpr u32 kMovieSoundRate = 32000;

struct MovieDesc {
    u32 mWidth = 640;
    u32 mHeight = 448;
    f32 mfRate = 60.0f;
    f32 mfSeconds = 0.0f;
    int mQuality = 80;
    bool mbBars = false;
    u8 mBackground[3] = {0, 0, 0};
    std::string mCaption;
    bool mbCounter = false;
    std::string mFontPath;
    bool mbSound = false;
    f32 mfToneHz = 0.0f;
    bool mbCrowd = false;
    bool mbMatchSound = false;
    std::string mStadium;
    bool mbStill = false;
    bool mbPlay = false;
    u32 mPlaySeed = 0;
    std::string mPlayMoment;
    f32 mfPlayBefore = 0.0f;
};

// The eight bars' colours, left to right.
extern const u8 kMovieBarColours[8][3];

// Reads a description; false with "line N: why" in *pError.
bool ParseMovieDesc(const std::string& text, MovieDesc* pDesc, std::string* pError);

u32 MovieFrameCount(const MovieDesc& desc);
// The sound samples of frame `index`: frame i ends at sample floor((i + 1) x 32000 / rate).
u32 MovieFrameSamples(const MovieDesc& desc, u32 index);

// Frame `index`'s picture, RGB rows top down: the background (a picture of the movie's size, RGB rows top down) or,
// when it is null, the bars or the background colour, then the caption and the counter. The sheet may be null when
// neither caption nor counter is drawn.
std::vector<u8> DrawMovieFrame(const MovieDesc& desc, const GlyphSheet* pSheet, u32 index,
                               const std::vector<u8>* pBackground = nullptr);

// The picture behind frame `index` (RGB rows top down, the movie's size), for movies drawn elsewhere.
using MovieBackground = std::function<std::vector<u8>(u32 index)>;

enum class JpegLayout {
    Movie,       // sequential, 2 x 2 luma sampling: what the player decodes
    FullChroma,  // sequential, 1 x 1 sampling everywhere
    Progressive, // progressive, 2 x 2
};
// Encodes an RGB picture as JPEG (full-range YCbCr).
std::vector<u8> EncodeJpeg(const u8* pRgb, u32 width, u32 height, int quality, JpegLayout layout = JpegLayout::Movie);

// The whole movie file. False with the reason in *pError (a description the format cannot hold). A movie with
// "match_sound" takes its sound from `pSound`: interleaved stereo pairs at 32 kHz from the first frame on, frame i
// the pairs MovieFrameSamples counts for it (silence past the end).
bool WriteMovie(const MovieDesc& desc, const GlyphSheet* pSheet, std::vector<u8>* pOut, std::string* pError,
                const MovieBackground& background = nullptr, const std::vector<s16>* pSound = nullptr);

// A file's header, records and frame sizes, one line each, or an "Error: " line where it is refused.
std::string ListMovie(const std::vector<u8>& bytes);
