// Floating-point exception causes: status word to messages.
#include "global/src/main/FloatingPointExceptions.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the first n returned pointers into strings, so the tests compare text and not addresses.
// The capacity must not exceed FPE_MAX_MESSAGES, the size of the local array.
std::vector<std::string> Messages(u32 fpscr, u32 capacity = FPE_MAX_MESSAGES)
{
    const char* out[FPE_MAX_MESSAGES] = {};
    const u32 n = FloatingPointCauseMessages(fpscr, out, capacity);
    return std::vector<std::string>(out, out + n);
}

// Has no line end because a cause is printed right after it on the same line.
const char* const INVALID = "FPE: Invalid operation: ";

} // namespace

TEST(FloatingPointCauseMessages, StatusWordsGiveTheirMessagesInOrder)
{
    const struct {
        // The order of the flags in a row does not matter: the fourth row names VXCVI first, yet
        // SNaN is expected first. The row with every bit set expects 14 messages: the heading,
        // nine causes and four other summaries.
        u32 fpscr;
        std::vector<std::string> want;
    } cases[] = {
        {FPSCR_VX | FPSCR_VXZDZ | FPSCR_VE, {INVALID, "0 / 0\n"}},
        {FPSCR_ZX | FPSCR_ZE, {"FPE: Zero division\n"}},
        {FPSCR_VX | FPSCR_VE, {INVALID}}, // no cause: the heading alone, without a line end
        {FPSCR_VX | FPSCR_VE | FPSCR_VXCVI | FPSCR_VXSQRT | FPSCR_VXSNAN,
         {INVALID, "SNaN\n", "Invalid square root\n", "Invalid integer convert\n"}},
        {FPSCR_VX | FPSCR_VE | FPSCR_VXISI | FPSCR_VXIDI | FPSCR_VXIMZ | FPSCR_VXVC | FPSCR_VXSOFT,
         {INVALID, "Infinity - Infinity\n", "Infinity / Infinity\n", "Infinity * 0\n", "Invalid compare\n",
          "Software request\n"}},
        {FPSCR_OX | FPSCR_UX | FPSCR_XX | FPSCR_OE | FPSCR_UE | FPSCR_XE,
         {"FPE: Overflow\n", "FPE: Underflow\n", "FPE: Inexact result\n"}},
        // A summary without its enable does not count, and causes are only listed under a counting VX.
        {FPSCR_ZX | FPSCR_OX | FPSCR_UX | FPSCR_XX, {}},
        {FPSCR_VX | FPSCR_VXZDZ | FPSCR_ZE, {}},
        {FPSCR_VXZDZ | FPSCR_VE, {}},
        // An enable alone reports nothing.
        {FPSCR_VE | FPSCR_OE | FPSCR_UE | FPSCR_ZE | FPSCR_XE, {}},
        {0xFFFFFFFFu,
         {INVALID, "SNaN\n", "Infinity - Infinity\n", "Infinity / Infinity\n", "0 / 0\n", "Infinity * 0\n",
          "Invalid compare\n", "Software request\n", "Invalid square root\n", "Invalid integer convert\n",
          "FPE: Overflow\n", "FPE: Underflow\n", "FPE: Zero division\n", "FPE: Inexact result\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, Messages(c.fpscr)) << std::hex << c.fpscr;
}

TEST(FloatingPointCauseMessages, StopsAtTheCapacity)
{
    // The same word gives 14 messages with full room; a capacity of 2 keeps the heading and the
    // first cause.
    EXPECT_EQ((std::vector<std::string>{INVALID, "SNaN\n"}), Messages(0xFFFFFFFFu, 2));
    // The result counts messages written, not messages due, so no room gives 0 and the null array
    // is never written to.
    EXPECT_EQ(0u, FloatingPointCauseMessages(0xFFFFFFFFu, nullptr, 0));
}

TEST(FloatingPointErrorReport, PrintsTheMessagesOnTheDebugConsole)
{
    // The debug console is the developer's echo.
    const bool saved = OSGetDebugEcho();
    OSSetDebugEcho(true);
    testing::internal::CaptureStderr();
    // Two enabled summaries give three messages but two printed lines, since the heading and its
    // cause join.
    FloatingPointErrorReport(FPSCR_VX | FPSCR_VE | FPSCR_VXZDZ | FPSCR_ZX | FPSCR_ZE);
    EXPECT_EQ("FPE: Invalid operation: 0 / 0\nFPE: Zero division\n", testing::internal::GetCapturedStderr());
    // The check above is an EXPECT, so a mismatch still reaches this restore and later tests keep
    // their echo setting.
    OSSetDebugEcho(saved);
    InstallFloatingPointExceptionHandler(); // arms nothing on the PC
}
