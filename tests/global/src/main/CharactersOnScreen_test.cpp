// The players of a seeded match on the default disc, drawn headless through the graphics processor's executor: a
// running fielder is a standing figure (head above hips above feet at the pixels its joints project to, its
// silhouette taller than wide), and a quarter of a stride later its legs have moved and it has travelled.
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cGame.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/main/main.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 448;

struct Figure {
    std::pair<float, float> head, hips, left, right; // the joints' pixels
    float height = 0.0f;                              // feet to head, pixels
};

class CharactersOnScreen : public DefaultDiscGameTest {
protected:
    static Figure FigureOf(const cPlayer& p);
    static const cPlayer* LoneRunner(float room);
};

Figure CharactersOnScreen::FigureOf(const cPlayer& p)
{
    auto pixel = [&](s32 joint) {
        const zkVector3 at = p.GetJointPosition(joint);
        return ViewPixel(at.x, at.y, at.z);
    };
    Figure f;
    f.head = pixel(p.m_nHeadJointIndex);
    f.hips = pixel(p.m_pPoseAccumulator->GetSkeleton()->GetPelvisNodeIndex());
    f.left = pixel(p.m_nLeftFootJointIndex);
    f.right = pixel(p.m_nRightFootJointIndex);
    f.height = std::max(f.left.second, f.right.second) - f.head.second;
    return f;
}

// A running fielder well inside the picture with nobody else within `room` metres nor near it on screen (inside
// the box its silhouette is looked for in), the largest on screen; null when there is none.
const cPlayer* CharactersOnScreen::LoneRunner(float room)
{
    const cPlayer* best = nullptr;
    float tallest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const auto* p = static_cast<const cPlayer*>(g_pCharacters[i]);
        if (p == nullptr || p->m_pPoseAccumulator == nullptr || p->m_nHeadJointIndex < 0)
            continue;
        const float speed = std::hypot(p->m_v3Velocity.x, p->m_v3Velocity.y);
        bool alone = speed > 3.0f;
        for (int j = 0; j < 10 && alone; ++j)
            if (j != i && g_pCharacters[j] != nullptr)
                alone = std::hypot(g_pCharacters[j]->m_v3Position.x - p->m_v3Position.x,
                                   g_pCharacters[j]->m_v3Position.y - p->m_v3Position.y) > room;
        const Figure f = FigureOf(*p);
        for (int j = 0; j < 10 && alone; ++j)
            if (j != i && g_pCharacters[j] != nullptr) {
                const zkVector3& at = g_pCharacters[j]->m_v3Position;
                const std::pair<float, float> other = ViewPixel(at.x, at.y, 0.9f);
                alone = std::fabs(other.first - f.hips.first) > 1.6f * f.height ||
                        std::fabs(other.second - f.hips.second) > 1.6f * f.height;
            }
        const bool inside = f.head.second > 60.0f && f.head.first > 40.0f && f.head.first < kWidth - 40.0f &&
                            std::max(f.left.second, f.right.second) < kHeight - 10.0f;
        if (alone && inside && f.height > tallest) {
            tallest = f.height;
            best = p;
        }
    }
    return best;
}

// From the right foot to the left.
zkVector3 Stride(const cPlayer& p)
{
    const zkVector3 l = p.GetJointPosition(p.m_nLeftFootJointIndex), r = p.GetJointPosition(p.m_nRightFootJointIndex);
    return zkVector3{{{l.x - r.x, l.y - r.y, l.z - r.z}}};
}

// The pitch's grass or one of its white lines (a runner may cross the halfway line or the centre circle).
bool IsPitch(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return IsPitchGreen(argb) || std::min({r, g, b}) > 180;
}

// The bounding box of the pixels that are not the pitch inside a box about the figure.
struct Box {
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
};
Box Silhouette(const std::vector<u32>& picture, const Figure& f)
{
    Box b;
    const int x0 = static_cast<int>(f.hips.first - f.height), x1 = static_cast<int>(f.hips.first + f.height);
    const int y0 = static_cast<int>(f.head.second - 0.3f * f.height), y1 = static_cast<int>(f.head.second + 1.2f * f.height);
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
            if (!IsPitch(picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)])) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

} // namespace

TEST_F(CharactersOnScreen, ARunnerIsAFigureWhoseLegsSwingAsItTravels)
{
    StartDrawnMatch("1");
    if (HasFatalFailure())
        return;
    const cPlayer* runner = nullptr;
    for (int i = 0; i < 600 && runner == nullptr; ++i) {
        MainPass();
        runner = LoneRunner(2.5f);
    }
    ASSERT_NE(nullptr, runner) << "a fielder running on its own";
    // Looked at as its legs pass each other (a runner in full stride may be as wide as it is tall).
    for (int i = 0; i < 20 && std::hypot(Stride(*runner).x, Stride(*runner).y) > 0.35f; ++i)
        MainPass();
    const std::vector<u32> before = ShownPicture("runner_0.png");
    const Figure f = FigureOf(*runner);
    EXPECT_LT(f.head.second, f.hips.second);
    EXPECT_LT(f.hips.second, std::max(f.left.second, f.right.second));
    EXPECT_GT(f.height, 20.0f) << "big enough to tell";
    const Box b = Silhouette(before, f);
    ASSERT_GT(b.right, b.left);
    EXPECT_GT(b.bottom - b.top, b.right - b.left) << "taller than wide";
    EXPECT_GT(b.bottom - b.top, 0.8f * f.height) << "the silhouette is the whole figure";
    const zkVector3 hips0 = runner->GetJointPosition(runner->m_pPoseAccumulator->GetSkeleton()->GetPelvisNodeIndex());
    const zkVector3 stride0 = Stride(*runner);

    // A quarter of a 20-key stride later (a sixth of a second).
    for (int i = 0; i < 10; ++i)
        MainPass();
    const std::vector<u32> after = ShownPicture("runner_1.png");
    const Figure g = FigureOf(*runner);
    const zkVector3 hips1 = runner->GetJointPosition(runner->m_pPoseAccumulator->GetSkeleton()->GetPelvisNodeIndex());
    const zkVector3 stride1 = Stride(*runner);
    EXPECT_GT(std::hypot(hips1.x - hips0.x, hips1.y - hips0.y), 0.4f) << "the body travels";
    EXPECT_GT(std::hypot(stride1.x - stride0.x, stride1.y - stride0.y), 0.2f) << "the feet change places";
    // Below the hips, held still at the hips' pixel, the picture changes: the legs moved.
    int changed = 0, legs = 0;
    const int dx = static_cast<int>(std::lround(g.hips.first - f.hips.first));
    const int dy = static_cast<int>(std::lround(g.hips.second - f.hips.second));
    for (int y = static_cast<int>(f.hips.second); y < static_cast<int>(f.hips.second + 0.6f * f.height); ++y)
        for (int x = static_cast<int>(f.hips.first - 0.4f * f.height); x < static_cast<int>(f.hips.first + 0.4f * f.height);
             ++x) {
            const int x1 = x + dx, y1 = y + dy;
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || x1 < 0 || y1 < 0 || x1 >= kWidth || y1 >= kHeight)
                continue;
            const bool a = !IsPitchGreen(before[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]);
            const bool c = !IsPitchGreen(after[static_cast<size_t>(y1) * kWidth + static_cast<size_t>(x1)]);
            legs += a ? 1 : 0;
            changed += a != c ? 1 : 0;
        }
    EXPECT_GT(legs, 10);
    EXPECT_GT(changed, legs / 4) << changed << " of " << legs << " leg pixels changed";
}
