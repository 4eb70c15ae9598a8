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
        Copy(mBegin + mUsed, p, n);
        mUsed += n;
        return true;
    }
    bool Read(void* p, u32 n) override
    {
        if (mFailed || n > mSize - mUsed) {
            mFailed = true;
            return false;
        }
        Copy(p, mBegin + mUsed, n);
        mUsed += n;
        return true;
    }
    // Bytes written or read so far.
    u32 Used() const { return mUsed; }
    bool Failed() const { return mFailed; }

private:
    // Most fields are of 1, 2 or 4 bytes: copies of a fixed size are made in place, not by a library call.
    static void Copy(void* to, const void* from, u32 n)
    {
        switch (n) {
        case 1: std::memcpy(to, from, 1); break;
        case 2: std::memcpy(to, from, 2); break;
        case 4: std::memcpy(to, from, 4); break;
        default: std::memcpy(to, from, n); break;
        }
    }

    u8* mBegin;
    u32 mSize;
    u32 mUsed = 0;
    bool mFailed = false;
};
