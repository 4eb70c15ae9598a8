// The default disc's sound bank (audio/data/orvane.*, made by the data build) through the platform audio and the
// mixer: every group fits its stack, every effect sounds, and each effect comes with a group that is loaded
// whenever a table playing it is bound.
#include "artbuild/source/SoundPropTables.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndBank.h"
#include "platform/snd/sndHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The groups the loader keeps on the primary stack for the whole run, by id.
const std::set<u32> kPermanent = {3, 4, 16, 17, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 2};

// Brings up the real audio path over the built bank, with the mixer as output so that tests can
// measure samples. Groups are loaded by table index but named here by id, which Index translates.
// Permanent groups go on stack 0 and the others on stack 1, so the second can be emptied while the
// first stays loaded.
class DefaultBank : public ::testing::Test {
protected:
    void SetUp() override
    {
        sndHostDesc desc;
        desc.mOutput = sndHostOutput::Mixer;
        ASSERT_TRUE(sndHostStartup(desc));
        // The bank's paths below are resolved from this root; TearDown sets it back to the plain
        // data directory.
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        // Memory and the file system come up before the audio, whose set-up reads the bank files.
        zkInitMemory();
        zkInitFileSystem();
        ASSERT_TRUE(PlatAudio::Initialize(false));
        // The first 43 defines are groups and the ones after them are effects, a split that the
        // tests below also use.
        for (u32 i = 0; i < 43; ++i)
            mGroups[i] = {OrvaneSoundDefines[i].kitStr, static_cast<u16>(OrvaneSoundDefines[i].kitID)};
        mData.szPoolFile = "/audio/data/orvane.pool";
        mData.szSampleFile = "/audio/data/orvane.samp";
        mData.szProjectFile = "/audio/data/orvane.proj";
        mData.szDirFile = "/audio/data/orvane.sdir";
        mData.soundGroups = mGroups;
        mData.numSoundGroups = 43;
        // Loading problems are reported on stderr, so an empty capture is the sign that the bank
        // was found and read.
        testing::internal::CaptureStderr();
        PlatAudio::SetupSoundBuffers(mData, true);
        ASSERT_EQ("", testing::internal::GetCapturedStderr()) << "the data build makes the bank";
    }
    void TearDown() override
    {
        // Groups are unloaded while the audio still runs. The project, pool and directory buffers
        // are freed after the sound host has shut down, when nothing plays from them any more.
        PlatAudio::UnloadAllSoundGroups(mData);
        PlatAudio::Shutdown();
        sndHostShutdown();
        for (void* p : {mData.proj_buffer, mData.pool_buffer, mData.sdir_buffer})
            zkFree(p);
        DVDSetRoot("data");
    }

    // The table index of a group id.
    u32 Index(u32 id) const
    {
        // A group's place in the table need not equal its id, hence the search. The result 43 is
        // one past the end and means the id was not found.
        for (u32 i = 0; i < 43; ++i)
            if (mGroups[i].groupID == id)
                return i;
        return 43;
    }
    bool Push(u32 id) { return PlatAudio::LoadSoundGroup(mData, Index(id), kPermanent.count(id) != 0 ? 0 : 1, true); }
    std::vector<u16> Effects(u32 id) const
    {
        std::vector<u16> out;
        // Reads the effect list out of the project data in memory, so a group need not be loaded
        // to be asked. A failure is recorded, but the helper still returns whatever it has.
        EXPECT_TRUE(sndBankGroupEffects({mData.proj_buffer, mData.proj_size}, static_cast<u16>(id), &out));
        return out;
    }

    // mData points to this array, so both have to live equally long.
    SndGroupData mGroups[43];
    AudioFileData mData;
};

TEST_F(DefaultBank, EveryGroupFitsItsStack)
{
    testing::internal::CaptureStderr();
    // These stay loaded for the rest of the test, so the groups pushed later are measured beside a
    // full stack 0.
    for (u32 id : kPermanent)
        EXPECT_TRUE(Push(id)) << mGroups[Index(id)].szGroupName;
    EXPECT_EQ(kPermanent.size(), PlatAudio::GetNumGroupsOnStack(0));
    // The front end's groups, then each match group alone, then a match's whole set.
    for (u32 id = 0; id < 43; ++id) {
        if (kPermanent.count(id) != 0)
            continue;
        EXPECT_TRUE(Push(id)) << mGroups[Index(id)].szGroupName;
        // Empties stack 1 so that the next group is tried alone.
        EXPECT_TRUE(PlatAudio::UnloadAllSoundGroupsOnStack(mData, 1));
    }
    // Pushed without unloading in between, so all seven must fit on stack 1 together: the match's
    // world group, a surface, a stadium and four characters.
    for (u32 id : {42u, 12u, 9u, 21u, 19u, 29u, 30u})
        EXPECT_TRUE(Push(id)) << mGroups[Index(id)].szGroupName;
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(DefaultBank, EveryEffectSounds)
{
    // Room for the four blocks rendered per effect, with six values to a frame.
    std::vector<f32> out(4 * SND_BLOCK_FRAMES * 6);
    std::set<u16> heard;
    for (u32 id = 0; id < 43; ++id) {
        // A permanent group stays on stack 0 once pushed, since the unload at the end of the loop
        // empties stack 1 alone.
        ASSERT_TRUE(Push(id)) << mGroups[Index(id)].szGroupName;
        for (u16 fx : Effects(id)) {
            SFXStartInfo info;
            info.uSFXID = fx;
            info.fVolume = 1.0f;
            const SND_VOICEID v = PlatAudio::PlaySFX(info);
            ASSERT_NE(SND_ID_ERROR, v) << "effect " << fx;
            // Four blocks are all an effect gets, so it has to become audible within them.
            ASSERT_TRUE(sndHostRender(out.data(), 4));
            // The peak is taken over the absolute values of all channels, so it does not matter
            // where the effect is panned.
            f32 peak = 0;
            for (f32 s : out)
                peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.002f) << "effect " << fx << " of " << mGroups[Index(id)].szGroupName;
            // Stopped before the next effect starts, so one effect does not count towards
            // another's peak.
            PlatAudio::StopSFX(v);
            heard.insert(fx);
        }
        ASSERT_TRUE(PlatAudio::UnloadAllSoundGroupsOnStack(mData, 1)) << "the match's groups go";
    }
    // The set counts an effect that several groups share once. Equality with the defines left
    // after the 43 groups means that none is missing.
    EXPECT_EQ(GetNumSoundDefines() - 43, heard.size()) << "every effect is in a group";
}

// The groups loaded while each table is bound: the permanent ones, and those the loader pushes with it.
TEST_F(DefaultBank, EachEffectComesWithATableThatPlaysIt)
{
    // Turns the group lists round: from an effect to all the groups that hold it.
    std::map<u16, std::set<u32>> groupsOf;
    for (u32 id = 0; id < 43; ++id)
        for (u16 fx : Effects(id))
            groupsOf[fx].insert(id);
    // Table rows name their effects by string, so the ids have to be found by name.
    std::map<std::string, u32> effectIds;
    for (u32 i = 43; i < GetNumSoundDefines(); ++i)
        effectIds[OrvaneSoundDefines[i].kitStr] = OrvaneSoundDefines[i].kitID;

    const std::map<std::string, u32> characterGroup = {
        {"FESSEL", 27}, {"VESSA", 18},  {"BRUMM", 19},   {"BOLTER", 30}, {"HOBBLE", 28},
        {"TANDRO", 20}, {"ZIBBO", 21},  {"QUELLA", 22},  {"PUFFET", 29}, {"SKELVIN", 23},
        {"GORRIK", 24}, {"JORVEL", 25}, {"SUPER", 26},   {"GNARLO", 17}, {"VORGATH", 31}};
    const std::map<std::string, u32> surfaceGroup = {
        {"GRASS", 12}, {"METAL", 13}, {"CONCRETE", 11}, {"RUBBER", 14}, {"WOOD", 15}};
    // Each stadium table with its stadium group and surface group.
    const std::map<std::string, std::set<u32>> stadiumGroups = {
        {"STADOSTVALE", {6, 11}}, {"STADPALACE", {5, 12}}, {"STADTAMBO", {8, 15}}, {"STADUNDER", {7, 13}},
        {"STADCRATER", {9, 12}},  {"STADVORGATH", {10, 14}}, {"STADBATTLE", {7, 11}}};
// Builds one map entry per character: its own table first, then the five surface tables in the
// order of the surfaces array below, which is why that array indexes them with s + 1. The comma at
// the end lets the uses follow each other without separators.
#define ZK_CHARACTER(N)                                                                                              \
    {#N,                                                                                                             \
     {gp##N##SoundPropAccessor, gp##N##GRASSSoundPropAccessor, gp##N##METALSoundPropAccessor,                       \
      gp##N##CONCRETESoundPropAccessor, gp##N##RUBBERSoundPropAccessor, gp##N##WOODSoundPropAccessor}},
    const std::map<std::string, std::vector<SoundPropAccessor*>> characterTables = {
        ZK_CHARACTER(FESSEL) ZK_CHARACTER(VESSA) ZK_CHARACTER(BRUMM) ZK_CHARACTER(BOLTER) ZK_CHARACTER(HOBBLE)
        ZK_CHARACTER(TANDRO) ZK_CHARACTER(ZIBBO) ZK_CHARACTER(QUELLA) ZK_CHARACTER(PUFFET) ZK_CHARACTER(SKELVIN)
        ZK_CHARACTER(GORRIK) ZK_CHARACTER(JORVEL) ZK_CHARACTER(SUPER) ZK_CHARACTER(GNARLO) ZK_CHARACTER(VORGATH)};
#undef ZK_CHARACTER
    // Pairs a table with the alternative sets of groups that can be loaded beside it, not counting
    // the permanent ones.
    std::vector<std::pair<const SoundPropAccessor*, std::vector<std::set<u32>>>> bound;
    for (const auto& [name, group] : characterGroup) {
        const std::vector<SoundPropAccessor*>& tables = characterTables.at(name);
        bound.push_back({tables[0], {{group}}});
        const char* surfaces[] = {"GRASS", "METAL", "CONCRETE", "RUBBER", "WOOD"};
        // A character's surface table needs both groups: FESSEL on GRASS, for example, gets 27 and
        // 12.
        for (u32 s = 0; s < 5; ++s)
            bound.push_back({tables[s + 1], {{group, surfaceGroup.at(surfaces[s])}}});
    }
    // With no group listed, effects of these tables can be satisfied by permanent groups alone.
    bound.push_back({gpCROWDSoundPropAccessor, {{}}});
    bound.push_back({gpPWRUPSoundPropAccessor, {{}}});
    bound.push_back({gpSTADGENSoundPropAccessor, {{}}});
    bound.push_back({gpWORLDSoundPropAccessor, {{0, 1}, {42}}});  // the front end's sets, or a match's
    bound.push_back({gpSTADGRASSSoundPropAccessor, {{12}}});
    bound.push_back({gpSTADMETALSoundPropAccessor, {{13}}});
    bound.push_back({gpSTADCONCRETESoundPropAccessor, {{11}}});
    bound.push_back({gpSTADRUBBERSoundPropAccessor, {{14}}});
    bound.push_back({gpSTADWOODSoundPropAccessor, {{15}}});
    // The stadium's groups are looked up by the table's own name; at() throws if the two do not
    // match.
    for (const SoundPropAccessor* t : {gpSTADOSTVALESoundPropAccessor, gpSTADPALACESoundPropAccessor,
                                       gpSTADTAMBOSoundPropAccessor, gpSTADUNDERSoundPropAccessor,
                                       gpSTADCRATERSoundPropAccessor, gpSTADVORGATHSoundPropAccessor,
                                       gpSTADBATTLESoundPropAccessor})
        bound.push_back({t, {stadiumGroups.at(t->GetSoundPropTableName())}});
    // 15 characters with 6 tables make 90; then come 4 general tables, 5 surfaces and 7 stadiums.
    ASSERT_EQ(106u, bound.size());

    for (const auto& [table, sets] : bound)
        for (u32 i = 0; i < table->GetNumSFX(); ++i) {
            const SoundProperties& row = *table->GetSoundProperty(i);
            const auto id = effectIds.find(row.kitStr);
            if (id == effectIds.end())
                continue;  // the one define the kit lacks
            // An effect that no group holds gets an empty set here, so loaded stays false and the
            // row fails.
            const std::set<u32>& groups = groupsOf[static_cast<u16>(id->second)];
            bool loaded = false;
            // A row passes as soon as one group holding its effect is permanent or appears in one
            // of the table's sets.
            for (const std::set<u32>& pushed : sets)
                for (u32 g : groups)
                    loaded = loaded || kPermanent.count(g) != 0 || pushed.count(g) != 0;
            EXPECT_TRUE(loaded) << table->GetSoundPropTableName() << " " << row.typeStr << " plays " << row.kitStr;
        }
}

} // namespace
