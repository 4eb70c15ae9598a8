// The gameplay camera: the framing table, the knot-table blend, the smoothing and the zoom.
#include "global/src/camera/GameplayCamera.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glMatrix.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/Fielder.h"
#include "global/src/db/GameInfoManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNearTargetX[] = {-16.8f, 16.8f};
constexpr float kFarTargetX[] = {-13.3f, 13.3f};
constexpr float kNearWideTargetX[] = {-15.5f, 15.5f};
constexpr float kFarWideTargetX[] = {-10.1f, 10.1f};
constexpr float kNearFieldNeutralX[] = {-15.75f, 15.75f};
// The shifted knots lead the play. With the focus at x = 0, u is 17 / 31.5, about 0.54, and the
// near target lands at about x = 1.33, toward the attacked goal.
constexpr float kNearFieldPositiveX[] = {-17.0f, 14.5f};
constexpr float kNearFieldNegativeX[] = {-14.5f, 17.0f};
constexpr float kFarFieldNeutralX[] = {-10.5f, 10.5f};
constexpr float kFarFieldPositiveX[] = {-13.0f, 8.0f};
constexpr float kFarFieldNegativeX[] = {-8.0f, 13.0f};
constexpr float kNearFieldY[] = {-5.6f, 0.0f, 11.65f};
constexpr float kNearTargetY[] = {-5.2f, 0.0f, 4.0f};
// The first two knots coincide, so a focus below 0 is clamped to 0, skips the empty segment and
// holds the target at y = -2.6.
constexpr float kFarFieldY[] = {0.0f, 0.0f, 11.65f};
constexpr float kFarTargetY[] = {-2.6f, -2.6f, 2.0f};

// Only the focus x knots differ between the three tables; the other knots are shared. The counts 2
// and 3 must match the lengths of the arrays passed in. An orientation of 270 degrees puts the
// camera on the -y side.
constexpr CameraData Framing(const float* targetX, const float* neutral, const float* positive, const float* negative,
                             const float* fieldY, const float* targetY, float fov, float distance, float pitch)
{
    return CameraData{2, 3, {targetX, targetX, targetX}, {neutral, positive, negative}, {targetY, targetY, targetY},
                      {fieldY, fieldY, fieldY}, fov, distance, pitch, 270.0f};
}

constexpr float kRiserSeconds = 0.75f; // a new knot table takes over in this time
constexpr float kZoomSeekSeconds = 0.75f;
constexpr float kZoomMin = 0.2f;       // the zoom stays between these two
constexpr float kZoomRange = 0.5f;

// The player the camera cares about: the ball carrier, or the receiver of the pass in flight.
const cPlayer* PlayerOfInterest()
{
    if (g_pBall == nullptr)
        return nullptr;
    return g_pBall->m_pOwner != nullptr ? g_pBall->m_pOwner : g_pBall->m_pPassTarget;
}

// Unlike PlayerOfInterest, this follows the ball itself during a pass, not the receiver.
zkVector3 FocusPoint()
{
    if (g_pBall == nullptr)
        return {};
    return g_pBall->m_pOwner != nullptr ? g_pBall->m_pOwner->m_v3Position : g_pBall->m_v3Position;
}

} // namespace

// The order must match the kCameraData enum. The widescreen entries change only the target x knots
// and the field of view.
const CameraData gCameraData[kNumCameraData] = {
    Framing(kNearTargetX, kNearFieldNeutralX, kNearFieldPositiveX, kNearFieldNegativeX, kNearFieldY, kNearTargetY,
            33.4f, 20.0f, 25.0f),
    Framing(kFarTargetX, kFarFieldNeutralX, kFarFieldPositiveX, kFarFieldNegativeX, kFarFieldY, kFarTargetY, 33.4f,
            35.0f, 38.0f),
    Framing(kNearWideTargetX, kNearFieldNeutralX, kNearFieldPositiveX, kNearFieldNegativeX, kNearFieldY, kNearTargetY,
            44.3f, 20.0f, 25.0f),
    Framing(kFarWideTargetX, kFarFieldNeutralX, kFarFieldPositiveX, kFarFieldNegativeX, kFarFieldY, kFarTargetY, 44.3f,
            35.0f, 38.0f),
};

// Here e approximates exp(omega * dt), which keeps a long frame from overshooting wildly. From
// rest at 0 toward 1, with T = 0.15 and dt = 1/30, x becomes about 0.074 and v about 3.8. T must
// not be zero; a dt of zero changes nothing.
void SmoothCD(float& x, float& v, float goal, float T, float dt)
{
    const float omega = 2.0f / T;
    const float k = omega * dt;
    const float e = 1.0f + k + 0.48f * k * k + 0.235f * k * k * k;
    const float c = x - goal;
    const float m = (v + omega * c) * dt;
    v = (v - omega * m) / e;
    x = goal + (c + m) / e;
}

// ---- One framing ----

float GameplayCameraZoomLevel::LookUp(const float* fieldKnots, const float* targetKnots, s32 count, float focus)
{
    // The segment test excludes its upper knot, so the clamp stops just short of the last one;
    // otherwise a focus at the end would match no segment.
    const float x = std::clamp(focus, fieldKnots[0], fieldKnots[count - 1] - 0.001f);
    s32 i = count - 2; // a focus no segment holds (NaN) reads the last one
    for (s32 k = 0; k + 1 < count; ++k) {
        if (fieldKnots[k] <= x && x < fieldKnots[k + 1]) {
            i = k;
            break;
        }
    }
    const float span = fieldKnots[i + 1] - fieldKnots[i];
    const float u = span != 0.0f ? (x - fieldKnots[i]) / span : 0.0f;
    return targetKnots[i] + u * (targetKnots[i + 1] - targetKnots[i]);
}

void GameplayCameraZoomLevel::CalcDesiredTarget()
{
    const zkVector3 focus = FocusPoint();
    float weight[3] = {};
    float r = 1.0f;
    // Walks from newest to oldest, each entry taking its riser's share of what the newer ones
    // left. A riser of 0.25 on table 1 before a full table 0 gives weights 0.25 and 0.75. A full
    // entry leaves nothing for those behind it.
    for (const KnotTableBlendEntry& entry : m_KnotTableBlendQueue) {
        weight[entry.nKnotTable] += r * entry.fBlendRiser;
        if (entry.fBlendRiser >= 1.0f)
            break;
        r *= 1.0f - entry.fBlendRiser;
    }
    const CameraData& data = *m_CameraData;
    float sum = 0.0f;
    for (int table = 0; table < 3; ++table) {
        if (!(weight[table] > 0.0f))
            continue;
        sum += weight[table];
        // A running weighted mean: the first table used has share 1 and replaces the old target.
        // With weights 0.75 and 0.25, the second then pulls the result a quarter of the way to its
        // own.
        const float share = weight[table] / sum;
        const float x = LookUp(data.fieldKnotsX[table], data.targetKnotsX[table], data.numKnotsX, focus.x);
        const float y = LookUp(data.fieldKnotsY[table], data.targetKnotsY[table], data.numKnotsY, focus.y);
        m_fDesiredTargetX += share * (x - m_fDesiredTargetX);
        m_fDesiredTargetY += share * (y - m_fDesiredTargetY);
    }
}

void GameplayCameraZoomLevel::Update(float dt, bool forceNeutral)
{
    s32 table = 0;
    const cPlayer* player = PlayerOfInterest();
    const cNet* net = player != nullptr && player->m_pTeam != nullptr ? player->m_pTeam->GetOtherNet() : nullptr;
    if (net != nullptr && !forceNeutral)
        table = net->m_v3NetLocation.x > 0.0f ? 1 : 2;

    KnotTableBlendEntry* queue = m_KnotTableBlendQueue;
    if (table != queue[0].nKnotTable) {
        // The ranges overlap, so the copy runs from the back; the oldest entry drops out. The new
        // table starts at riser 0, so the target does not jump.
        std::copy_backward(queue, queue + kQueueLength - 1, queue + kQueueLength);
        queue[0] = {table, 0.0f};
    }
    // The table is still 0 here, so the neutral table takes over at once instead of rising.
    if (forceNeutral)
        queue[0].fBlendRiser = 1.0f;
    // Entries behind the first full one carry no weight, so the walk can stop there.
    for (KnotTableBlendEntry& entry : m_KnotTableBlendQueue) {
        entry.fBlendRiser += dt / kRiserSeconds;
        if (entry.fBlendRiser >= 1.0f) {
            entry.fBlendRiser = 1.0f;
            break;
        }
    }

    CalcDesiredTarget();
    SmoothCD(m_fDampenedTargetX, m_fTargetSeekSpeedX, m_fDesiredTargetX, m_fTargetSeekTime, dt);
    SmoothCD(m_fDampenedTargetY, m_fTargetSeekSpeedY, m_fDesiredTargetY, m_fTargetSeekTime, dt);

    float sinP, cosP, sinO, cosO;
    zkSinCos(&sinP, &cosP, CameraDegreesToAngle(m_CameraData->pitch));
    zkSinCos(&sinO, &cosO, CameraDegreesToAngle(m_CameraData->orientation));
    const float d = m_CameraData->distance;
    // The near framing's distance of 20 at a pitch of 25 degrees puts the camera about 18.1 units
    // toward -y and 8.5 up from the smoothed target.
    m_v3Camera = {{{m_fDampenedTargetX + cosO * cosP * d, m_fDampenedTargetY + sinO * cosP * d, sinP * d}}};
    m_v3Target = {{{m_fDampenedTargetX, m_fDampenedTargetY, 0.0f}}};
}

// ---- The camera ----

GameplayCamera::GameplayCamera()
    : m_nearZoom(&gCameraData[kCameraDataNear]), m_farZoom(&gCameraData[kCameraDataFar])
{
    m_matView.SetIdentity();
}

void GameplayCamera::Update(float dt)
{
    const VisualSettings visual =
        GameInfoManager::Exists() ? GameInfoManager::Instance()->mUserInfo.mVisualOptions : VisualSettings();
    m_bDynamicZoom = visual.mIsAutoZoomCamera;
    // The setting runs the opposite way to the zoom: a level of 1 asks for the near framing.
    m_fDesiredZoom = 1.0f - visual.mCameraZoomLevel;
    const bool wide = visual.mIsWidescreen;
    // Only the data pointer is switched, so the blend queue and the smoothing state carry over
    // when widescreen changes.
    m_nearZoom.m_CameraData = &gCameraData[wide ? kCameraDataNearWide : kCameraDataNear];
    m_farZoom.m_CameraData = &gCameraData[wide ? kCameraDataFarWide : kCameraDataFar];

    m_nearZoom.Update(dt, m_ForceNeutralAndNearZoom);
    m_farZoom.Update(dt, m_ForceNeutralAndNearZoom);

    if (m_ForceNeutralAndNearZoom) {
        // Set directly, without smoothing, and below the usual floor of kZoomMin, so the near
        // framing shows alone. After release the zoom eases out from here.
        m_fZoom = 0.0f;
    } else {
        // Replaces the desired zoom taken from the user's setting above.
        if (m_bDynamicZoom)
            CalcDynamicZoom();
        // kZoomRange is a width, not an upper limit: a desired zoom of 0 to 1 becomes a goal of
        // 0.2 to 0.7.
        SmoothCD(m_fZoom, m_fZoomSeekSpeed, kZoomMin + kZoomRange * m_fDesiredZoom, kZoomSeekSeconds, dt);
    }

    const float z = m_fZoom;
    for (int i = 0; i < 3; ++i) {
        m_v3Target.e[i] = (1.0f - z) * m_nearZoom.m_v3Target.e[i] + z * m_farZoom.m_v3Target.e[i];
        m_v3Camera.e[i] = (1.0f - z) * m_nearZoom.m_v3Camera.e[i] + z * m_farZoom.m_v3Camera.e[i];
    }
    const float nearFov = m_nearZoom.m_CameraData->fov;
    m_fFOV = nearFov + z * (m_farZoom.m_CameraData->fov - nearFov);
    glMatrixLookAt(m_matView, m_v3Camera, m_v3Target, mUpVector);
}

// Copies the desired targets over the smoothed ones, skipping the glide. The published position
// and matrix change only at the next Update.
void GameplayCamera::Reactivate()
{
    for (GameplayCameraZoomLevel* level : {&m_nearZoom, &m_farZoom}) {
        level->CalcDesiredTarget();
        level->m_fDampenedTargetX = level->m_fDesiredTargetX;
        level->m_fDampenedTargetY = level->m_fDesiredTargetY;
    }
}

void GameplayCamera::CalcDynamicZoom()
{
    m_fDesiredZoom = 0.0f;
    for (const cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        int inner = 0, outer = 0;
        for (int i = 0; i < 4; ++i) {
            const cFielder* fielder = team->GetFielder(i);
            if (fielder == nullptr)
                continue;
            const float x = std::fabs(fielder->m_v3ScreenPosition.x);
            const float y = std::fabs(fielder->m_v3ScreenPosition.y);
            inner += x <= 0.75f && y <= 0.75f ? 1 : 0;
            outer += x <= 0.85f && y <= 0.85f ? 1 : 0;
        }
        const int humans = team->GetNumAssignedControllers();
        // With two controllers, two fielders in the inner box wish for 0 and fewer than two in the
        // outer box wish for 1; otherwise the wish is the current zoom. A team without controllers
        // wishes for 0, and the largest wish wins.
        const float wish = humans == 0 || inner >= humans ? 0.0f : outer < humans ? 1.0f : m_fZoom;
        m_fDesiredZoom = std::max(m_fDesiredZoom, wish);
    }
}
