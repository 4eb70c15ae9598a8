// What tests of the objects that feed motion trails share: a camera direction for the trails' ribbons, and the
// check that a trail's latest step was made from a given point and direction.
#pragma once

#include "global/src/camera/cCameraManager.h"
#include "global/src/world/BlurManager.h"

#include <gtest/gtest.h>

// The frame's view looks along `v` (a unit vector); the view matrix is otherwise the identity.
inline void LookAlong(const zkVector3& v)
{
    zkMatrix4& m = cCameraManager::m_matView;
    m.SetIdentity();
    m.m13 = -v.x;
    m.m23 = -v.y;
    m.m33 = -v.z;
}

// A direction no test trail moves along.
inline void LookObliquely()
{
    LookAlong({{{0.48f, -0.6f, -0.64f}}});
}

// The trail's latest pair is the one `position` and `direction` make.
inline void ExpectLatestStep(const BlurHandler& h, const zkVector3& position, const zkVector3& direction,
                             const char* what)
{
    BlurHandler::PointPair want;
    ASSERT_TRUE(h.ConstructViewOrientedPoints(position, direction, want)) << what;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(want.p[side].e[i], h.m_pointFinal.p[side].e[i], 1e-5f) << what << " side " << side;
}
