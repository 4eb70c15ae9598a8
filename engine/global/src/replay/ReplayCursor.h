// The cursor of one frame of the replay buffer: a byte range written or read from its start. Nothing is written
// or read past its end; the first refused write or read marks the cursor failed for good.
#pragma once

#include "engine/global/src/sanim/ReplayFrame.h"

#include <cstring>

class cReplayCursor : public cReplayFrame {
public:
    cReplayCursor(u8* begin, u32 size) : mBegin(begin), mSize(size) {}
    bool Write(const void* p, u32 n) override
    {
        if (mFailed || n > mSize - mUsed) {
            mFailed = true;
            return false;
        }
        std::memcpy(mBegin + mUsed, p, n);
        mUsed += n;
        return true;
    }
    bool Read(void* p, u32 n) override
    {
        if (mFailed || n > mSize - mUsed) {
            mFailed = true;
            return false;
        }
        std::memcpy(p, mBegin + mUsed, n);
        mUsed += n;
        return true;
    }
    // Bytes written or read so far.
    u32 Used() const { return mUsed; }
    bool Failed() const { return mFailed; }

private:
    u8* mBegin;
    u32 mSize;
    u32 mUsed = 0;
    bool mFailed = false;
};
