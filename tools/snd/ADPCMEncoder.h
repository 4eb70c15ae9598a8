// The DSP-ADPCM encoder: each frame of 14 samples takes the predictor pair and shift whose decoded result (with
// the decoder's own rounding and clamping) is closest to the input.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/snd/sndADPCM.h"

#include <vector>

// The predictor pairs every file we write carries (11-bit fixed point, 2048 = 1.0).
extern const s16 kADPCMDefaultCoefs[SND_ADPCM_COEF_COUNT];

// Encodes the samples into whole frames (the last frame padded with silence), starting from an empty history.
std::vector<u8> ADPCMEncode(const std::vector<s16>& samples, const s16* pCoefs = kADPCMDefaultCoefs);

// Encodes one frame of 14 samples from the history and moves the history on as the decoder will.
void ADPCMEncodeFrame(const s16* pSamples, const s16* pCoefs, sndADPCMHistory& hist, u8* pFrame);
