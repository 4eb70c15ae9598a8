// The host side of the sound kit: which output it drives, how time moves, and what tests read back.
// One core serves two outputs: a recorder that logs the kit's calls and only counts time, and a mixer that
// renders through OpenAL Soft in loopback mode (float, 32 kHz, blocks of 160 frames) into an SDL2 audio queue.
#pragma once

#include "platform/base/PlatformTypes.h"
#include "platform/snd/snd.h"

#include <string>
#include <vector>

enum class sndHostOutput { Recorder, Mixer };

struct sndHostDesc {
    sndHostOutput mOutput = sndHostOutput::Recorder;
    // Mixer only: open the default SDL audio device. A mixer thread then runs the kit's blocks and keeps ~60 ms
    // queued on it, whatever the game's frames do; stream handlers run in sndHostPump on the game thread. Without
    // a device (none, or the open fails: a "Warning: " line) blocks follow the OS clock and are discarded.
    bool mOpenDevice = false;
    // Pump the kit at every video retrace (the game). Tests pump with sndHostAdvance or sndHostRender.
    bool mPumpOnRetrace = false;
};

// Chooses the output; call before sndInit. A mixer that cannot start leaves the recorder (false, after a
// "Warning: " line). Starting again replaces the previous choice.
bool sndHostStartup(const sndHostDesc& desc);
void sndHostShutdown();
sndHostOutput sndHostCurrentOutput();
// Output channels now mixed: 1, 2 or 6.
u32 sndHostChannels();

// Steps the kit `blocks` blocks (5 ms each): voices move on and end, fades step, stream handlers run. With the
// mixer the blocks are rendered and dropped.
void sndHostAdvance(u32 blocks);
// Tests: ends a voice as if it had played out (logged as its own end, not as a call). False when it no longer
// plays.
bool sndHostEndVoice(SND_VOICEID vid);
// Mixer: renders `blocks` blocks into `pOut` (interleaved floats, blocks * 160 * sndHostChannels()). False for
// the recorder.
bool sndHostRender(f32* pOut, u32 blocks);
// Pumps the kit as the retrace hook does: renders the blocks that are due, or, with a device, offers each
// stream's handler what the mixer thread has played since.
void sndHostPump();

// The recorder's log: one line per kit call ("name(args) = result") and per voice ending by itself.
const std::vector<std::string>& sndHostLog();
void sndHostClearLog();

// Tests: how often the mixer thread was held off the processor for longer than it kept queued on the device (a
// loaded machine: the device may have run dry then); 0 without a device.
u32 sndHostDeviceStalls();
// Tests: underruns a stream has counted (frames played without fresh data since they last played).
u32 sndHostStreamUnderruns(SND_STREAMID id);
// Tests: the play position of a stream's ring, in samples.
u32 sndHostStreamPosition(SND_STREAMID id);
// Tests: receives each stream's decoded samples of every block (with either output); null removes it.
using sndHostStreamTap = void (*)(SND_STREAMID id, const s16* pPcm, u32 count);
void sndHostSetStreamTap(sndHostStreamTap tap);
// Tests: receives every block's output buffer, the 160 stereo 16-bit pairs queued last on the audio interface
// (with either output; the recorder's own block is silence); null removes it.
using sndHostOutputTap = void (*)(const s16* pPairs, u32 pairs);
void sndHostSetOutputTap(sndHostOutputTap tap);
// Tests: receives every block the mixer renders, dropped ones included (interleaved floats, `frames` frames of
// `channels` channels); null removes it. Nothing with the recorder.
using sndHostMixTap = void (*)(const f32* pFrames, u32 frames, u32 channels);
void sndHostSetMixTap(sndHostMixTap tap);
