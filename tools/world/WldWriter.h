// The writer of world files (".wld"): the level's placed objects, lights, helper points of both forms and its
// physics elements, in the big-endian layout global/src/world/WorldFileFormat.h describes. Shared by the tests,
// the fuzz seeds, the zkworld tool and the data build.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/physics/CphWriter.h"

#include <array>
#include <string>
#include <vector>

using WldMatrix = std::array<f32, 16>; // rows; the translation is the fourth
constexpr WldMatrix kWldIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct WldObject {
    std::string mName;   // its lower-case hash is the object's hash unless mHash is set
    u32 mHash = 0;       // 0: from the name
    std::string mModel;  // its lower-case hash names the model
    u32 mShadowId = 0xFFFFFFFFu;
    u32 mCreationFlags = 0;
    u32 mRenderLayer = 0;
    f32 mRadius = 1.0f;
    WldMatrix mMatrix = kWldIdentity;
};

struct WldLight {
    std::string mName;
    u32 mHash = 0; // 0: the lower-case hash of the name
    f32 mIntensity = 1.0f;
    f32 mAttenuationStart = 0.0f;
    f32 mAttenuationEnd = 0.0f;
    f32 mColour[3] = {1.0f, 1.0f, 1.0f};
    u32 mEmitFlags = 0;
    WldMatrix mMatrix = kWldIdentity;
};

struct WldHelper {
    std::string mName;     // second form: "<level>/<name>"
    u32 mHash = 0;         // 0: the lower-case hash of the name
    bool mSecondForm = false;
    WldMatrix mMatrix = kWldIdentity;
};

struct WldFile {
    std::vector<WldObject> mObjects;
    std::vector<WldLight> mLights;
    std::vector<WldHelper> mHelpers;
    std::vector<CphElement> mPhysics; // none: no physics container
};

// The file: the outer chunk, then objects, lights, helpers (in their order) and the physics container. Names are
// cut to their fields.
std::vector<u8> WriteWorldFile(const WldFile& file);

// Reads the readable source of a world file ('#' starts a comment; a name with spaces is written in double
// quotes; a placement is "at X Y Z" with an optional "scale S" and "turn DEGREES" about z):
//   object NAME MODEL [flags HEX] [layer N] [radius R] [at X Y Z]
//   light NAME INTENSITY R G B [flags HEX] [atten START END] [at X Y Z]
//   helper NAME [scale S] [at X Y Z]          first form
//   helper2 NAME [scale S] [at X Y Z]         second form ("<level>/<name>")
//   physics NAME PARENT sphere|capsule RADIUS HEIGHT [X Y Z]
// False with "line N: reason" in *pError on the first bad line.
bool ParseWldText(const std::string& text, WldFile* pOut, std::string* pError);
