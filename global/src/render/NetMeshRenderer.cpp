// The goal-net cloths' drawer.
#include "global/src/render/NetMeshRenderer.h"

#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include <algorithm>

namespace {

constexpr int kMaxVertices = 65535; // one model's vertices
constexpr eGLView kWorldView = GLV_Unshadowed;

// Strip entries [first, first + count) as one model.
bool AttachStrip(const NetMesh& net, int first, int count)
{
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    if (!writer.Begin(count, GLP_TriStrip, 3, streams, false))
        return false;
    for (int i = first; i < first + count; ++i) {
        const int particle = net.m_TriStripIndices[i];
        if (particle >= net.m_NumParticles)
            return false;
        const shortVector2 uv = net.m_v2TextureCoords[particle];
        writer.Colour(zkColour{{255, 255, 255, 255}});
        writer.Texcoord(uv.x, uv.y);
        writer.Vertex(net.m_v3Position[particle]);
    }
    if (!writer.End())
        return false;
    glViewAttachModel(kWorldView, writer.GetModel());
    return true;
}

} // namespace

bool RenderNetMesh(const NetMesh& net)
{
    if (!net.mbInitialized || net.m_NumTriStripIndices < 3)
        return true;
    glStateBundle saved;
    glStateSave(saved);
    const u32 raster = glHandleizeRasterState();
    const u64 texture = glHandleizeTextureState();
    // Seen from inside and outside the goal alike.
    glSetDefaultState(true);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(NetMesh::sNetTextureHandle, GLTT_Diffuse);
    bool ok = true;
    // A strip split anywhere goes on two entries back; its later triangles may face the other way, which
    // without culling shows the same.
    for (int first = 0; ok && first + 2 < net.m_NumTriStripIndices; first += kMaxVertices - 2)
        ok = AttachStrip(net, first, std::min(kMaxVertices, net.m_NumTriStripIndices - first));
    glUnHandleizeRasterState(raster);
    glUnHandleizeTextureState(texture);
    glStateRestore(saved);
    return ok;
}

void RenderNetMeshes()
{
    if (!NetMesh::s_bAnimatedNetMeshEnabled)
        return;
    for (const NetMesh* net : {NetMesh::spPositiveXNetMesh, NetMesh::spNegativeXNetMesh})
        if (net != nullptr)
            RenderNetMesh(*net);
}
