// Debug prints (discarded unless a developer echoes them), the channel table, bounded printing, the debug break
// and debug text files.
#include "engine/global/src/core/zkDebug.h"

#include "platform/os/OS.h"
#include "platform/os/OSDebugFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A user's report ("Error: ", "Warning: ") always goes out, as it is; other text only to a developer who
// echoes it (`wanted`), after its channel's prefix.
// False when no text made from `fmt` can begin with a user report's mark: its text before the first conversion
// already parts from both marks.
bool MayBeUserReport(const char* fmt)
{
    static const char* const kMarks[] = {"Error: ", "Warning: "};
    for (const char* mark : kMarks) {
        u32 i = 0;
        while (mark[i] != 0 && fmt[i] != 0 && fmt[i] != '%' && fmt[i] == mark[i])
            ++i;
        if (mark[i] == 0 || fmt[i] == '%')
            return true;
    }
    return false;
}

void Emit(bool wanted, const char* prefix, const char* fmt, va_list args)
{
    // Text nobody is shown is not even formatted.
    if (!(wanted && zkGetDebugEcho()) && !MayBeUserReport(fmt))
        return;
    char line[1024];
    std::vsnprintf(line, sizeof line, fmt, args);
    if (OSIsUserReport(line))
        OSReport("%s", line);
    else if (wanted && zkGetDebugEcho())
        OSReport("%s%s", prefix, line);
}

bool IsChannelSpace(char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == ' ';
}

bool SameIgnoringCase(const char* word, u32 length, const char* name)
{
    for (u32 i = 0; i < length; ++i) {
        char a = word[i];
        const char b = name[i];
        if (b == 0)
            return false;
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (a != b)
            return false;
    }
    return name[length] == 0;
}

} // namespace

void zkSetDebugEcho(bool echo)
{
    OSSetDebugEcho(echo);
}

bool zkGetDebugEcho()
{
    return OSGetDebugEcho();
}

void zkPrintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Emit(true, "", fmt, args);
    va_end(args);
}

bool tDebugPrintManager::abChannels[DC_NUM_CHANNELS] = {};

const char* const tDebugPrintManager::szChannelNames[DC_NUM_CHANNELS] = {"STARTUP", "GL", "GLPLAT", "RENDER", "AI",
    "CAMERA", "EVENT", "FE", "PHYSICS", "MEMORY", "SOUND", "TASKMAN", "LOADER", "MISC", "REPLAY", "NIS", "NET",
    "MULTISTREAM", "WORLD", "CONFIGSYS"};

void tDebugPrintManager::Print(eDEBUG_CHANNEL channel, const char* fmt, ...)
{
    const bool known = channel >= 0 && channel < DC_NUM_CHANNELS;
    char prefix[24] = "";
    if (known)
        std::snprintf(prefix, sizeof prefix, "[%s] ", szChannelNames[channel]);
    va_list args;
    va_start(args, fmt);
    Emit(known && abChannels[channel], prefix, fmt, args);
    va_end(args);
}

void tDebugPrintManager::SetAllChannels(bool enabled)
{
    for (bool& flag : abChannels)
        flag = enabled;
}

void tDebugPrintManager::ParseDebugChannelText(const char* text, u32 length)
{
    SetAllChannels(false);
    if (text == nullptr)
        return;
    bool lineStart = true;
    u32 i = 0;
    while (i < length) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (IsChannelSpace(c)) {
            ++i;
        } else if (c == '#' && lineStart) {
            while (i < length && text[i] != '\n')
                ++i;
        } else {
            const u32 start = i;
            while (i < length && !IsChannelSpace(text[i]))
                ++i;
            lineStart = false;
            if (text[start] == '#')
                continue;
            for (int ch = 0; ch < DC_NUM_CHANNELS; ++ch)
                if (SameIgnoringCase(text + start, i - start, szChannelNames[ch]))
                    abChannels[ch] = true;
        }
    }
}

void zkVSNPrintf(char* buf, u32 size, const char* fmt, va_list args)
{
    if (buf == nullptr || size == 0)
        return;
    std::vsnprintf(buf, size, fmt, args);
    buf[size - 1] = 0;
}

void zkSNPrintf(char* buf, u32 size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    zkVSNPrintf(buf, size, fmt, args);
    va_end(args);
}

void zkBreak()
{
    OSReport("Error: zkBreak: the program reached an impossible state\n");
    std::abort();
}

void* zkOpenFileDebug(const char* path, bool binary, bool append)
{
    // Only a development kit has a host to write to.
    if ((OSGetConsoleType() & OS_CONSOLE_DEVKIT) == 0)
        return nullptr;
    return OSDebugFileOpen(path, binary, append);
}

void zkWriteLineDebug(void* file, const char* text, bool flush)
{
    OSDebugFileWrite(file, text);
    if (flush)
        OSDebugFileFlush(file);
}

void zkFlushFileDebug(void* file)
{
    OSDebugFileFlush(file);
}

void zkCloseFileDebug(void* file)
{
    OSDebugFileClose(file);
}
