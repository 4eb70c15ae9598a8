// Player and off-screen indicators.
#include "global/src/world/PlayerIndicators.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/render/ReplayManager.h"

#include <algorithm>
#include <cmath>

namespace Indicators {
// Each frame this draws controller icons for ten character slots in two passes that share one
// opacity per slot. The border pass runs first: it projects the character's position, stores it on
// the character and moves the slot's opacity up or down. The overhead pass then draws the head
// icon at one minus that opacity, so it relies on the border pass having run in the same frame.
// Positions come from the current render snapshot. The carrier's glow pulse steps last, after both
// passes have drawn with its old value.
float indicatorInfo[10] = {};
float s_fGlowIntensityScale = 0.0f;
bool s_bGlowIsRising = false;
int s_nLastBallHolder = -1;
} // namespace Indicators

namespace {

using namespace Indicators;

constexpr int kNumSlots = 10;
constexpr float s_fOverheadSize = 28.0f;
constexpr float s_fAdditiveTextureScale = 1.2f;
constexpr float s_fAdditiveBlendingIntensity = 0.4f;
constexpr float s_fPulseRate = 2.0f;
// With this cap the overhead icon's alpha stays at 0.1 or more.
constexpr float fMaxAlpha = 0.9f;
// A full fade between 0 and 0.9 takes 0.75 seconds.
constexpr float fOpacityFadePerSecond = 1.2f;
constexpr float kJustSwitchedTime = 0.5f;
constexpr float kBorderSize = 64.0f;
constexpr float kIconDepth = -0.5f;

const u32 uIndicatorTexID[4] = {
    zkStringLowerHash("fe/controller_1_indicator"), zkStringLowerHash("fe/controller_2_indicator"),
    zkStringLowerHash("fe/controller_3_indicator"), zkStringLowerHash("fe/controller_4_indicator")};
const u32 uGlowTexID[4] = {
    zkStringLowerHash("fe/controller_1_indicator_E"), zkStringLowerHash("fe/controller_2_indicator_E"),
    zkStringLowerHash("fe/controller_3_indicator_E"), zkStringLowerHash("fe/controller_4_indicator_E")};

// The cast relies on the class tag alone: values from PLAYER upward count as players. Null gives
// null.
const cPlayer* AsPlayer(const cCharacter* c)
{
    return c != nullptr && c->m_eClassType >= PLAYER ? static_cast<const cPlayer*>(c) : nullptr;
}

// The controller slot (0 to 3) of the person at the character's controls, or -1.
int PadOf(const cCharacter* c)
{
    const cPlayer* p = AsPlayer(c);
    const cGlobalPad* pad = p != nullptr ? p->GetGlobalPad() : nullptr;
    // The range check matters because the result indexes the four-entry texture tables.
    return pad != nullptr && pad->m_nPadNum >= 0 && pad->m_nPadNum < 4 ? pad->m_nPadNum : -1;
}

// On screen, x and y of the result lie between -1 and 1; callers scale them to 640 by 480 units.
zkVector3 Project(const zkVector3& point)
{
    zkVector3 p;
    glplatViewProjectPoint(GLV_Unshadowed, point, p);
    return p;
}

// A square icon centred on the (truncated) point, when its texture is resident.
void DrawIcon(u32 texture, float x, float y, float size, eGLBlend blend, const zkColour& colour)
{
    if (!glTextureLoad(texture))
        return;
    glSetRasterState(GLS_AlphaBlend, blend);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(texture, GLTT_Diffuse);
    const float cx = std::trunc(x);
    const float cy = std::trunc(y);
    glPoly2 icon;
    icon.SetupRectangle(cx - 0.5f * size, cy - 0.5f * size, size, size, kIconDepth);
    icon.SetColour(colour);
    icon.Attach(GLV_FrontEnd, 0, nullptr, 0xFFFFFFFFu);
}

// `alpha` must lie in 0 to 1 to fit the byte; the border icon's peak of 0.9 becomes 229.
void DrawIcon(int pad, float x, float y, float size, float alpha)
{
    const u8 a = static_cast<u8>(255.0f * alpha);
    DrawIcon(uIndicatorTexID[pad], x, y, size, GLB_Standard, zkColour{{255, 255, 255, a}});
}

// An additive glow gets its strength from the colour, so intensity goes into the grey level and
// alpha stays at 255, which passes the alpha test. Full intensity gives a grey of 102.
void DrawGlow(int pad, float x, float y, float size, float intensity)
{
    const u8 g = static_cast<u8>(255.0f * s_fAdditiveBlendingIntensity * intensity);
    DrawIcon(uGlowTexID[pad], x, y, size * s_fAdditiveTextureScale, GLB_Additive, zkColour{{g, g, g, 255}});
}

bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

void OffScreenPass(float dt, const RenderSnapshot* drawn)
{
    for (int i = 0; i < kNumSlots; ++i) {
        cCharacter* c = g_pCharacters[i];
        if (c == nullptr)
            continue;
        // Without a snapshot the point is the world origin.
        zkVector3 point = drawn != nullptr ? drawn->mCharacters[i].mPosition : zkVector3{};
        const cPlayer* player = AsPlayer(c);
        // Half the capsule height lifts the point from the character's position to the middle of
        // the body.
        if (player != nullptr && player->m_pTweaks != nullptr)
            point.z += 0.5f * player->m_pTweaks->fPhysCapsuleHeight;
        const zkVector3 p = Project(point);
        // Stored before the controller test, so characters nobody controls get a screen position
        // too.
        c->m_v3ScreenPosition = p;
        const int pad = PadOf(c);
        if (pad < 0)
            continue;
        float& opacity = indicatorInfo[i];
        // Testing z as well makes a point outside the depth range count as off screen even when
        // its x and y fit.
        const bool onScreen = std::fabs(p.x) <= 1.0f && std::fabs(p.y) <= 1.0f && std::fabs(p.z) <= 1.0f;
        if (onScreen || !InPlay()) {
            // Nothing is drawn on this branch; the falling opacity is what fades the head icon
            // back in. At 60 frames a second it drops 0.02 a frame, so 0.9 takes 45 frames.
            opacity = std::max(0.0f, opacity - fOpacityFadePerSecond * dt);
            continue;
        }
        opacity = std::min(fMaxAlpha, opacity + fOpacityFadePerSecond * dt);
        // Distance past the nearest exceeded edge, in half screens. With x at 1.5 it is 0.5 and
        // the icon is 56 units wide; from 2 on it stays at 32. The absolute value covers points
        // rejected by depth alone, whose x and y are inside.
        const float beyond = std::fabs(1.0f - std::max(std::fabs(p.x), std::fabs(p.y)));
        const float size = kBorderSize * (1.0f - 0.25f * std::min(beyond, 2.0f));
        // Kept 32 units inside the screen edges.
        const float x = std::clamp(320.0f * p.x, -288.0f, 288.0f) + 320.0f;
        const float y = std::clamp(240.0f * p.y, -208.0f, 208.0f) + 240.0f;
        DrawIcon(pad, x, y, size, opacity);
    }
}

void OverheadPass(const RenderSnapshot* drawn)
{
    const GameTweaks& tweaks = GameTweaksOrDefaults();
    int holder = -1;
    for (int i = 0; i < kNumSlots; ++i) {
        const int pad = PadOf(g_pCharacters[i]);
        if (pad < 0)
            continue;
        const cPlayer* player = AsPlayer(g_pCharacters[i]);
        const float alpha = 1.0f - indicatorInfo[i];
        if (alpha <= 3.0f / 255.0f)
            continue;
        zkVector3 head = drawn != nullptr ? drawn->mCharacters[i].mHeadPosition : zkVector3{};
        // This offset is in world units and shrinks with distance; the pixel offset taken from y
        // below does not.
        head.z += tweaks.fIndicatorDistAboveHead;
        const zkVector3 p = Project(head);
        const float x = 320.0f * p.x + 320.0f;
        const float y = 240.0f * p.y + 240.0f - tweaks.fIndicatorDistInPixels;
        // Tested before the ball, so a carrier who has just received control is not yet recorded
        // as holder. The time left runs from 1 to 0: at 0.25 seconds t is 0.5 and the icon is 42
        // units wide.
        if (player->m_UserControlledTime < kJustSwitchedTime) {
            const float t = (kJustSwitchedTime - player->m_UserControlledTime) / kJustSwitchedTime;
            const float size = s_fOverheadSize * (1.0f + t);
            DrawGlow(pad, x, y, size, t);
            DrawIcon(pad, x, y, size, alpha);
        } else if (player->m_pBall != nullptr) {
            holder = i;
            // If some controlled character carried the ball last frame, the pulse runs on without
            // a restart.
            if (s_nLastBallHolder < 0)
                s_fGlowIntensityScale = 0.0f; // a new carrier starts dark
            DrawGlow(pad, x, y, s_fOverheadSize, s_fGlowIntensityScale);
            DrawIcon(pad, x, y, s_fOverheadSize, alpha);
        } else {
            DrawIcon(pad, x, y, s_fOverheadSize, alpha);
        }
    }
    // Written after the loop, so the test above sees last frame's holder for every slot.
    s_nLastBallHolder = holder;
}

// A triangle wave of one second between 0 and 1.
void PulseStep(float dt)
{
    // Clamping at each end before turning keeps the glow in 0 to 1 after a long frame. The wave
    // runs even with no carrier; a glow reset to 0 while falling turns round here in the same
    // frame.
    if (s_bGlowIsRising) {
        s_fGlowIntensityScale += s_fPulseRate * dt;
        if (s_fGlowIntensityScale > 1.0f) {
            s_fGlowIntensityScale = 1.0f;
            s_bGlowIsRising = false;
        }
    } else {
        s_fGlowIntensityScale -= s_fPulseRate * dt;
        if (s_fGlowIntensityScale < 0.0f) {
            s_fGlowIntensityScale = 0.0f;
            s_bGlowIsRising = true;
        }
    }
}

} // namespace

void UpdateAndRenderIndicators(float dt)
{
    zkCallTrace::Record("UpdateAndRenderIndicators", dt);
    const RenderSnapshot* drawn = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    const glStateScope keep;
    glSetDefaultState(false);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_AlphaTestRef, 0);
    glSetCurrentRasterState(glHandleizeRasterState());
    OffScreenPass(dt, drawn);
    OverheadPass(drawn);
    PulseStep(dt);
}
