// The host debug link's frame task.
#include "global/src/main/ComUpdateTask.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/com/ComListener.h"
#include "engine/qorra/src/glPlat/glxSwap.h"

namespace {

constexpr u16 LINK_TEST_TOOL = 2;

// True when the payload's text (up to a terminator or its end) is `word`, ignoring the case of A-Z.
bool PayloadTextIs(const char* payload, u32 size, const char* word)
{
    u32 i = 0;
    for (; i < size && payload[i] != '\0'; ++i) {
        if (word[i] == '\0')
            return false;
        char a = payload[i];
        char b = word[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return word[i] == '\0';
}

} // namespace

u32 ReloaderCallback(u32 payloadSize, char* payload, char*)
{
    if (payload != nullptr && PayloadTextIs(payload, payloadSize, "Link Test"))
        zkPrintf("Link Test hit\n");
    return 0;
}

void ComUpdateTask::Initialize()
{
    CreateComListener();
    if (g_pComListener != nullptr) {
        g_pComListener->registerTool(LINK_TEST_TOOL, ReloaderCallback);
        g_pComListener->registerTool(GLX_SCREENSHOT_TOOL, glx_ScreenShotTool);
    }
}

void ComUpdateTask::Run(float dt)
{
    if (g_pComListener != nullptr)
        g_pComListener->Update(dt);
}
