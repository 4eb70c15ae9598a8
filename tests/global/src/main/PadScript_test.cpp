// The pad-script reader: every command, and the lines it refuses.
#include "global/src/main/PadScript.h"

#include "global/src/ai/cGame.h"
#include "global/src/fe/SceneList.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns what the reader left even when refusal is expected, so that callers can check that
// nothing was kept. Passing pointer and size lets a text hold a zero byte.
std::vector<PadScriptCommand> Read(const std::string& text, bool good = true)
{
    std::vector<PadScriptCommand> out;
    EXPECT_EQ(good, ReadPadScript(text.data(), text.size(), &out)) << text;
    return out;
}

} // namespace

TEST(PadScript, ReadsEveryCommand)
{
    const auto script = Read("# a walk\n"
                             "press 1 a Start   # two buttons\r\n"
                             "\n"
                             "hold 0 RIGHT 30\n"
                             "idle 5\n"
                             "unplug 3\n"
                             "plug 3\n"
                             "wait scene IGSCENE_PAUSE\n"
                             "wait scene 63 90\n"
                             "wait popup 2 10\n"
                             "wait state GS_KICKOFF\n"
                             "shot pause.png\n"
                             "mode lesson\n"
                             "mode friendly\n"
                             "end\n");
    // Fifteen lines give 13 commands, as the comment line and the blank one give none. This has to
    // be an assertion because the indexing below relies on the size.
    ASSERT_EQ(13u, script.size());
    EXPECT_EQ(PadScriptCommand::PRESS, script[0].mKind);
    EXPECT_EQ(2, script[0].mLine);
    EXPECT_EQ(1, script[0].mPort);
    // A is 0x0100 and START is 0x1000, combined into one mask; the script's "a" and "Start" show
    // that case does not matter.
    EXPECT_EQ(0x1100u, script[0].mButtons);
    EXPECT_EQ(PadScriptCommand::HOLD, script[1].mKind);
    EXPECT_EQ(0x2u, script[1].mButtons);
    EXPECT_EQ(30u, script[1].mFrames);
    EXPECT_EQ(5u, script[2].mFrames);
    EXPECT_EQ(PadScriptCommand::UNPLUG, script[3].mKind);
    EXPECT_EQ(3, script[4].mPort);
    EXPECT_EQ(PadScriptCommand::WAIT_SCENE, script[5].mKind);
    EXPECT_EQ(IGSCENE_PAUSE, script[5].mValue);
    // No limit was written on this wait, so the reader fills in the default.
    EXPECT_EQ(kPadScriptWaitFrames, script[5].mFrames);
    // Scenes may be given by number as well as by name: 63 is this overlay.
    EXPECT_EQ(OVERLAY_SUMMARY, script[6].mValue);
    EXPECT_EQ(90u, script[6].mFrames);
    EXPECT_EQ(PadScriptCommand::WAIT_POPUP, script[7].mKind);
    EXPECT_EQ(2, script[7].mValue);
    EXPECT_EQ(cGame::GS_KICKOFF, script[8].mValue);
    EXPECT_EQ("pause.png", script[9].mText);
    EXPECT_EQ(PadScriptCommand::MODE, script[10].mKind);
    EXPECT_EQ(1, script[10].mValue);
    EXPECT_EQ(0, script[11].mValue);
    EXPECT_EQ(PadScriptCommand::END, script[12].mKind);
}

TEST(PadScript, BadLinesAreReportedAndTheScriptRefused)
{
    // Covers ports past 3, missing, zero, negative or oversized numbers (99999999999 does not fit
    // in 32 bits), unknown names, and extra words or letters after a valid start.
    const char* const bad[] = {"press 4 A",          "press 0",           "press 0 Q",        "hold 0 A",
                               "hold 0 A 0",         "idle -1",           "idle 99999999999", "plug",
                               "wait scene 59",      "wait scene NOPE",   "wait state GS_X",  "wait popup x",
                               "wait scene 3 0",     "wait",              "shot",             "end now",
                               "jump 3",             "idle 1x",          "mode",             "mode cup"};
    for (const char* line : bad) {
        zkCapturePrints prints;
        EXPECT_TRUE(Read(std::string("idle 1\n") + line + "\nidle 2\n", false).empty()) << line;
        const std::string out = prints.Take();
        // Exactly one report per script, with none for the good line that follows.
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: pad script line 2: ")) << line << "\n" << out;
    }
    zkCapturePrints prints;
    // The explicit length of 15 (7 for the first line, 8 for the second) keeps the zero byte;
    // without it the string would end at "id". The reader must refuse such a line, not cut it
    // short.
    Read(std::string("idle 1\nid\0le 2\n", 15), false);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: pad script line 2: "));
}
