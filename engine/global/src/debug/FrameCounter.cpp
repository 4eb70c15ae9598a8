// Frame timing: stopwatch timers, block means, the frame history and the gauge's mood.
#include "engine/global/src/debug/FrameCounter.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkTicker.h"
#include "engine/global/src/debug/ShapeRender.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include <cmath>

// Times each frame with two stopwatch timers and draws a face whose mood follows the recent frame
// rate. StartTimer switches between the timers during the frame; FinishTiming then folds their
// milliseconds into 30-frame means and two ring histories and clears them for the next frame.
// DisplayFrameSmiler passes the ring of combined times to FrameHappiness, and the result picks the
// face colour and bends the mouth and brows. A frame affects the mood only once FinishTiming has
// closed it.
f32 sfSmileyRadius = 15.0f;
f32 sfSmileRadius = 0.6f;
f32 sfEyeRadius = 0.15f;
f32 sfEyeSeparation = 0.4f;
f32 sfEyeHeight = 0.2f;
f32 sfSmileAngle = 90.0f;
int siHappinessLookback = 60;
zkColour sMadColour = {{140, 48, 0, 255}};
zkColour sMediumColour = {{192, 192, 0, 255}};
zkColour sHappyColour = {{0, 192, 0, 255}};
f32 sfHappiness = 1.0f;

FrameCounter::FrameCounter(const char* firstName, const char* secondName, TickSource ticks)
    : m_FirstName(firstName), m_SecondName(secondName), mTicks(ticks != nullptr ? ticks : &zkGetTicker)
{
}

void FrameCounter::SetTickSource(TickSource ticks)
{
    mTicks = ticks != nullptr ? ticks : &zkGetTicker;
}

// With no timer running (-1) this adds nothing, so the time between FinishTiming and the next
// StartTimer belongs to neither timer.
void FrameCounter::StopRunningTimer(u32 now)
{
    if (m_CurrTimerNum >= 0 && m_CurrTimerNum < 2) {
        m_CurrTimer[m_CurrTimerNum] += zkGetTickerDifference(m_StartTick, now);
    }
}

void FrameCounter::StartTimer(int n)
{
    zkCallTrace::Record("FrameCounter::StartTimer", static_cast<f32>(n));
    // One reading both ends the old timer and starts the new one, so no time is lost or counted
    // twice at the switch.
    const u32 now = mTicks();
    StopRunningTimer(now);
    m_StartTick = now;
    // Any other n leaves no timer running, which makes it a way to pause until the next
    // StartTimer.
    m_CurrTimerNum = (n == 0 || n == 1) ? n : -1;
}

void FrameCounter::FinishTiming()
{
    zkCallTrace::Record("FrameCounter::FinishTiming");
    StopRunningTimer(mTicks());
    ++m_Counter;
    for (int t = 0; t < 2; ++t) {
        m_CurrFrame[t] += m_CurrTimer[t];
        m_ContinuousFrameHistory[t][m_ContinuousFrameHistoryIndex] = m_CurrTimer[t];
    }
    // The means change once per block and hold until the next one: 30 frames adding up to 480 ms
    // give 16 ms.
    if (m_Counter >= kBlockFrames) {
        for (int t = 0; t < 2; ++t) {
            m_LastFrame[t] = m_CurrFrame[t] / static_cast<f32>(kBlockFrames);
            m_CurrFrame[t] = 0.0f;
        }
        m_Counter = 0;
    }
    // Both rings must take their values before the timers are cleared below. This one stores the
    // sum of the two timers, which is what the gauge judges.
    m_FrameHistory[m_NextHistoryPos] = m_CurrTimer[0] + m_CurrTimer[1];
    m_NextHistoryPos = (m_NextHistoryPos + 1) % kHistorySize;
    m_ContinuousFrameHistoryIndex = (m_ContinuousFrameHistoryIndex + 1) % kTimerHistorySize;
    m_CurrTimer[0] = m_CurrTimer[1] = 0.0f;
    m_CurrTimerNum = -1;
}

// Averages a score per frame that is 0 at 30 frames per second and 1 at 60; a 20 ms frame is 50
// per second and scores about 0.67. A lookback longer than the ring counts entries again.
f32 FrameHappiness(const f32* history, int size, int next, int lookback)
{
    if (size <= 0 || lookback <= 0) {
        return 1.0f;
    }
    f32 sum = 0.0f;
    for (int i = 1; i <= lookback; ++i) {
        // The second modulo handles the negative remainder: with next 0 and size 640, i = 1 gives
        // -1, then 639, the newest entry.
        const int pos = ((next - i) % size + size) % size;
        const f32 ms = history[pos];
        // Entries not yet written are 0 and count as 60 per second, so the face starts out happy.
        const f32 rate = ms > 0.0f ? 1000.0f / ms : 60.0f;
        sum += (rate - 30.0f) / 30.0f;
    }
    // Only the mean is clamped, so very fast frames can outweigh slow ones within the lookback.
    const f32 h = sum / static_cast<f32>(lookback);
    return h < 0.0f ? 0.0f : (h > 1.0f ? 1.0f : h);
}

// Blends each channel linearly and truncates it. Happiness 0.25 gives w = 0.5 between mad and
// medium: red 166, green 120, blue 0.
zkColour FrameSmilerColour(f32 happiness)
{
    happiness = happiness < 0.0f ? 0.0f : (happiness > 1.0f ? 1.0f : happiness);
    const zkColour* from = &sMadColour;
    const zkColour* to = &sMediumColour;
    f32 w = 2.0f * happiness;
    if (happiness >= 0.5f) {
        from = &sMediumColour;
        to = &sHappyColour;
        w = 2.0f * (happiness - 0.5f);
    }
    zkColour out{};
    for (int c = 0; c < 4; ++c) {
        out.c[c] = static_cast<u8>(static_cast<int>(from->c[c] + (to->c[c] - from->c[c]) * w));
    }
    return out;
}

namespace {

constexpr f32 kPi = 3.14159265358979f;
constexpr f32 kScreenHeight = 480.0f;
constexpr f32 kStretch = 1.2f;  // the 2-D screen space's horizontal stretch
constexpr f32 kMouthThickness = 3.0f;
const zkColour kBlack = {{0, 0, 0, 255}};

// Builds one frame-memory model of the given vertices into the debug view (attach value 2). The drawing state is
// the default one with depth on, the identity matrix, the white texture and `program`; `uv` adds texture
// coordinates (0, 0).
void DrawGaugeMesh(eGLPrimitive prim, const zkVector3* points, int count, const zkColour& colour, bool depth,
                   const char* program, bool uv)
{
    const glStateScope keep;
    SetDebugDrawState(depth, program);
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter w;
    bool ok = w.Begin(count, prim, uv ? 3 : 2, streams, false);
    for (int i = 0; ok && i < count; ++i) {
        w.Colour(colour);
        if (uv)
            w.Texcoord({0.0f, 0.0f});
        w.Vertex(points[i]);
    }
    if (ok && w.End())
        glViewAttachModel(GLV_Debug, 2, w.GetModel());
}

void DrawCircle(f32 cx, f32 cy, f32 cz, f32 r, const zkColour& colour)
{
    // The centre plus 30 rim points; dividing by 29 puts the last rim point on the first, which
    // closes the fan.
    zkVector3 points[31];
    points[0] = {cx, cy, cz};
    for (int k = 0; k < 30; ++k) {
        const f32 a = static_cast<f32>(k) * 2.0f * kPi / 29.0f;
        points[k + 1] = {cx + kStretch * std::sin(a) * r, cy + std::cos(a) * r, cz};
    }
    DrawGaugeMesh(GLP_TriFan, points, 31, colour, true, "3d unlit", true);
}

void DrawSmile(f32 cx, f32 cy, f32 r, f32 curvature)
{
    // Points every 10 degrees across the arc, bent about its middle line by the curvature.
    const int steps = static_cast<int>(sfSmileAngle / 10.0f) + 1;
    // At most 32 steps, because each one writes two of the 64 points.
    const int count = steps < 1 ? 1 : (steps > 32 ? 32 : steps);
    // Halfway between the arc's lowest and highest points for a 90 degree span. Curvature 1 keeps
    // the arc, 0 flattens it onto this line and -1 mirrors it.
    const f32 middle = cy + r * (1.0f + std::cos(kPi / 4.0f)) / 2.0f;
    zkVector3 points[64];
    for (int i = 0; i < count; ++i) {
        const f32 a = (-sfSmileAngle / 2.0f + 10.0f * static_cast<f32>(i)) * kPi / 180.0f;
        const f32 x = cx + kStretch * std::sin(a) * r;
        const f32 y = (cy + std::cos(a) * r - middle) * curvature + middle;
        points[2 * i] = {x, y, 0.0f};
        points[2 * i + 1] = {x, y - kMouthThickness, 0.0f};
    }
    DrawGaugeMesh(GLP_TriStrip, points, 2 * count, kBlack, true, "3d unlit", true);
}

void DrawBrows(f32 leftX, f32 rightX, f32 eyeY, f32 raise, f32 halfLength, f32 tilt, f32 curvature)
{
    // Two separate lines. With y growing downwards, a positive curvature lifts the inner ends and
    // a negative one lowers them into a frown.
    const zkVector3 points[4] = {{leftX - halfLength, eyeY - raise + tilt * curvature, 0.0f},
                                 {leftX + halfLength, eyeY - raise - tilt * curvature, 0.0f},
                                 {rightX + halfLength, eyeY - raise + tilt * curvature, 0.0f},
                                 {rightX - halfLength, eyeY - raise - tilt * curvature, 0.0f}};
    DrawGaugeMesh(GLP_LineList, points, 4, kBlack, false, "2d unlit", false);
}

} // namespace

void FrameCounter::DisplayFrameSmiler()
{
    zkCallTrace::Record("FrameCounter::DisplayFrameSmiler");
    sfHappiness = FrameHappiness(m_FrameHistory, kHistorySize, m_NextHistoryPos, siHappinessLookback);
    const f32 r = sfSmileyRadius;
    // With radius 15 the face is centred at (30, 435), near the bottom left corner.
    const f32 cx = 2.0f * r;
    const f32 cy = kScreenHeight - 3.0f * r;
    const f32 curvature = FrameSmilerCurvature(sfHappiness);
    const f32 eye = sfEyeRadius * r;
    const f32 leftX = cx - sfEyeSeparation * r;
    const f32 rightX = cx + sfEyeSeparation * r;
    const f32 eyeY = cy - sfEyeHeight * r;
    // Drawn before the face and 3 units larger, so a black rim remains around it.
    DrawCircle(cx, cy, 0.0f, r + 3.0f, kBlack);
    DrawCircle(cx, cy, 0.0f, r, FrameSmilerColour(sfHappiness));
    DrawCircle(leftX, eyeY, 0.0f, eye, kBlack);
    DrawCircle(rightX, eyeY, 0.0f, eye, kBlack);
    DrawSmile(cx, cy, sfSmileRadius * r, curvature);
    DrawBrows(leftX, rightX, eyeY, 3.0f * eye, 2.0f * eye, 1.5f * eye, curvature);
}
