// The animated camera: timing, looping and the end callback, selection by name, mirroring, offset and facing, the
// depth-of-field focus, the simulation clock, both ".cam" readers and the start-up set.
#include "global/src/camera/cAnimCamera.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/camera/CamFileFormat.h"
#include "global/src/world/ScreenEffects.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/camera/CameraFixture.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/camera/CamWriter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Writes small camera animations in memory or on a temporary disc, loads them through the two
// readers or the manager's start-up, and plays them on a cAnimCamera to check time, pose and end
// reports. Loaded animations go into one static list, newest first, which a camera searches by
// name. That list, the simulation time and the end counter outlive a test, so the fixture resets
// them in SetUp. A test loads its animation before it builds the camera, which starts on the
// newest one.
int sEnds = 0;
void CountEnd()
{
    ++sEnds;
}

// Builds a key whose stored rotation and target agree, by deriving the rotation from the two
// points. The target keeps its default, and the expected views count on that being the origin.
CamKey Key(float x, float y, float z, float fov = 40.0f)
{
    CamKey k;
    k.mPosition[0] = x;
    k.mPosition[1] = y;
    k.mPosition[2] = z;
    k.mFov = fov;
    CamLookRotation(k.mPosition, k.mTarget, k.mRotation);
    return k;
}

// `count` keys moving along +x from (-10, -20, 5), looking at the origin.
std::vector<CamKey> Keys(int count)
{
    std::vector<CamKey> keys;
    // Position and field of view both grow by 1 a key, so a played value tells the place in the
    // move: key 0 has x = -10 and 30 degrees, key 30 has x = 20 and 60 degrees.
    for (int i = 0; i < count; ++i)
        keys.push_back(Key(-10.0f + static_cast<float>(i), -20.0f, 5.0f, 30.0f + static_cast<float>(i)));
    return keys;
}

// The camera's world transform: the inverse of its view.
zkMatrix4 CameraWorld(const cAnimCamera& camera)
{
    // The inverse turns the view back into a pose: its first three rows are the camera's axes and
    // its fourth row is the eye, which can be compared with positions directly.
    zkMatrix4 world;
    zkInvertRotTransMatrix(world, camera.GetViewMatrix());
    return world;
}

class cAnimCameraTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        // The list is emptied first, because tests compare its head with the newest load or expect
        // it to be null.
        cAnimCamera::FreeCameraAnimations();
        sEnds = 0;
        MatchClock::mSimulationTime = 0.0f;
    }
    void TearDown() override
    {
        cAnimCamera::FreeCameraAnimations();
        MatchClock::mSimulationTime = 0.0f;
        CameraFixture::TearDown();
    }
    // Loads the file made from `keys` under `name` through the whole-file reader.
    static bool Load(const std::vector<u8>& file, const char* name)
    {
        std::vector<u8> copy(file); // the reader walks its buffer in place
        // The 32 spare bytes leave room to shift the data to a 32-byte boundary: an address 8 past
        // one moves on by 24, an aligned one by 0. The pointer is taken after the resize, which
        // may move the buffer, and the copy is a memmove because both ranges lie in the same
        // buffer. An empty file still gets a valid pointer this way.
        copy.resize(copy.size() + 32);
        u8* aligned = copy.data() + ((32 - reinterpret_cast<uintptr_t>(copy.data()) % 32) % 32);
        std::memmove(aligned, copy.data(), file.size());
        return cAnimCamera::LoadCameraAnimationFromMemory(aligned, static_cast<u32>(file.size()), name, name);
    }
};

TEST_F(cAnimCameraTest, ThirtyOneKeysLastASecondSixtyFramesAtSixtyAFrame)
{
    ASSERT_TRUE(Load(WriteCamFile(Keys(31)), "move"));
    cAnimCamera camera;
    // Looping is the default, so a one-shot has to be asked for. 31 keys have 30 intervals, which
    // at 30 a second last 1 s.
    camera.m_bCyclic = false;
    camera.m_EndOfAnimationCallback = CountEnd;
    for (int frame = 1; frame <= 59; ++frame)
        camera.Update(1.0f / 60.0f);
    EXPECT_EQ(0, sEnds);
    EXPECT_NEAR(59.0f / 60.0f, camera.m_fAnimationTime, 1e-5f);
    camera.Update(1.0f / 60.0f);
    EXPECT_EQ(1, sEnds) << "the end on the 60th frame";
    // The time is held at exactly the length, so the rounding of sixty added steps does not show.
    EXPECT_EQ(1.0f, camera.m_fAnimationTime);
    EXPECT_EQ(60.0f, camera.GetFOV()) << "the last key";
    for (int frame = 0; frame < 3; ++frame)
        camera.Update(1.0f / 60.0f);
    EXPECT_EQ(4, sEnds) << "a finished one-shot reports its end on every advance";
    EXPECT_EQ(1.0f, camera.m_fAnimationTime);

    camera.m_LetManagerDoUpdate = false;
    camera.Update(1.0f / 60.0f);
    EXPECT_EQ(4, sEnds) << "the manager's update leaves a manually driven camera alone";
    camera.ManualUpdate(1.0f / 60.0f);
    EXPECT_EQ(5, sEnds);
}

TEST_F(cAnimCameraTest, ALoopWrapsPastItsEndAndReportsIt)
{
    ASSERT_TRUE(Load(WriteCamFile(Keys(31)), "loop")); // 1 s
    cAnimCamera camera;
    camera.m_EndOfAnimationCallback = CountEnd;
    camera.m_fAnimationTime = 0.99f;
    camera.Update(0.02f);
    // 0.99 + 0.02 = 1.01, and the part past the end is kept: the loop goes on from 0.01, not from
    // 0.
    EXPECT_NEAR(0.01f, camera.m_fAnimationTime, 1e-5f);
    EXPECT_EQ(1, sEnds);
    // Between keys the view interpolates: 0.01 of 30 intervals is 0.3 of the way from key 0 to key 1.
    EXPECT_NEAR(-10.0f + 0.3f, camera.GetCameraPosition().x, 1e-4f);
    EXPECT_NEAR(30.3f, camera.GetFOV(), 1e-4f);
}

TEST_F(cAnimCameraTest, SelectionFindsTheNewestOfANameAndAnUnknownNameRewindsTheActiveOne)
{
    // The field of view marks the animation: 20 for the older "Shot", 50 for the newer, 70 for the
    // newest of all. Selecting by name therefore has to give 50.
    ASSERT_TRUE(Load(WriteCamFile({Key(1, 0, 0, 20.0f), Key(2, 0, 0, 20.0f)}), "Shot"));
    ASSERT_TRUE(Load(WriteCamFile({Key(1, 0, 0, 50.0f), Key(2, 0, 0, 50.0f)}), "shot")); // names ignore case
    ASSERT_TRUE(Load(WriteCamFile({Key(1, 0, 0, 70.0f)}), "other"));
    cAnimCamera camera;
    EXPECT_EQ(cAnimCamera::m_cameraDataList, camera.GetActiveCameraData()) << "the newest loaded";
    camera.SelectCameraAnimation("SHOT");
    // A step of 0 works out the pose without moving the time; GetFOV gives what the last update
    // found, so it is needed after a selection.
    camera.Update(0.0f);
    EXPECT_EQ(50.0f, camera.GetFOV());
    EXPECT_TRUE(cAnimCamera::CameraAnimationExists("shot"));
    EXPECT_FALSE(cAnimCamera::CameraAnimationExists("missing"));

    // A time other than 0 makes the rewind visible.
    camera.m_fAnimationTime = 0.5f;
    const cCameraData* active = camera.GetActiveCameraData();
    camera.SelectCameraAnimation("missing");
    EXPECT_EQ(active, camera.GetActiveCameraData());
    EXPECT_EQ(0.0f, camera.m_fAnimationTime);

    cAnimCamera::FreeCameraAnimation("shot"); // the newer one, which the camera plays
    // The camera is left without an animation; it does not slide over to the older one of the same
    // name until it is selected again.
    EXPECT_EQ(nullptr, camera.GetActiveCameraData());
    camera.Update(0.1f); // nothing to advance
    EXPECT_EQ(0.0f, camera.m_fAnimationTime);
    camera.SelectCameraAnimation("shot");
    camera.Update(0.0f);
    EXPECT_EQ(20.0f, camera.GetFOV()) << "the older one remains";
}

TEST_F(cAnimCameraTest, ASingleKeyIsAStillShotAtItsEnd)
{
    ASSERT_TRUE(Load(WriteCamFile({Key(3, -4, 2, 25.0f)}), "still"));
    cAnimCamera camera;
    camera.m_EndOfAnimationCallback = CountEnd;
    // One key has no interval, so the length is 0 s and the first update is already at the end.
    // Wrapping or interpolating by that length must not divide by zero, which the finite check on
    // the view below watches.
    camera.Update(1.0f / 60.0f);
    EXPECT_EQ(1, sEnds);
    EXPECT_EQ(25.0f, camera.GetFOV());
    EXPECT_EQ(3.0f, camera.GetCameraPosition().x);
    EXPECT_TRUE(std::isfinite(camera.GetViewMatrix().m41));
}

TEST_F(cAnimCameraTest, TheViewLooksFromTheKeyAtItsTargetAndTheFocusLiesTwoBehindThePreviousTarget)
{
    // Two equal keys keep the pose the same at whatever time it is worked out.
    ASSERT_TRUE(Load(WriteCamFile({Key(6, -8, 0), Key(6, -8, 0)}), "look"));
    cAnimCamera camera;
    camera.Update(0.0f);
    zkMatrix4 want;
    glMatrixLookAt(want, V(6, -8, 0), V(0, 0, 0), V(0, 0, 1));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(want.e[i], camera.GetViewMatrix().e[i], 1e-4f) << i;
    // The focus is taken from the target stored by the update before, so only the second update
    // has the right distance: |(6, -8, 0)| = 10, plus 2.
    camera.Update(0.0f);
    EXPECT_NEAR(12.0f, DepthOfFieldManager::Instance()->m_fDistanceFromCamera, 1e-4f) << "10 away, plus 2";
}

TEST_F(cAnimCameraTest, AMirroredMoveIsTheReflectionOfTheMove)
{
    ASSERT_TRUE(Load(WriteCamFile({Key(4, -7, 3), Key(5, -6, 2)}), "move"));
    const struct {
        float mirror[3];
    } cases[] = {{{-1, 1, 1}}, {{1, -1, 1}}, {{-1, -1, 1}}, {{-1, -1, -1}}};
    cAnimCamera plain;
    // Both cameras get the same time by hand, since BuildAnimViewMatrix takes no step, and so work
    // out the same pose.
    plain.m_fAnimationTime = 0.5f;
    zkMatrix4 view;
    // The matrix handed back is not looked at; the checks read the view and positions that the
    // call leaves in the camera.
    plain.BuildAnimViewMatrix(view);
    const zkMatrix4 w = CameraWorld(plain);
    for (const auto& c : cases) {
        cAnimCamera mirrored;
        mirrored.m_Mirror = {{{c.mirror[0], c.mirror[1], c.mirror[2]}}};
        mirrored.m_fAnimationTime = 0.5f;
        mirrored.BuildAnimViewMatrix(view);
        const zkMatrix4 m = CameraWorld(mirrored);
        // Reflection M W M: the rotation's elements change sign by both axes' factors, the position by its own.
        for (int i = 0; i < 3; ++i) {
            // With the factors (-1, 1, 1), element 00 keeps its sign, -1 * -1, and element 01
            // changes it, -1 * 1. With (-1, -1, -1) the whole rotation stays as it is and only the
            // position is negated.
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(c.mirror[i] * c.mirror[j] * w.e2[i][j], m.e2[i][j], 1e-4f)
                    << c.mirror[0] << c.mirror[1] << c.mirror[2] << " element " << i << j;
            EXPECT_NEAR(c.mirror[i] * w.e2[3][i], m.e2[3][i], 1e-4f);
            EXPECT_NEAR(c.mirror[i] * plain.GetCameraPosition().e[i], mirrored.GetCameraPosition().e[i], 1e-5f);
        }
    }
}

TEST_F(cAnimCameraTest, TheOffsetMovesTheMoveAndTheFacingTurnsItAboutTheOffset)
{
    ASSERT_TRUE(Load(WriteCamFile({Key(3, 0, 2), Key(3, 0, 2)}), "turn"));
    cAnimCamera camera;
    camera.m_OffsetPos = V(10, 5, 0);
    // The angle has 65536 units a turn, so 0x4000 is 90 degrees.
    camera.mFacingAngle = 0x4000; // a quarter turn
    camera.Update(0.0f);
    // The stored positions take the offset but not the facing: x = 10 + 3. Only the view is
    // turned, which carries (3, 0) to (0, 3) about the offset and puts the eye at (10, 8, 2).
    EXPECT_NEAR(13.0f, camera.GetCameraPosition().x, 1e-5f);
    EXPECT_NEAR(5.0f, camera.GetTargetPosition().y, 1e-5f);
    const zkMatrix4 w = CameraWorld(camera);
    EXPECT_NEAR(10.0f, w.m41, 1e-4f) << "the eye turned about the offset";
    EXPECT_NEAR(8.0f, w.m42, 1e-4f);
    EXPECT_NEAR(2.0f, w.m43, 1e-4f);
    // The key looked along -x; turned a quarter it looks along -y, at the offset point.
    zkVector3 back = {{{w.m31, w.m32, w.m33}}};
    EXPECT_NEAR(0.0f, back.x, 1e-4f);
    // This axis points from the target back to the eye, (0, 3, 2) over its length of 3.606, so y
    // is 0.832.
    EXPECT_GT(back.y, 0.8f);
}

TEST_F(cAnimCameraTest, OnTheSimulationClockASelectionRestartsAtTheNextAdvance)
{
    ASSERT_TRUE(Load(WriteCamFile(Keys(31)), "clock"));
    cAnimCamera camera;
    camera.m_bUseSimulationTime = true;
    camera.m_fAnimationTime = 0.7f;
    MatchClock::mSimulationTime = 5.0f;
    camera.SelectCameraAnimation("clock");
    EXPECT_EQ(0.7f, camera.m_fAnimationTime) << "selecting leaves the time";
    // The selection only asks for a restart. This update carries it out and takes the clock's 5.0
    // as the start, so at 5.25 the time is 0.25 whatever step is passed in.
    camera.Update(0.5f);
    EXPECT_EQ(0.0f, camera.m_fAnimationTime) << "restarted";
    MatchClock::mSimulationTime = 5.25f;
    camera.Update(1.0f); // the frame step does not count
    EXPECT_NEAR(0.25f, camera.m_fAnimationTime, 1e-5f);
}

TEST_F(cAnimCameraTest, DamagedAnimationsAreRejectedWithAnErrorAndNothingAdded)
{
    // Wraps the body in a well-formed file chunk, so that a case built with it is damaged only in
    // the way its body says.
    const auto file = [](auto body) {
        ChunkWriter w;
        w.Begin(kCamFileChunk);
        body(w);
        w.End();
        return w.Data();
    };
    const auto count = [](ChunkWriter& w, u32 n) {
        w.Begin(kCamCountChunk);
        w.U32(n);
        w.End();
    };
    const auto floats = [](ChunkWriter& w, u32 type, u32 n) {
        w.Begin(type);
        for (u32 i = 0; i < n; ++i)
            w.F32(1.0f);
        w.End();
    };
    // The short chunks lack a single float: 3 keys need 9 for positions and get 8, 2 keys need 8
    // for rotations and get 7. The count of 0x40000000 also catches a size worked out in 32 bits,
    // as four bytes a key would wrap round to 0 and seem to fit.
    const struct {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        {"data before the count", file([&](ChunkWriter& w) { floats(w, kCamFovChunk, 2); count(w, 2); })},
        {"no count", file([&](ChunkWriter& w) { floats(w, 0x15999u, 2); })},
        {"a count of 0", file([&](ChunkWriter& w) { count(w, 0); })},
        {"a count the file cannot hold", file([&](ChunkWriter& w) { count(w, 0x40000000u); })},
        {"a short position chunk", file([&](ChunkWriter& w) { count(w, 3); floats(w, kCamPositionChunk, 8); })},
        {"a short rotation chunk", file([&](ChunkWriter& w) { count(w, 2); floats(w, kCamRotationChunk, 7); })},
        {"a second count", file([&](ChunkWriter& w) { count(w, 1); count(w, 1); })},
        {"a cut chunk", std::vector<u8>{0x80, 0x01, 0x55, 0x00, 0x00, 0x00, 0x00, 0x40}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        // The capture is made anew for each case, so an error printed for one cannot pass for the
        // next.
        zkCapturePrints prints;
        EXPECT_FALSE(Load(c.bytes, "bad")) << c.what;
        // A search backwards from position 0 can match only at the very start, so the output has
        // to begin with the error.
        EXPECT_EQ(0u, prints.Take().rfind("Error: ", 0)) << c.what;
        // This holds only while nothing has been loaded in this test, so the animation that
        // succeeds has to come after the loop.
        EXPECT_EQ(nullptr, cAnimCamera::m_cameraDataList) << c.what;
    }
    // Unknown chunks are passed over.
    EXPECT_TRUE(Load(file([&](ChunkWriter& w) { count(w, 1); floats(w, 0x15999u, 1); floats(w, kCamFovChunk, 1); }),
                     "good"));
}

TEST_F(cAnimCameraTest, ACutSceneRangeOfChunksIsReadLikeAFile)
{
    ChunkWriter w;
    // The chunks are written without the enclosing file chunk, as this reader gets a bare range of
    // them.
    WriteCamChunks(w, Keys(4));
    std::vector<u8> bytes = w.Data();
    bytes.resize(bytes.size() + 32);
    u8* aligned = bytes.data() + ((32 - reinterpret_cast<uintptr_t>(bytes.data()) % 32) % 32);
    // The length comes from the writer, because bytes is now 32 longer than the data.
    std::memmove(aligned, bytes.data(), w.Size());
    ASSERT_TRUE(cAnimCamera::LoadCameraAnimation(aligned, aligned + w.Size(), "nis_cam"));
    ASSERT_TRUE(cAnimCamera::CameraAnimationExists("nis_cam"));
    EXPECT_EQ(4u, cAnimCamera::m_cameraDataList->m_uKeyCount);
    // The last of the four keys has 30 + 3 degrees, which shows that the keys were read to the
    // end.
    EXPECT_EQ(33.0f, cAnimCamera::m_cameraDataList->m_pKey[3].mFov);
    zkCapturePrints prints;
    EXPECT_FALSE(cAnimCamera::LoadCameraAnimation(aligned, aligned + 6, "cut"));
    // The end lies 8 before the start; taken as an unsigned size, the difference would be
    // enormous.
    EXPECT_FALSE(cAnimCamera::LoadCameraAnimation(aligned + 8, aligned, "backwards"));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
}

// The start-up set from a disc: the twelve files as the data build makes them, then one missing.
TEST_F(cAnimCameraTest, StartUpLoadsTheTwelveAnimationsAndWarnsOfAMissingOne)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zkcamdiscXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::filesystem::path disc = pattern;
    std::filesystem::create_directories(disc / "art/cameras");
    // Three general names and nine teams make the twelve. The team files are named in lower case
    // while the test asks for them in mixed case, relying on names ignoring case.
    std::vector<std::string> names = {"startscreen", "ShootToScoreCamera", "pause"};
    for (const char* team : {"vessa", "brumm", "tandro", "zibbo", "quella", "skelvin", "gorrik", "jorvel", "mystery"})
        names.push_back(std::string(team) + "_shoottoscorecamera");
    const std::vector<u8> file = WriteCamFile(Keys(3));
    for (const std::string& name : names) {
        std::ofstream out(disc / "art/cameras" / (name + ".cam"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // The root is changed before the file system is initialised on it; the same pair of calls at
    // the end goes back to "data" for the tests that follow in this process.
    DVDSetRoot(disc.c_str());
    zkInitFileSystem();
    {
        zkCapturePrints prints;
        cCameraManager::Startup();
        EXPECT_EQ(std::string::npos, prints.Take().find("Warning: "));
    }
    for (const char* name : {"startscreen", "ShootToScoreCamera", "pause", "vessa_ShootToScoreCamera",
                             "mystery_ShootToScoreCamera"})
        EXPECT_TRUE(cAnimCamera::CameraAnimationExists(name)) << name;
    cCameraManager::Shutdown();
    EXPECT_EQ(nullptr, cAnimCamera::m_cameraDataList) << "freed at shut-down";

    // The shut-down above emptied the list, so the copy of this animation from the first start
    // cannot stand in for the missing file.
    std::filesystem::remove(disc / "art/cameras/pause.cam");
    {
        zkCapturePrints prints;
        cCameraManager::Startup();
        const std::string text = prints.Take();
        // Exactly one warning means that the other eleven files loaded and that one missing file
        // does not stop the rest.
        EXPECT_EQ(1, zkCapturePrints::Count(text, "Warning: "));
        EXPECT_NE(std::string::npos, text.find("pause.cam"));
    }
    cAnimCamera camera;
    camera.SelectCameraAnimation("startscreen");
    const cCameraData* active = camera.GetActiveCameraData();
    camera.SelectCameraAnimation("pause");
    EXPECT_EQ(active, camera.GetActiveCameraData()) << "a missing animation keeps the active one";
    DVDSetRoot("data");
    zkInitFileSystem();
    std::filesystem::remove_all(disc);
}

} // namespace
