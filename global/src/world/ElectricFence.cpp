// The electric fence's patches: where they go on the wall, their records, and their drawing.
#include "global/src/world/ElectricFence.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/world/SidelineExplodableManager.h"

#include <cmath>

namespace {

// Patch positions are snapped to this cell size so that the grid lines of separate patches fall on
// one common lattice along the wall.
constexpr float kCell = ElectricFence::sfGridTextureSize / ElectricFence::sfNumGridSquares; // 0.4375
constexpr float kHalf = 0.5f * ElectricFence::sfGridTextureSize;
constexpr float kHalfPi = 1.5707963267948966f;
// The corner strip has two vertices per column, one at the bottom and one at the top.
constexpr int kColumns = ElectricFenceGeometry::kNumVerts / 2;
// Blast of a character's hit when the match has no tuning: "Fusebug Medium Radius" x "Powerup Explosion Radius".
constexpr float kDefaultFusebugMediumRadius = 0.6f;
constexpr float kDefaultPowerupExplosionRadius = 2.0f;

// Each record ties one running effect to its wall patch. Emit creates the effect and appends the
// record, RenderElectricFence looks it up by controller on each update, and ElectricFenceFinished
// unlinks and frees it. Head and tail must both be null when the list is empty, since AppendRecord
// tests only the tail to decide where to link.
BasicSlotPool<ElectricFenceData> sElectricFencePool(16, 16);
ElectricFenceData* sActiveHead = nullptr;
ElectricFenceData* sActiveTail = nullptr;

float Snap(float v)
{
    // Rounds down, not towards zero: 1.0 becomes 0.875, but -0.1 becomes -0.4375.
    return kCell * std::floor(v / kCell);
}

float SignOf(float v)
{
    // Zero counts as positive, so multiplying by the result never collapses a wall coordinate to
    // 0.
    return v < 0.0f ? -1.0f : 1.0f;
}

// The wall point at arc offset `s` from P, in P's quadrant, at P's height.
zkVector3 WallPoint(const zkVector3& P, float s)
{
    const float X = cField::GetGoalLineX(1u), Y = cField::GetSidelineY(1u), R = cField::GetCornerRadius();
    // The wall is unrolled in the positive quadrant into one length u: 0 where the arc leaves the
    // goal line, Q where it meets the sideline, negative along the goal line and above Q along the
    // sideline. Snapping u instead of x and y keeps the cells evenly spaced round the bend.
    const float cx = X - R, cy = Y - R, Q = R * kHalfPi;
    const float ax = std::fabs(P.x), ay = std::fabs(P.y);
    float u;
    if (ax >= cx && ay >= cy)
        u = R * std::atan2(ay - cy, ax - cx);
    else if (ax < cx)
        u = Q + (cx - ax);
    else
        u = -(cy - ay);
    // Only the base is snapped, not `s`, so the columns of one strip keep their exact spacing.
    const float t = Snap(u) + ElectricFence::sfAlignmentOffset2 + s;
    float x, y;
    if (t <= 0.0f) {
        x = X;
        y = cy + t;
    } else if (t >= Q) {
        x = cx - (t - Q);
        y = Y;
    } else {
        const float a = zkAngleToRadians(zkRadiansToAngle(t / R));
        x = cx + R * std::cos(a);
        y = cy + R * std::sin(a);
    }
    // The signs mirror the result from the positive quadrant back into P's own.
    return {{{x * SignOf(P.x), y * SignOf(P.y), P.z}}};
}

// Samples the wall at even arc steps over one texture width centred on P, so the strip bends with
// the corner. The result is heap-allocated and passes to the record, whose FreeRecord deletes it.
ElectricFenceGeometry* MakeCornerStrip(const zkVector3& P)
{
    auto* g = new ElectricFenceGeometry;
    for (int i = 0; i < kColumns; ++i) {
        // Dividing by kColumns - 1 makes the last column land on exactly 1, so the strip spans the
        // full texture.
        const float f = static_cast<float>(i) / static_cast<float>(kColumns - 1);
        const zkVector3 W = WallPoint(P, -kHalf + ElectricFence::sfGridTextureSize * f);
        g->position[2 * i] = {{{W.x, W.y, P.z - kHalf}}};
        g->position[2 * i + 1] = {{{W.x, W.y, P.z + kHalf}}};
        g->texcoord[2 * i] = {{{f, 0.0f}}};
        g->texcoord[2 * i + 1] = {{{f, 1.0f}}};
        for (int k = 2 * i; k <= 2 * i + 1; ++k) {
            const zkVector3& p = g->position[k];
            // The normal is the direction from the world origin to the vertex, not the wall's
            // perpendicular; a vertex at the origin gets a zero normal instead of a division by
            // zero.
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            const float inv = length > 0.0f ? 1.0f / length : 0.0f;
            g->normal[k] = {{{p.x * inv, p.y * inv, p.z * inv}}};
        }
    }
    return g;
}

ElectricFenceData* FindRecord(const EmissionController* controller)
{
    for (ElectricFenceData* d = sActiveHead; d != nullptr; d = d->next)
        if (d->mpEmissionController == controller)
            return d;
    return nullptr;
}

// A pooled record of the effect's patch, appended at the tail; null when the pool gives none.
ElectricFenceData* AppendRecord(EmissionController* controller)
{
    void* slot = sElectricFencePool.Allocate();
    if (slot == nullptr)
        return nullptr;
    // The patch is computed from the controller's position at this moment, so the position has to
    // be set before the call.
    auto* d = new (slot) ElectricFenceData(ElectricFence::MakePatch(controller->GetPosition()));
    d->mpEmissionController = controller;
    d->next = nullptr;
    (sActiveTail != nullptr ? sActiveTail->next : sActiveHead) = d;
    sActiveTail = d;
    return d;
}

void FreeRecord(ElectricFenceData* d)
{
    // The geometry is deleted by hand before the destructor runs, and is null for flat patches,
    // which delete accepts. The record must already be unlinked from the list.
    delete d->mpGeometry;
    d->~ElectricFenceData();
    sElectricFencePool.Free(d);
}

void Emit(const char* groupName, const zkVector3& position, const zkVector3& direction, u32 owner)
{
    const EffectsGroup* group = fxGetGroup(groupName);
    // An owner whose effect from this group is still playing gets no second patch, so repeated
    // contact does not stack them.
    if (group == nullptr || EmissionManager::IsPlaying(owner, group))
        return;
    EmissionController* e = EmissionManager::Create(group, 0);
    if (e == nullptr)
        return;
    e->SetPosition(position);
    e->m_aFacing = AngleOfXY(direction.x, direction.y);
    e->m_uUserData = owner;
    // A null result is tolerated: RenderElectricFence tries to append again on its next call.
    AppendRecord(e);
    e->SetFinishedCallback(ElectricFenceFinished);
    e->SetUpdateCallback(RenderElectricFence);
}

void DrawFlat(const ElectricFenceData& d, u8 level)
{
    zkMatrix4 stand, turn, frame;
    zkMakeRotationMatrixX(stand, kHalfPi);
    zkMakeRotationMatrixZ(turn, zkAngleToRadians(AngleOfXY(d.mNormal.x, d.mNormal.y)));
    // With row vectors the quad is first stood upright and then turned about the vertical. The
    // translation is set afterwards so that it is not rotated.
    zkMultMatrices(frame, stand, turn);
    frame.SetTranslation(d.mPosition);
    glQuad3 quad;
    quad.SetupRotatedRectangle(ElectricFence::sfGridTextureSize, ElectricFence::sfGridTextureSize, frame, false,
                               false);
    quad.SetColour(level, level, level, 255);
    quad.Attach(GLV_ElectricFence, 1, true);
}

void DrawCorner(const ElectricFenceGeometry& g, u8 level)
{
    glSetCurrentProgram(glGetProgram("3d unlit"));
    const eGLStream streams[4] = {GLStream_Position, GLStream_Colour, GLStream_Normal, GLStream_Diffuse};
    GLMeshWriter writer;
    bool ok = writer.Begin(g.vertCount, GLP_TriStrip, 4, streams, false);
    for (int i = 0; ok && i < g.vertCount; ++i) {
        writer.Colour(zkColour{{level, level, level, 255}});
        writer.Normal(g.normal[i]);
        writer.Texcoord(g.texcoord[i]);
        writer.Vertex(g.position[i]);
    }
    // A failed Begin skips the loop and End, and a failed End attaches nothing, so an incomplete
    // strip is never drawn.
    if (ok && writer.End())
        glViewAttachModel(GLV_ElectricFence, 0, writer.GetModel());
}

} // namespace

namespace ElectricFence {

ElectricFenceData MakePatch(const zkVector3& point)
{
    const float X = cField::GetGoalLineX(1u), Y = cField::GetSidelineY(1u), R = cField::GetCornerRadius();
    const float dx = std::fabs(std::fabs(point.x) - X), dy = std::fabs(std::fabs(point.y) - Y);
    ElectricFenceData d;
    // A patch is curved only when the point lies within two corner radii of both walls; far from
    // either one, a flat quad is enough. The caller owns the geometry that a curved patch returns.
    d.mbIsFlat = dx > 2.0f * R || dy > 2.0f * R;
    d.mPosition = point;
    d.mPosition.z = Snap(point.z);
    if (!d.mbIsFlat) {
        // The strip carries the wall shape itself, so mPosition keeps the unsnapped x and y, and
        // mNormal is not set for corners.
        d.mpGeometry = MakeCornerStrip(d.mPosition);
    } else if (dx < dy) {
        d.mPosition.x = X * SignOf(point.x);
        // The magnitude is snapped and the sign put back, so both halves of the goal line mirror
        // each other: y of -1.0 snaps to -0.875 before the offset.
        d.mPosition.y = SignOf(point.y) * (Snap(std::fabs(point.y)) + sfAlignmentOffset1);
        // This vector runs along the wall, not out of it; DrawFlat uses its angle to turn the
        // quad's width into the wall's direction.
        d.mNormal = {{{0.0f, 1.0f, 0.0f}}};
    } else {
        d.mPosition.y = Y * SignOf(point.y);
        // Here the signed value is snapped, so -1.0 goes to -1.3125 and the cells run on unbroken
        // across the centre. Equal distances to both walls also end up in this branch.
        d.mPosition.x = Snap(point.x);
        d.mNormal = {{{1.0f, 0.0f, 0.0f}}};
    }
    return d;
}

ElectricFenceData* GetActiveList()
{
    return sActiveHead;
}

int GetNumActive()
{
    int n = 0;
    for (const ElectricFenceData* d = sActiveHead; d != nullptr; d = d->next)
        ++n;
    return n;
}

} // namespace ElectricFence

void EmitElectricFenceCharacterEffect(const zkVector3& position, const zkVector3& direction, u32 owner)
{
    zkCallTrace::Record("EmitElectricFenceCharacterEffect", static_cast<float>(owner));
    Emit("electric_fence_character", position, direction, owner);
    const GameTweaks* tweaks = g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
    // Without a match or its tuning the radius falls back to 0.6 x 2.0 = 1.2.
    const float radius = tweaks != nullptr ? tweaks->fFusebugMediumRadius * tweaks->fPowerupExplosionRadius
                                           : kDefaultFusebugMediumRadius * kDefaultPowerupExplosionRadius;
    // Runs even when Emit started nothing, so a hit during a playing effect still sets off nearby
    // explodables.
    SidelineExplodableManager::TriggerExplosions(position, radius);
}

void EmitElectricFenceBallEffect(const zkVector3& position, const zkVector3& direction, u32 owner)
{
    zkCallTrace::Record("EmitElectricFenceBallEffect", static_cast<float>(owner));
    zkVector3 at = position;
    const float X = cField::GetGoalLineX(1u);
    // Close to an end wall the effect itself is moved onto the goal line, so its particles and the
    // patch start from the same x.
    if (std::fabs(std::fabs(at.x) - X) < ElectricFence::kBallEndWallSnap)
        at.x = X * SignOf(at.x);
    Emit("electric_fence", at, direction, owner);
}

void RenderElectricFence(EmissionController* controller)
{
    if (controller == nullptr)
        return;
    const ElectricFenceData* d = FindRecord(controller);
    if (d == nullptr)
        d = AppendRecord(controller);
    if (d == nullptr)
        return;
    const float remaining = controller->GetRemainingTime();
    // Full brightness until the last sfFadeOutTime seconds, then linear: with half of that time
    // left, level is 127. The clamp below keeps a negative remaining time at 0.
    const float fade = remaining < ElectricFence::sfFadeOutTime ? remaining / ElectricFence::sfFadeOutTime : 1.0f;
    const u8 level = static_cast<u8>(zkFloatToInt<s32>(255.0f * std::fmax(0.0f, std::fmin(fade, 1.0f))));
    const glStateScope keep;
    glSetDefaultState(true);
    // Additive blending is why the fade lowers the colour and leaves alpha at 255: black adds
    // nothing. With depth writes off, overlapping patches do not hide each other.
    glSetRasterState(GLS_AlphaBlend, GLB_Additive);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetRasterState(GLS_DepthWrite, 0);
    glSetRasterState(GLS_DepthTest, 1);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseWrap, GLTM_WrapWrap);
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetCurrentTexture(glGetTexture("global/grid"), GLTT_Diffuse);
    if (d->mbIsFlat)
        DrawFlat(*d, level);
    else if (d->mpGeometry != nullptr)
        DrawCorner(*d->mpGeometry, level);
}

void ElectricFenceFinished(EmissionController* controller)
{
    ElectricFenceData* previous = nullptr;
    for (ElectricFenceData* d = sActiveHead; d != nullptr; previous = d, d = d->next) {
        if (d->mpEmissionController != controller)
            continue;
        (previous != nullptr ? previous->next : sActiveHead) = d->next;
        // When the last record goes, the tail steps back to its predecessor, or to null if the
        // list is now empty.
        if (sActiveTail == d)
            sActiveTail = previous;
        FreeRecord(d);
        // Leaving at once also keeps the loop's step from reading `next` out of the freed record.
        return;
    }
}

// Nothing to set up: the pool and both list pointers are statics, and FreeElectricFence leaves the
// list empty again.
void InitializeElectricFence()
{
}

void FreeElectricFence()
{
    while (ElectricFenceData* d = sActiveHead) {
        // The head moves on before the record is freed, because its `next` is gone afterwards.
        sActiveHead = d->next;
        FreeRecord(d);
    }
    sActiveTail = nullptr;
    // The pool's blocks are released last, once every record living in them has been destroyed.
    SlotPoolBase::BaseFreeBlocks(&sElectricFencePool, BasicSlotPool<ElectricFenceData>::kEntrySize);
}
