// Replay handles of bound clips and retarget maps: 32-bit numbers that replay frames store in place of
// addresses. A handle is given when an object is bound and released when it is destroyed; handles are never
// reused within a run, so a frame that names a destroyed object finds nothing instead of a stale address.
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace SAnimHandles {

enum eKind : u8 { KIND_CLIP = 1, KIND_RETARGET = 2 };

// Largest handle given out; clip words in replay frames shift a handle left by one bit.
constexpr u32 kMaxHandle = 0x7FFFFFFFu;

// A new handle (1 and up) for `pObject`; 0 (none) once kMaxHandle handles have been given.
u32 Register(const void* pObject, eKind kind);
// Forgets a handle; 0 and unknown handles are ignored.
void Release(u32 handle);
// The object registered under `handle` with that kind, or null (0, released, unknown or another kind).
const void* Find(u32 handle, eKind kind);

} // namespace SAnimHandles
