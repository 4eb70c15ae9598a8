/*
 * Views the goal along the line from the goal through the ball or its owner. Each update finds the
 * wanted spot behind that point, eases the stored position toward it and builds the view matrix,
 * or builds a side view instead while the button is held. The constructor already runs an update,
 * so a missing ball must be tolerated.
 */
#include "global/src/camera/GoalCamera.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cPlayer.h"
#include "platform/pad/PAD.h"

#include <cmath>

namespace {

const float gfDistance = 10.0f; // behind the watched point
const float gfHeight = 3.0f;
const float gfSideMult = 2.0f;  // side-view offset per unit of the line watched
const float gfSideBias = 0.4f;  // weight of the watched point in the side view's look-at point
constexpr zkVector3 kUp = {{{0.0f, 0.0f, 1.0f}}};

} // namespace

void GoalCamera::Update(float)
{
    if (g_pBall == nullptr || g_pBall->IsShotTimerRunning() || g_pBall->GetOwnerGoalie() != nullptr)
        return;
    const zkVector3 w = g_pBall->m_pOwner != nullptr ? g_pBall->m_pOwner->m_v3Position : g_pBall->m_v3Position;
    m_vecTarget = {{{cField::GetGoalLineX(1u), 0.0f, 0.0f}}};
    zkVector3 u = {{{w.x - m_vecTarget.x, w.y - m_vecTarget.y, w.z - m_vecTarget.z}}};
    const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (length > 0.0f)
        u = {{{u.x / length, u.y / length, u.z / length}}};
    // The direction runs from the goal to the watched point, so continuing along it ends up behind
    // that point; the height is fixed.
    const zkVector3 c = {{{w.x + gfDistance * u.x, w.y + gfDistance * u.y, gfHeight}}};
    // Closes a tenth of the gap per call, whatever the time step: after ten calls about 35%
    // remains.
    for (int i = 0; i < 3; ++i)
        m_vecCamera.e[i] = 0.9f * m_vecCamera.e[i] + 0.1f * c.e[i];

    cGlobalPad* pad = cPadManager::GetPad(0);
    if (pad != nullptr && pad->IsPressed(PAD_BUTTON_Y, false)) {
        const zkVector3 m = {{{(1.0f - gfSideBias) * m_vecTarget.x + gfSideBias * w.x,
                               (1.0f - gfSideBias) * m_vecTarget.y + gfSideBias * w.y,
                               (1.0f - gfSideBias) * m_vecTarget.z + gfSideBias * w.z}}};
        const float dx = m_vecTarget.x - w.x, dy = m_vecTarget.y - w.y;
        // The offset (dy, -dx) is perpendicular to the line and twice its length. With the goal 10
        // units away along +x, the camera stands 20 units toward -y. The eased position is left
        // alone, so releasing the button returns to it.
        LookAtView(m_matView, {{{m.x + gfSideMult * dy, m.y - gfSideMult * dx, gfHeight}}}, m, kUp);
        return;
    }
    LookAtView(m_matView, m_vecCamera, m_vecTarget, kUp);
}
