// The audio loader on the default disc's bank over the kit's recorder: resolving the 43 groups and the names, the
// permanent, front-end and match sets, a stadium's groups and tables, the listener, the front end's music, the
// matrix-surround switch and the option screen's entries.
#include "global/src/audio/AudioLoader.h"

#include "artbuild/source/SoundPropTables.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoaderGroups.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/audio/SoundPropAccessor.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndBank.h"
#include "platform/snd/sndHost.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Brings up a sound host, the audio layer and a friendly match for each test, and takes them down
// again. The loader, the group table and the service hooks are globals that outlive a test, so
// whatever SetUp or a test body changes has to be put back by TearDown or reset by the next SetUp.
class AudioLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks that an earlier test put into g_audioServices are dropped here; TearDown does not
        // do it.
        ResetAudioServices();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitMemory();
        zkInitFileSystem();
        // A fatal failure here skips the test body, but gtest still runs TearDown, so TearDown
        // also has to cope with a half-finished setup.
        ASSERT_TRUE(sndHostStartup(sndHostDesc{}));
        // This static would carry over from the previous test. It is cleared before Initialize,
        // and again in TearDown, so that each test starts the loader from the same state.
        AudioLoader::s_bStarted = false;
        AudioLoader::Initialize();
        ASSERT_TRUE(Audio::IsInited());
        AudioLoader::SetupSoundBuffers();
        // The copy must be taken before the two hooks below are replaced, since TearDown writes it
        // back whole.
        mSaved = g_dbServices;
        // Fixed class numbers make the expected groups predictable: two Zibbo captains both give
        // class 6, while a captain other than Zibbo or Gorrik gives class 1. The sidekick hook
        // gives Puffet 8 and the rest 4.
        g_dbServices.TeamCharacterClass = [](eTeamID t) { return t == TEAM_ZIBBO ? 6 : t == TEAM_GORRIK ? 10 : 1; };
        g_dbServices.SidekickCharacterClass = [](eSidekickID k) { return k == SK_PUFFET ? 8 : 4; };
        GameInfoManager::CreateInstance()->SetMode(GameInfoManager::GM_FRIENDLY);
    }
    // Goes from the match down to the host: the match info and hooks first, then the sound groups
    // while the audio layer is still up, then the audio layer, and the host it plays through last.
    // UnloadInGame also covers a test that ended with a match loaded.
    void TearDown() override
    {
        GameInfoManager::DestroyInstance();
        g_dbServices = mSaved;
        AudioLoader::UnloadInGame();
        PlatAudio::UnloadAllSoundGroups(AudioLoaderGroups::FileData());
        Audio::Shutdown();
        sndHostShutdown();
        AudioLoader::s_bStarted = false;
        DVDSetRoot("data");
    }
    static const SndGroupData& Group(u32 i) { return AudioLoaderGroups::FileData().soundGroups[i]; }
    // Counts from the loader's own group records instead of asking PlatAudio. The cast is needed
    // because stackEnum is signed: -1 marks a group that is on no stack.
    static u32 OnStack(u32 stack)
    {
        u32 n = 0;
        for (u32 i = 0; i < AudioLoaderGroups::kNumGroups; ++i)
            n += Group(i).stackEnum == static_cast<s32>(stack) ? 1 : 0;
        return n;
    }

    DbServices mSaved;
};

TEST_F(AudioLoaderTest, EveryGroupResolvesIgnoringCase)
{
    // A groupID of 0xFFFF counts as unresolved. The name is streamed out so that a failure tells
    // which entry of the table has no match in the bank.
    for (u32 i = 0; i < AudioLoaderGroups::kNumGroups; ++i)
        EXPECT_NE(0xFFFF, Group(i).groupID) << Group(i).szGroupName;
    // The table spells this name in capitals and the lookup below does not, so equal ids show that
    // case plays no part.
    EXPECT_STREQ("GRPChar_ZIBBO_SFX", Group(21).szGroupName);
    EXPECT_EQ(AudioLoader::GetSFXIDFromStr("GRPChar_Zibbo_SFX"), Group(21).groupID);
}

TEST_F(AudioLoaderTest, PermanentGroupsGoOntoThePrimaryStackInTheirOrderOnce)
{
    AudioLoader::LoadPermanentSoundGroups();
    // The expected count comes from the order table itself, so adding a permanent group there
    // needs no change here.
    const u32 count = static_cast<u32>(std::size(AudioLoaderGroups::kPermanentOrder));
    ASSERT_EQ(count, PlatAudio::GetNumGroupsOnStack(0));
    for (u32 i = 0; i < count; ++i) {
        const SndGroupData& g = Group(AudioLoaderGroups::kPermanentOrder[i]);
        EXPECT_EQ(0, g.stackEnum) << g.szGroupName;
        // uLoadOrder is the group's position on its stack, counted from 0: the first entry of
        // kPermanentOrder gets 0, the second 1, and so on.
        EXPECT_EQ(static_cast<s32>(i), g.uLoadOrder) << g.szGroupName;
    }
    AudioLoader::LoadPermanentSoundGroups();
    EXPECT_EQ(count, PlatAudio::GetNumGroupsOnStack(0)) << "only onto an empty stack";
    // The front end's two groups, 0 and 1, go onto stack 1 and leave the permanent ones on stack 0
    // alone.
    AudioLoader::LoadFEAudioData();
    EXPECT_EQ(2u, OnStack(1));
    EXPECT_EQ(1, Group(0).stackEnum);
    EXPECT_EQ(1, Group(1).stackEnum);
}

TEST_F(AudioLoaderTest, AMatchLoadsItsStadiumSurfaceAndCharactersAndTheFrontEndComesBack)
{
    // The front end is loaded first so that LoadInGame has groups to take off stack 1; otherwise
    // the -1 checks below would pass without proving anything.
    AudioLoader::LoadPermanentSoundGroups();
    AudioLoader::LoadFEAudioData();
    // The match has to be described before LoadInGame, which derives the stadium, surface and
    // character groups from it. Through the fixture's hooks both captains become class 6, the home
    // sidekick class 8 and the away sidekick class 4.
    GameInfoManager::Instance()->SetStadium(STAD_JORVEL_STADIUM);
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetSidekick(0, SK_PUFFET);
    GameInfoManager::Instance()->SetSidekick(1, SK_HOBBLE);
    AudioLoader::LoadInGame();
    EXPECT_EQ(-1, Group(0).stackEnum) << "the front end's groups are gone";
    EXPECT_EQ(-1, Group(1).stackEnum);
    EXPECT_EQ(1, Group(42).stackEnum) << "the HUD";
    EXPECT_EQ(12, AudioLoaderGroups::LoadedSurfaceGroup()) << "stadium 4 plays on grass";
    EXPECT_EQ(9, AudioLoaderGroups::LoadedStadiumGroup());
    EXPECT_EQ(1, Group(21).stackEnum) << "the captains' group, once for both";
    EXPECT_EQ(1, Group(29).stackEnum) << "home sidekick";
    EXPECT_EQ(1, Group(28).stackEnum) << "away sidekick";
    // Six groups: the HUD, the surface, the stadium, one shared captains' group and two sidekicks.
    // Loading the captains' group twice would make it seven.
    EXPECT_EQ(6u, OnStack(1));
    // The stadium player plays the crater's rows over the grass rows.
    const SoundProperties* crater = gpSTADCRATERSoundPropAccessor->GetSoundProperty(0);
    ASSERT_NE(nullptr, crater);
    // A type name that matches nothing gives -1, which the cast to u32 below would turn into a
    // huge index; hence the fatal check in between.
    const s32 type = AudioLoader::GetWorldSFXTypeFromStr(crater->typeStr);
    ASSERT_GE(type, 0);
    const SoundStrToIDNode* rec = Audio::gStadGenSFX.GetTypeRecord(static_cast<u32>(type));
    ASSERT_NE(nullptr, rec);
    // The record names the table that was bound last for its type. If the grass rows were bound
    // after the crater's, this would be the surface's table.
    EXPECT_EQ(gpSTADCRATERSoundPropAccessor, rec->pSoundPropAccessor);

    // The arguments are the stadium and the character class. Stadium 4 selects the grass tables
    // and stadium 6 the concrete ones; stadium 7 has no floor, so even class 6, which has a grass
    // table, gets null.
    EXPECT_EQ(gpZIBBOGRASSSoundPropAccessor, AudioLoaderGroups::GetSoundPropTableFromPlayerStadium(4, 6));
    EXPECT_EQ(gpGNARLOGRASSSoundPropAccessor, AudioLoaderGroups::GetSoundPropTableFromPlayerStadium(4, 16));
    EXPECT_EQ(gpVORGATHCONCRETESoundPropAccessor, AudioLoaderGroups::GetSoundPropTableFromPlayerStadium(6, 22));
    EXPECT_EQ(nullptr, AudioLoaderGroups::GetSoundPropTableFromPlayerStadium(7, 6));

    // Unloading empties stack 1 and sets the remembered stadium group back to -1. LoadFE then
    // brings back the two front-end groups and provides the "FE" track.
    AudioLoader::UnloadInGame();
    EXPECT_EQ(0u, OnStack(1));
    EXPECT_EQ(-1, AudioLoaderGroups::LoadedStadiumGroup());
    AudioLoader::LoadFE();
    EXPECT_EQ(2u, OnStack(1));
    EXPECT_NE(nullptr, g_pTrackManager->GetTrack("FE"));
}

// Every match the default disc can make, as far as its sounds go: each stadium with every pair of character
// classes (home captain and away sidekick of one class, away captain and home sidekick of the other). Every row of
// every table the match binds plays an effect of a group on a sound stack (the world table's front-end rows aside),
// save the goalkeepers' back flip, which the bank does not have.
TEST_F(AudioLoaderTest, EveryTableAMatchBindsPlaysResidentEffects)
{
    AudioLoader::LoadPermanentSoundGroups();
    AudioLoader::LoadFEAudioData();
    const AudioFileData& bank = AudioLoaderGroups::FileData();
    std::map<u32, std::vector<u32>> groupsOf;  // effect id: the indices of the groups that hold it
    // Inverts the bank's listing, which goes from a group to its effects. One effect can sit in
    // several groups, and any of them being loaded is enough for it to play.
    for (u32 i = 0; i < AudioLoaderGroups::kNumGroups; ++i) {
        std::vector<u16> effects;
        ASSERT_TRUE(sndBankGroupEffects({bank.proj_buffer, bank.proj_size}, Group(i).groupID, &effects));
        for (u16 fx : effects)
            groupsOf[fx].push_back(i);
    }
    // The hooks are lambdas without captures, so the pair of classes lives in a static they can
    // read. The loops change just these two numbers; the teams stay as set below, with Zibbo and
    // Puffet reading slot 0 and Gorrik and Hobble slot 1.
    static s32 sClasses[2];
    g_dbServices.TeamCharacterClass = [](eTeamID t) { return sClasses[t == TEAM_ZIBBO ? 0 : 1]; };
    g_dbServices.SidekickCharacterClass = [](eSidekickID k) { return sClasses[k == SK_PUFFET ? 0 : 1]; };
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_GORRIK);
    GameInfoManager::Instance()->SetSidekick(0, SK_HOBBLE);
    GameInfoManager::Instance()->SetSidekick(1, SK_PUFFET);
    // A set, so that a define absent from the bank is reported once and not again for each match
    // that uses it.
    std::set<std::string> missing;
    u32 matches = 0;
    for (s32 stadium = 0; stadium <= 6; ++stadium) {
        GameInfoManager::Instance()->SetStadium(static_cast<eStadiumID>(stadium));
        // b starts at a, which leaves out mirrored pairs: 13 classes give 13 * 14 / 2 = 91 pairs
        // for each stadium, counting those of a class with itself.
        for (s32 a = 0; a <= 12; ++a)
            for (s32 b = a; b <= 12; ++b) {
                sClasses[0] = a;
                sClasses[1] = b;
                // The world players' shared records keep an earlier stadium's rows until the audio restarts:
                // each match here is the first of a run.
                Audio::cWorldSFX::ResetSharedRecords();
                AudioLoader::LoadInGame();
                // Tells whether a define's effect could play right now. An unknown define is noted
                // in `missing` and passes here, so it is judged once after the loops. An effect
                // that no group holds finds an empty list and fails.
                auto resident = [&](const char* define, bool frontEndToo) {
                    const u32 fx = AudioLoader::GetSFXIDFromStr(define);
                    if (fx == 0xFFFFFFFFu) {
                        missing.insert(define);
                        return true;
                    }
                    for (u32 g : groupsOf[fx])
                        if (Group(g).stackEnum >= 0 || (frontEndToo && (g == 0 || g == 1)))
                            return true;
                    return false;
                };
                const std::string match =
                    ", stadium " + std::to_string(stadium) + ", classes " + std::to_string(a) + " and " + std::to_string(b);
                // The world players' rows (the stadium's and its surface's over the general one); the world
                // table's front-end sounds are heard in the front end, with its groups.
                for (const Audio::cWorldSFX* player :
                     {&Audio::gWorldSFX, &gPowerupSFX, &Audio::gStadGenSFX, &Audio::gCrowdSFX})
                    for (u32 t = 0; t < NUM_WORLDSFX; ++t) {
                        const SoundStrToIDNode* rec = player->GetTypeRecord(t);
                        // Types for which no row is bound have nothing to play and are skipped.
                        if (rec != nullptr && rec->pSoundProp != nullptr) {
                            // The accessor's address tells which table the row came from. Only
                            // rows of the general world table get the allowance for front-end
                            // groups; a stadium or surface row that needs one of them still fails.
                            EXPECT_TRUE(resident(rec->kitStr, rec->pSoundPropAccessor == gpWORLDSoundPropAccessor))
                                << rec->kitStr << " of " << rec->pSoundPropAccessor->GetSoundPropTableName() << match;
                        }
                    }
                // The characters' tables on the stadium's floor, the goalkeepers' and the villain's among them.
                for (s32 cls : {a, b, 13, 22}) {
                    const SoundPropAccessor* table = AudioLoaderGroups::GetSoundPropTableFromPlayerStadium(stadium, cls);
                    ASSERT_NE(nullptr, table);
                    for (u32 r = 0; r < table->GetNumSFX(); ++r)
                        EXPECT_TRUE(resident(table->GetSoundProperty(r)->kitStr, false))
                            << table->GetSoundProperty(r)->kitStr << " of " << table->GetSoundPropTableName() << match;
                }
                // Taking the match down before the next pair keeps its groups from making the next
                // match's effects look loaded.
                AudioLoader::UnloadInGame();
                ++matches;
            }
    }
    // 7 stadiums times 91 pairs is 637 matches, which guards against a changed loop bound that
    // would quietly test less.
    EXPECT_EQ(7u * 91u, matches);
    // The one define that is allowed to be absent. Any other left in the set fails the next line,
    // whose message is evaluated on failure alone, so begin() is not dereferenced on an empty set.
    missing.erase("SFXCHAR_GEN_BackFlip");
    EXPECT_TRUE(missing.empty()) << *missing.begin() << " is no effect of the bank";
}

// The table a character player plays its first row of `table` from.
const SoundPropAccessor* BoundCharTable(const Audio::cCharacterSFX& player, const SoundPropAccessor* table)
{
    const SoundProperties* row = table->GetSoundProperty(0);
    const s32 type = row != nullptr ? AudioLoader::GetCharSFXTypeFromStr(row->typeStr) : -1;
    const SoundStrToIDNode* rec = type >= 0 ? player.GetTypeRecord(static_cast<u32>(type)) : nullptr;
    return rec != nullptr ? rec->pSoundPropAccessor : nullptr;
}

TEST_F(AudioLoaderTest, TheVillainPlaysHisOwnTableOnEachStadiumsFloor)
{
    // A player set up as the villain sets up his own.
    Audio::cCharacterSFX villain;
    villain.Init();
    villain.mGroup = 8;
    villain.SetSFX(gpVORGATHSoundPropAccessor);
    AudioLoader::SetupVorgathStadiumSoundTable(nullptr); // no player: nothing to bind
    // Indexed by stadium. Neighbouring entries differ, so each pass of the loop has to bind a new
    // table and cannot succeed on what the pass before left behind.
    const SoundPropAccessor* byStadium[] = {gpVORGATHCONCRETESoundPropAccessor, gpVORGATHGRASSSoundPropAccessor,
                                            gpVORGATHWOODSoundPropAccessor,     gpVORGATHMETALSoundPropAccessor,
                                            gpVORGATHGRASSSoundPropAccessor,    gpVORGATHRUBBERSoundPropAccessor,
                                            gpVORGATHCONCRETESoundPropAccessor};
    for (s32 stadium = 0; stadium < static_cast<s32>(std::size(byStadium)); ++stadium) {
        GameInfoManager::Instance()->SetStadium(static_cast<eStadiumID>(stadium));
        AudioLoader::SetupVorgathStadiumSoundTable(&villain);
        EXPECT_EQ(byStadium[stadium], BoundCharTable(villain, byStadium[stadium])) << stadium;
    }
    // A stadium without a floor leaves the last table bound.
    GameInfoManager::Instance()->GetCurrentGameInfo()->mStadiumIndex = static_cast<eStadiumID>(7);
    AudioLoader::SetupVorgathStadiumSoundTable(&villain);
    // The loop ended on stadium 6, whose concrete table must therefore still be in place.
    EXPECT_EQ(gpVORGATHCONCRETESoundPropAccessor, BoundCharTable(villain, gpVORGATHCONCRETESoundPropAccessor));
}

} // namespace

namespace {

TEST_F(AudioLoaderTest, TheListenerStartsAtTheTopCameraWithTheMatchsSettings)
{
    // Puts the camera 10 units from its target at the same height. These hooks stay in
    // g_audioServices until the next SetUp resets them.
    g_audioServices.GetTopCameraPosition = [](zkVector3* p) {
        *p = {0.0f, -10.0f, 3.0f};
        return true;
    };
    g_audioServices.GetTopCameraTarget = [](zkVector3* p) {
        *p = {0.0f, 0.0f, 3.0f};
        return true;
    };
    // The host's log keeps growing from SetUp onwards, so the calls are counted from this point.
    const size_t from = sndHostLog().size();
    auto added = [from] {
        size_t n = 0;
        for (size_t i = from; i < sndHostLog().size(); ++i)
            n += sndHostLog()[i].find("sndAddListenerEx(") != std::string::npos ? 1 : 0;
        return n;
    };
    AudioLoader::SetupPostPhysicsCameraLoad();
    EXPECT_TRUE(Audio::IsListenerActive());
    ASSERT_EQ(1u, added());
    // back() relies on the fatal check above, which guarantees at least one entry. It also
    // requires adding the listener to be the last host call of the setup.
    EXPECT_NE(std::string::npos,
              sndHostLog().back().find("front 100.0, back 100.0, speed 200.0, offset 0.0, flags 0x0"))
        << sndHostLog().back();
    AudioLoader::SetupPostPhysicsCameraLoad();
    EXPECT_EQ(1u, added()) << "once";
}

} // namespace

namespace {

TEST_F(AudioLoaderTest, NamesMatchWhateverTheirCase)
{
    EXPECT_EQ(AudioLoader::GetSFXIDFromStr("GRPChar_Zibbo_SFX"), AudioLoader::GetSFXIDFromStr("grpchar_zibbo_sfx"));
    EXPECT_EQ(static_cast<s32>(STADSFX_BALL_BOUNCE), AudioLoader::GetWorldSFXTypeFromStr("stadsfx_ball_bounce"));
    EXPECT_EQ(static_cast<s32>(CHARSFX_JUMP), AudioLoader::GetCharSFXTypeFromStr("CharSFX_Jump"));
    // World and character types are looked up in separate lists, and both lookups give -1 for an
    // unknown name. An effect id that is not found is 0xFFFFFFFF instead, so callers have to test
    // for the right value.
    EXPECT_EQ(-1, AudioLoader::GetWorldSFXTypeFromStr("CHARSFX_JUMP")) << "a character type is no world type";
    EXPECT_EQ(0xFFFFFFFFu, AudioLoader::GetSFXIDFromStr("no such define"));
    EXPECT_EQ(-1, AudioLoader::GetCharSFXTypeFromStr(nullptr));
}

// The front end's music from the disc's FEStreams.txt and keys the test sets on top.
class AudioLoaderMusicTest : public AudioLoaderTest {
protected:
    void SetUp() override
    {
        AudioLoaderTest::SetUp();
        Audio::InitStreaming();
        AudioLoader::LoadFE();
    }
    void TearDown() override
    {
        // The tracks are stopped and destroyed before the base TearDown shuts down the audio they
        // play through.
        g_pTrackManager->StopAllTracks(0);
        g_pTrackManager->DestroyAllTracks();
        Config::Global().Clear();
        AudioLoaderTest::TearDown();
    }
    static AudioStreamTrack::StreamTrack* Track(const char* name) { return g_pTrackManager->GetTrack(name); }
    // The id of the stream at the head of a track, or 0 when the track or its first entry does not
    // exist. Ids are hashes of the lower-cased stream name.
    static u32 Head(const char* track)
    {
        const AudioStreamTrack::StreamTrack* t = Track(track);
        const auto* head = t != nullptr ? t->GetEntry(0) : nullptr;
        return head != nullptr ? head->StreamId : 0u;
    }
};

TEST_F(AudioLoaderMusicTest, TheMenuMusicPlaysAtItsKeysAndAStreamWithoutVolumeStopsTheTrack)
{
    ASSERT_NE(nullptr, Track("FE"));
    AudioLoader::PlayFEMenuMusic();
    // Fatal, because the entry is dereferenced next and Head gives 0 when there is none.
    ASSERT_EQ(zkStringLowerHash("FE_Main_Options"), Head("FE"));
    const auto* head = Track("FE")->GetEntry(0);
    EXPECT_TRUE(head->Loop);
    EXPECT_EQ(1000u, head->FadeIn);
    // 0.7 * 127 is 88.9, so the tolerance of 1 absorbs the rounding to 7 bits.
    EXPECT_NEAR(PlatAudio::To7Bit(0.7f), head->StartVolume, 1) << "volume 70 of 100";

    // Overrides the disc's value for this one stream; keys have the form stream name, slash,
    // setting.
    AudioLoader::FEStreamConfig().Set("FE_Main_Title/Volume", 0);
    AudioLoader::PlayFETitleMusic();
    // Gives the track time to act on the stop before it is inspected.
    Track("FE")->Update(0.3f);
    EXPECT_NE(zkStringLowerHash("FE_Main_Title"), Head("FE")) << "volume 0 stops the track instead";
    AudioLoader::StartFEStream("Nothing_Configured", true, "FE");
    Track("FE")->Update(0.3f);
    EXPECT_FALSE(Track("FE")->IsActive()) << "a missing volume stops it too";
}

// A restart shuts the audio down and starts the file system again at once: no stream may be left waiting for a
// later update with its file open and a read queued.
TEST_F(AudioLoaderMusicTest, ShutdownClosesEveryStreamBeforeTheFileSystemStartsAgain)
{
    AudioLoader::PlayFEMenuMusic();
    bool reading = false;
    // Half a second at 60 frames a second. Both the audio and the file system have to be serviced
    // for a stream to open and read. The flag stays set once a live stream has been seen, and the
    // check after the loop keeps the shutdown from being tested with nothing open.
    for (int frame = 0; frame < 30; ++frame) {
        Audio::Update(1.0f / 60.0f);
        zkServiceFileSystem();
        reading = reading || g_pTrackManager->GetLiveStreams() > 0;
    }
    ASSERT_TRUE(reading);
    AudioLoader::Shutdown();
    EXPECT_EQ(0u, g_pTrackManager->GetLiveStreams());
    // Created after the shutdown, so that just the messages of the restart are counted.
    zkCapturePrints prints;
    zkInitFileSystem();
    EXPECT_EQ(0, zkCapturePrints::Count(prints.Take(), "Error: "));
    // An update after the shutdown must find nothing left to work on.
    Audio::Update(1.0f / 60.0f);
}

TEST_F(AudioLoaderMusicTest, TheLoadingLoopPlaysUnlessNoLoadLoopIsSet)
{
    for (bool noLoop : {false, true}) {
        Config::Global().Set("NoLoadLoop", noLoop);
        // Starts the menu music on each pass, so that the loading loop has something to replace
        // and NoLoadLoop something to stop.
        AudioLoader::PlayFEMenuMusic();
        AudioLoader::PlayLoadLoopMusic();
        if (noLoop)
            EXPECT_FALSE(Track("FE")->IsActive()) << "the front end's track only stops";
        else
            EXPECT_EQ(zkStringLowerHash("FE_Load_Loop_01"), Head("FE"));
    }
}

TEST_F(AudioLoaderTest, MatrixSurroundAtItsCurrentStateChangesNothingAndASwitchRebuildsTheFrontEnd)
{
    AudioLoader::LoadPermanentSoundGroups();
    AudioLoader::LoadFEAudioData();
    const size_t from = sndHostLog().size();
    // Asks for the state that is already set, whichever it is; an unchanged log length shows that
    // the host was not touched.
    EXPECT_TRUE(AudioLoader::ActivateDPL2(PlatAudio::IsDPL2Active()));
    EXPECT_EQ(from, sndHostLog().size()) << "no kit call";

    Audio::InitStreaming();
    // The switch restarts the audio, which empties the stacks. The checks that follow make sure
    // that both the permanent and the front-end groups were loaded again.
    EXPECT_TRUE(AudioLoader::ActivateDPL2(true));
    EXPECT_TRUE(PlatAudio::IsDPL2Active());
    EXPECT_TRUE(Audio::IsInited());
    EXPECT_EQ(std::size(AudioLoaderGroups::kPermanentOrder), PlatAudio::GetNumGroupsOnStack(0));
    EXPECT_EQ(2u, OnStack(1)) << "the front end's groups";
    EXPECT_TRUE(AudioLoader::ActivateDPL2(false));
    EXPECT_FALSE(PlatAudio::IsDPL2Active());
    EXPECT_EQ(std::size(AudioLoaderGroups::kPermanentOrder), PlatAudio::GetNumGroupsOnStack(0));
}

TEST_F(AudioLoaderTest, TheOptionScreensEntriesSetTheVolumesAndTheOutput)
{
    // Holds the fixture's hooks too, since InstallDbServices writes the loader's entries into the
    // same table.
    const DbServices saved = g_dbServices;
    AudioLoader::InstallDbServices();
    g_dbServices.SetMusicVolume(0.3f);
    g_dbServices.SetSFXVolume(0.4f);
    g_dbServices.SetVoiceVolume(0.5f);
    EXPECT_FLOAT_EQ(0.3f, Audio::gMusicVolume);
    EXPECT_FLOAT_EQ(0.4f, Audio::gSFXVolume);
    EXPECT_FLOAT_EQ(0.5f, Audio::gVoiceVolume);
    const size_t from = sndHostLog().size();
    g_dbServices.SetVolGroupVolume(1, 0.5f, 0);
    g_dbServices.SetOutputMode(AudioSettings::MONO);
    std::string calls;
    for (size_t i = from; i < sndHostLog().size(); ++i)
        calls += sndHostLog()[i] + "\n";
    // Half volume arrives as 64 on the 7-bit scale (0.5 * 127 = 63.5, rounded up), with the time
    // of 0 passed through.
    EXPECT_NE(std::string::npos, calls.find("sndVolume(64, 0, 0x01)")) << calls;
    EXPECT_NE(std::string::npos, calls.find("sndOutputMode(0)")) << calls;
    // The three volumes are globals that no fixture step resets, so this test's values are
    // overwritten here.
    Audio::gMusicVolume = Audio::gSFXVolume = Audio::gVoiceVolume = 0.6f;
    g_dbServices = saved;
}

} // namespace
