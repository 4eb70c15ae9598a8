// The script machine on assembled images: calls and frames, waiting natives, entry by hash, and images or scripts
// that are broken in every way the machine checks.
#include "engine/global/src/script/InterpreterCore.h"

#include "engine/global/src/core/zkString.h"
#include "tools/bytecode/ByteCodeAssembler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A language whose natives are set by each test. Every call records its number and the stack pointer it saw.
class TestScript : public InterpreterCore {
public:
    explicit TestScript(u32 stackSize = 10) : InterpreterCore(stackSize) {}

    struct Call {
        u32 m_Func;
        u32 m_SP;
    };
    std::vector<Call> m_Calls;
    std::function<void(TestScript&, u32)> m_Native;

    u32 Return() const { return m_Return; }
    u32 IP() const { return m_IP; }
    u32 SP() const { return m_SP; }
    u32 BP() const { return m_BP; }
    u32 StackWord(u32 i) const { return m_StackSegment[i]; }
    using InterpreterCore::PopFloat;
    using InterpreterCore::PopString;
    using InterpreterCore::PopWord;
    using InterpreterCore::UnknownNative;

protected:
    void DoFunctionCall(u32 func) override
    {
        m_Calls.push_back({func, m_SP});
        if (m_Native)
            m_Native(*this, func);
    }
};

ByteCodeImage Assemble(const std::string& source)
{
    ByteCodeImage image;
    std::string error;
    EXPECT_TRUE(AssembleByteCode(source, image, error)) << error;
    return image;
}

std::vector<u8> Bytes(const std::string& source)
{
    return WriteByteCode(Assemble(source));
}

bool Load(TestScript& script, const std::vector<u8>& bytes)
{
    return script.LoadByteCode(bytes.data(), static_cast<u32>(bytes.size()));
}

u32 Hash(const char* name)
{
    return zkStringHash(name);
}

// Main calls Pick(7, 5), which returns its first argument through the Return register; Main keeps the result in a
// local, shows it to native 0, and returns it.
const char* const kCallSource = R"(
data seven 7
function Main
    enter 1
    pushd seven
    pushbyte 5
    call Pick
    storeret 0
    pushslot 0
    native 0
    loadret 0
    leave 1
    return 0
function Pick
    enter 0
    pushslot -1       ; the caller's base pointer
    native 1
    loadret -4        ; the first of two arguments
    leave 0
    return 2
)";

TEST(InterpreterCore, CallEnterLeaveReturnRoundTripThroughReturn)
{
    const std::vector<u8> bytes = Bytes(kCallSource);
    for (bool byName : {false, true}) {
        TestScript script;
        std::vector<u32> seen;
        script.m_Native = [&](TestScript& s, u32) { seen.push_back(s.PopWord()); };
        ASSERT_TRUE(Load(script, bytes));
        EXPECT_FALSE(script.IsFinished());
        // Right after attaching, Run starts at the first word of the code, which is Main.
        if (byName)
            script.CallFunction(Hash("Main"));
        else
            script.Run();
        EXPECT_TRUE(script.IsFinished());
        EXPECT_EQ(InterpreterCore::NO_POSITION, script.IP());
        EXPECT_EQ(7u, script.Return());
        EXPECT_EQ(0u, script.SP());
        ASSERT_EQ(2u, script.m_Calls.size());
        // Pick saw Main's base pointer (2: above the sentinel and Main's saved base pointer); its stack held those
        // two words, Main's local, two arguments, the return address, Main's base pointer and the pushed slot.
        EXPECT_EQ(1u, script.m_Calls[0].m_Func);
        EXPECT_EQ(8u, script.m_Calls[0].m_SP);
        // Back in Main the arguments are gone: sentinel, saved base pointer, local, pushed value.
        EXPECT_EQ(0u, script.m_Calls[1].m_Func);
        EXPECT_EQ(4u, script.m_Calls[1].m_SP);
        EXPECT_EQ((std::vector<u32>{2, 7}), seen);
    }
}

TEST(InterpreterCore, WaitingNativeSeesTheSameArgumentsOnTheNextRun)
{
    const std::vector<u8> bytes = Bytes(R"(
data volume 0.5
string name "crowd_cheer"
function Main
    enter 0
    pushs name
    pushd volume
    pushbyte 255
    native 1
    pushbyte 9
    native 2
    leave 0
    return 0
)");
    TestScript script;
    struct Args {
        std::string m_Name;
        f32 m_Volume;
        u32 m_Byte;
    };
    std::vector<Args> seen;
    int waits = 2;
    script.m_Native = [&](TestScript& s, u32 func) {
        if (func != 1) {
            s.PopWord();
            return;
        }
        Args a;
        a.m_Byte = s.PopWord();
        a.m_Volume = s.PopFloat();
        a.m_Name = s.PopString();
        seen.push_back(a);
        if (waits-- > 0)
            s.StopWithUndo();
    };
    ASSERT_TRUE(Load(script, bytes));
    const u32 nativeOffset = 4 * 2;
    for (int run = 0; run < 2; ++run) {
        script.Run();
        EXPECT_FALSE(script.IsFinished());
        EXPECT_EQ(nativeOffset, script.IP());  // still on the waiting native
        EXPECT_EQ(5u, script.SP());            // its three arguments are back on the stack
    }
    script.Run();
    EXPECT_TRUE(script.IsFinished());
    ASSERT_EQ(3u, seen.size());
    for (const Args& a : seen) {
        EXPECT_EQ("crowd_cheer", a.m_Name);
        EXPECT_EQ(0.5f, a.m_Volume);
        EXPECT_EQ(255u, a.m_Byte);
    }
    ASSERT_EQ(4u, script.m_Calls.size());
    EXPECT_EQ(2u, script.m_Calls[3].m_Func);
}

TEST(InterpreterCore, FinishedScriptIgnoresRunUntilCalledAgain)
{
    const std::vector<u8> bytes = Bytes(kCallSource);
    TestScript script;
    script.m_Native = [](TestScript& s, u32) { s.PopWord(); };
    ASSERT_TRUE(Load(script, bytes));
    script.CallFunction(Hash("Main"));
    ASSERT_TRUE(script.IsFinished());
    const size_t calls = script.m_Calls.size();
    script.Run();
    script.Run();
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(calls, script.m_Calls.size());
    EXPECT_EQ(7u, script.Return());
    EXPECT_EQ(InterpreterCore::NO_POSITION, script.IP());
    // A fresh attach runs again.
    script.m_Calls.clear();
    ASSERT_TRUE(Load(script, bytes));
    script.Run();
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(2u, script.m_Calls.size());
}

TEST(InterpreterCore, FunctionTableLookups)
{
    // Two entries share First's hash; the later one (the label 'second') answers, as in every hash table here.
    ByteCodeImage image = Assemble(R"(
function First
    enter 0
    pushbyte 1
    native 0
    leave 0
    return 0
second:
    enter 0
    pushbyte 2
    native 0
    leave 0
    return 0
entry hash:First second
function Caller
    enter 0
    call Odd
    leave 0
    return 0
function Odd
    pushbyte 3
    native 0
    return 0
)");
    // Bit 0 of an offset is dropped by the call instruction only.
    for (ByteCodeFunction& f : image.m_Functions) {
        if (f.m_Hash == Hash("Odd"))
            f.m_Offset |= 1;
    }
    const std::vector<u8> bytes = WriteByteCode(image);
    TestScript script;
    std::vector<u32> seen;
    script.m_Native = [&](TestScript& s, u32) { seen.push_back(s.PopWord()); };
    ASSERT_TRUE(Load(script, bytes));
    EXPECT_TRUE(script.FunctionExists(Hash("First")));
    EXPECT_TRUE(script.FunctionExists(Hash("Odd")));
    EXPECT_FALSE(script.FunctionExists(Hash("first")));  // names are case-sensitive
    EXPECT_FALSE(script.FunctionExists(0));
    EXPECT_FALSE(script.FunctionExists(0xFFFFFFFFu));

    script.CallFunction(Hash("First"));
    script.CallFunction(Hash("Caller"));
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ((std::vector<u32>{2, 3}), seen);
    // Entered from outside, an odd offset is refused rather than run misaligned.
    script.CallFunction(Hash("Odd"));
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(2u, seen.size());

    // A table of one entry finds exactly its hash.
    TestScript single;
    const std::vector<u8> one = Bytes("function Only\n    return 0\n");
    ASSERT_TRUE(Load(single, one));
    EXPECT_TRUE(single.FunctionExists(Hash("Only")));
    EXPECT_FALSE(single.FunctionExists(Hash("Only") + 1));
    EXPECT_FALSE(single.FunctionExists(Hash("Only") - 1));
}

TEST(InterpreterCore, NativeThatStartsAnotherFunctionHandsTheRunOver)
{
    // Main's native 3 jumps to Next, whose first native waits once. The wait must survive the jump: the next Run
    // resumes Next at its waiting native with its argument, and Main's remaining words never run.
    const std::vector<u8> bytes = Bytes(R"(
function Main
    enter 0
    native 3
    pushbyte 50
    native 0
    leave 0
    return 0
function Next
    enter 0
    pushbyte 60
    native 1
    pushbyte 70
    native 0
    leave 0
    return 0
)");
    TestScript script;
    std::vector<u32> seen;
    bool waited = false;
    script.m_Native = [&](TestScript& s, u32 func) {
        if (func == 3) {
            s.CallFunction(Hash("Next"));
            return;
        }
        seen.push_back(s.PopWord());
        if (func == 1 && !waited) {
            waited = true;
            s.StopWithUndo();
        }
    };
    ASSERT_TRUE(Load(script, bytes));
    script.CallFunction(Hash("Main"));
    EXPECT_FALSE(script.IsFinished());
    EXPECT_EQ((std::vector<u32>{60}), seen);
    EXPECT_EQ(3u, script.SP());  // sentinel, saved base pointer, the waiting native's argument
    script.Run();
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ((std::vector<u32>{60, 60, 70}), seen);
}

// How a broken image or script is made from a good source.
struct BrokenCase {
    const char* mpWhat;
    const char* mpSource;
    std::function<void(ByteCodeImage&)> m_EditImage;
    std::function<void(std::vector<u8>&)> m_EditBytes;
    bool mbLoads;  // refused at attach time when false
};

TEST(InterpreterCore, BrokenImagesAndScriptsEndSafely)
{
    const char* const good = "string s \"ok\"\nfunction Main\n    enter 0\n    leave 0\n    return 0\n";
    const BrokenCase cases[] = {
        {"bad signature", good, [](ByteCodeImage& i) { i.m_Signature = 0x12345678; }, nullptr, false},
        {"empty file", good, nullptr, [](std::vector<u8>& b) { b.clear(); }, false},
        {"header only", good, nullptr, [](std::vector<u8>& b) { b.resize(20); }, false},
        {"truncated strings", good, nullptr, [](std::vector<u8>& b) { b.pop_back(); }, false},
        {"huge function count", good, nullptr, [](std::vector<u8>& b) { b[4] = 0xFF; }, false},
        {"odd data size", good, nullptr, [](std::vector<u8>& b) { b[11] = 1; b.push_back(0); }, false},
        {"unsorted table",
         "function B\nfunction A\nfunction C\n    return 0\n",
         [](ByteCodeImage& i) { std::swap(i.m_Functions[0], i.m_Functions[2]); }, nullptr, false},
        {"entry past the code", good, [](ByteCodeImage& i) { i.m_Functions[0].m_Offset = 6; }, nullptr, false},
        {"unterminated strings", good, nullptr, [](std::vector<u8>& b) { b.back() = 'x'; }, false},
        {"return outside the code",
         "data far 0x1000\nfunction Main\n    pushd far\n    return 0\n    native 0\n", nullptr, nullptr, true},
        {"odd return address",
         "data odd 1\nfunction Main\n    pushd odd\n    return 0\n    native 0\n", nullptr, nullptr, true},
        {"runs off the end of the code", "function Main\n    enter 0\n", nullptr, nullptr, true},
        {"call past the table", "function Main\n    call 1\n    native 0\n", nullptr, nullptr, true},
        {"endless recursion", "function Main\n    call Main\n    native 0\n", nullptr, nullptr, true},
        {"enter overflows the stack", "function Main\n    enter 20\n    native 0\n", nullptr, nullptr, true},
        {"pushes overflow the stack",
         "function Main\n    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n"
         "    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n    pushbyte 1\n    native 0\n",
         nullptr, nullptr, true},
        {"pop below the stack", "function Main\n    popret\n    popret\n    native 0\n", nullptr, nullptr, true},
        {"return drops too much", "function Main\n    return 3\n    native 0\n", nullptr, nullptr, true},
        {"leave drops too much", "function Main\n    enter 0\n    leave 5\n    native 0\n", nullptr, nullptr, true},
        {"saved base pointer forged",
         "function Main\n    enter 1\n    pushbyte 200\n    popslot -1\n    leave 1\n    native 0\n", nullptr,
         nullptr, true},
        {"slot above the stack", "function Main\n    enter 0\n    pushslot 5\n    native 0\n", nullptr, nullptr, true},
        {"slot below the stack", "function Main\n    enter 0\n    storeret -3\n    native 0\n", nullptr, nullptr,
         true},
        {"data word past the segment", "data d 1\nfunction Main\n    pushd 1\n    native 0\n", nullptr, nullptr, true},
        {"string offset past the segment",
         "string s \"abc\"\nfunction Main\n    pushs 4\n    native 0\n", nullptr, nullptr, true},
        {"number handed over as a string",
         "string s \"abc\"\nfunction Main\n    pushbyte 200\n    native 4\n    native 0\n", nullptr, nullptr, true},
        {"unknown operation", "function Main\n    word 0xCB00\n    native 0\n", nullptr, nullptr, true},
        {"highest operation", "function Main\n    word 0xFFFF\n    native 0\n", nullptr, nullptr, true},
        {"unknown native", "function Main\n    native 99\n    native 0\n", nullptr, nullptr, true},
        {"runaway loop",
         "data zero 0\nfunction Main\n    enter 0\nloop:\n    pushd zero\n    return 0\n    native 0\n", nullptr,
         nullptr, true},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        ByteCodeImage image = Assemble(c.mpSource);
        if (c.m_EditImage)
            c.m_EditImage(image);
        std::vector<u8> bytes = WriteByteCode(image);
        if (c.m_EditBytes)
            c.m_EditBytes(bytes);
        TestScript script;
        script.m_Native = [](TestScript& s, u32 func) {
            if (func == 4)
                s.PopString();
            else if (func == 99)
                s.UnknownNative(func);
        };
        EXPECT_EQ(c.mbLoads, script.LoadByteCode(bytes.empty() ? nullptr : bytes.data(),
                                                 static_cast<u32>(bytes.size())));
        script.Run();
        script.CallFunction(Hash("Main"));
        EXPECT_TRUE(script.IsFinished());
        EXPECT_EQ(InterpreterCore::NO_POSITION, script.IP());
        if (!c.mbLoads) {
            EXPECT_FALSE(script.FunctionExists(Hash("Main")));
        }
        // The word after each fault is native 0: nothing runs past a fault.
        for (const TestScript::Call& call : script.m_Calls)
            EXPECT_NE(0u, call.m_Func);
        script.Run();
        EXPECT_TRUE(script.IsFinished());

        // The interpreter stays usable: a good image attaches and runs afterwards.
        const std::vector<u8> goodBytes = Bytes(good);
        ASSERT_TRUE(Load(script, goodBytes));
        script.Run();
        EXPECT_TRUE(script.IsFinished());
        EXPECT_EQ(0u, script.SP());
    }
}

TEST(InterpreterCore, BadEntriesAndRestartsEndSafely)
{
    const std::vector<u8> bytes = Bytes(kCallSource);
    TestScript script;
    script.m_Native = [](TestScript& s, u32) { s.PopWord(); };
    // Nothing attached: calls are reported and do nothing.
    script.Run();
    script.CallFunction(Hash("Main"));
    script.CallFunctionAt(0);
    EXPECT_TRUE(script.IsFinished());
    EXPECT_TRUE(script.m_Calls.empty());

    ASSERT_TRUE(Load(script, bytes));
    const u32 entries[] = {1, 0xFFFE, static_cast<u32>(bytes.size()), 0xFFFFFFFFu};
    for (u32 offset : entries) {
        script.CallFunctionAt(offset);
        EXPECT_TRUE(script.IsFinished()) << offset;
    }
    script.CallFunction(Hash("Missing"));
    EXPECT_TRUE(script.IsFinished());
    EXPECT_TRUE(script.m_Calls.empty());

    // A native that restarts the script from inside every run is cut off instead of recursing without end.
    int restarts = 0;
    script.m_Native = [&](TestScript& s, u32) {
        ++restarts;
        s.CallFunction(Hash("Main"));
    };
    script.CallFunction(Hash("Main"));
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(static_cast<int>(InterpreterCore::MAX_RUN_NESTING), restarts);
}

}  // namespace
