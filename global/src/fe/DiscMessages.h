// The disc-error screens. While the drive cannot read, the frame loop waits inside the file system and nothing of
// the front end draws: the file system calls these handlers, which draw a fixed message picture straight into the
// displayed frame buffer and quiet the audio, then resume it when the drive recovers.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The message pictures: 400 x 200 pixels, one bit a pixel (rows of 50 bytes, top row first, the least significant
// bit of a byte its leftmost pixel; a set bit is white, a clear bit leaves the pixel as it is). Drawn at build time
// from the disc messages' texts.
constexpr u32 kDiscMessageWidth = 400;
constexpr u32 kDiscMessageHeight = 200;
namespace HEADER_NoDiskImage {
extern const u8 g_ImageData[kDiscMessageWidth / 8 * kDiscMessageHeight];
}
namespace HEADER_LidOpenImage {
extern const u8 g_ImageData[kDiscMessageWidth / 8 * kDiscMessageHeight];
}
namespace HEADER_RetryImage {
extern const u8 g_ImageData[kDiscMessageWidth / 8 * kDiscMessageHeight];
}
namespace HEADER_FatalErrorImage {
extern const u8 g_ImageData[kDiscMessageWidth / 8 * kDiscMessageHeight];
}

// Disc message handler: draws the picture of the drive status (4 no disc, 5 cover open, 11 retry, -1 fatal; none
// for any other) and quiets the audio: in a match the priority stream pauses, every track stops, the crowd goes
// silent and every sound stops; in the front end the "FE" music track pauses. Returns at once.
void DisplayDVDMessageOrvane(int status);
// All-clear handler: in a match the priority stream resumes, the crowd's loops restart at full volume; in the
// front end the "FE" track resumes.
void DVDAllClearOrvane(int status);
// Draws a w x h one-bit picture centred on the 640 x 448 screen into the displayed frame buffer and shows it.
void DisplayMessage(u32 width, u32 height, const u8* pBits);
