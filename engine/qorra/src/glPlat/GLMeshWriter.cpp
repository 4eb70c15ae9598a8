// The console formats of the mesh writer's attributes and its end-of-mesh flush.
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "platform/os/OS.h"

#include <cstring>

// Packs vertex attributes into the streams that Element hands out, then writes the finished
// streams back to main memory. An attribute call advances elementCount even when Element returns
// null and nothing is stored.
bool GLMeshWriter::End()
{
    if (!GLMeshWriterCore::End())
        return false;
    for (glModelStream& s : stream)
        if (s.id != GLStream_Invalid)
            DCStoreRangeNoSync(s.address, static_cast<u32>(maximumVerts) * s.stride);
    // The stores above do not wait, so one sync after the loop covers every stream.
    PPCSync();
    return true;
}

void GLMeshWriter::Texcoord(s16 s, s16 t)
{
    if (u8* p = Element(GLStream_Diffuse, 4)) {
        const s16 st[2] = {s, t};
        std::memcpy(p, st, 4);
    }
    ++elementCount;
}

void GLMeshWriter::Texcoord(const zkVector2& uv)
{
    Texcoord(zkFloatToInt<s16>(uv.x * 1024.0f), zkFloatToInt<s16>(uv.y * 1024.0f));
}

void GLMeshWriter::Normal(const zkVector3& n)
{
    // For n = (0, 3, 4), r is 1/5 and the stored bytes are 0, 38 and 51.
    const f32 r = zkRecipSqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (u8* p = Element(GLStream_Normal, 3)) {
        const s8 b[3] = {zkFloatToInt<s8>(64.0f * r * n.x), zkFloatToInt<s8>(64.0f * r * n.y),
                         zkFloatToInt<s8>(64.0f * r * n.z)};
        std::memcpy(p, b, 3);
    }
    ++elementCount;
}
