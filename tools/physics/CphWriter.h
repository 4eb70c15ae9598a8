// The writer of character physics element files (".cph"): one container holding the element count chunk and
// the chunk of 160-byte big-endian element records, as engine/global/src/physics reads them. Shared by the
// tests, the zkcph tool and the data build.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/bundle/BundleWriter.h"

#include <string>
#include <vector>

struct CphElement {
    f32 mMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // rows; the translation is the fourth
    std::string mName;        // its hash is the plain string hash of the name
    std::string mParentName;  // its hash is the lower-case string hash
    u32 mPrimitiveType = 1;   // 1 sphere, 2 capsule
    f32 mWidth = 0.0f;
    f32 mLength = 0.0f;
    f32 mHeight = 0.0f;       // a capsule's length
    f32 mRadius = 0.0f;
};

// The container type the writer uses.
constexpr u32 kCphContainerType = 0x8001D000u;

// Writes the container: the count of `elements`, then their records (names cut to 31 characters).
void WriteCharacterPhysicsFile(ChunkWriter& w, const std::vector<CphElement>& elements);

// Reads the readable source: one element per line, "name parent type radius height [x y z]" (type "sphere" or
// "capsule", the placement a translation), blank lines and lines starting with '#' skipped. False with a message
// in *pError on a bad line.
bool ParseCphText(const std::string& text, std::vector<CphElement>* pOut, std::string* pError);
