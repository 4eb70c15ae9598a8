// Graphics start-up and frame hand-over to the video retrace.
#include "engine/global/src/gl/glStartup.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glMatrix.h"
#include "platform/vi/VI.h"

namespace {
u64 s_resourceMark = 0;
}

bool glStartup()
{
    return true;
}

u64 glResourceMark()
{
    return s_resourceMark;
}

void glResourceRelease(u64 mark)
{
    s_resourceMark = mark;
}

void glBeginFrame()
{
    zkCallTrace::Record("glBeginFrame");
    glMatrixBeginFrame();
}

void glEndFrame()
{
    zkCallTrace::Record("glEndFrame");
}

void glSendFrame()
{
    zkCallTrace::Record("glSendFrame");
    VIWaitForRetrace();
}

void glDiscardFrame(int discard)
{
    zkCallTrace::Record("glDiscardFrame", static_cast<f32>(discard));
}

void glViewCompact()
{
    zkCallTrace::Record("glViewCompact");
}
