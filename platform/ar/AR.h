// Audio RAM: a 16 MB address space above a fixed base, handed out last-in first-out; the audio-RAM queue and the
// audio interface have nothing to do on this machine and only count their calls.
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

// Tests: how often the named no-op ("ARQInit", "ARQReset", "ARQSetChunkSize", "AIInit", "AIReset") ran, and the
// last chunk size set; ARHostClearCalls starts the counts afresh.
u32 ARHostCallCount(const char* pName);
u32 ARHostChunkSize();
void ARHostClearCalls();
