// The camera stand-in's stack: the base gameplay camera, pushed and removed cameras, the up-vector index.
#include "global/src/camera/cCameraManager.h"

#include <gtest/gtest.h>

namespace {

TEST(cCameraManager, StackFindsRemovesAndDeletesCamerasByType)
{
    cCameraManager::Startup();
    cCameraManager::Startup(); // one base camera only
    GameplayCamera* base = cCameraManager::GetCamera<GameplayCamera>(eCameraType_Gameplay);
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(base, cCameraManager::GetActiveCamera());

    auto* goal = new MatrixEffectCam();
    goal->mfFOV = cCameraManager::m_fFOV;
    goal->Reset({{{1, 2, 3}}}, {{{4, 5, 6}}}, {{{7, 8, 9}}});
    cCameraManager::PushCameraWithTransition(goal, 1.0f, eCT_EASE_IN, nullptr);
    EXPECT_EQ(goal, cCameraManager::GetActiveCamera());
    EXPECT_EQ(eCT_EASE_IN, cCameraManager::m_transition);
    EXPECT_EQ(6.0f, goal->GetTargetPosition().z);
    EXPECT_EQ(50.0f, goal->GetFOV());

    cCameraManager::Remove(eCameraType_MatrixEffect, true); // ASan reports it if not deleted
    EXPECT_EQ(nullptr, cCameraManager::GetCamera<MatrixEffectCam>(eCameraType_MatrixEffect));
    EXPECT_EQ(base, cCameraManager::GetActiveCamera());

    cCameraManager::Shutdown();
    EXPECT_EQ(nullptr, cCameraManager::GetActiveCamera());
    EXPECT_EQ(nullptr, cCameraManager::GetCamera<GameplayCamera>(eCameraType_Gameplay));
}

TEST(cCameraManager, UpVectorPushesStayInsideTheStackAndAPopReturnsToPlay)
{
    cCameraManager::PushUpVector();
    EXPECT_EQ(1, cCameraManager::m_UpVectorStackSize);
    EXPECT_EQ(1.0f, cCameraManager::m_UpVectorStack[cCameraManager::m_UpVectorStackSize].z);
    for (int i = 0; i < 20; ++i)
        cCameraManager::PushUpVector();
    EXPECT_EQ(cCameraManager::kUpVectorStackDepth - 1, cCameraManager::m_UpVectorStackSize);
    cCameraManager::PopUpVector();
    EXPECT_EQ(0, cCameraManager::m_UpVectorStackSize);
}

} // namespace
