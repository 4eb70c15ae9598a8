// The camera stack: transitions and their callbacks, pops and removals, the frame's view and field of view, the
// controller remap, the base camera swap, the up vectors and the occlusion test.
#include "global/src/camera/cCameraManager.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/MatchView.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/camera/CameraMatchView.h"
#include "global/src/physics/NetMeshHook.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/camera/CameraFixture.h"

#include <cmath>
#include <memory>

namespace {

// Logs for the two transition callbacks. They sit at file scope because First and Second are plain
// functions that carry no context. Having two lets a test tell whether the old or the new
// transition reported. They outlive a test, so SetUp empties them.
std::vector<eCameraMessage> sFirst, sSecond;
void First(eCameraMessage m)
{
    sFirst.push_back(m);
}
void Second(eCameraMessage m)
{
    sSecond.push_back(m);
}

class cCameraManagerTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        sFirst.clear();
        sSecond.clear();
    }
    // A base camera over the field looking along +x, and a second looking along +y from the same spot.
    StillCamera* PushBase()
    {
        // The returned pointer is for inspection only. The camera stays on the stack when a test
        // ends, and no test deletes it.
        auto* base = new StillCamera(eCameraType_Debug, 30.0f);
        base->Look(V(0, 0, 5), V(10, 0, 5));
        cCameraManager::PushCamera(base);
        // A transition starts from m_matView, so this update is needed to put the base camera's
        // view there before a test pushes over it.
        cCameraManager::Update(0.016f);
        return base;
    }
    // During a transition this gives the direction of the blended view, not that of the camera on
    // top, so it can be used to check intermediate steps.
    static zkVector3 ViewVector()
    {
        zkVector3 v;
        cCameraManager::GetViewVector(v);
        return v;
    }
};

// Each update advances the transition by 0.02 s whatever frame time it is given, so 0.5 s takes
// 0.5 / 0.02 = 25 updates. Stepping by the 0.1 passed in here would finish after five and fail the
// loop's assertion.
TEST_F(cCameraManagerTest, AHalfSecondEaseCompletesOnTheTwentyFifthUpdateWithOneCompleteMessage)
{
    PushBase();
    auto* over = new StillCamera(eCameraType_KickOff, 50.0f);
    over->Look(V(0, 0, 5), V(0, 10, 5));
    cCameraManager::PushCameraWithTransition(over, 0.5f, eCT_EASE_IN, First);
    // The new camera counts as active from the push on, while the picture is still easing towards
    // it.
    EXPECT_EQ(over, cCameraManager::GetActiveCamera());
    for (int update = 1; update <= 24; ++update) {
        cCameraManager::Update(0.1f); // the frame time does not matter: transitions step by the fixed tick
        ASSERT_TRUE(sFirst.empty()) << "update " << update;
    }
    EXPECT_EQ(eCT_EASE_IN, cCameraManager::m_transition);
    cCameraManager::Update(0.1f);
    EXPECT_EQ(std::vector<eCameraMessage>{eCM_COMPLETE}, sFirst);
    EXPECT_EQ(eCT_NONE, cCameraManager::m_transition);
    // One more update shows that the callback is not repeated and that the view and field of view
    // are now exactly the new camera's.
    cCameraManager::Update(0.1f);
    EXPECT_EQ(1u, sFirst.size());
    EXPECT_NEAR(1.0f, ViewVector().y, 1e-5f);
    EXPECT_EQ(50.0f, cCameraManager::m_fFOV);
}

TEST_F(cCameraManagerTest, HalfWayTheRotationIsTheSlerpMidpointAndTheFieldOfViewTheMean)
{
    PushBase(); // looks along +x with 30 degrees
    auto* over = new StillCamera(eCameraType_KickOff, 50.0f);
    over->Look(V(0, 0, 5), V(0, 10, 5)); // along +y
    cCameraManager::PushCameraWithTransition(over, 1.0f, eCT_EASE_IN, nullptr);
    // An update blends at the time reached so far and only then advances it, so the first one
    // blends at t = 0. That is why the midpoint needs 1 + 25 updates: the 26th blends at 25 * 0.02
    // = 0.5.
    cCameraManager::Update(0.02f);
    EXPECT_NEAR(1.0f, ViewVector().x, 1e-5f) << "the first update shows the view the transition starts from";
    for (int i = 0; i < 25; ++i)
        cCameraManager::Update(0.02f); // the last of these blends at t = 0.5, where the ease is 0.5 too
    // The directions are 90 degrees apart, so the slerp midpoint lies at 45 degrees, with x and y
    // both sqrt(0.5), about 0.707. The field of view is blended linearly: (30 + 50) / 2 = 40.
    const zkVector3 v = ViewVector();
    EXPECT_NEAR(std::sqrt(0.5f), v.x, 2e-3f);
    EXPECT_NEAR(std::sqrt(0.5f), v.y, 2e-3f);
    EXPECT_NEAR(0.0f, v.z, 1e-5f);
    EXPECT_NEAR(40.0f, cCameraManager::m_fFOV, 0.05f);
}

TEST_F(cCameraManagerTest, APushDuringATransitionAbortsItAndTheNextStartsFromTheComplement)
{
    PushBase();
    auto* first = new StillCamera(eCameraType_KickOff);
    cCameraManager::PushCameraWithTransition(first, 1.0f, eCT_EASE_IN, First);
    for (int i = 0; i < 15; ++i)
        cCameraManager::Update(0.02f);
    // Fifteen ticks of 0.02 s. The amount matters below, since the next transition's starting time
    // is derived from it.
    EXPECT_NEAR(0.3f, cCameraManager::m_fTransitionTime, 1e-5f);
    zkCapturePrints prints;
    cCameraManager::PushCameraWithTransition(new StillCamera(eCameraType_Goal), 1.0f, eCT_EASE_IN, Second);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Camera Transition In Progress"));
    EXPECT_EQ(std::vector<eCameraMessage>{eCM_ABORTED_BY_PUSH}, sFirst);
    // The interrupted ease had covered 0.3 of its second, so the new one starts at 1 - 0.3 = 0.7
    // instead of 0. With only about 0.3 s left, 16 updates are enough to complete it, where a
    // fresh 1 s ease would need over 50.
    EXPECT_NEAR(0.7f, cCameraManager::m_fTransitionTime, 1e-5f);
    for (int i = 0; i < 16; ++i)
        cCameraManager::Update(0.02f);
    EXPECT_EQ(std::vector<eCameraMessage>{eCM_COMPLETE}, sSecond);
    EXPECT_EQ(1u, sFirst.size()) << "the aborted callback is not called again";
}

TEST_F(cCameraManagerTest, APopReturnsTheCameraResetsTheShakeBelowAndReactivatesIt)
{
    cRumbleFilter shake;
    StillCamera* base = PushBase();
    base->m_pFilter = &shake;
    auto* over = new StillCamera(eCameraType_KickOff);
    cCameraManager::PushCameraWithTransition(over, 1.0f, eCT_EASE_IN, First);
    cCameraManager::Update(0.02f);
    // Written by hand so that the reset done by the pop is visible as a return to 0.
    shake.v2Pos1 = {{{0.1f, 0.0f}}};
    // Deliver what the push and the update queued and then drop it, so that the count further down
    // sees only the pop's own event.
    Dispatch();
    mEvents.clear();
    zkCapturePrints prints;
    // The pop hands the camera back to the caller, so the unique_ptr has to delete it. The
    // transition still running belongs to the push, hence First gets the abort message while
    // Second is attached to the new ease back to the base.
    std::unique_ptr<cBaseCamera> popped(cCameraManager::PopCameraWithTransition(0.5f, eCT_EASE_IN, Second));
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Camera Transition In Progress"));
    EXPECT_EQ(over, popped.get());
    EXPECT_EQ(base, cCameraManager::GetActiveCamera());
    EXPECT_EQ(std::vector<eCameraMessage>{eCM_ABORTED_BY_POP}, sFirst);
    EXPECT_EQ(1, base->mReactivations);
    EXPECT_EQ(0.0f, shake.v2Pos1.x) << "the shake was reset";
    Dispatch();
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_RESET));
    // The base camera remains on the stack after the test body, but the filter is a local and dies
    // with it. Without this line the camera would keep a dangling pointer.
    base->m_pFilter = nullptr;
}

// Covering a camera sends the end event only if its shake is displaced at that moment. The first
// push checks the still case and the second, after an offset of 0.2 is set, the moving one.
TEST_F(cCameraManagerTest, PushingOverAShakingCameraEndsTheShakeEvent)
{
    cRumbleFilter shake;
    StillCamera* base = PushBase();
    base->m_pFilter = &shake;
    cCameraManager::PushCamera(new StillCamera(eCameraType_Goal));
    Dispatch();
    EXPECT_EQ(0u, Delivered(GE_RUMBLE_RESET)) << "a still shake";
    cCameraManager::Remove(eCameraType_Goal, true); // resets the shake below: an end event of its own
    Dispatch();
    shake.v2Pos1 = {{{0.0f, 0.2f}}};
    // Drops the event caused by the Remove above, which would otherwise be counted together with
    // the one from the push.
    mEvents.clear();
    cCameraManager::PushCamera(new StillCamera(eCameraType_Goal));
    Dispatch();
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_RESET));
    base->m_pFilter = nullptr;
}

TEST_F(cCameraManagerTest, TheFieldOfViewIsAtLeastOneDegree)
{
    cCameraManager::PushCamera(new StillCamera(eCameraType_Debug, 0.0f));
    cCameraManager::Update(0.016f);
    EXPECT_EQ(1.0f, cCameraManager::m_fFOV);
    // The blend runs from 1 towards -20, so the limit has to hold for values in the middle of a
    // transition too. Sixty updates cover the whole 1 s ease and several frames after it has
    // settled.
    cCameraManager::PushCameraWithTransition(new StillCamera(eCameraType_Goal, -20.0f), 1.0f, eCT_EASE_IN, nullptr);
    for (int i = 0; i < 60; ++i) {
        cCameraManager::Update(0.016f);
        ASSERT_LE(1.0f, cCameraManager::m_fFOV);
    }
}

TEST_F(cCameraManagerTest, TheJoystickRemapIsTheYawTheViewLooksAlong)
{
    const struct {
        zkVector3 target;
        // A full turn is 0x10000, so a quarter turn is 0x4000 and -90 degrees wraps round to
        // 0xC000.
        u16 remap;
    } cases[] = {{V(10, 0, 5), 0x0000}, {V(0, 10, 5), 0x4000}, {V(-10, 0, 5), 0x8000}, {V(0, -10, 5), 0xC000}};
    auto* camera = new StillCamera;
    cCameraManager::PushCamera(camera);
    for (const auto& c : cases) {
        camera->Look(V(0, 0, 5), c.target);
        cCameraManager::Update(0.016f);
        // The difference is wrapped to 16 bits and then read as signed, so angles on either side
        // of zero count as neighbours: 0xFFFF against 0x0000 gives -1, not 65535.
        const int diff = static_cast<s16>(static_cast<u16>(cCameraManager::m_aJoystickRemap - c.remap));
        EXPECT_LE(std::abs(diff), 1) << std::hex << c.remap << " got " << cCameraManager::m_aJoystickRemap;
    }
}

TEST_F(cCameraManagerTest, RemoveByTypeTakesEveryCameraOfTheTypeAndFindsFromTheBottom)
{
    auto* low = new StillCamera(eCameraType_Replay);
    auto* middle = new StillCamera(eCameraType_Goal);
    auto* high = new StillCamera(eCameraType_Replay);
    cRumbleFilter shake;
    middle->m_pFilter = &shake;
    for (cBaseCamera* c : {static_cast<cBaseCamera*>(low), static_cast<cBaseCamera*>(middle),
                           static_cast<cBaseCamera*>(high)})
        cCameraManager::PushCamera(c);
    // Two cameras of this type are on the stack; the lower one is found although the other is on
    // top.
    EXPECT_EQ(low, cCameraManager::GetCamera<StillCamera>(eCameraType_Replay));
    EXPECT_EQ(nullptr, cCameraManager::GetCamera<StillCamera>(eCameraType_Gameplay));
    // Both replay cameras are deleted here, so low and high must not be dereferenced afterwards.
    cCameraManager::Remove(eCameraType_Replay, true); // ASan reports them if not deleted
    EXPECT_EQ(middle, cCameraManager::GetActiveCamera());
    EXPECT_EQ(nullptr, cCameraManager::GetCamera<StillCamera>(eCameraType_Replay));
    EXPECT_EQ(1, middle->mReactivations) << "the camera left on top has a shake filter";

    EXPECT_TRUE(cCameraManager::HasCamera(middle));
    // Removal by pointer only takes the camera off the stack. Ownership returns to the caller,
    // which is why the test deletes it below.
    cCameraManager::Remove(middle);
    EXPECT_FALSE(cCameraManager::HasCamera(middle));
    EXPECT_EQ(nullptr, cCameraManager::GetActiveCamera());
    delete middle;
}

TEST_F(cCameraManagerTest, AnEmptyStackIsLeftAloneAndAPushStartsFromTheLastView)
{
    zkMatrix4 before = cCameraManager::m_matView;
    // A recognisable translation that no camera has produced. Finding it again later proves that
    // the view was left alone or was carried over.
    before.m41 = 3.0f;
    cCameraManager::m_matView = before;
    cCameraManager::Update(0.016f);
    cCameraManager::Remove(eCameraType_Gameplay, true);
    EXPECT_EQ(nullptr, cCameraManager::GetCamera<GameplayCamera>(eCameraType_Gameplay));
    // With nothing to pop, the result is null and no transition starts, so the callback must stay
    // silent.
    EXPECT_EQ(nullptr, cCameraManager::PopCameraWithTransition(1.0f, eCT_EASE_IN, First));
    EXPECT_EQ(3.0f, cCameraManager::m_matView.m41);
    EXPECT_TRUE(sFirst.empty());

    auto* camera = new StillCamera;
    camera->Look(V(0, -20, 10), V(0, 0, 0));
    cCameraManager::PushCameraWithTransition(camera, 1.0f, eCT_EASE_IN, nullptr);
    // Even with no camera below, the push takes the last shown view as its starting point. The
    // next update blends at t = 0 and therefore still shows the 3.
    EXPECT_EQ(3.0f, cCameraManager::m_matPrevView.m41);
    cCameraManager::Update(0.016f);
    EXPECT_NEAR(3.0f, cCameraManager::m_matView.m41, 1e-5f);
}

TEST_F(cCameraManagerTest, ABaseSwapBuildsTheWantedKindAndMakesTheWorldOpaque)
{
    World world("Level");
    auto drawable = std::make_unique<DrawableModel>();
    // The world takes ownership of the drawable in AddOwnedDrawable; this reference keeps it
    // reachable for the checks.
    DrawableModel& wall = *drawable;
    wall.m_translucency = 0.2f;
    world.AddOwnedDrawable(1, std::move(drawable));
    WorldManager::s_World = &world;
    {
        zkCapturePrints quiet; // no camera animations on the test's disc
        cCameraManager::Startup();
    }
    ASSERT_NE(nullptr, cCameraManager::GetCamera<GameplayCamera>(eCameraType_Gameplay));
    EXPECT_EQ(cCameraManager::m_pRumbleFilter, cCameraManager::GetActiveCamera()->m_pFilter);

    // Setting the global is only a request. The swap itself happens in the next Update, which
    // compares nothing visible to the caller until then.
    g_eCurrentCameraType = eCameraType_Animated;
    cCameraManager::Update(0.016f);
    EXPECT_EQ(eCameraType_Animated, cCameraManager::GetActiveCamera()->GetType());
    EXPECT_EQ(nullptr, cCameraManager::GetActiveCamera()->m_pFilter);
    EXPECT_EQ(1.0f, wall.m_translucency);

    // The matrix effect has no base form: the current camera stays, with one warning.
    g_eCurrentCameraType = eCameraType_MatrixEffect;
    {
        zkCapturePrints prints;
        // The unsupported request stays in place over both updates, so this also checks that the
        // warning is not repeated each frame.
        cCameraManager::Update(0.016f);
        cCameraManager::Update(0.016f);
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Warning: "));
    }
    EXPECT_EQ(eCameraType_Animated, cCameraManager::GetActiveCamera()->GetType());

    // "nocameratweakcrash" turns the types above the gameplay one into it.
    Config::Global().Set("nocameratweakcrash", true);
    // The pending request is still the matrix effect. The option rewrites the global itself to the
    // gameplay type, and the swap follows in the same update.
    cCameraManager::Update(0.016f);
    Config::Global().Set("nocameratweakcrash", false);
    EXPECT_EQ(eCameraType_Gameplay, g_eCurrentCameraType);
    EXPECT_EQ(eCameraType_Gameplay, cCameraManager::GetActiveCamera()->GetType());
    // The world is a local, so the global pointer has to be cleared before it goes out of scope.
    WorldManager::s_World = nullptr;
}

// Every camera type but the matrix effect has a base form; swapping them in and out one after another leaks
// nothing and leaves the gameplay camera with its shake at the end.
TEST_F(cCameraManagerTest, EveryBaseFormSwapsInAndOut)
{
    {
        zkCapturePrints quiet;
        cCameraManager::Startup();
    }
    // The second round reaches the first type from the last one, a swap that a single round would
    // not make.
    for (int round = 0; round < 2; ++round) {
        for (int type = 0; type < NUM_CAMERA_TYPES; ++type) {
            if (type == eCameraType_MatrixEffect)
                continue;
            g_eCurrentCameraType = static_cast<eCameraType>(type);
            cCameraManager::Update(0.016f);
            // The first update makes the swap; this one runs with the new camera already in place.
            cCameraManager::Update(0.016f);
            ASSERT_EQ(type, cCameraManager::GetActiveCamera()->GetType());
            EXPECT_TRUE(std::isfinite(cCameraManager::m_matView.m11)) << type;
            EXPECT_GE(cCameraManager::m_fFOV, 1.0f);
        }
    }
    g_eCurrentCameraType = eCameraType_Gameplay;
    cCameraManager::Update(0.016f);
    EXPECT_EQ(eCameraType_Gameplay, cCameraManager::GetActiveCamera()->GetType());
}

TEST_F(cCameraManagerTest, ASecondUpVectorPushWarnsAndStaysOnTheReplayEntry)
{
    cCameraManager::PushUpVector();
    // The size doubles as the index of the current entry: 0 is the play entry, which is there
    // without a push, and 1 the replay entry. A second push would go past it, so it must leave the
    // value at 1.
    EXPECT_EQ(1, cCameraManager::m_UpVectorStackSize);
    {
        zkCapturePrints prints;
        cCameraManager::PushUpVector();
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Warning: "));
    }
    EXPECT_EQ(1, cCameraManager::m_UpVectorStackSize);
    cCameraManager::PopUpVector();
    EXPECT_EQ(0, cCameraManager::m_UpVectorStackSize);
}

TEST_F(cCameraManagerTest, TiltTurnsTheCurrentUpVectorAndTheNetClothFollows)
{
    const struct {
        float a, b; // degrees
    } cases[] = {{0.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, -90.0f}, {10.0f, 20.0f}, {-5.0f, 3.0f}};
    InstallCameraMatchView(); // the net asks the match's view
    cCameraManager::PushUpVector();
    for (const auto& c : cases) {
        cCameraManager::SetUpVectorTilt(c.a, c.b);
        const double a = c.a * M_PI / 180.0, b = c.b * M_PI / 180.0;
        // The first angle tilts towards +y and the second towards +x. For 90 and 0 this gives (0,
        // 1, 0). For 10 and 20 it gives about (0.342, 0.174, 0.925), whose length is 1.002, so the
        // expected vector has to be normalised before comparing.
        const double want[3] = {std::sin(b), std::sin(a), std::cos(a) * std::cos(b)};
        const double length = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
        const zkVector3 up = cCameraManager::m_UpVectorStack[1];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(want[i] / length, up.e[i], 1e-3) << c.a << ", " << c.b << " axis " << i;
        const zkVector3 net = GameNetMeshHook().GetUpVector();
        EXPECT_EQ(up.x, net.x);
        EXPECT_EQ(up.y, net.y);
    }
    ResetMatchView();
    EXPECT_EQ(1.0f, cCameraManager::m_UpVectorStack[0].z) << "the play entry is untouched";

    // The active camera gets the current entry every frame.
    auto* camera = new StillCamera;
    cCameraManager::PushCamera(camera);
    cCameraManager::SetUpVectorTilt(90.0f, 0.0f);
    cCameraManager::Update(0.016f);
    EXPECT_NEAR(1.0f, camera->mUpVector.y, 1e-5f);
}

TEST_F(cCameraManagerTest, OcclusionMeasuresAgainstTheNearestFieldCornerForACameraOutsideTheField)
{
    // From X + 5 on the centre line the nearest corner is sqrt(25 + Y * Y) away. An object
    // occludes only if it is strictly nearer to the camera than that, and only if the camera is
    // outside the field's rectangle.
    const float X = cField::GetGoalLineX(1u);
    const float Y = cField::GetSidelineY(1u);
    const struct {
        zkVector3 camera, object;
        bool occludes;
    } cases[] = {
        {V(X + 5, 0, 0), V(X + 4, 0, 0), true},       // right in front of a camera behind the goal
        {V(X + 5, 0, 0), V(X, Y, 0), false},          // the corner itself is not nearer than the corner
        {V(X + 5, 0, 0), V(X + 5, std::sqrt(25 + Y * Y) - 0.01f, 0), true}, // just inside the corner's distance
        {V(X + 5, 0, 0), V(X + 5, std::sqrt(25 + Y * Y) + 0.01f, 0), false}, // and just beyond it
        {V(X + 5, 0, 0), V(0, 0, 0), false},
        {V(-X - 5, 0, 0), V(-X - 4, 0, 0), true},     // behind the other goal
        {V(0, -Y - 10, 8), V(0, -Y - 9, 8), true},    // beside the field
        {V(0, 0, 20), V(0, 0, 19), false},            // over the field: never
        {V(X, -Y, 3), V(X, -Y, 2), false},            // on the corner: still over the field
    };
    for (const auto& c : cases) {
        auto* camera = new StillCamera;
        // The eye is set directly and no update is run, so the test depends on the active camera's
        // position and not on the frame's view.
        camera->mEye = c.camera;
        cCameraManager::PushCamera(camera);
        DrawableModel object;
        object.m_matWorld.SetTranslation(c.object);
        EXPECT_EQ(c.occludes, cCameraManager::IsObjectOccludingField(&object))
            << c.camera.x << "," << c.camera.y << " -> " << c.object.x << "," << c.object.y;
        // The camera must leave the stack before it is deleted, and the next case needs its own
        // camera to be the active one.
        cCameraManager::Remove(camera);
        delete camera;
    }
    EXPECT_FALSE(cCameraManager::IsObjectOccludingField(nullptr));
}

TEST_F(cCameraManagerTest, TheExplosionShakeMovesTheGameplayView)
{
    {
        zkCapturePrints quiet;
        cCameraManager::Startup();
    }
    FireCameraRumbleFilter(0.0f, 0.2f); // the power-up explosion's shake
    Dispatch();
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_STARTED));
    cCameraManager::Update(0.016f);
    // The camera's own matrix stays free of the shake; the manager adds the filter's offset to
    // m_matView only. Comparing the two isolates the shake: x was fired with 0, so m41 must match
    // exactly and only m42 moves.
    const zkMatrix4 unshaken = cCameraManager::GetActiveCamera()->GetViewMatrix();
    const float moved = cCameraManager::m_matView.m42 - unshaken.m42;
    EXPECT_NE(0.0f, moved);
    EXPECT_FLOAT_EQ(cCameraManager::m_pRumbleFilter->v2Pos1.y, moved);
    EXPECT_EQ(unshaken.m41, cCameraManager::m_matView.m41);
}

TEST_F(cCameraManagerTest, TheGoalCameraEasesInOverFiftyFramesAndCompletesOnce)
{
    PushBase();
    auto* goal = new MatrixEffectCam;
    goal->Reset(V(0, -16, 3), V(0, 0, 0), V(0, 0, 0));
    cCameraManager::PushCameraWithTransition(goal, 1.0f, eCT_EASE_IN, First); // the goal camera's 1 s ease
    // Fifty ticks of 0.02 s nominally fill the second, yet the ease must still be running after
    // the fiftieth update and end on the fifty-first. At 60 frames per second the 1 s ease
    // therefore lasts 51 / 60 = 0.85 s.
    for (int frame = 1; frame <= 50; ++frame) {
        cCameraManager::Update(1.0f / 60.0f);
        ASSERT_EQ(eCT_EASE_IN, cCameraManager::m_transition) << "frame " << frame;
    }
    cCameraManager::Update(1.0f / 60.0f);
    EXPECT_EQ(eCT_NONE, cCameraManager::m_transition);
    // Extra frames after completion, to show that the message came once and that the view has
    // settled on the goal camera's own matrix.
    for (int frame = 0; frame < 10; ++frame)
        cCameraManager::Update(1.0f / 60.0f);
    EXPECT_EQ(std::vector<eCameraMessage>{eCM_COMPLETE}, sFirst);
    const zkMatrix4 view = goal->GetViewMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view.e[i], cCameraManager::m_matView.e[i], 1e-5f);
}

} // namespace

// The audio listener's services answer from the active camera once the camera stack installs them, and nothing
// without a camera.
TEST_F(cCameraManagerTest, InstalledAudioServicesFollowTheActiveCamera)
{
    ResetAudioServices();
    InstallCameraAudioServices();
    // Marker values: a service that fails must leave the output untouched.
    zkVector3 v = V(9, 9, 9);
    EXPECT_FALSE(g_audioServices.GetTopCameraPosition(&v));
    EXPECT_FALSE(g_audioServices.GetTopCameraTarget(&v));
    EXPECT_FALSE(g_audioServices.GetTopCameraViewVector(&v));
    EXPECT_FALSE(g_audioServices.GetTopCameraUpVector(&v));
    EXPECT_EQ(9.0f, v.x) << "nothing written without a camera";

    PushBase();
    cCameraManager::Update(0.02f);
    // Asserted rather than expected, because v keeps its old contents on failure and the checks
    // that follow would then read stale values.
    ASSERT_TRUE(g_audioServices.GetTopCameraPosition(&v));
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(5.0f, v.z);
    ASSERT_TRUE(g_audioServices.GetTopCameraTarget(&v));
    EXPECT_EQ(10.0f, v.x);
    ASSERT_TRUE(g_audioServices.GetTopCameraViewVector(&v));
    EXPECT_NEAR(1.0f, v.x, 1e-5f) << "looking along +x";
    ASSERT_TRUE(g_audioServices.GetTopCameraUpVector(&v));
    EXPECT_NEAR(1.0f, v.z, 1e-5f);
    // The service table is global, so the camera's functions would otherwise stay installed for
    // later tests.
    ResetAudioServices();
}
