// Common ground of the camera tests: an empty camera stack before and after each test (still cameras at the
// bottom are not swapped for the gameplay camera), the event manager with
// the game's destinations and the ids it delivered, a camera that holds whatever view it is given and a drawn
// snapshot.
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/render/ReplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// A camera standing where it is put.
class StillCamera : public cBaseCamera {
public:
    explicit StillCamera(eCameraType type = eCameraType_Debug, float fov = 40.0f) : mType(type), mFov(fov)
    {
        mView.SetIdentity();
    }
    // Looks from `eye` at `target`, +z up.
    StillCamera& Look(const zkVector3& eye, const zkVector3& target)
    {
        mEye = eye;
        mTarget = target;
        glMatrixLookAt(mView, eye, target, zkVector3{{{0.0f, 0.0f, 1.0f}}});
        return *this;
    }

    eCameraType GetType() const override { return mType; }
    void Update(float) override { ++mUpdates; }
    zkMatrix4 GetViewMatrix() const override { return mView; }
    float GetFOV() const override { return mFov; }
    void Reactivate() override { ++mReactivations; }
    zkVector3 GetTargetPosition() const override { return mTarget; }
    zkVector3 GetCameraPosition() const override { return mEye; }

    eCameraType mType;
    float mFov;
    zkMatrix4 mView;
    zkVector3 mEye = {};
    zkVector3 mTarget = {};
    int mUpdates = 0;
    int mReactivations = 0;
};

// A snapshot the replay manager draws while the object lives; none before and after.
class ScopedDrawnSnapshot {
public:
    ScopedDrawnSnapshot() { ReplayManager::Instance()->mRender = mSnapshot.GetMutable(); }
    ~ScopedDrawnSnapshot() { ReplayManager::Instance()->mRender = nullptr; }
    RenderSnapshot* operator->() { return &mSnapshot; }

private:
    RenderSnapshot mSnapshot;
};

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        cCameraManager::Shutdown();
        cCameraManager::m_UpVectorStackSize = 0;
        for (zkVector3& up : cCameraManager::m_UpVectorStack)
            up = {{{0.0f, 0.0f, 1.0f}}};
        g_eCurrentCameraType = eCameraType_Debug; // the still cameras' kind: a still base camera stays
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(64, 128);
        g_pEventManager->AddEventHandler(Record, this, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        cCameraManager::Shutdown();
        cCameraManager::m_UpVectorStackSize = 0;
        for (zkVector3& up : cCameraManager::m_UpVectorStack)
            up = {{{0.0f, 0.0f, 1.0f}}};
        g_eCurrentCameraType = eCameraType_Gameplay;
        EventManager::Destroy();
        EventManager::SetSetupDestArray(nullptr);
    }

    // Delivers the posted events; the ids delivered so far are in mEvents.
    void Dispatch() { g_pEventManager->DispatchEvents(); }
    size_t Delivered(u32 id) const { return static_cast<size_t>(std::count(mEvents.begin(), mEvents.end(), id)); }
    static void Record(Event* event, void* param) { static_cast<CameraFixture*>(param)->mEvents.push_back(event->m_uEventID); }

    static zkVector3 V(float x, float y, float z = 0.0f) { return {{{x, y, z}}}; }

    std::vector<u32> mEvents;
};
