/*
 * Turns a head toward a point of interest by way of two angles, spin and tilt. Update converts the
 * point into head space, derives limited target angles and eases the current ones toward them,
 * keeping the seek velocities between calls. CalcHeadTrackMatrix is a separate step that applies a
 * given spin and tilt to one node of a pose.
 */
#include "global/src/ai/cHeadTrack.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/PoseAccumulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One step of a critically damped spring from `current` toward `desired`.
void SmoothSeek(float& current, float& velocity, float desired, float time, float smoothTime)
{
    // smoothTime must not be zero. The factor e approximates exp(-x): smoothTime 0.2 and time 0.1
    // give x = 1 and e = 0.368, so a value at rest at 0 seeking 100 moves to about 26.
    const float w = 2.0f / smoothTime;
    const float x = w * time;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - desired;
    const float k = (velocity + w * c) * time;
    velocity = (velocity - w * k) * e;
    current = desired + (c + k) * e;
}

} // namespace

cHeadTrack::cHeadTrack()
{
    m_m4HeadMatrix.SetIdentity();
}

void cHeadTrack::Update(const zkMatrix4& headMatrix, float time, u16 constraint, int headSpinMax, int headTiltMax,
                        float smoothTime)
{
    m_m4HeadMatrix = headMatrix;
    if (m_bTrackOOI) {
        zkMatrix4 inverse;
        zkInvertRotTransMatrix(inverse, headMatrix);
        zkVector3 v;
        zkMultPosVectorMatrix(v, m_v3OOI, inverse);
        const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A point exactly at the head's origin stays a zero vector, which avoids dividing by zero.
        if (len > 0.0f)
            v.Set(v.x / len, v.y / len, v.z / len);
        const s32 s = static_cast<s16>(AngleOfXY(v.y, v.z));
        // The arc cosine's argument is kept within [-1, 1] (rounding can carry a unit vector past it).
        const float acosArg = std::clamp(-v.x, -1.0f, 1.0f);
        const s32 t = static_cast<s16>(static_cast<u16>(16384 - zkFloatToInt<s32>(std::acos(acosArg) *
                                                                                   ZK_RADIANS_TO_ANGLE)));
        if (std::abs(s) < static_cast<s32>(constraint) || m_v3OOI.z > 1.5f) {
            // Keeps the head from swinging across when the target passes behind. With constraint
            // 16000 and headSpinMax 8000 the zone is 6000, so a previous spin below 0 is held once
            // s exceeds 14000; at 12000 the spin becomes 8000.
            const s32 deadZone = (static_cast<s32>(constraint) - headSpinMax) * 3 / 4;
            s32 spin = s;
            const float previous = m_fDesiredHeadSpin;
            if (std::abs(s) >= headSpinMax) {
                if (s > 0)
                    spin = previous < 0.0f && s > headSpinMax + deadZone ? zkFloatToInt<s32>(previous) : headSpinMax;
                else
                    spin = previous > 0.0f && s < -(headSpinMax + deadZone) ? zkFloatToInt<s32>(previous)
                                                                           : -headSpinMax;
            }
            m_fDesiredHeadSpin = static_cast<float>(spin);
            // Only half the tilt is used: t = 6000 gives 3000, or headTiltMax if that is smaller.
            m_fDesiredHeadTilt = static_cast<float>(std::min(t / 2, headTiltMax));
        } else {
            m_fDesiredHeadSpin = 0.0f;
            m_fDesiredHeadTilt = 0.0f;
        }
    } else {
        m_fDesiredHeadSpin = 0.0f;
        m_fDesiredHeadTilt = 0.0f;
    }
    // Runs without a target too, so the head eases back to centre instead of snapping.
    SmoothSeek(m_fHeadSpin, m_fHeadSpinSeekVel, m_fDesiredHeadSpin, time, smoothTime);
    SmoothSeek(m_fHeadTilt, m_fHeadTiltSeekVel, m_fDesiredHeadTilt, time, smoothTime);
}

void CalcHeadTrackMatrix(u16 spin, u16 tilt, cPoseAccumulator* acc, int node)
{
    // A bad node leaves the pose untouched.
    if (acc == nullptr || node < 0 || node >= acc->GetNumNodes()) {
        zkPrintf("Error: head tracking has no node %d to turn\n", node);
        return;
    }
    zkMatrix4 rx;
    zkMatrix4 rz;
    zkMakeRotationMatrixX(rx, zkAngleToRadians(spin));
    zkMakeRotationMatrixZ(rz, zkAngleToRadians(tilt));
    zkMatrix4* n = acc->GetNodeMatrix(node);
    zkMatrix4 turned;
    zkMultMatrices(turned, rz, rx);
    zkMultMatrices(*n, turned, *n);
}
