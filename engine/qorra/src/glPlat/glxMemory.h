// The back end's render memory: a resource heap released back to marks in 16 levels, and two parities of frame
// pools (vertex and header) used in alternate frames. Both are aligned bump allocators; matrix handles name
// 64-byte blocks of them.
#pragma once

#include "engine/global/src/gl/glMemory.h"

// Statistics of one resource level: bytes requested per kind (alignment padding not counted).
struct GLXMemoryInfo {
    u32 m_uBytes[GLM_Num];
    u32 m_uTexBundle; // nothing adds to it; the usage report subtracts it from the texture bytes
};

constexpr s32 GLX_RESOURCE_LEVELS = 16;

// Takes the heap and the pools from the engine's heaps, sized by "resource total memory", "frame vertex
// memory" and "frame header memory" (megabytes) in the global configuration when present. False when a block
// cannot be had. Calling it again gives the earlier blocks back first and starts empty at level 0, with the
// texture levels, shader constants and inventory released to level 0 as well.
bool glxInitMemory();
// 32-byte aligned memory of at least `size` bytes. Exhaustion prints "out of resource memory (kind)" or "out of
// frame memory (kind)" and stops the program.
void* glplatResourceAlloc(u32 size, eGLMemory kind);
void* glplatFrameAlloc(u32 size, eGLMemory kind);
// The mark holds the bytes in use (high half) and the level it was taken at (low half). A mark beyond the last
// level, or a release to a level above the current one, is refused with an "Error: " line.
u64 glplatResourceMark();
void glplatResourceRelease(u64 mark);
bool glplatResourceMarkIsOpen(u64 mark);
// Flips to the other parity and empties its pools (end of every frame sent or abandoned).
void glplatFrameAllocNextFrame();
// Around an asset load: notes the free resource bytes, then reports what the load used under `label`.
void glx_FreeMemory0();
void glx_FreeMemory1(const char* label);

// Matrix handles: a region tag in bit 31 (0 the resource heap, 1 the header pools) and the offset into that
// region in 32-byte units. 0xFFFFFFFF is no matrix.
constexpr u32 GLX_NO_HANDLE = 0xFFFFFFFFu;
u32 glxHandleFromAddress(const void* p);
// The address a handle names when `size` bytes from it lie inside its region, else null.
void* glxAddressFromHandle(u32 handle, u32 size);

// Inspection for tests and reports.
u32 glxGetResourceUsed();
u32 glxGetResourceCapacity();
s32 glxGetResourceLevel();
const GLXMemoryInfo& glxGetMemoryInfo(s32 level);
u32 glxGetFrameUsed(eGLMemory kind);
u32 glxGetFrameCapacity(eGLMemory kind);
s32 glxGetFrameParity();
// The sum over the open levels of every counter, in bytes (the usage report's total).
u32 glxGetResourceTotal();
