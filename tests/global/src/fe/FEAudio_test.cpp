// Front-end sounds: the marker table and its faults, marker and event sounds reaching the sound kit's recorder,
// the silence of switched-off audio, and the default disc's table against the bank's sound types.
#include "global/src/fe/FEAudio.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/SoundTypeList.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The first line ends in a carriage return and a line feed, the others in a line feed alone, so
// the parser has to take both. The three lines make two entries.
const char* const kTable = "sfx_accept = WORLDSFX_FE_BUTTON_GEN_SELECT_ACCEPT\r\n"
                           "# a comment without an equals sign\n"
                           "sfx_deny = WORLDSFX_FE_DENY\n";

class FEAudioTest : public ::testing::Test, protected AudioKit {
protected:
    void SetUp() override
    {
        // The started flag is set by hand so that front-end sounds play without the loader's own
        // startup. The old value is kept for TearDown.
        mbStarted = AudioLoader::s_bStarted;
        AudioLoader::s_bStarted = true;
        FEAudio::FreeAnimAudioEventLookup();
        // The two sounds of the test table, each on an effect of its own.
        Start();
        // With a different effect for each sound type, the recorder's log tells which of the two
        // was played.
        LoadWorld({Row("WORLDSFX_FE_BUTTON_GEN_SELECT_ACCEPT", kFxShort), Row("WORLDSFX_FE_DENY", kFxLow)});
    }
    void TearDown() override
    {
        FEAudio::FreeAnimAudioEventLookup();
        AudioLoader::s_bStarted = mbStarted;
        AudioLoader::gbDisableAudio = false;
        // Building a table installs the marker hook, which is global, so it is removed here along
        // with the table.
        FESetMarkerSoundHook(nullptr);
        Stop();
    }
    static void Build(const std::string& text) { FEAudio::BuildAnimAudioEventLookup(text.data(), text.size(), "t"); }

    bool mbStarted = false;
};

} // namespace

TEST_F(FEAudioTest, MarkersPlayTheirSoundTypes)
{
    Build(kTable);
    ASSERT_EQ(2u, FEAudio::gNumAnimAudioEvents);
    // The table is kept in rising order of hash, whatever the order of the lines in the text.
    EXPECT_LT(FEAudio::gp_AnimAudioEventTable[0].eventNameHash, FEAudio::gp_AnimAudioEventTable[1].eventNameHash);
    ScopedCallTrace trace;
    size_t from = LogSize();
    // The mixed case still finds the entry, since the name is hashed in lower case as the table's
    // names are.
    FEAudio::PlayAnimAudioEvent("SFX_Accept", false); // looked up by the lower hash
    EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxShort))) << "WORLDSFX_FE_BUTTON_GEN_SELECT_ACCEPT";
    from = LogSize();
    FEAudio::PlayAnimAudioEvent(zkStringLowerHash("sfx_deny"), false);
    EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxLow))) << "WORLDSFX_FE_DENY";
    FEAudio::PlayAnimAudioEvent("sfx_missing", false);
    // Three plays were asked for, but the unknown marker never reaches the audio call, so the
    // count is two.
    EXPECT_EQ(2u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    EXPECT_EQ(100.0f, zkCallTrace::Get(0).mfValue);

    // A layout's marker fading out plays through the hook the table installs.
    Decoded d = DecodeFile(CompileLayout("image I texture=t\npresentation P\n  slide S start=0 duration=2\n"
                                         "    image sfx_deny lib=I\n    anim sfx_deny opacity\n"
                                         "      key 0 255\n      key 1 0\n"));
    // The marker is the name of the image, and its opacity falls from 255 to 0 by time 1. Twenty
    // updates of 0.1 s run well past that point, yet the sound is added just once: 2 + 1 = 3.
    ASSERT_NE(nullptr, d.mPackage) << d.mWhy;
    for (int frame = 0; frame < 20; ++frame)
        d.mPackage->Update(0.1f);
    EXPECT_EQ(3u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
}

TEST_F(FEAudioTest, TableFaultsAreReported)
{
    // A line without an equals sign is passed over in silence, as a comment is, while one that has
    // the sign but lacks a proper marker or type is reported and dropped. A type of 49 characters
    // is kept and one of 50 is refused. The upper-case marker is reported but still entered, and
    // the doubled one leaves a single entry.
    const struct {
        const char* mpLine;
        u32 mEntries;
        const char* mpReport; // null: nothing reported
    } cases[] = {
        {"sfx_ok = WORLDSFX_FE_DENY", 1, nullptr},
        {"no equals sign here", 0, nullptr},
        {"= WORLDSFX_FE_DENY", 0, "not \"marker = SOUND_TYPE\""},
        {"a= WORLDSFX_FE_DENY", 0, "not \"marker = SOUND_TYPE\""},
        {"sfx_a =", 0, "not \"marker = SOUND_TYPE\""},
        {"sfx_long = ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", 0, "longer than 49"},
        {"sfx_49 = ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHI", 1, nullptr},
        {"Sfx_Upper = WORLDSFX_FE_DENY", 1, "upper-case"},
        {"sfx_twice = WORLDSFX_FE_DENY\nsfx_twice = WORLDSFX_FE_FLASH", 1, "given twice"},
    };
    for (const auto& c : cases) {
        // The old table is freed first, so that the count belongs to this case alone.
        FEAudio::FreeAnimAudioEventLookup();
        zkCapturePrints prints;
        Build(c.mpLine);
        const std::string report = prints.Take();
        EXPECT_EQ(c.mEntries, FEAudio::gNumAnimAudioEvents) << c.mpLine;
        if (c.mpReport == nullptr)
            EXPECT_EQ(std::string::npos, report.find("Error: ")) << c.mpLine << ": " << report;
        else
            EXPECT_NE(std::string::npos, report.find(std::string("Error: t line 1")) == std::string::npos
                                             ? report.find("Error: t line 2")
                                             : report.find(c.mpReport))
                << c.mpLine << ": " << report;
    }
    // The first of two lines for one marker is kept.
    EXPECT_STREQ("WORLDSFX_FE_DENY", FEAudio::gp_AnimAudioEventTable[0].szSFXType);
}

TEST_F(FEAudioTest, EventsPlayTheirEffects)
{
    Build(kTable);
    // The destinations are set before the event manager is created, and Destroy at the end takes
    // the manager down again.
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(32, 64);
    const struct {
        u32 mId;
        s32 mEffect; // -1: nothing
    } cases[] = {
        {57, WORLDSFX_FE_BUTTON_GEN_TOGGLE_UP}, {58, WORLDSFX_FE_BUTTON_GEN_TOGGLE_DOWN},
        {59, WORLDSFX_FE_BUTTON_GEN_TOGGLE_LEFT}, {60, WORLDSFX_FE_BUTTON_GEN_TOGGLE_RIGHT},
        {61, WORLDSFX_FE_BUTTON_GEN_SELECT_ACCEPT}, {62, WORLDSFX_FE_BUTTON_GEN_SELECT_BACK}, {63, -1}, {64, -1},
        {65, WORLDSFX_FE_SCREEN_GEN_BEGIN}, {66, WORLDSFX_FE_SCREEN_GEN_END}, {67, WORLDSFX_FE_DENY}, {70, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PostGameEvent(c.mId));
        ScopedCallTrace trace;
        // The handler is called directly with the newest event of the posted ring, so nothing but
        // this event can have made the sound.
        FEAudioEventHandler(zkDLRingGetEnd(g_pEventManager->m_postedEventList), nullptr);
        if (c.mEffect < 0) {
            EXPECT_EQ(0u, zkCallTrace::Count()) << c.mId;
        } else {
            ASSERT_EQ(1u, zkCallTrace::CountOf("gWorldSFX.Play")) << c.mId;
            EXPECT_EQ(static_cast<f32>(c.mEffect), zkCallTrace::Get(0).mfValue) << c.mId;
        }
        g_pEventManager->DispatchEvents(); // no handler registered: the event goes back to the pool
    }

    // Marker events need their record.
    for (u32 id : {68u, 69u}) {
        // Each id is posted three times: with no record, with a record of another type and with
        // its own. The first two must each give their own error and no sound, which is why a
        // single play is expected below.
        ASSERT_TRUE(PostGameEvent(id));
        ASSERT_NE(nullptr, PostGameEvent<ShotAtGoalData>(id));
        FrontEndAnimAudioData* data = PostGameEvent<FrontEndAnimAudioData>(id);
        ASSERT_NE(nullptr, data);
        data->audioIdentifier = zkStringLowerHash("sfx_deny");
        std::vector<Event*> events;
        // The posted list is a ring whose pointer names its last event, so the walk starts at the
        // other end and stops after that one. Testing for null alone would never end it.
        for (Event* e = zkDLRingGetStart(g_pEventManager->m_postedEventList); e != nullptr;
             e = e == g_pEventManager->m_postedEventList ? nullptr : e->next)
            events.push_back(e);
        ASSERT_EQ(3u, events.size());
        ScopedCallTrace trace;
        zkCapturePrints prints;
        Step(0.1f); // past the repeat filter of the last play of the same sound
        // The mark is set after the step, so the log lines of that step are not counted.
        const size_t from = LogSize();
        for (Event* e : events)
            FEAudioEventHandler(e, nullptr);
        const std::string report = prints.Take();
        EXPECT_NE(std::string::npos, report.find("Error: Trying to get event data on event with none!\n")) << id;
        EXPECT_NE(std::string::npos, report.find("Error: GetData() failed! Data types do not match!\n")) << id;
        EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr")) << id;
        EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxLow))) << "WORLDSFX_FE_DENY, event " << id;
        // Dispatching empties the ring. Without it the second id would find six events where three
        // are expected.
        g_pEventManager->DispatchEvents();
    }
    EventManager::Destroy();
}

TEST_F(FEAudioTest, SwitchedOffAudioIsSilent)
{
    AudioLoader::gbDisableAudio = true;
    FEAudio::BuildAnimAudioEventLookup(); // the file version: no table while audio is off
    // No table at all is expected here, not an empty one.
    EXPECT_EQ(nullptr, FEAudio::gp_AnimAudioEventTable);
    Build(kTable);
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(32, 64);
    // The trace covers three ways to a sound while audio is off: a marker, the random voice and a
    // posted event. None of them may reach a traced call.
    ScopedCallTrace trace;
    FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    FEAudio::PlayRandomVoiceToggleSFX();
    ASSERT_TRUE(PostGameEvent(GE_FE_DENY));
    FEAudioEventHandler(zkDLRingGetEnd(g_pEventManager->m_postedEventList), nullptr);
    EXPECT_EQ(0u, zkCallTrace::Count());
    g_pEventManager->DispatchEvents();
    EventManager::Destroy();
}

TEST_F(FEAudioTest, RandomVoiceIsOneOfTheTwelveAcceptances)
{
    ScopedCallTrace trace;
    // The seed is a global of the whole program, so it is put back at the end.
    const u32 saved = zkDefaultSeed;
    for (u32 seed : {1u, 2u, 12345u, 0xDEADBEEFu}) {
        zkDefaultSeed = seed;
        u32 copy = seed;
        // The same generator is run on a copy of the seed to foretell the choice. It adds 0 to 11
        // to the first voice, so the twelve sound types must stay next to each other in their
        // list.
        const u32 want = WORLDSFX_FE_ACCEPT_ZIBBO + zkRandom(12, &copy);
        // The trace is cleared for each seed, so entry 0 is always the play just made.
        zkCallTrace::Clear();
        FEAudio::PlayRandomVoiceToggleSFX();
        ASSERT_EQ(1u, zkCallTrace::CountOf("gWorldSFX.Play"));
        EXPECT_EQ(static_cast<f32>(want), zkCallTrace::Get(0).mfValue);
        // Equal seeds show that the call draws exactly one number from the shared generator.
        EXPECT_EQ(copy, zkDefaultSeed);
    }
    zkDefaultSeed = saved;
}

TEST_F(FEAudioTest, TheDefaultDiscsTableNamesSoundTypesOfTheBank)
{
    // The file is read as binary, so its line ends reach the parser unchanged.
    std::ifstream in(ZK_SOURCE_DIR "/data/audio/FEAnimAudio.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    zkCapturePrints prints;
    Build(text);
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    // An empty table would let the loop below pass without checking anything.
    ASSERT_LT(0u, FEAudio::gNumAnimAudioEvents);
    for (u32 i = 0; i < FEAudio::gNumAnimAudioEvents; ++i) {
        const char* type = FEAudio::gp_AnimAudioEventTable[i].szSFXType;
        bool found = false;
        // The names must match exactly, with their case, since the comparison folds nothing.
        for (const char* name : gWorldSoundTable)
            found = found || std::strcmp(name, type) == 0;
        EXPECT_TRUE(found) << type;
    }
}
