// Tweens: values handed per update, delays, chains across a long step, finishing at once, the elastic easings,
// and callbacks that start or clear tweens during the pass.
#include "global/src/fe/FETweenManager.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_log;

void Set(void* target, const f32* v)
{
    char line[48];
    std::snprintf(line, sizeof(line), "%s=%g", static_cast<const char*>(target), v[0]);
    s_log.push_back(line);
}
void Done(void* param)
{
    s_log.push_back(std::string("done ") + static_cast<const char*>(param));
}

std::vector<std::string> Take()
{
    std::vector<std::string> out;
    out.swap(s_log);
    return out;
}

} // namespace

TEST(FETweenManager, HandsTheValuesEachUpdateThenCompletes)
{
    FETweenManager m;
    const f32 from = 0.0f, to = 10.0f;
    char a[] = "a";
    FETweener* t = m.createTween(&from, &to, 1.0f, 0.0f, 1, TweenFunctions::linear, a, Set);
    t->setDoneCallFunc(Done, a);
    m.startTween(t);
    Take();
    for (int i = 0; i < 4; ++i)
        m.Update(0.25f);
    EXPECT_EQ((std::vector<std::string>{"a=2.5", "a=5", "a=7.5", "a=10"}), Take());
    m.Update(0.25f);
    EXPECT_EQ((std::vector<std::string>{"a=10", "done a"}), Take());
    EXPECT_EQ(0u, m.ActiveCount());
    m.Update(0.25f);
    EXPECT_TRUE(Take().empty());
}

TEST(FETweenManager, ADelayHoldsTheStartValues)
{
    FETweenManager m;
    const f32 from = 4.0f, to = 8.0f;
    char a[] = "a";
    m.startTween(m.createTween(&from, &to, 1.0f, 0.5f, 1, TweenFunctions::linear, a, Set));
    Take();
    for (int i = 0; i < 3; ++i)
        m.Update(0.25f);
    EXPECT_EQ((std::vector<std::string>{"a=4", "a=4", "a=5"}), Take());
}

TEST(FETweenManager, AChainedTweenKeepsTheTimeOfALongStep)
{
    FETweenManager m;
    const f32 zero = 0.0f, one = 1.0f;
    char a[] = "a", b[] = "b";
    FETweener* ta = m.createTween(&zero, &one, 0.1f, 0.0f, 1, TweenFunctions::linear, a, Set);
    FETweener* tb = m.createTween(&zero, &one, 0.2f, 0.0f, 1, TweenFunctions::linear, b, Set);
    ta->setNextTween(tb);
    ta->setDoneCallFunc(Done, a);
    tb->setDoneCallFunc(Done, b);
    m.startTween(ta);
    Take();
    m.Update(0.25f);
    EXPECT_EQ((std::vector<std::string>{"a=1"}), Take());
    // A completes and B, carrying A's clock of 0.25 s (0.15 s into B), reaches its end with this step.
    m.Update(0.05f);
    EXPECT_EQ((std::vector<std::string>{"a=1", "done a", "b=1"}), Take());
    m.Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{"b=1", "done b"}), Take());
}

TEST(FETweenManager, ClearingFinishesWholeChainsInOrder)
{
    FETweenManager m;
    const f32 zero = 0.0f, one = 1.0f, two = 2.0f;
    char x[] = "x", y[] = "y", other[] = "other";
    FETweener* first = m.createTween(&zero, &one, 0.5f, 0.2f, 1, TweenFunctions::linear, x, Set);
    FETweener* second = m.createTween(&one, &two, 0.4f, -0.3f, 1, TweenFunctions::easeinelastic, y, Set);
    first->setNextTween(second);
    first->setDoneCallFunc(Done, x);
    second->setDoneCallFunc(Done, y);
    m.startTween(first);
    m.startTween(m.createTween(&zero, &one, 1.0f, 0.0f, 1, TweenFunctions::linear, other, Set));
    m.Update(0.1f);
    Take();
    m.clearTweensOnObj(x);
    // The other tween is visited with a step of 0 and keeps running.
    EXPECT_EQ((std::vector<std::string>{"x=1", "done x", "other=0.1", "y=2", "done y"}), Take());
    EXPECT_EQ(1u, m.ActiveCount());
    m.clearTweens();
    EXPECT_EQ((std::vector<std::string>{"other=1"}), Take());
    EXPECT_EQ(0u, m.ActiveCount());
}

namespace {

// A done callback that starts another tween on the same object, and a setter that clears the manager.
struct Restarter {
    FETweenManager* mpManager;
    int mStarted = 0;
};
char s_obj[] = "obj";
void StartAnother(void* param)
{
    Restarter* r = static_cast<Restarter*>(param);
    const f32 zero = 0.0f, one = 1.0f;
    ++r->mStarted;
    FETweener* t = r->mpManager->createTween(&zero, &one, 1.0f, 0.0f, 1, TweenFunctions::linear, s_obj, Set);
    t->setDoneCallFunc(StartAnother, r);
    r->mpManager->startTween(t);
}
FETweenManager* s_pClearing = nullptr;
void ClearAll(void*, const f32*)
{
    s_log.push_back("clear");
    s_pClearing->clearTweens();
}

} // namespace

TEST(FETweenManager, CallbacksMayStartAndClearTweensDuringThePass)
{
    FETweenManager m;
    Restarter r{&m};
    StartAnother(&r);
    // Each clear finishes the tween running when it began; the one its callback starts runs on.
    for (int i = 0; i < 3; ++i)
        m.clearTweensOnObj(s_obj);
    EXPECT_EQ(4, r.mStarted);
    EXPECT_EQ(1u, m.ActiveCount());

    FETweenManager n;
    s_pClearing = &n;
    const f32 zero = 0.0f, one = 1.0f;
    char a[] = "a", c[] = "c";
    n.startTween(n.createTween(&zero, &one, 1.0f, 0.0f, 1, TweenFunctions::linear, c, ClearAll));
    n.startTween(n.createTween(&zero, &one, 1.0f, 0.0f, 1, TweenFunctions::linear, a, Set));
    Take();
    n.Update(0.5f);
    // The clearing setter's own nested pass completes it again: each tween ends once.
    const std::vector<std::string> log = Take();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), std::string("a=1")));
    EXPECT_EQ(0u, n.ActiveCount());
}

TEST(FETweenManager, RefusesBadCountsAndFreesUnstartedTweens)
{
    FETweenManager m;
    const f32 v[5] = {};
    zkCapturePrints prints;
    EXPECT_EQ(nullptr, m.createTween(v, v, 1.0f, 0.0f, 0, TweenFunctions::linear, nullptr, Set));
    EXPECT_EQ(nullptr, m.createTween(v, v, 1.0f, 0.0f, 5, TweenFunctions::linear, nullptr, Set));
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: a tween moves 1 to 4 values"));
    Take();
    FETweener* never = m.createTween(v, v, 1.0f, 0.0f, 4, TweenFunctions::linear, nullptr, Set);
    ASSERT_NE(nullptr, never);
    m.Update(1.0f);
    EXPECT_TRUE(Take().empty()); // never started: no setter call; freed with the manager
}

TEST(TweenFunctions, ElasticEasingsAreExactAtTheEndsAndFollowTheCurve)
{
    const struct {
        const char* mpName;
        TweenFunc mFunc;
    } funcs[] = {{"easeoutelastic", TweenFunctions::easeoutelastic}, {"easeinelastic", TweenFunctions::easeinelastic}};
    for (const auto& f : funcs) {
        EXPECT_EQ(3.0f, f.mFunc(0.0f, 3.0f, 5.0f, 0.4f)) << f.mpName;
        EXPECT_EQ(8.0f, f.mFunc(0.4f, 3.0f, 5.0f, 0.4f)) << f.mpName;
    }
    EXPECT_EQ(2.5f, TweenFunctions::linear(0.25f, 0.0f, 10.0f, 1.0f));
    // Reference values from the double-precision curves; the 16-bit sine keeps them within 1e-3 of the change.
    const double pi = 3.14159265358979;
    for (double u = 0.05; u < 1.0; u += 0.1) {
        const double d = 1.0, c = 2.0, p = 0.3 * d, s = p / 4;
        const double out = c + c * std::pow(2.0, -10 * u) * std::sin(2 * pi * (u * d - s) / p);
        const double in = -c * std::pow(2.0, 10 * (u - 1)) * std::sin(2 * pi * ((u - 1) * d - s) / p);
        EXPECT_NEAR(out, TweenFunctions::easeoutelastic(static_cast<f32>(u), 0.0f, 2.0f, 1.0f), 1e-3 * c) << u;
        EXPECT_NEAR(in, TweenFunctions::easeinelastic(static_cast<f32>(u), 0.0f, 2.0f, 1.0f), 1e-3 * c) << u;
    }
}
