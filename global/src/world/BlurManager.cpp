// Motion trails.
#include "global/src/world/BlurManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/ReplayManager.h"

#include <cmath>
#include <new>

namespace {

constexpr float kFlimmerOffset = 0.01f;    // the whole trail is lifted by this height
constexpr float kMinSpacingSquared = 0.0025f; // points closer than 0.05 to the last stored one are not stored
constexpr float kMinMotionSquared = 0.01f;  // slower than 0.1 makes no pair
constexpr float kAlignedWithView = 0.99f;  // motion this close to the line of sight keeps the last offset
constexpr float kBlendedPeakAlpha = 90.0f; // alpha-blended trails at their head
constexpr int kMinEntries = 2;
constexpr u32 kHandlersPerBlock = 16;

BasicSlotPool<BlurHandler> sPool(kHandlersPerBlock, kHandlersPerBlock);

zkVector3 Add(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x + b.x, a.y + b.y, a.z + b.z}}};
}
zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}
zkVector3 Scale(const zkVector3& a, float s)
{
    return {{{a.x * s, a.y * s, a.z * s}}};
}
float Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return {{{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}}};
}
BlurHandler::PointPair Lerp(const BlurHandler::PointPair& a, const BlurHandler::PointPair& b, float t)
{
    BlurHandler::PointPair out;
    for (int i = 0; i < 2; ++i)
        out.p[i] = Add(Scale(a.p[i], 1.0f - t), Scale(b.p[i], t));
    return out;
}

// The frame-blend factor of the snapshot drawn this frame; negative when there is none.
float DrawnFrameBlend()
{
    const RenderSnapshot* drawn = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    return drawn != nullptr ? drawn->mFrameBlendPercent : -1.0f;
}

} // namespace

BlurHandler* BlurManager::m_activeBlurHandler = nullptr;

void BlurHandler::Die(float timeToDie)
{
    m_bDying = true;
    m_fTimeToDie = timeToDie > 0.0f ? timeToDie : 0.0f;
    m_fDyingTimer = m_fTimeToDie;
}

int BlurHandler::GetNumPairs() const
{
    const int n = m_nInsertIndex - m_nTrailEndPointer;
    return n < 0 ? n + m_maxPositionEntries : n;
}

const BlurHandler::PointPair& BlurHandler::GetPair(int k) const
{
    return m_pointRingBuffer[(m_nTrailEndPointer + k) % m_maxPositionEntries];
}

bool BlurHandler::ConstructViewOrientedPoints(const zkVector3& position, const zkVector3& direction,
                                              PointPair& out) const
{
    const float lengthSquared = Dot(direction, direction);
    if (lengthSquared < kMinMotionSquared)
        return false;
    const zkVector3 d = Scale(direction, 1.0f / std::sqrt(lengthSquared));
    zkVector3 v;
    cCameraManager::GetViewVector(v);
    zkVector3 offset;
    const zkVector3 side = Cross(d, v);
    const float sideSquared = Dot(side, side);
    if (Dot(v, d) < kAlignedWithView && sideSquared > 0.0f) {
        offset = Scale(side, m_fLineWidth / std::sqrt(sideSquared));
    } else {
        // Moving along the line of sight: the ribbon keeps the width it last had on screen.
        if (m_pLastPoint == nullptr)
            return false;
        offset = Scale(Sub(m_pLastPoint->p[0], m_pLastPoint->p[1]), 0.5f);
    }
    out.p[0] = Add(position, offset);
    out.p[1] = Sub(position, offset);
    return true;
}

void BlurHandler::AddViewOrientedPoint(const zkVector3& position, const zkVector3& direction)
{
    PointPair pair;
    if (!ConstructViewOrientedPoints(position, direction, pair)) {
        if (m_nTrailEndPointer != m_nInsertIndex)
            m_nTrailEndPointer = (m_nTrailEndPointer + 1) % m_maxPositionEntries;
        return;
    }
    m_pointFinal = pair;
    if (m_pLastPoint != nullptr) {
        const zkVector3 moved = Sub(pair.p[0], m_pLastPoint->p[0]);
        if (Dot(moved, moved) < kMinSpacingSquared)
            return;
    }
    m_pointRingBuffer[m_nInsertIndex] = pair;
    m_pLastPoint = &m_pointRingBuffer[m_nInsertIndex];
    m_nInsertIndex = (m_nInsertIndex + 1) % m_maxPositionEntries;
    if (m_nInsertIndex == m_nTrailEndPointer)
        m_nTrailEndPointer = (m_nTrailEndPointer + 1) % m_maxPositionEntries;
}

bool BlurHandler::RenderMesh(u32 textureHash) const
{
    const int n = GetNumPairs();
    if (n < 2)
        return false;
    const float fade = m_bDying && m_fTimeToDie > 0.0f ? m_fDyingTimer / m_fTimeToDie : (m_bDying ? 0.0f : 1.0f);

    const glStateScope keep;
    glSetDefaultState(true);
    const u32 matrix = glAllocMatrix();
    if (matrix == GL_INVALID_MATRIX)
        return false;
    zkMatrix4 lift;
    lift.SetIdentity();
    lift.SetTranslation({{{0.0f, 0.0f, kFlimmerOffset}}});
    glSetMatrix(matrix, lift);
    glSetCurrentMatrix(matrix);
    glSetRasterState(GLS_AlphaBlend, m_bAdditive ? GLB_Additive : GLB_Standard);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_AlphaTestRef, 0);
    glSetRasterState(GLS_DepthWrite, 0);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(textureHash, GLTT_Diffuse);
    glSetCurrentProgram(glGetProgram("3d unlit"));

    // The two end pairs follow the object between simulation steps.
    const float b = m_bDying ? -1.0f : DrawnFrameBlend();
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    if (!writer.Begin(2 * n, GLP_TriStrip, 3, streams, false))
        return false;
    for (int k = 0; k < n; ++k) {
        PointPair pair = GetPair(k);
        if (b >= 0.0f && k == 0)
            pair = Lerp(pair, GetPair(1), b);
        else if (b >= 0.0f && k == n - 1)
            pair = Lerp(GetPair(n - 2), pair, b);
        const float u = static_cast<float>(k) / static_cast<float>(n);
        zkColour colour;
        if (m_bAdditive) {
            const u8 c = static_cast<u8>(255.0f * fade);
            colour = {{c, c, c, c}};
        } else {
            colour = {{255, 255, 255, static_cast<u8>(kBlendedPeakAlpha * fade * u)}};
        }
        for (int side = 0; side < 2; ++side) {
            writer.Colour(colour);
            writer.Texcoord(zkVector2{{{u, static_cast<float>(side)}}});
            writer.Vertex(pair.p[side]);
        }
    }
    if (!writer.End())
        return false;
    glViewAttachModel(GLV_Particles, 5, writer.GetModel());
    return true;
}

BlurHandler* BlurManager::GetNewHandler(const char* textureName, float lineWidth, int maxPoints, bool additive)
{
    if (maxPoints <= 0) {
        zkPrintf("Error: a motion trail of %d points asked for; it keeps %d\n", maxPoints, kMinEntries);
        maxPoints = kMinEntries;
    }
    void* slot = sPool.Allocate();
    if (slot == nullptr)
        return nullptr;
    BlurHandler* h = new (slot) BlurHandler;
    h->m_bAdditive = additive;
    h->m_uTexHashID = zkStringLowerHash(textureName != nullptr ? textureName : "");
    h->m_fLineWidth = lineWidth;
    h->m_maxPositionEntries = maxPoints;
    h->m_pointRingBuffer = new BlurHandler::PointPair[static_cast<size_t>(maxPoints)];
    zkDLRingAddEnd(m_activeBlurHandler, h);
    return h;
}

void BlurManager::Free(BlurHandler* handler)
{
    zkDLRingRemove(m_activeBlurHandler, handler);
    delete[] handler->m_pointRingBuffer;
    handler->~BlurHandler();
    sPool.Free(handler);
}

void BlurManager::DestroyHandler(BlurHandler* handler, float timeToDie)
{
    if (handler == nullptr || !zkDLRingValidateContainsElement(m_activeBlurHandler, handler))
        return;
    if (timeToDie > 0.0f)
        handler->Die(timeToDie);
    else
        Free(handler);
}

void BlurManager::Update(float dt)
{
    zkCallTrace::Record("BlurManager::Update", dt);
    if (m_activeBlurHandler == nullptr)
        return;
    // Walk from the first to the last; the last is fixed before the walk so that freeing does not move the end.
    BlurHandler* last = m_activeBlurHandler;
    BlurHandler* h = last->next;
    for (;;) {
        BlurHandler* following = h->next;
        const bool wasLast = h == last;
        if (h->m_bDying) {
            h->m_fDyingTimer -= dt;
            if (h->m_fDyingTimer < 0.0f)
                h->m_fDyingTimer = 0.0f;
        }
        if (h->m_bDying && h->m_fDyingTimer <= 0.0f)
            Free(h);
        else
            h->RenderMesh(h->m_uTexHashID);
        if (wasLast || m_activeBlurHandler == nullptr)
            break;
        h = following;
    }
}

size_t BlurManager::GetNumHandlers()
{
    return zkDLRingCountElements(m_activeBlurHandler);
}

void BlurManager::Shutdown()
{
    zkCallTrace::Record("BlurManager::Shutdown");
    while (m_activeBlurHandler != nullptr)
        Free(m_activeBlurHandler);
    SlotPoolBase::BaseFreeBlocks(&sPool, BasicSlotPool<BlurHandler>::kEntrySize);
}

namespace {
// Trails still live when the program ends go with it.
struct FreeAtExit {
    ~FreeAtExit()
    {
        while (BlurManager::m_activeBlurHandler != nullptr)
            BlurManager::DestroyHandler(BlurManager::m_activeBlurHandler, 0.0f);
    }
} sFreeAtExit;
} // namespace
