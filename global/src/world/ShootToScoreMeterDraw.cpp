// Drawing the shoot-to-score meter.
#include "global/src/world/ShootToScoreMeterDraw.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "global/src/ai/ShootToScoreMeter.h"
#include "global/src/ai/cGame.h"

#include <algorithm>

namespace {

// Shakes the meter's position while a rumble lasts, then draws the meter around one matrix placed
// at the projected position. All pieces are built about the origin of that matrix: the track
// texture, the coloured regions, the white bar, a saved attempt if shown, and a fading trail.
// Angles are degrees on the half circle; Direction and At turn them into points. Depth testing is
// off, so the pieces rely on their drawing order.
constexpr float kScreenWidth = 640.0f;
constexpr float kMeterWidth = 0.2f; // of the screen width
// This gives 128 screen units, which puts the bars' centre radius at 50.56.
constexpr float kMeterSize = kMeterWidth * kScreenWidth;
constexpr float kBarLength = 0.034f;    // of the screen width
constexpr float kBarThickness = 0.0035f; // of the screen width
constexpr float kBarRadius = 0.395f;    // of the meter size
constexpr float kBarDepth = -100.0f;
constexpr float kFrameDepth = -0.1f;
constexpr float kAboveShooter = 20.0f; // screen units between the projected point and the meter centre
constexpr int kSegmentsPerRegion = 8;
constexpr int kNumBarsInTrail = 20;
constexpr float kTrailIntensity = 0.6f;
constexpr float kTrailLengthScale = 0.25f;
constexpr float kRumbleRamp = 0.1f; // the shake eases out over its last tenth of a second
constexpr zkColour kGreen = {{5, 150, 5, 255}};
constexpr zkColour kYellow = {{200, 200, 10, 255}};
constexpr zkColour sWhiteBarColour = {{255, 255, 255, 255}};
constexpr const char* kTrackTexture = "fe/shoot_to_score_track_black";
constexpr const char* kBarTexture = "global/white";

// The unit direction from the meter centre to angle `degrees` of the half circle: 0 at the left, 90 at the top,
// 180 at the right (screen y grows downward).
zkVector2 Direction(float degrees)
{
    // A full turn is 65536, so 90 degrees is 16384. Going through a signed integer lets negative
    // angles wrap: -10 degrees gives -1820, then 63716. A negative float cast straight to unsigned
    // would be undefined.
    const u16 angle = static_cast<u16>(static_cast<s32>(degrees * (65536.0f / 360.0f)));
    f32 s = 0.0f;
    f32 c = 0.0f;
    zkSinCos(&s, &c, angle);
    return zkVector2{{{-c, -s}}};
}

// `d` must have unit length for both distances to be in screen units. At the top of the circle, d
// = (0, -1) with radius 50 and across 2 gives (2, -50), so positive `across` moves clockwise.
zkVector2 At(const zkVector2& d, float radius, float across)
{
    // `across` runs along the tangent (the direction turned a quarter).
    return zkVector2{{{d.x * radius - d.y * across, d.y * radius + d.x * across}}};
}

// Alpha is blended like the colours. `t` must stay in 0 to 1, or a channel could leave the byte's
// range.
zkColour Mix(const zkColour& a, const zkColour& b, float t)
{
    zkColour out;
    for (int i = 0; i < 4; ++i)
        out.c[i] = static_cast<u8>(static_cast<float>(a.c[i]) + (static_cast<float>(b.c[i]) - a.c[i]) * t);
    return out;
}

// Clamps the centre so the whole meter stays visible when the shooter is near or past an edge: x
// stays in 96 to 544 and y in 88 to 392. The caller must check the returned handle, as no matrix
// may be available.
u32 MeterFrame(const zkVector3& position)
{
    zkVector3 p;
    glplatViewProjectPoint(GLV_Unshadowed, position, p);
    const float half = 0.5f * kMeterSize;
    const float sx = std::clamp(320.0f * p.x + 320.0f, half + 32.0f, 640.0f - half - 32.0f);
    const float sy = std::clamp(240.0f * p.y + 240.0f - kAboveShooter, half + 24.0f, 480.0f - half - 24.0f);
    const u32 frame = glAllocMatrix();
    zkMatrix4 m;
    m.SetIdentity();
    m.SetTranslation({{{sx, sy, kFrameDepth}}});
    glSetMatrix(frame, m);
    return frame;
}

} // namespace

void ShootToScoreMeterDraw::UpdateAndRender(float dt)
{
    zkCallTrace::Record("ShootToScoreMeter::UpdateAndRender", dt);
    ShootToScoreMeter& m = ShootToScoreMeter::instance;
    // While hidden, the rumble time does not run down either.
    if (!m.m_bMeterVisible)
        return;
    m.mfRumbleTime -= dt;
    if (m.mfRumbleTime > 0.0f) {
        // Full strength until the last tenth of a second, then a linear drop: with 0.05 seconds
        // left the reach is half the amount.
        const float reach = m.mfRumbleAmount * std::min(m.mfRumbleTime, kRumbleRamp) / kRumbleRamp;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            // The sign carries over from axis to axis, and each draw may flip it. Each axis moves
            // by the full reach one way or the other.
            if (zkRandom(2, &zkDefaultSeed) != 0)
                sign = -sign;
            // Offsetting from the original position keeps successive shakes from adding up to a
            // drift.
            m.m_v3MeterPosition.e[i] = m.m_v3OriginalMeterPosition.e[i] + sign * reach;
        }
    } else {
        m.mfRumbleTime = 0.0f;
    }
    DrawMeter(m);
}

void ShootToScoreMeterDraw::DrawMeter(const ShootToScoreMeter& meter)
{
    const glStateScope keep;
    glSetDefaultState(true);
    // Needed because the second yellow region is built from its outer edge inward, which reverses
    // the winding of its quads.
    glSetRasterState(GLS_Culling, GLC_None);
    glSetRasterState(GLS_DepthWrite, 0);
    glSetRasterState(GLS_DepthTest, 0);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetCurrentRasterState(glHandleizeRasterState());
    const u32 frame = MeterFrame(meter.m_v3MeterPosition);
    if (frame == GL_INVALID_MATRIX)
        return;

    glSetCurrentTexture(glGetTexture(kTrackTexture), GLTT_Diffuse);
    glPoly2 track;
    const float half = 0.5f * kMeterSize;
    track.SetupRectangle(-half, -half, kMeterSize, kMeterSize, 0.0f);
    // Running the first texture coordinate from 1 to 0 mirrors the track left to right.
    if (meter.m_MeterType == ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1)
        track.SetTextureCorners(1.0f, 0.0f, 0.0f, 1.0f);
    track.SetColour(sWhiteBarColour);
    track.Attach(GLV_UnsortedOrtho, 1, &frame, 0xFFFFFFFFu);

    // A plain white texture leaves the colours of the following quads unchanged.
    glSetCurrentTexture(glGetTexture(kBarTexture), GLTT_Diffuse);
    DrawRegions(meter.m_fGreenBarAngle, meter.m_fGreenRegionWidth, meter.m_fYellowRegionWidth, frame);
    DrawBar(meter.m_fWhiteBarAngle, 255, frame);
    if (meter.mbShowSavedWhiteBar) {
        DrawRegions(meter.m_fSavedGreenBarAngle, meter.m_fSavedGreenRegionWidth, meter.m_fSavedYellowRegionWidth, frame);
        DrawBar(meter.m_fSavedWhiteBarAngle, 255, frame);
    }
    // The trail extends past the previous angle, in quarter steps of the last movement. With the
    // bar at 90 and previously at 86, k = 4 lands on 86 and k = 19 on 71, while alpha falls from
    // 153 to 7. A bar that has not moved gets all its trail bars on one spot.
    for (int k = 0; k < kNumBarsInTrail; ++k) {
        const float angle = meter.m_fWhiteBarAngle +
                            kTrailLengthScale * static_cast<float>(k) * (meter.m_fWhiteBarPreviousAngle - meter.m_fWhiteBarAngle);
        const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(kNumBarsInTrail);
        DrawBar(angle, static_cast<u8>(255.0f * kTrailIntensity * fade), frame);
    }
}

// Both widths are full widths centred on `green`, and the yellow one includes the green. With
// green at 90, widths 10 and 30 give yellow from 75 to 85 and from 95 to 105, and green between
// them. The intensity comes from the shared instance, so a saved attempt fades with the current
// one.
void ShootToScoreMeterDraw::DrawRegions(float green, float greenWidth, float yellowWidth, u32 frame)
{
    const u8 alpha = static_cast<u8>(255.0f * ShootToScoreMeter::instance.m_fGreenAndYellonRegionIntensity);
    zkColour yellow = kYellow;
    zkColour greenColour = kGreen;
    yellow.c[3] = greenColour.c[3] = alpha;
    DrawColouredRegion(green - 0.5f * yellowWidth, green - 0.5f * greenWidth, yellow, yellow, frame, kScreenWidth);
    DrawColouredRegion(green + 0.5f * yellowWidth, green + 0.5f * greenWidth, yellow, yellow, frame, kScreenWidth);
    DrawColouredRegion(green - 0.5f * greenWidth, green + 0.5f * greenWidth, greenColour, greenColour, frame,
                       kScreenWidth);
}

void ShootToScoreMeterDraw::DrawBar(float angle, u8 alpha, u32 frame)
{
    const zkVector2 d = Direction(angle);
    const float radius = kBarRadius * kMeterWidth * kScreenWidth;
    const float halfLength = 0.5f * kBarLength * kScreenWidth;
    const float halfThickness = 0.5f * kBarThickness * kScreenWidth;
    glPoly2 bar;
    // The empty rectangle only supplies the depth and defaults; the corners are set one by one
    // because the bar is rotated.
    bar.SetupRectangle(0.0f, 0.0f, 0.0f, 0.0f, kBarDepth);
    // The bar lies along the radius, from 39.68 to 61.44 units out, and is 2.24 units thick.
    bar.pos[0] = At(d, radius - halfLength, -halfThickness);
    bar.pos[1] = At(d, radius + halfLength, -halfThickness);
    bar.pos[2] = At(d, radius + halfLength, halfThickness);
    bar.pos[3] = At(d, radius - halfLength, halfThickness);
    zkColour colour = sWhiteBarColour;
    colour.c[3] = alpha;
    bar.SetColour(colour);
    bar.Attach(GLV_UnsortedOrtho, 1, &frame, 0xFFFFFFFFu);
}

void ShootToScoreMeterDraw::DrawColouredRegion(float start, float end, const zkColour& a, const zkColour& b,
                                               u32 frame, float scale)
{
    const float radius = kBarRadius * kMeterWidth * scale;
    const float halfLength = 0.5f * kBarLength * scale;
    for (int k = 0; k < kSegmentsPerRegion; ++k) {
        const float t0 = static_cast<float>(k) / kSegmentsPerRegion;
        // The same formula gives the next segment's t0, so neighbouring quads share an edge
        // without gaps.
        const float t1 = static_cast<float>(k + 1) / kSegmentsPerRegion;
        const zkVector2 d0 = Direction(start + (end - start) * t0);
        const zkVector2 d1 = Direction(start + (end - start) * t1);
        glPoly2 segment;
        segment.SetupRectangle(0.0f, 0.0f, 0.0f, 0.0f, kBarDepth);
        segment.pos[0] = At(d0, radius - halfLength, 0.0f);
        segment.pos[1] = At(d0, radius + halfLength, 0.0f);
        segment.pos[2] = At(d1, radius + halfLength, 0.0f);
        segment.pos[3] = At(d1, radius - halfLength, 0.0f);
        // Corners 0 and 1 lie on the starting edge, 2 and 3 on the ending edge, so the shading
        // runs along the arc.
        segment.c[0] = segment.c[1] = Mix(a, b, t0);
        segment.c[2] = segment.c[3] = Mix(a, b, t1);
        segment.Attach(GLV_UnsortedOrtho, 1, &frame, 0xFFFFFFFFu);
    }
}
