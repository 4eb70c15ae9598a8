// The cut-scene writer: the default disc's manifests build scenes whose clips bind and whose listing names them; a
// dictionary entry carries the begin positions and bounds of the root motion; manifests that go wrong say where.
#include "tools/nis/NisWriter.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/sanim/SAnim.h"
#include "tools/pose/PoseRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Manifests are given as text, while the clip, camera and motion files they name are looked up
// from this directory, so these tests depend on the default disc's sources. A parsed manifest
// becomes a NisSceneDesc, which the tests inspect directly or pass to the scene writer, whose
// bytes go both to the engine's chunk and clip code and to the lister. The dictionary test fills
// its scene by hand instead, so its numbers don't depend on those sources.
const std::string kNis = std::string(ZK_SOURCE_DIR) + "/data/src/nis";

NisSceneDesc Read(const std::string& manifest)
{
    NisSceneDesc scene;
    std::string error;
    // A failed parse is recorded but doesn't stop the test, since gtest's ASSERT macros can't be
    // used in a function that returns a value. The caller then goes on with whatever the scene
    // holds.
    EXPECT_TRUE(ParseNisManifest(manifest, kNis, &scene, &error)) << error;
    return scene;
}

TEST(NisWriter, TheDefaultEntranceBindsFourClipsAndListsThemWithItsMove)
{
    const NisSceneDesc scene = Read("name Home_Run_To_Center.NIS\nalias Away_Run_To_Center.nis\nhas_ball 0\n"
                                    "anim nis.sanim.txt entrance_0\nanim nis.sanim.txt entrance_1\n"
                                    "anim nis.sanim.txt entrance_2\nanim nis.sanim.txt entrance_3\n"
                                    "camera entrance.cam.txt\n");
    EXPECT_EQ("home_run_to_center.nis", scene.mName) << "lower-cased";
    EXPECT_EQ(std::vector<std::string>{"away_run_to_center.nis"}, scene.mAliases) << "lower-cased";
    const std::vector<u8> file = WriteNisScene(scene);
    auto* block = static_cast<u8*>(zkMalloc(file.size(), 32, false));
    // The engine walks this copy, while the listing further down reads `file`. The block must stay
    // allocated until the walk is over and its clips are destroyed.
    std::memcpy(block, file.data(), file.size());
    zkChunkWalk walk(block, static_cast<u32>(file.size()));
    zkChunk chunk;
    int clips = 0, moves = 0;
    while (walk.Next(&chunk)) {
        if (chunk.Type() == cSAnim::kChunkType) {
            cSAnim* anim = cSAnim::Initialize(chunk);
            ASSERT_NE(nullptr, anim);
            // 61 keys are 60 steps, which over the 2.00 s listed for the camera below makes 30
            // steps a second.
            EXPECT_EQ(61, anim->GetNumKeys());
            anim->Destroy();
            ++clips;
        } else if (chunk.Type() == 0x80015501u) {
            ++moves;
        }
    }
    // The loop only shows that Next returned false; this check asks separately whether the walk
    // met damage.
    EXPECT_FALSE(walk.Damaged());
    zkFree(block);
    EXPECT_EQ(4, clips);
    EXPECT_EQ(1, moves);
    const std::string listing = ListNisScene(file.data(), file.size());
    EXPECT_NE(std::string::npos, listing.find("animation 3: entrance_3, 61 keys")) << listing;
    EXPECT_NE(std::string::npos, listing.find("camera 0: 61 keys, 2.00 s")) << listing;
    EXPECT_NE(std::string::npos, listing.find("4 animations, 1 camera moves")) << listing;
    // Cut short, the listing says where it stops.
    EXPECT_NE(std::string::npos, ListNisScene(file.data(), 100).find("runs past the end"));
}

TEST(NisWriter, ADictionaryEntryTakesBeginPositionsAndBoundsFromTheRootKeys)
{
    NisSceneDesc scene;
    scene.mName = "a.nis";
    scene.mHasBall = 1;
    for (float x : {-2.0f, 4.0f}) {
        ClipDesc clip;
        clip.mName = "c";
        clip.mNumKeys = 2;
        clip.mRootRot = {0, 0};
        // Two keys of x, y, z each: both clips go from y 1 to 3 and z 0 to 0.5, and differ only in
        // x.
        clip.mRootTrans = {x, 1.0f, 0.0f, x, 3.0f, 0.5f};
        scene.mClips.push_back(clip);
    }
    scene.mCameras.push_back(std::vector<CamKey>(3));
    // The bounds cover the root keys of both clips: x from -2 to 4, y from 1 to 3, z from 0 to
    // 0.5. The centre is their midpoint, (1, 2, 0.25), and each begin_pos is a clip's first key,
    // in clip order. The size is simply the 77 passed in.
    EXPECT_EQ("name a.nis\n\tsize 77\n\thas_ball 1\n\tnum_animations 2\n\tnum_cameras 1\n"
              "\tcenter 1.000000, 2.000000, 0.250000\n\tmin_bounds -2.000000, 1.000000, 0.000000\n"
              "\tmax_bounds 4.000000, 3.000000, 0.500000\n\tbegin_pos -2.000000, 1.000000, 0.000000\n"
              "\tbegin_pos 4.000000, 1.000000, 0.000000\n",
              WriteNisDictEntry(scene, 77));
}

TEST(NisWriter, AMotionMovesTheLastClipsBodyAndKeepsItsRootKeys)
{
    // The same clip is read with and without the motion line, so any difference in the root keys
    // would come from the motion.
    const NisSceneDesc plain = Read("name a.nis\nanim nis.sanim.txt cup\n");
    const NisSceneDesc lifted = Read("name a.nis\nanim nis.sanim.txt cup\nmotion ../characters/motion.txt nis_cup\n");
    ASSERT_EQ(1u, lifted.mClips.size());
    const ClipDesc& c = lifted.mClips[0];
    EXPECT_EQ(plain.mClips[0].mRootTrans, c.mRootTrans);
    EXPECT_EQ(plain.mClips[0].mRootRot, c.mRootRot);
    ASSERT_EQ(static_cast<size_t>(RIG_BONES), c.mNodes.size());
    // The root on the ground, the hips standing above it.
    EXPECT_TRUE(c.mNodes[RIG_ROOT].mTrans.empty());
    ASSERT_FALSE(c.mNodes[RIG_PELVIS].mTrans.empty());
    // Index 2 is the z of the first key.
    EXPECT_NEAR(0.95f, c.mNodes[RIG_PELVIS].mTrans[2], 0.05f);
    // The arms go up and come down again: the upper arms' keys change over the clip.
    const std::vector<u16>& arm = c.mNodes[RIG_L_UPPERARM].mRot;
    ASSERT_EQ(4u * static_cast<size_t>(c.mNumKeys), arm.size());
    // Rotations take four values a key, so this compares key 0 with key 7 (values 28 to 31); the
    // clip must have at least eight keys.
    EXPECT_NE(std::vector<u16>(arm.begin(), arm.begin() + 4), std::vector<u16>(arm.begin() + 28, arm.begin() + 32));
}

TEST(NisWriter, BadManifestsAreRefusedWithTheirReason)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // A name or alias containing a path is refused with the same words as a missing name. The
    // first motion case fails because no anim line comes before it to give it a clip; the second
    // has its clip but asks for a motion that isn't in the file.
    const Case cases[] = {
        {"has_ball 1\nanim nis.sanim.txt cup\n", "needs a name"},
        {"name ../a.nis\n", "needs a name"},
        {"name a.nis\nalias b/c.nis\n", "needs a name"},
        {"name a.nis\nalias\n", "line 2"},
        {"name a.nis\nanim nis.sanim.txt nothing\n", "no clip nothing"},
        {"name a.nis\ncamera missing.cam.txt\n", "missing.cam.txt"},
        {"name a.nis\nhas_ball -1\n", "line 2"},
        {"name a.nis\nsound x\n", "line 2"},
        {"name a.nis\nmotion ../characters/motion.txt nis_cup\n", "line 2"},
        {"name a.nis\nanim nis.sanim.txt cup\nmotion ../characters/motion.txt nothing\n", "no motion nothing"},
    };
    for (const Case& c : cases) {
        // The scene and the error are new for each case, so a reason left by an earlier one can't
        // satisfy the check.
        NisSceneDesc scene;
        std::string error;
        EXPECT_FALSE(ParseNisManifest(c.text, kNis, &scene, &error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.text << " -> " << error;
    }
}

} // namespace
