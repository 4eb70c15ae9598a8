// Byte order: the byte swap for data exchanged with the development host, and the one set of big-endian
// accessors every loader and writer uses (the platform's ReadBE16 … WriteBEF32, and bounded cursors over them).
// Data files are big-endian; this machine is not, so fields are read byte by byte from any address (no alignment
// needed) and never through a struct laid over file bytes.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/base/PlatformEndian.h"

#include <bit>

// `*pResult` receives the bytes of `uInput` in reverse order. Input and result must be different variables.
inline void zkSwapEndian(u32 uInput, u32* pResult)
{
    *pResult = 0;
    *pResult |= (uInput >> 24) & 0xFFu;
    *pResult |= ((uInput >> 16) & 0xFFu) << 8;
    *pResult |= ((uInput >> 8) & 0xFFu) << 16;
    *pResult |= (uInput & 0xFFu) << 24;
}

inline void zkSwapEndian(u16 uInput, u16* pResult)
{
    *pResult = 0;
    *pResult = static_cast<u16>(*pResult | ((uInput >> 8) & 0xFFu) | ((uInput & 0xFFu) << 8));
}

// A bounded big-endian write cursor over `size` bytes at `p`. A field that does not fit whole sets the failure
// flag and writes nothing; once failed, every later field is refused too, so a record never ends half written
// after a gap. Records that reach a file go through one of these field by field, padding written as zeros.
class zkBEWriter {
public:
    zkBEWriter(void* p, u32 size) : mpData(static_cast<u8*>(p)), mSize(p != nullptr ? size : 0) {}

    void U8(u8 value)
    {
        if (u8* b = Take(1))
            b[0] = value;
    }
    void U16(u16 value)
    {
        if (u8* b = Take(2))
            WriteBE16(b, value);
    }
    void U32(u32 value)
    {
        if (u8* b = Take(4))
            WriteBE32(b, value);
    }
    void S16(s16 value) { U16(static_cast<u16>(value)); }
    void S32(s32 value) { U32(static_cast<u32>(value)); }
    // The float's bit pattern, NaNs included.
    void F32(f32 value) { U32(std::bit_cast<u32>(value)); }
    // One byte: 1 for true, 0 for false.
    void Bool(bool value) { U8(value ? 1 : 0); }
    // `count` zero bytes (padding).
    void Zero(u32 count)
    {
        if (u8* b = Take(count))
            for (u32 i = 0; i < count; ++i)
                b[i] = 0;
    }

    // Bytes written so far.
    u32 Offset() const { return mOffset; }
    // True once a field did not fit.
    bool Failed() const { return mbFailed; }

private:
    u8* Take(u32 count)
    {
        if (mbFailed || count > mSize - mOffset) {
            mbFailed = true;
            return nullptr;
        }
        u8* b = mpData + mOffset;
        mOffset += count;
        return b;
    }

    u8* mpData;
    u32 mSize;
    u32 mOffset = 0;
    bool mbFailed = false;
};

// The matching bounded read cursor. A field that is not there whole sets the failure flag and reads as zero;
// once failed, every later field reads as zero too.
class zkBEReader {
public:
    zkBEReader(const void* p, u32 size) : mpData(static_cast<const u8*>(p)), mSize(p != nullptr ? size : 0) {}

    u8 U8()
    {
        const u8* b = Take(1);
        return b != nullptr ? b[0] : 0;
    }
    u16 U16()
    {
        const u8* b = Take(2);
        return b != nullptr ? ReadBE16(b) : 0;
    }
    u32 U32()
    {
        const u8* b = Take(4);
        return b != nullptr ? ReadBE32(b) : 0;
    }
    s16 S16() { return static_cast<s16>(U16()); }
    s32 S32() { return static_cast<s32>(U32()); }
    f32 F32() { return std::bit_cast<f32>(U32()); }
    // One byte; any value but 0 is true.
    bool Bool() { return U8() != 0; }
    // Passes over `count` bytes (padding).
    void Skip(u32 count) { Take(count); }

    u32 Offset() const { return mOffset; }
    bool Failed() const { return mbFailed; }

private:
    const u8* Take(u32 count)
    {
        if (mbFailed || count > mSize - mOffset) {
            mbFailed = true;
            return nullptr;
        }
        const u8* b = mpData + mOffset;
        mOffset += count;
        return b;
    }

    const u8* mpData;
    u32 mSize;
    u32 mOffset = 0;
    bool mbFailed = false;
};
