// The files of a small model transition written by the project's writers: a skeleton of a root with two leaf
// children, a clip of 45 keys and a model whose one part hangs on the first leaf: a 10 x 10 square at z = 0.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "tools/gl/GlgWriter.h"
#include "tools/sanim/SAnimWriter.h"

#include <vector>

namespace transition_test {

inline std::vector<u8> RingSkeleton(bool childless = false)
{
    SkeletonDesc s;
    s.mName = "ring";
    s.mHash = 0x5151;
    const char* names[] = {"ring", "left", "right"};
    for (int i = 0; i < (childless ? 1 : 3); ++i) {
        SkeletonBone b;
        b.mName = names[i];
        b.mParent = i == 0 ? -1 : 0;
        b.mMirror = i;
        s.mBones.push_back(b);
    }
    ChunkWriter w;
    WriteSkeleton(w, s);
    return w.Data();
}

inline std::vector<u8> RingClip(s32 keys = 45)
{
    ClipDesc c;
    c.mName = "ring";
    c.mNumKeys = keys;
    c.mSignature = 0x5151;
    c.mNodes.resize(3);
    ChunkWriter w;
    WriteClip(w, c);
    return w.Data();
}

// Corners (0, 0), (10, 0), (10, 10), (0, 10), listed (0, 0), (10, 10), (10, 0), (0, 10).
inline std::vector<u8> RingModel(const char* node = "left")
{
    GlgPacket p;
    p.m_numVertices = 4;
    p.m_primType = GLP_LineStrip;
    GlgStream pos{GLStream_Position, 12, {}};
    const f32 corners[4][2] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    for (const auto& c : corners) {
        AppendBEF32(pos.m_data, c[0]);
        AppendBEF32(pos.m_data, c[1]);
        AppendBEF32(pos.m_data, 0.0f);
    }
    p.m_streams = {pos};
    GlgBundle b;
    b.m_models = {GlgModel{zkStringLowerHash(node), {p}}};
    return BuildModelFile({b}, true);
}

} // namespace transition_test
