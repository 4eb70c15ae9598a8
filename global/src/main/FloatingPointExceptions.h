// Floating-point exception reporting: names the causes recorded in a floating-point status and control word laid
// out as on the console's processor (FPSCR), on the debug console.
//
// The PC arms no trap. Resuming after a faulting x86 instruction is not portable, and traps would fire inside the
// graphics driver, the audio library and the rigid-body library, which compute with exceptional values on purpose.
// The cause decoding stays available for whatever reports a status word.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Status word bits (the console processor's FPSCR layout).
constexpr u32 FPSCR_VX = 0x20000000u;     // invalid operation summary
constexpr u32 FPSCR_OX = 0x10000000u;     // overflow
constexpr u32 FPSCR_UX = 0x08000000u;     // underflow
constexpr u32 FPSCR_ZX = 0x04000000u;     // zero divide
constexpr u32 FPSCR_XX = 0x02000000u;     // inexact
constexpr u32 FPSCR_VXSNAN = 0x01000000u; // signalling NaN
constexpr u32 FPSCR_VXISI = 0x00800000u;  // infinity - infinity
constexpr u32 FPSCR_VXIDI = 0x00400000u;  // infinity / infinity
constexpr u32 FPSCR_VXZDZ = 0x00200000u;  // 0 / 0
constexpr u32 FPSCR_VXIMZ = 0x00100000u;  // infinity * 0
constexpr u32 FPSCR_VXVC = 0x00080000u;   // invalid compare
constexpr u32 FPSCR_VXSOFT = 0x00000400u; // software request
constexpr u32 FPSCR_VXSQRT = 0x00000200u; // invalid square root
constexpr u32 FPSCR_VXCVI = 0x00000100u;  // invalid integer convert
constexpr u32 FPSCR_VE = 0x00000080u;     // enables: invalid operation,
constexpr u32 FPSCR_OE = 0x00000040u;     //   overflow,
constexpr u32 FPSCR_UE = 0x00000020u;     //   underflow,
constexpr u32 FPSCR_ZE = 0x00000010u;     //   zero divide,
constexpr u32 FPSCR_XE = 0x00000008u;     //   inexact

// The most messages one status word can give: the invalid-operation heading, nine causes, four other kinds.
constexpr u32 FPE_MAX_MESSAGES = 14;

// The messages for `fpscr`, in report order, into `out` (up to `capacity` of them). A summary
// bit counts only when its enable bit is set; the invalid-operation causes are listed only under a counting VX.
// Answers how many it stored (at most `capacity`).
// The texts are constants; the heading "FPE: Invalid operation: " has no line end, every other message has one.
u32 FloatingPointCauseMessages(u32 fpscr, const char** out, u32 capacity);

// Prints the messages for `fpscr` through OSReport.
void FloatingPointErrorReport(u32 fpscr);

// Called by main at start-up when "enableFloatingPointExceptions" is true. Arms nothing on the PC (see above).
void InstallFloatingPointExceptionHandler();
