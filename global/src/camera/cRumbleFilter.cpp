/*
 * Simulates a spring between an anchor and a moving end and adds that end's offset to a view
 * matrix. Rumble displaces the end, repeated Update calls pull it back, and Filter only reads the
 * offset they leave.
 */
#include "global/src/camera/cRumbleFilter.h"

#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxStep = 0.02f;    // longer frames are stepped as this, which keeps the spring stable
constexpr float kAtRestLength = 0.01f;

} // namespace

void cRumbleFilter::Rumble(float x, float y)
{
    v2Pos0 = {};
    v2Pos1 = {{{x, y}}};
    v2Vel0 = v2Vel1 = v2Force0 = v2Force1 = {};
    PostGameEvent(GE_RUMBLE_STARTED);
}

void cRumbleFilter::Reset()
{
    v2Pos0 = v2Pos1 = v2Vel0 = v2Vel1 = v2Force0 = v2Force1 = {};
    PostGameEvent(GE_RUMBLE_RESET);
}

void cRumbleFilter::Filter(const zkMatrix4& in, zkMatrix4& out)
{
    out = in;
    out.m41 += v2Pos1.x;
    out.m42 += v2Pos1.y;
}

bool cRumbleFilter::IsDisplaced() const
{
    const float dx = v2Pos0.x - v2Pos1.x;
    const float dy = v2Pos0.y - v2Pos1.y;
    return std::sqrt(dx * dx + dy * dy) > 0.0f;
}

void cRumbleFilter::Update(float dt)
{
    const float h = std::min(dt, kMaxStep);
    const float dx = v2Pos0.x - v2Pos1.x;
    const float dy = v2Pos0.y - v2Pos1.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    float nx = 0.0f, ny = 0.0f, f = 0.0f;
    // Coinciding ends give no direction to divide by: f stays 0 and the end coasts on its
    // velocity.
    if (length != 0.0f) {
        nx = dx / length;
        ny = dy / length;
        if (length < kAtRestLength)
            PostGameEvent(GE_RUMBLE_RESET);
        // Positive while the ends move apart, so damping strengthens the pull then and weakens it
        // as they approach.
        const float closing = (v2Vel0.x - v2Vel1.x) * dx + (v2Vel0.y - v2Vel1.y) * dy;
        f = Ks * length + Kd * closing / length;
    }
    v2Force0 = {{{-f * nx, -f * ny}}};
    v2Force1 = {{{f * nx, f * ny}}};
    // The anchor's inverse mass is 0: only the moving end is pushed.
    v2Vel1.x += h * v2Force1.x;
    v2Vel1.y += h * v2Force1.y;
    v2Pos0.x += h * v2Vel0.x;
    v2Pos0.y += h * v2Vel0.y;
    // Uses the velocity just updated: with the default constants, from rest at x = 0.1 and h =
    // 0.02, the force is -500, the velocity -10 and the new x -0.1.
    v2Pos1.x += h * v2Vel1.x;
    v2Pos1.y += h * v2Vel1.y;
}
