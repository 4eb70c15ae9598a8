// The console's mesh writer: texture coordinates as 16-bit fixed point with 10 fractional bits, normals as three
// signed bytes with 6 fractional bits, and the streams stored out of the data cache at End.
#pragma once

#include "engine/global/src/gl/GLMeshWriterCore.h"

class GLMeshWriter : public GLMeshWriterCore {
public:
    // Returns false, flushing nothing, unless exactly the declared vertices were written.
    bool End() override;
    // The unit normal of n (n must not be zero), each component times 64, truncated.
    void Normal(const zkVector3& n) override;
    // (u x 1024, v x 1024), truncated toward zero (saturating at the 16-bit limits).
    void Texcoord(const zkVector2& uv) override;
    // Values already in the console's format.
    void Texcoord(s16 s, s16 t);
};
