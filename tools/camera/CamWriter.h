// The writer of camera animation files (".cam") and their readable source, in the big-endian layout
// global/src/camera/CamFileFormat.h describes. Shared by the tests, the fuzz seeds, zkcam and the data build.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

class ChunkWriter;

struct CamKey {
    f32 mPosition[3] = {};
    f32 mTarget[3] = {};
    f32 mRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // the camera's orientation in the world (x, y, z, w)
    f32 mFov = 40.0f;                             // degrees
    f32 mValue = 0.0f;                            // kept with the key, unused by the camera
};

// The orientation of a camera at `eye` looking at `target` with +z up (the rotation whose rows are the camera's
// right, up and backward axes in the world).
void CamLookRotation(const f32 eye[3], const f32 target[3], f32 out[4]);

// The key count and the five data chunks, as children of whatever chunk is open (a cut-scene's range holds them so).
void WriteCamChunks(ChunkWriter& w, const std::vector<CamKey>& keys);
// The whole file: the outer chunk around the children.
std::vector<u8> WriteCamFile(const std::vector<CamKey>& keys);

// Reads the readable source ('#' starts a comment):
//   key CX CY CZ TX TY TZ FOV [value V] [rotation X Y Z W]    one key; without a rotation it looks at the target
//   orbit KEYS X Y Z RADIUS HEIGHT FROM TO FOV                 KEYS keys round (X, Y, Z) at RADIUS and HEIGHT
//                                                              above it, from angle FROM to TO (degrees, from +x
//                                                              toward +y), each looking at the centre
// Keys are 1/30 s apart. False with "line N: reason" in *pError on the first bad line, or when there is no key.
bool ParseCamText(const std::string& text, std::vector<CamKey>* pOut, std::string* pError);
