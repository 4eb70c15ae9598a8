// cHeadTrack: turns a character's head toward an object of interest within limits, smoothly, while its body
// animation plays. Angles are in 16-bit angle units (65536 to a turn).
#pragma once

#include "engine/global/src/math/math.h"

class cPoseAccumulator;

class cHeadTrack {
public:
    cHeadTrack();
    virtual ~cHeadTrack() = default;

    // headMatrix: the head node's world matrix (rotation and translation). Spins of the object within
    // `constraint` (or objects higher than 1.5) are tracked within the spin and tilt limits; the current angles
    // follow the desired ones by a critically damped spring of smoothing time `smoothTime` over time `time`.
    void Update(const zkMatrix4& headMatrix, float time, u16 constraint, int headSpinMax, int headTiltMax,
                float smoothTime);

    zkMatrix4 m_m4HeadMatrix;
    zkVector3 m_v3OOI = {};   // object of interest, world position
    bool m_bTrackOOI = true;
    float m_fHeadSpin = 0.0f;
    float m_fHeadTilt = 0.0f;
    float m_fDesiredHeadSpin = 0.0f;
    float m_fDesiredHeadTilt = 0.0f;
    float m_fHeadSpinSeekVel = 0.0f;
    float m_fHeadTiltSeekVel = 0.0f;
};

// Turns node `node` of the pose being built by `spin` about its own x axis, then by `tilt` about its z axis,
// before its parent transform. A node out of range is reported and left alone.
void CalcHeadTrackMatrix(u16 spin, u16 tilt, cPoseAccumulator* acc, int node);
