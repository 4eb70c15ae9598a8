// The PC entry: soccer [--disc DIR] [--card DIR] [KEY=VALUE ...]. Reads the command line, starts the game and
// runs the main loop until the window closes, a quit signal arrives or the "frames" count runs out.
#include "engine/global/src/core/zkConfig.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: soccer [--disc DIR] [--card DIR] [KEY=VALUE ...]\n");
}

bool IsTrue(const std::string& value)
{
    bool b = false;
    return Config::IsBool(value.c_str(), b) && b;
}

} // namespace

int main(int argc, char** argv)
{
    StartupOverrides overrides;
    std::string discRoot = "data";
    std::string cardRoot;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if ((std::strcmp(arg, "--disc") == 0 || std::strcmp(arg, "--card") == 0) && i + 1 < argc) {
            (arg[2] == 'd' ? discRoot : cardRoot) = argv[++i];
            continue;
        }
        const char* eq = std::strchr(arg, '=');
        if (eq == nullptr || eq == arg) {
            std::fprintf(stderr, "Error: unrecognised argument \"%s\"\n", arg);
            Usage();
            return 2;
        }
        overrides.emplace_back(std::string(arg, eq), std::string(eq + 1));
    }

    // The keys that shape the platform itself take effect before start-up.
    long frames = 0;
    for (const auto& [key, value] : overrides) {
        if (key == "headless")
            VISetHeadless(IsTrue(value));
        else if (key == "devkit")
            OSSetDevKit(IsTrue(value));
        else if (key == "frames")
            frames = std::strtol(value.c_str(), nullptr, 10);
    }

    DVDSetRoot(discRoot.c_str());
    if (!cardRoot.empty())
        CARDSetSlotDir(0, cardRoot.c_str());
    OSInstallQuitSignals();
    SetStartupOverrides(overrides);
    MainStart();
    for (long pass = 0; !OSQuitRequested() && (frames <= 0 || pass < frames); ++pass) {
        MainPass();
        if (gxHostPollQuit())
            OSRequestQuit();
    }
    gxHostShutdown();
    return 0;
}
