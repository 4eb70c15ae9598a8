// Our stand-in for the console operating system: the time base, threads, console type and debug report.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <string>

// The console's bus clock in Hz; the time base runs at a quarter of it.
constexpr u32 OS_BUS_CLOCK = 162000000u;
constexpr u32 OS_TIMER_CLOCK = OS_BUS_CLOCK / 4;

// Console type bits: a development kit has OS_CONSOLE_DEVKIT set.
constexpr u32 OS_CONSOLE_RETAIL = 0x00000003u;
constexpr u32 OS_CONSOLE_DEVKIT = 0x20000000u;

using OSTick = u32;
struct OSThread;

// The low 32 bits of the time base (OS_TIMER_CLOCK ticks a second). Wraps; use unsigned differences.
OSTick OSGetTick();
// The whole 64-bit time base.
u64 OSGetTime();

// The calling thread's handle (stable for the life of the thread).
OSThread* OSGetCurrentThread();

// The processor cores this process may run on (its affinity mask, so `taskset` counts); at least 1.
int OSGetUsableCoreCount();

// OS_CONSOLE_RETAIL, or OS_CONSOLE_DEVKIT | OS_CONSOLE_RETAIL when OSSetDevKit(true) was called.
u32 OSGetConsoleType();
void OSSetDevKit(bool devkit);

// The debug report, to the host's standard error. Text starting "Error: " or "Warning: " is always written; any
// other text is debug output, written only while the debug echo is on. Every byte that is not printable ASCII, a
// line feed or a tab is written as \xNN (OSEscapeReport), so no text from a file or a name can drive the terminal.
void OSReport(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// `text` with every byte other than printable ASCII, a line feed or a tab written as \xNN (two lower-case digits).
std::string OSEscapeReport(const char* text);
// True when `text` starts with "Error: " or "Warning: " (a report every user sees).
bool OSIsUserReport(const char* text);
// The developer switch for debug output, off unless the environment has ZK_DEBUG_PRINT=1. Safe from any thread.
void OSSetDebugEcho(bool echo);
bool OSGetDebugEcho();

// Where the time base comes from. Real: a monotonic clock. Virtual: a counter that only moves when
// OSAdvanceTime is called (headless runs step it once per video field, so they are deterministic and fast).
enum class OSTimeSource { Real, Virtual };
void OSSetTimeSource(OSTimeSource source);
OSTimeSource OSGetTimeSource();
// Moves the virtual time base on by `ticks`; ignored for the real source.
void OSAdvanceTime(u64 ticks);
// Tests: replaces the time base with a function of their own (null restores the chosen source).
void OSSetTickOverride(u64 (*fn)());

// A request to end the program (window closed, Ctrl-C, SIGTERM); the main loop polls it.
void OSRequestQuit();
bool OSQuitRequested();
// The same, ending the program with `status` (a failure the program cannot go on from).
void OSRequestQuitWithStatus(int status);
// The status the program ends with: 0 unless a request gave another.
int OSQuitStatus();
// Routes SIGINT and SIGTERM to OSRequestQuit.
void OSInstallQuitSignals();

constexpr u64 OSSecondsToTicks(f64 seconds)
{
    return static_cast<u64>(seconds * OS_TIMER_CLOCK);
}

// Data-cache and processor synchronisation: the host keeps memory coherent, so these do nothing.
void DCFlushRange(void* addr, u32 nbytes);
void DCFlushRangeNoSync(void* addr, u32 nbytes);
void DCStoreRange(void* addr, u32 nbytes);
void DCStoreRangeNoSync(void* addr, u32 nbytes);
void PPCSync();

// The progressive-scan setting kept for the next start (1 on, 0 off); only remembered here.
void OSSetProgressiveMode(u32 mode);
u32 OSGetProgressiveMode();

// Virtual-memory statistics: called for every page miss with its latency. The host has no paged virtual memory,
// so the callback is kept and never called.
using VMLogStatsCallback = void (*)(u32 pageAddress, u32 missLatency);
void VMSetLogStatsCallback(VMLogStatsCallback cb);
