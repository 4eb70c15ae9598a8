// Time base, threads, console type and the debug report over the host's C library and POSIX clocks.
#include "platform/os/OS.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

OSTimeSource s_source = OSTimeSource::Real;
u64 s_virtualTime = 0;
u64 (*s_override)() = nullptr;
bool s_devkit = false;
volatile sig_atomic_t s_quit = 0;
int s_quitStatus = 0;

void OnQuitSignal(int)
{
    s_quit = 1;
}

u64 RealTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Split to keep the product in 64 bits for any uptime.
    const u64 secondsPart = static_cast<u64>(ts.tv_sec) * OS_TIMER_CLOCK;
    const u64 nanosPart = static_cast<u64>(ts.tv_nsec) * OS_TIMER_CLOCK / 1000000000u;
    return secondsPart + nanosPart;
}

bool EchoFromEnvironment()
{
    const char* value = std::getenv("ZK_DEBUG_PRINT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Reports may come from any thread (callbacks included), so the switch is atomic.
std::atomic<bool>& EchoFlag()
{
    static std::atomic<bool> flag{EchoFromEnvironment()};
    return flag;
}

} // namespace

u64 OSGetTime()
{
    if (s_override != nullptr)
        return s_override();
    if (s_source == OSTimeSource::Virtual)
        return s_virtualTime;
    return RealTime();
}

OSTick OSGetTick()
{
    return static_cast<OSTick>(OSGetTime());
}

OSThread* OSGetCurrentThread()
{
    return reinterpret_cast<OSThread*>(pthread_self());
}

int OSGetUsableCoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

u32 OSGetConsoleType()
{
    return s_devkit ? (OS_CONSOLE_DEVKIT | OS_CONSOLE_RETAIL) : OS_CONSOLE_RETAIL;
}

void OSSetDevKit(bool devkit)
{
    s_devkit = devkit;
}

bool OSIsUserReport(const char* text)
{
    return text != nullptr && (std::strncmp(text, "Error: ", 7) == 0 || std::strncmp(text, "Warning: ", 9) == 0);
}

void OSSetDebugEcho(bool echo)
{
    EchoFlag().store(echo, std::memory_order_relaxed);
}

bool OSGetDebugEcho()
{
    return EchoFlag().load(std::memory_order_relaxed);
}

std::string OSEscapeReport(const char* text)
{
    // A report may carry bytes from a file, a file name or a script: none may reach the terminal as a control.
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char* p = text; p != nullptr && *p != 0; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void OSReport(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // The first bytes tell a user's report from debug output; text nobody is shown is not formatted further.
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n > 0 && (OSGetDebugEcho() || OSIsUserReport(small))) {
        std::string whole = small;
        if (n >= static_cast<int>(sizeof small)) {
            whole.resize(static_cast<size_t>(n) + 1);
            std::vsnprintf(whole.data(), whole.size(), fmt, args);
            whole.resize(static_cast<size_t>(n));
        }
        std::fputs(OSEscapeReport(whole.c_str()).c_str(), stderr);
    }
    va_end(args);
}

void OSSetTimeSource(OSTimeSource source)
{
    s_source = source;
}

OSTimeSource OSGetTimeSource()
{
    return s_source;
}

void OSAdvanceTime(u64 ticks)
{
    s_virtualTime += ticks;
}

void OSSetTickOverride(u64 (*fn)())
{
    s_override = fn;
}

void OSRequestQuit()
{
    s_quit = 1;
}

void OSRequestQuitWithStatus(int status)
{
    s_quitStatus = status;
    s_quit = 1;
}

int OSQuitStatus()
{
    return s_quitStatus;
}

bool OSQuitRequested()
{
    return s_quit != 0;
}

void OSInstallQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
