// The default disc's trigger file: made from its source, it installs every trigger on the default clips, and
// every trigger plays through the match's script machine without a script fault.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"
#include "tests/global/src/triggers/TriggerGameFixture.h"
#include "tools/sanim/AnimText.h"
#include "tools/triggers/TriggerFileWriter.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace trigger_game_test;

namespace {

// Builds the default trigger file in memory from its text sources, installs it on the default
// clips and plays the clips it names, then checks the prints and the number of sounds.
// ReadDataSource reports a source it cannot open as a test failure and returns empty text. The
// clips have to be bound before the triggers are installed, since set-up receives their inventory.
std::string ReadDataSource(const std::string& path)
{
    // ZK_TEST_DATA is <repository>/tests/data: take the repository from it.
    const char* env = std::getenv("ZK_TEST_DATA");
    std::string root = env != nullptr ? env : "tests/data";
    // Cuts the ten characters of "tests/data", so the value must end in exactly that:
    // "/repo/tests/data" leaves "/repo/", and the fallback leaves an empty root, which makes the
    // path relative to the working directory.
    root.resize(root.size() >= 10 ? root.size() - 10 : 0);
    std::ifstream in(root + "data/src/" + path);
    EXPECT_TRUE(in.good()) << root << "data/src/" << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using DefaultTriggerFileTest = TriggerGameTest;

} // namespace

TEST_F(DefaultTriggerFileTest, InstallsOnTheDefaultClipsAndPlaysCleanly)
{
    std::vector<ClipDesc> clipDescs;
    std::string error;
    ASSERT_TRUE(ParseClipText(ReadDataSource("anim/default.sanim.txt"), &clipDescs, &error)) << error;
    ChunkWriter w;
    for (const ClipDesc& d : clipDescs)
        WriteClip(w, d);
    cInventory<cSAnim> clips;
    sanim_test::Bind(clips, w.Data());

    TriggerFileDesc desc;
    ASSERT_TRUE(ParseTriggerSource(ReadDataSource("triggers/default.trg.txt"), desc, error)) << error;
    std::vector<u8> bytes;
    ASSERT_TRUE(WriteTriggerFile(desc, bytes, error)) << error;

    CreateAnimScriptInterp(true);
    // Capturing starts before set-up, so an error printed while installing counts as well as one
    // printed while playing.
    zkCapturePrints prints;
    ASSERT_TRUE(g_pAnimScriptInterp->SetupAnimationTriggers(
        BinaryTriggerFile(bytes.data(), static_cast<u32>(bytes.size()), "default.trg"), &clips));
    // Every clip the file names exists, and carries all its triggers.
    for (const TriggerClipDesc& named : desc.m_Clips) {
        const cSAnim* clip = nullptr;
        for (ListEntry<cSAnim*>* e = clips.m_lItemList.m_Head; e != nullptr; e = e->next) {
            if (e->entry->GetHashID() == zkStringHash(named.m_Name.c_str()))
                clip = e->entry;
        }
        ASSERT_NE(nullptr, clip) << named.m_Name;
        size_t count = 0;
        for (const cSAnimCallback* cb = clip->GetCallbackList(); cb != nullptr; cb = cb->next)
            ++count;
        // Counts the clip's whole callback list, so it holds only while a clip is named by one
        // entry and nothing else adds callbacks to it.
        EXPECT_EQ(named.m_Triggers.size(), count) << named.m_Name;

        g_pCurrentlyUpdatingCharacter = g_pCharacters[1];
        cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
        c.Update(10.0f);
    }
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    // The trace is not cleared between clips, so these are totals over the whole file and change
    // when its scripts gain or lose a sound.
    EXPECT_EQ(2u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayCharSFXbyStr"));
    DestroyAnimScriptInterp();
}
