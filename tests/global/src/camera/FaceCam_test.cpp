// The face camera: in front of the head along the head's y axis on the ground, level with it; without a
// character it keeps its view. The fixed look-at cameras.
#include "global/src/camera/FaceCam.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/camera/FixedCameras.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace character_test;

TEST(FaceCamTest, SitsTheDistanceFromTheHeadAlongItsFacingLevelWithIt)
{
    FaceCam camera(2.0f);
    camera.Update(0.02f);
    const zkMatrix4 identity = IdentityView();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.e[i], camera.GetViewMatrix().e[i]) << "no character: the identity, no failure";

    BoundSkeleton skeleton;
    BareCharacter c(skeleton.skeleton);
    zkMatrix4& head = *c.m_pPoseAccumulator->GetNodeMatrix(c.m_nHeadJointIndex);
    head.SetIdentity();
    head.m21 = 0.3f; // the head's y axis, tilted down: only its ground direction counts
    head.m22 = 0.4f;
    head.m23 = -0.5f;
    head.SetTranslation({{{1.0f, 2.0f, 1.7f}}});
    camera.mpCharacter = &c;
    camera.Update(0.02f);
    EXPECT_NEAR(1.0f + 2.0f * 0.6f, camera.GetCameraPosition().x, 1e-5f);
    EXPECT_NEAR(2.0f + 2.0f * 0.8f, camera.GetCameraPosition().y, 1e-5f);
    EXPECT_EQ(1.7f, camera.GetCameraPosition().z);
    EXPECT_EQ(1.7f, camera.GetTargetPosition().z);
    EXPECT_EQ(27.0f, camera.GetFOV());
    const zkMatrix4 view = camera.GetViewMatrix();
    EXPECT_NEAR(0.6f, view.m13, 1e-5f) << "looking back at the face";
    EXPECT_NEAR(0.8f, view.m23, 1e-5f);

    // A character that goes keeps the last view.
    camera.mpCharacter = nullptr;
    camera.Update(0.02f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.e[i], camera.GetViewMatrix().e[i]);
}

TEST(FixedCamerasTest, KickOffAndShootToScoreLookFromTheirPointAtTheirTarget)
{
    cKickOffCamera kickOff;
    kickOff.Update(0.02f);
    EXPECT_EQ(-18.0f, kickOff.GetCameraPosition().y);
    EXPECT_EQ(8.0f, kickOff.GetCameraPosition().z);
    const float length = std::sqrt(18.0f * 18.0f + 8.0f * 8.0f);
    EXPECT_NEAR(-18.0f / length, kickOff.GetViewMatrix().m23, 1e-5f);
    EXPECT_NEAR(8.0f / length, kickOff.GetViewMatrix().m33, 1e-5f);

    cShootToScoreCamera shootToScore; // built looking along +x at once
    EXPECT_EQ(eCameraType_ShootToScore, shootToScore.GetType());
    EXPECT_NEAR(-1.0f, shootToScore.GetViewMatrix().m13, 1e-5f);
    EXPECT_EQ(1.0f, shootToScore.GetTargetPosition().x);
}

} // namespace
