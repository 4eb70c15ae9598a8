// The camera animation file (".cam"): one outer chunk whose children hold the key count and then, per key, the
// camera position, target, field of view, a spare value and the orientation, all big-endian floats. Shared by
// the reader (cAnimCamera.cpp) and the writer (tools/camera).
#pragma once

#include "engine/global/src/core/zkTypes.h"

constexpr u32 kCamFileChunk = 0x80015500u;   // the outer chunk (its type is not checked)
constexpr u32 kCamCountChunk = 0x15508u;     // u32 key count N; must come before the data chunks
constexpr u32 kCamPositionChunk = 0x15509u;  // N x (x, y, z)
constexpr u32 kCamTargetChunk = 0x1550Cu;    // N x (x, y, z)
constexpr u32 kCamFovChunk = 0x1550Fu;       // N x degrees
constexpr u32 kCamValueChunk = 0x15510u;     // N x the spare value
constexpr u32 kCamRotationChunk = 0x15511u;  // N x quaternion (x, y, z, w)

constexpr float kCamKeysPerSecond = 30.0f;
