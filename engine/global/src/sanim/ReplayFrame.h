// The cursor of one replay frame as the pose tree sees it: bytes appended while a frame is saved and read back
// in the same order while it is loaded. The replay recorder implements it over its frame buffer.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkTypes.h"

class cReplayFrame {
public:
    virtual ~cReplayFrame() {}
    // Appends `n` bytes; false (nothing written) when the frame has no room for them.
    virtual bool Write(const void* p, u32 n) = 0;
    // Reads the next `n` bytes; false (nothing read) when fewer remain in the frame.
    virtual bool Read(void* p, u32 n) = 0;

    // Primitive fields. Words are big-endian; the "LowFirst" forms put the low byte first.
    bool WriteU8(u8 v) { return Write(&v, 1); }
    bool WriteU16LowFirst(u16 v)
    {
        const u8 b[2] = {static_cast<u8>(v), static_cast<u8>(v >> 8)};
        return Write(b, 2);
    }
    bool WriteU32(u32 v)
    {
        u8 b[4];
        WriteBE32(b, v);
        return Write(b, 4);
    }
    bool WriteS32(s32 v) { return WriteU32(static_cast<u32>(v)); }
    bool ReadU8(u8* pOut) { return Read(pOut, 1); }
    bool ReadU16LowFirst(u16* pOut)
    {
        u8 b[2];
        if (!Read(b, 2))
            return false;
        *pOut = static_cast<u16>(b[0] | (b[1] << 8));
        return true;
    }
    bool ReadU32(u32* pOut)
    {
        u8 b[4];
        if (!Read(b, 4))
            return false;
        *pOut = ReadBE32(b);
        return true;
    }
    bool ReadS32(s32* pOut)
    {
        u32 v;
        if (!ReadU32(&v))
            return false;
        *pOut = static_cast<s32>(v);
        return true;
    }
};

// Whether a frame being loaded is the earlier one of the pair around the playback time: values that cannot be
// blended (effects) are taken from the earlier frame only.
enum ReplayNonBlendables : s32 {
    REPLAY_NON_BLENDABLES = 0,
    DO_NOT_REPLAY_NON_BLENDABLES = 1,
};

// The two directions of a frame; replayable objects overload on them. mInterval is the frame's recording
// interval (1 every step, 2 every second step, 3 every third): members tagged with an interval are in its frames
// only, untagged ones in every frame.
struct SaveFrame {
    cReplayFrame& mFrame;
    s32 mInterval = 0;
};
struct LoadFrame {
    cReplayFrame& mFrame;
    s32 mDepth = 0;  // node references being read, outermost first
    f32 mNonBlendableAheadOfFrame = 0.0f;  // seconds the shown frame lies past the stored one
    s32 mInterval = 0;
    ReplayNonBlendables mReplayNonBlendables = REPLAY_NON_BLENDABLES;
};
