// The movie front used by the movie-player screens: one movie at a time, decoded into the textures "movie" (luma),
// "movie_u" and "movie_v" (chroma, half size each way), which the graphics side combines into colour.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Opens and preloads a movie: false when one is running or the file does not open or preload (nothing is left
// behind). With sound the movie's sound is mixed into the audio output, which needs the sound kit running.
bool MovieStart(const char* pFileName, bool sound, bool loop);
// Decodes the next frame (with sound, as many frames as keep the sound fed at the audio device's pace, showing the
// last: a slow frame drops pictures, never sound; the sound starts at the second call, once that pace is known);
// false when no movie runs or it has ended (or a frame could not be decoded): the caller then stops it. Called once
// a frame.
bool MoviePlay();
// Stops the movie and frees its memory and textures; false when none was running.
bool MovieStop();
bool MovieIsActive();
