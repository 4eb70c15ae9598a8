// The drawables' transforms, copies, boxes and animation controls, the animated and skinned kinds, and the ground
// heights and shadow opacity.
#include "global/src/render/DrawableObject.h"

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "global/src/world/WorldAnimController.h"
#include "global/src/world/WorldManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a drawable's orientation, translation and scale into a cached world matrix and submits the
// animated kinds from their controller's pose. Static models draw at the world matrix, bone-driven
// ones at a pose node's matrix, and skinned ones as duplicated packets of the controller's model.
// Animation calls pass through GetAnimController, so a kind without a controller ignores them.
// Boxes are measured from the raw vertex streams. The ground height and shadow opacity are
// file-wide values shared by all drawables.
f32 s_coPlanarZ = 0.1f;
f32 s_planarShadowOpacity = 0.3f;

zkVector3 PositionAt(const glModelStream& s, u32 i)
{
    // The element is found by byte offset and copied out with memcpy, so the stream needs no
    // particular alignment.
    const u8* p = static_cast<const u8*>(s.address) + static_cast<size_t>(i) * s.stride;
    zkVector3 v;
    if (s.stride == 12) {
        std::memcpy(v.e, p, sizeof(v.e));
    } else {
        s16 c[3];
        std::memcpy(c, p, sizeof(c));
        // A stored 192 becomes 192 / 128 = 1.5.
        v.Set(c[0] / 128.0f, c[1] / 128.0f, c[2] / 128.0f);
    }
    return v;
}

} // namespace

bool DrawableModel::sbBallShadowDisabled = false;

const zkMatrix4& DrawableObject::GetWorldMatrix() const
{
    // Code that writes orientation, translation or scale must clear the flag, or the old matrix is
    // returned here.
    if (!m_worldMatrixUpToDate) {
        zkMatrix4 scale;
        zkMatrix4 rotation;
        zkMakeScaleMatrix(scale, m_scale, m_scale, m_scale);
        zkQuatToMatrix(rotation, m_orientation);
        rotation.SetTranslation(m_translation);
        // Scale comes first in the product, so the translation row is not scaled: scale 2 at x = 5
        // still stands at x = 5.
        zkMultMatrices(m_matWorld, scale, rotation);
        m_worldMatrixUpToDate = true;
    }
    return m_matWorld;
}

void DrawableObject::SetAnimation(const char* name, ePlayMode mode)
{
    if (WorldAnimController* c = GetAnimController())
        c->SetAnimation(name, mode);
}

void DrawableObject::SetAnimationSpeed(f32 speed)
{
    if (WorldAnimController* c = GetAnimController())
        c->m_fSpeed = speed;
}

f32 DrawableObject::GetAnimationTime() const
{
    const WorldAnimController* c = GetAnimController();
    return c != nullptr ? c->GetAnimationTime() : 0.0f;
}

void DrawableObject::SetAnimationTime(f32 t)
{
    if (WorldAnimController* c = GetAnimController())
        c->SetAnimationTime(t);
}

DrawableObject* DrawableModel::Clone() const
{
    auto* copy = new DrawableModel(*this);
    copy->m_uObjectFlags |= eOF_VISIBLE | eOF_DYNAMIC;
    return copy;
}

void DrawableModel::DrawPlanarShadow()
{
    if (m_pModel == nullptr)
        return;
    // The flattening changes its model in place, so it gets a duplicate and m_pModel stays intact.
    // Opacity 0.3 with translucency 0.5 gives 0.15.
    glModel* copy = glModelDupNoStreams(m_pModel, true, false);
    if (copy != nullptr)
        DrawPlanarShadow(copy, GetWorldMatrix(), GetPlanarShadowOpacity() * m_translucency, true, false);
}

void DrawableModel::GetAABBDimensions(AABBDimensions& out) const
{
    out = AABBDimensions{};
    // Stays true until one vertex is read, across packets, so the zeroed box never counts as a
    // point.
    bool first = true;
    for (u32 k = 0; m_pModel != nullptr && k < m_pModel->numPackets; ++k) {
        const glModelPacket& p = m_pModel->packets[k];
        // Positions are three floats (a 12-byte stride) or three 16-bit values in 1/128 units.
        if (p.numStreams == 0 || p.streams == nullptr || p.streams[0].address == nullptr || p.streams[0].stride < 6)
            continue;
        const u16* indices = dlGetIndices(p.indexBuffer);
        for (u32 i = 0; i < p.numVertices; ++i) {
            // With an index buffer, numVertices counts indices and a shared vertex is simply
            // measured again; without one, the stream is read in order.
            const zkVector3 v = PositionAt(p.streams[0], indices != nullptr ? indices[i] : i);
            for (int c = 0; c < 3; ++c) {
                out.mMin.e[c] = first ? v.e[c] : std::min(out.mMin.e[c], v.e[c]);
                out.mMax.e[c] = first ? v.e[c] : std::max(out.mMax.e[c], v.e[c]);
            }
            first = false;
        }
    }
    for (int c = 0; c < 3; ++c)
        out.mDim.e[c] = out.mMax.e[c] - out.mMin.e[c];
}

DrawableObject* DrawableTmModel::Clone() const
{
    // The controller pointer is copied too, so an animation set on the clone also changes the
    // original.
    auto* copy = new DrawableTmModel(*this);
    copy->m_uObjectFlags |= eOF_VISIBLE | eOF_DYNAMIC;
    return copy;
}

void DrawableTmModel::Draw()
{
    m_uObjectFlags |= eOF_DYNAMIC;
    if (m_pAnimController == nullptr)
        return;
    const cPoseAccumulator* pose = m_pAnimController->m_pPoseAccumulator;
    // The unsigned comparison rejects a bone equal to the node count: bone 12 of 12 nodes draws
    // nothing.
    if (pose == nullptr || m_uAnimBoneIndex >= static_cast<u32>(pose->GetNumNodes()))
        return;
    DrawModel(*pose->GetNodeMatrix(static_cast<s32>(m_uAnimBoneIndex)));
}

void DrawableSkinModel::Draw()
{
    if (m_pAnimController == nullptr)
        return;
    const bool lit = (m_uObjectCreationFlags & eOC_NO_LIGHT) == 0;
    GLUserBlock* light = lit && m_pWorldContext != nullptr ? m_pWorldContext->m_pIntensityData : nullptr;
    const glModel* skinned = m_pAnimController->GetSkinnedModel(glGetProgram(lit ? "3d pointlit" : "3d unlit"), light);
    if (skinned == nullptr)
        return;
    u32 matrix = GL_INVALID_MATRIX;
    // A ganged model takes one matrix, allocated once and shared by its packets; otherwise each
    // packet keeps its own.
    if (m_pAnimController->m_bIsGanged) {
        matrix = glAllocMatrix();
        glSetMatrix(matrix, GetWorldMatrix());
    }
    const u32 ramp = glGetTexture("global/lightramp");
    for (u32 i = 0; i < skinned->numPackets; ++i) {
        glModelPacket* copy = glModelPacketDup(&skinned->packets[i], false);
        // Packets attached before a failed duplicate stay in the view.
        if (copy == nullptr)
            return;
        if (m_pAnimController->m_bIsGanged)
            copy->state.matrix = matrix;
        // The ramp goes into the duplicate's state, leaving the controller's model unchanged; the
        // texconfig bit goes with the slot.
        copy->state.texture[GLTT_BumpLocal] = ramp;
        copy->state.texconfig |= GLTT_BumpLocal_bit;
        glViewAttachPacket(GLV_WorldShadowed, copy);
    }
}

f32 DrawableSkinModel::GetAnimationDuration() const
{
    return m_pAnimController != nullptr ? m_pAnimController->GetAnimationDuration() : 0.0f;
}

void SetCoPlanarZ(f32 z)
{
    s_coPlanarZ = z;
}

f32 GetCoPlanarZ()
{
    return s_coPlanarZ;
}

f32 GetCoPlanar0Z()
{
    return 1.0f / 24.0f;
}

void SetPlanarShadowOpacity(f32 opacity)
{
    s_planarShadowOpacity = opacity;
}

f32 GetPlanarShadowOpacity()
{
    return s_planarShadowOpacity;
}
