// Installing trigger files on clips and firing them through a clip controller: times, order, scripts per file,
// the bound on set-ups and the rejection of malformed files.
#include "engine/global/src/triggers/AnimTagScriptInterpreter.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"
#include "tests/engine/global/src/triggers/TriggerTestData.h"

#include <gtest/gtest.h>

using namespace sanim_test;
using namespace trigger_test;

namespace {

// Natives record {number, argument}; the call convention's extra top word is popped first.
class TestTagScript : public AnimTagScriptInterpreter {
public:
    TestTagScript() : AnimTagScriptInterpreter(10) {}
    void DoFunctionCall(u32 func) override
    {
        PopWord();
        m_Log.push_back("native " + std::to_string(func) + " " + std::to_string(PopWord()));
    }
    void TriggerFired(u32 trigger) override { m_Log.push_back("fired " + std::to_string(trigger)); }
    std::vector<std::string> m_Log;
};

// Two functions: One calls native 0 with 1, Two with 2.
const char* kCode = R"(
function One
    pushbyte 1
    pushbyte 0
    native 0
    return 0
function Two
    pushbyte 2
    pushbyte 0
    native 0
    return 0
)";

std::string Fired(const char* name)
{
    return "fired " + std::to_string(zkStringHash(name));
}

class AnimTagScriptInterpreterTest : public ::testing::Test {
protected:
    cSAnim* Clip(const char* name, s32 keys = 30)
    {
        cSAnim* c = Bind(mClips, File(EmptyClip(name, keys, 1)));
        EXPECT_NE(nullptr, c);
        return c;
    }
    bool Install(const std::vector<u8>& bytes)
    {
        const BinaryTriggerFile file(bytes.data(), static_cast<u32>(bytes.size()), "test.trg");
        return mScript.SetupAnimationTriggers(file, &mClips);
    }
    // Steps a controller on `clip` by `steps` steps of `dt` seconds.
    void Play(const cSAnim* clip, int steps, f32 dt)
    {
        cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
        for (int i = 0; i < steps; ++i)
            c.Update(dt);
    }

    cInventory<cSAnim> mClips;
    TestTagScript mScript;
};

} // namespace

TEST_F(AnimTagScriptInterpreterTest, InstallsNormalisedTimesNewestFirst)
{
    cSAnim* run = Clip("run");
    Clip("idle");
    TriggerFileDesc d;
    d.m_Clips = {{"run", {Trigger(15, "mid"), Trigger(0, "start"), Trigger(30, "end")}}};
    d.m_Bytecode = Assemble(kCode);
    ASSERT_TRUE(Install(TrgFile(d)));

    std::vector<f32> times;
    for (const cSAnimCallback* cb = run->GetCallbackList(); cb != nullptr; cb = cb->next)
        times.push_back(cb->m_fTime);
    EXPECT_EQ((std::vector<f32>{1.0f, 0.0f, 0.5f}), times);
    EXPECT_EQ(1u, mScript.GetBytecodeCount());
}

TEST_F(AnimTagScriptInterpreterTest, FiresInStepOrderWithScriptsBeforeTheTrigger)
{
    cSAnim* run = Clip("run");
    TriggerFileDesc d;
    // Frame 0 fires on the first step leaving time 0; "a" and "b" share frame 10 and fire newest (b) first;
    // "none" has no script and still reaches TriggerFired.
    d.m_Clips = {{"run", {Trigger(0, "zero", "One"), Trigger(10, "a", "One"), Trigger(10, "b", "Two"),
                          Trigger(20, "none")}}};
    d.m_Bytecode = Assemble(kCode);
    ASSERT_TRUE(Install(TrgFile(d)));

    Play(run, 1, 0.1f);  // to frame 3
    EXPECT_EQ((std::vector<std::string>{"native 0 1", Fired("zero")}), mScript.m_Log);
    mScript.m_Log.clear();
    // A new controller from 0 to the end passes all four in one step: they fire in list order, newest first.
    Play(run, 1, 1.0f);
    EXPECT_EQ((std::vector<std::string>{Fired("none"), "native 0 2", Fired("b"), "native 0 1", Fired("a"),
                                        "native 0 1", Fired("zero")}),
              mScript.m_Log);
}

TEST_F(AnimTagScriptInterpreterTest, EachTriggerRunsItsOwnFilesScript)
{
    // The second file's "Other" sits at the offset of the first file's "One" but calls native 1.
    cSAnim* run = Clip("run");
    TriggerFileDesc first;
    first.m_Clips = {{"run", {Trigger(10, "x", "One")}}};
    first.m_Bytecode = Assemble(kCode);
    ASSERT_TRUE(Install(TrgFile(first)));

    cInventory<cSAnim> other;
    cSAnim* walk = Bind(other, File(EmptyClip("walk", 30, 1)));
    TriggerFileDesc second;
    second.m_Clips = {{"walk", {Trigger(10, "y", "Other")}}};
    second.m_Bytecode = Assemble("function Other\n    pushbyte 7\n    pushbyte 0\n    native 1\n    return 0\n");
    const std::vector<u8> bytes = TrgFile(second);
    const BinaryTriggerFile file(bytes.data(), static_cast<u32>(bytes.size()), "second.trg");
    ASSERT_TRUE(mScript.SetupAnimationTriggers(file, &other));

    Play(run, 1, 0.5f);
    Play(walk, 1, 0.5f);
    Play(run, 1, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"native 0 1", Fired("x"), "native 1 7", Fired("y"), "native 0 1",
                                        Fired("x")}),
              mScript.m_Log);
}

TEST_F(AnimTagScriptInterpreterTest, FindsClipsInUnsignedOrder)
{
    TriggerFileDesc d;
    d.m_Clips = {{"a", {Trigger(1, "t")}}, {"b", {Trigger(2, "t")}}, {"c", {Trigger(3, "t")}}};
    d.m_Bytecode = Assemble(kCode);
    std::vector<u8> bytes = TrgFile(d);
    const u32 hashes[] = {0x10, 0x20, 0xF0000000u};
    for (u32 i = 0; i < 3; ++i)
        PatchBE32(bytes, TriggerFile::HEADER_SIZE + i * TriggerFile::ANIM_RECORD_SIZE, hashes[i]);
    const BinaryTriggerFile file(bytes.data(), static_cast<u32>(bytes.size()), "sorted.trg");
    ASSERT_TRUE(file.IsValid());
    for (u32 h : hashes)
        EXPECT_NE(nullptr, file.FindAnim(h)) << std::hex << h;
    EXPECT_EQ(nullptr, file.FindAnim(0x15));

    TriggerFileDesc empty;
    empty.m_Bytecode = Assemble(kCode);
    const std::vector<u8> none = TrgFile(empty);
    const BinaryTriggerFile noClips(none.data(), static_cast<u32>(none.size()), "empty.trg");
    EXPECT_TRUE(noClips.IsValid());
    EXPECT_EQ(nullptr, noClips.FindAnim(0));
}

TEST_F(AnimTagScriptInterpreterTest, MalformedFilesInstallNothing)
{
    cSAnim* run = Clip("run");
    TriggerFileDesc d;
    d.m_Clips = {{"run", {Trigger(10, "x", "One"), Trigger(20, "y")}}};
    d.m_Bytecode = Assemble(kCode);
    const std::vector<u8> good = TrgFile(d);
    const size_t anim = TriggerFile::HEADER_SIZE;
    const size_t trigger = anim + TriggerFile::ANIM_RECORD_SIZE;
    const size_t code = trigger + 2 * TriggerFile::TRIGGER_RECORD_SIZE;

    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    auto patched16 = [&](size_t at, u16 v) {
        std::vector<u8> b = good;
        WriteBE16(b.data() + at, v);
        return b;
    };
    auto patched32 = [&](size_t at, u32 v) {
        std::vector<u8> b = good;
        WriteBE32(b.data() + at, v);
        return b;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header cut", std::vector<u8>(good.begin(), good.begin() + 11)},
        {"byte code past the end", patched16(TriggerFile::HEADER_BYTECODE_OFFSET, static_cast<u16>(good.size()))},
        {"byte code inside the clip records", patched16(TriggerFile::HEADER_BYTECODE_OFFSET, 16)},
        {"more clips than fit before the byte code", patched16(TriggerFile::HEADER_ANIM_COUNT, 5)},
        {"clip triggers past the records", patched16(anim + 4, 3)},
        {"clip's first trigger past the records", patched16(anim + 6, 1)},
        {"bad byte code", patched32(code, 0x12345678)},
        {"script offset past the code", patched32(trigger + 8, 0x1000)},
        {"odd script offset", patched32(trigger + 8, 1)},
        {"no byte code", std::vector<u8>(good.begin(), good.begin() + static_cast<long>(code))},
    };
    for (const Case& c : cases) {
        zkCapturePrints prints;
        EXPECT_FALSE(Install(c.bytes)) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << c.what;
        EXPECT_EQ(nullptr, run->GetCallbackList()) << c.what;
        EXPECT_EQ(0u, mScript.GetBytecodeCount()) << c.what;
    }
    EXPECT_TRUE(Install(good));
    EXPECT_NE(nullptr, run->GetCallbackList());
}

TEST_F(AnimTagScriptInterpreterTest, ThirtyThirdSetupIsRefused)
{
    TriggerFileDesc d;
    d.m_Bytecode = Assemble(kCode);
    const std::vector<u8> bytes = TrgFile(d);
    for (u32 i = 0; i < AnimTagScriptInterpreter::kMaxBytecodes; ++i)
        ASSERT_TRUE(Install(bytes));
    zkCapturePrints prints;
    EXPECT_FALSE(Install(bytes));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    EXPECT_EQ(AnimTagScriptInterpreter::kMaxBytecodes, mScript.GetBytecodeCount());
}

// The byte code's copy lives beside the file still loaded: when the heap cannot hold it the file is refused and
// reported, nothing is installed, and the heap is left as it was.
TEST_F(AnimTagScriptInterpreterTest, ByteCodeTooLargeForTheHeapIsRefused)
{
    cSAnim* run = Clip("run");
    TriggerFileDesc d;
    d.m_Clips = {{"run", {Trigger(10, "kick", "One")}}};
    d.m_Bytecode = Assemble(kCode);
    std::vector<u8> bytes = TrgFile(d);
    bytes.resize(bytes.size() + 4096); // bytes after the image are the file's byte code too
    const BinaryTriggerFile file(bytes.data(), static_cast<u32>(bytes.size()), "big.trg");
    ASSERT_TRUE(file.IsValid());

    // Leave the heap 2 KB: the file fits, its byte code does not.
    void* filler = zkMalloc(zkLargestFreeBlock() - 2048, 8, false);
    zkCapturePrints prints;
    const bool installed = mScript.SetupAnimationTriggers(file, &mClips);
    const std::string out = prints.Take();
    zkFree(filler);
    EXPECT_FALSE(installed);
    EXPECT_NE(std::string::npos, out.find("Error: trigger file big.trg refused")) << out;
    EXPECT_EQ(nullptr, run->GetCallbackList());
    EXPECT_EQ(0u, mScript.GetBytecodeCount());

    // With room again the same file installs.
    EXPECT_TRUE(mScript.SetupAnimationTriggers(file, &mClips));
    EXPECT_NE(nullptr, run->GetCallbackList());
}

TEST_F(AnimTagScriptInterpreterTest, MissingFileIsReported)
{
    zkCapturePrints prints;
    EXPECT_FALSE(mScript.SetupAnimationTriggers("no/such/file.trg", &mClips));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
}
