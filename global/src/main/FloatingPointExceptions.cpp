// Floating-point exception causes and their messages.
#include "global/src/main/FloatingPointExceptions.h"

#include "platform/os/OS.h"

#include <iterator>

namespace {

// Turns a status word into message texts: FloatingPointCauseMessages masks the word and walks two
// tables in order, and FloatingPointErrorReport prints what it stored. Table order is therefore
// report order. A new table entry needs FPE_MAX_MESSAGES raised with it.
struct Cause {
    u32 bit;
    const char* text;
};

const Cause invalidCauses[] = {
    {FPSCR_VXSNAN, "SNaN\n"},
    {FPSCR_VXISI, "Infinity - Infinity\n"},
    {FPSCR_VXIDI, "Infinity / Infinity\n"},
    {FPSCR_VXZDZ, "0 / 0\n"},
    {FPSCR_VXIMZ, "Infinity * 0\n"},
    {FPSCR_VXVC, "Invalid compare\n"},
    {FPSCR_VXSOFT, "Software request\n"},
    {FPSCR_VXSQRT, "Invalid square root\n"},
    {FPSCR_VXCVI, "Invalid integer convert\n"},
};

const Cause otherCauses[] = {
    {FPSCR_OX, "FPE: Overflow\n"},
    {FPSCR_UX, "FPE: Underflow\n"},
    {FPSCR_ZX, "FPE: Zero division\n"},
    {FPSCR_XX, "FPE: Inexact result\n"},
};

// 1 heading + 9 invalid causes + 4 others = 14, so the report's local array holds the longest
// answer.
static_assert(1 + std::size(invalidCauses) + std::size(otherCauses) == FPE_MAX_MESSAGES);

constexpr u32 SUMMARY_BITS = FPSCR_VX | FPSCR_OX | FPSCR_UX | FPSCR_ZX | FPSCR_XX;
constexpr u32 INVALID_CAUSE_BITS = 0x01F80000u | 0x00000700u;

u32 RotateLeft(u32 v, u32 n)
{
    // n must be 1 to 31, as shifting a 32-bit value by 32 is undefined.
    return (v << n) | (v >> (32 - n));
}

} // namespace

u32 FloatingPointCauseMessages(u32 fpscr, const char** out, u32 capacity)
{
    // Rotating left by 22 moves the enables VE..XE (bits 7..3) onto the summaries VX..XX (bits 29..25).
    const u32 counted = fpscr & ((RotateLeft(fpscr, 22) & SUMMARY_BITS) | INVALID_CAUSE_BITS);
    u32 count = 0;
    const auto add = [&](const char* text) {
        if (count < capacity && out != nullptr)
            out[count] = text;
        // Counts messages beyond the capacity too; the return clamps, so 3 messages with room for
        // 2 answer 2.
        ++count;
    };
    // 0x20200080 (VX, VXZDZ and VE) gives the heading and "0 / 0"; without VE, 0x20200000 loses
    // its VX in the mask and gives nothing.
    if ((counted & FPSCR_VX) != 0) {
        add("FPE: Invalid operation: ");
        for (const Cause& c : invalidCauses)
            if ((counted & c.bit) != 0)
                add(c.text);
    }
    for (const Cause& c : otherCauses)
        if ((counted & c.bit) != 0)
            add(c.text);
    return count < capacity ? count : capacity;
}

void FloatingPointErrorReport(u32 fpscr)
{
    const char* messages[FPE_MAX_MESSAGES];
    const u32 count = FloatingPointCauseMessages(fpscr, messages, FPE_MAX_MESSAGES);
    for (u32 i = 0; i < count; ++i)
        OSReport("%s", messages[i]);
}

void InstallFloatingPointExceptionHandler()
{
}
