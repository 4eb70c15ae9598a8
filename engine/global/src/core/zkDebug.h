// Debug output: the plain and the channelled debug print (both discard debug text, never a user's report),
// the bounded formatted print, the debug break and the debug text files.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdarg>

// The engine's debug print. Text starting "Error: " or "Warning: " is a report for the user and always reaches
// stderr; everything else is debug output, discarded (it costs only the call) unless a developer echoes it
// (zkSetDebugEcho).
void zkPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The developer switch (OSSetDebugEcho), off by default: when on, zkPrintf, OSReport and the enabled channels of
// tDebugPrintManager::Print write their debug output to stderr as well. The environment variable
// ZK_DEBUG_PRINT=1 turns it on at start-up.
void zkSetDebugEcho(bool echo);
bool zkGetDebugEcho();

enum eDEBUG_CHANNEL {
    DC_STARTUP = 0,
    DC_GL,
    DC_GLPLAT,
    DC_RENDER,
    DC_AI,
    DC_CAMERA,
    DC_EVENT,
    DC_FE,
    DC_PHYSICS,
    DC_MEMORY,
    DC_SOUND,
    DC_TASKMAN,
    DC_LOADER,
    DC_MISC,
    DC_REPLAY,
    DC_NIS,
    DC_NETWORK,
    DC_MULTISTREAM,
    DC_WORLD,
    DC_CONFIG_SYSTEM,
    DC_NUM_CHANNELS
};

// The channelled debug print. The channel flags come from the channel file "PrintCfg.txt": when it exists only
// the channels it names are enabled, otherwise all of them. Print's debug output is discarded unless the
// developer echo is on and its channel enabled; an "Error: " or "Warning: " text always reaches stderr, as it is.
class tDebugPrintManager {
public:
    static void Print(eDEBUG_CHANNEL channel, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Sets the flags from the text of a channel file (`length` bytes, no terminator needed): every flag off,
    // then each channel named is enabled. Names are separated by white space and match ignoring case; a line
    // whose first character is '#' is a comment, a word beginning with '#' is skipped, other words are ignored.
    static void ParseDebugChannelText(const char* text, u32 length);
    // Reads the channel file from the disc and sets the flags from it; false (flags untouched) when it cannot be
    // read. An empty file leaves every channel disabled.
    static bool ParseDebugChannelFile(const char* path);
    // Start-up: the flags from "PrintCfg.txt", or every channel enabled when there is no such file.
    static void Initialize();
    static void SetAllChannels(bool enabled);

    static bool abChannels[DC_NUM_CHANNELS];
    static const char* const szChannelNames[DC_NUM_CHANNELS];
};

// printf-style formatting into `buf`, keeping at most size - 1 characters and always terminating (the byte at
// size - 1 is zero in every case). A size of 0 leaves the buffer untouched.
void zkSNPrintf(char* buf, u32 size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void zkVSNPrintf(char* buf, u32 size, const char* fmt, va_list args) __attribute__((format(printf, 3, 0)));

// An impossible state: reports and stops the program (a debugger stops on it).
[[noreturn]] void zkBreak();

// Debug text files, written on the host computer of a development kit (OSGetConsoleType has OS_CONSOLE_DEVKIT).
// Opens `path` for writing: with `binary` as a new binary file (an existing one is emptied), otherwise appended
// to when `append`, otherwise as a new text file. Returns null when it cannot be opened or on a retail console.
void* zkOpenFileDebug(const char* path, bool binary, bool append);
// Writes `text` unchanged (the caller includes any line break), then flushes when `flush`. A null file is ignored.
void zkWriteLineDebug(void* file, const char* text, bool flush);
void zkFlushFileDebug(void* file);
void zkCloseFileDebug(void* file);
