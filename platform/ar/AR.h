// Audio RAM: a 16 MB address space above a fixed base, handed out last-in first-out; the audio-RAM queue and the
// audio interface's set-up have nothing to do on this machine and only count their calls. The audio interface's
// buffer hand-over is real: at each block the sound kit's pump runs the registered buffer-done callback, which
// queues the block's output buffer (160 stereo 16-bit pairs); what is queued last is what is heard.
#pragma once

#include "platform/base/PlatformTypes.h"

constexpr u32 AR_BASE_ADDRESS = 0x4000;        // the bottom of audio RAM is the kit's own
constexpr u32 AR_SIZE = 16u * 1024u * 1024u;
constexpr u32 AR_ALIGN = 32;

// Starts the allocator with room for `entries` blocks (the table itself is not written; null is allowed).
// Returns the base address. A second ARInit without ARReset keeps the blocks.
u32 ARInit(u32* pBlockTable, u32 entries);
// Returns the base of a new block of `size` bytes (rounded up to 32), or 0 when the table is full, the space
// runs out or ARInit was not called.
u32 ARAlloc(u32 size);
// Frees the most recent block; returns its address and its size through pLength (may be null), or 0 when
// there is none.
u32 ARFree(u32* pLength);
u32 ARGetBaseAddress();
// Drops every block; ARInit must be called again.
void ARReset();

void ARQInit();
void ARQReset();
void ARQSetChunkSize(u32 size);
void AIInit(u8* pStack);
void AIReset();

// The buffer-done callback, run once a block by the sound kit's pump. Returns the callback it replaces (null for
// none). The kit registers its own when it starts and puts the previous one back when it quits.
using AIDCallback = void (*)();
AIDCallback AIRegisterDMACallback(AIDCallback callback);
// Queues the next output buffer: `length` bytes of interleaved stereo 16-bit pairs at pStart (a host address;
// the buffer must stay valid until another is queued).
void AIInitDMA(void* pStart, u32 length);
// The buffer queued last and its length (null and 0 before any).
void* AIGetDMAStartAddr();
u32 AIGetDMALength();
// The sound kit's pump: the callback registered now (null for none).
AIDCallback AIHostDMACallback();

// The audio interface's interrupt. With a sound device open, the mixer thread runs each block (the kit's work and
// the buffer-done callbacks) holding this lock; every kit call, and game code that shares state with a
// buffer-done callback, holds it too. Recursive: a callback may call the kit. Hold it briefly: while it is held
// the device is not fed.
class AIInterruptLock {
public:
    AIInterruptLock();
    ~AIInterruptLock();
    AIInterruptLock(const AIInterruptLock&) = delete;
    AIInterruptLock& operator=(const AIInterruptLock&) = delete;
};

// Tests: how often the named no-op ("ARQInit", "ARQReset", "ARQSetChunkSize", "AIInit", "AIReset") ran, and the
// last chunk size set; ARHostClearCalls starts the counts afresh.
u32 ARHostCallCount(const char* pName);
u32 ARHostChunkSize();
void ARHostClearCalls();
