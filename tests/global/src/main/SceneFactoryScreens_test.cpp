// Every screen of the scene table on the generated default disc: each menu screen (0-49) pushed alone on the menu
// stack of the front end as the shell runs it, each in-match screen (50-58, 60-69) pushed over a running headless
// match, becomes valid within 2 s of frames at 1/64 s, prints no "Error: " line (a missing element or texture)
// and shows no text whose key the English table lacks; and seeded random pads driving the menus from a screen for
// 10,000 frames neither crash nor take the stacks past their 32 entries.
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/main/InMatchScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kValidWithin = 128; // 2 s of frames at 1/64 s

// The "Error: " lines of `prints`, one a line.
std::string ErrorLines(const std::string& prints)
{
    std::string errors;
    for (size_t at = prints.find("Error: "); at != std::string::npos; at = prints.find("Error: ", at + 1)) {
        const size_t begin = prints.rfind('\n', at) == std::string::npos ? 0 : prints.rfind('\n', at) + 1;
        const size_t end = prints.find('\n', at);
        errors += prints.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
        at = end == std::string::npos ? prints.size() : end;
    }
    return errors;
}

// The names of the texts under `ring` (the components placed there included, each of their slides) that show
// "missing loc string": a layout's key or a screen's string id the English table lacks.
void MissingTexts(const TLInstance* ring, int depth, std::string* out);

void MissingTexts(const TLSlide* ring, int depth, std::string* out)
{
    for (const TLSlide* slide = ring != nullptr ? ring->next : nullptr; slide != nullptr;
         slide = slide == ring ? nullptr : slide->next)
        MissingTexts(slide->pChildren, depth, out);
}

void MissingTexts(const TLInstance* ring, int depth, std::string* out)
{
    if (ring == nullptr || depth > 8)
        return;
    for (const TLInstance* e = ring->next;; e = e->next) {
        if (e->type == TLAT_TEXT) {
            const auto* text = static_cast<const TLTextInstance*>(e);
            const char16_t* shown = (text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0
                                        ? g_pLocalization->GetString(text->m_LocStrId)
                                        : text->m_wcUserString;
            if (shown != nullptr && std::u16string_view(shown) == u"missing loc string")
                *out += std::string(e->m_szName) + "\n";
        } else if (e->type == TLAT_COMPONENT) {
            if (const TLComponent* component = static_cast<const TLComponentInstance*>(e)->GetComponent())
                MissingTexts(component->pChildren, depth + 1, out);
        }
        MissingTexts(e->pChildren, depth + 1, out);
        if (e == ring)
            break;
    }
}

std::string MissingTexts(const BaseSceneHandler* handler)
{
    std::string missing;
    const FEPackage* package = handler->m_pFEScene != nullptr ? handler->m_pFEScene->m_pFEPackage : nullptr;
    if (package != nullptr && package->GetPresentation() != nullptr)
        MissingTexts(package->GetPresentation()->pChildren, 0, &missing);
    return missing;
}

// 2 s of `frame`: the first frame after which `valid()` held (-1: none) and the texts with missing keys on the last
// such frame.
struct TwoSeconds {
    int mValidAt = -1;
    std::string mMissing;
};

template <typename Frame, typename Valid>
TwoSeconds RunTwoSeconds(const BaseSceneHandler* handler, Frame frame, Valid valid)
{
    TwoSeconds run;
    for (int i = 0; i < kValidWithin; ++i) {
        frame();
        if (valid()) {
            if (run.mValidAt < 0)
                run.mValidAt = i;
            run.mMissing = MissingTexts(handler);
        }
    }
    return run;
}

using SceneFactoryScreens = MenuScreenTest;

} // namespace

// The screen runs its whole 2 s: what it reports after its package is in counts too.
TEST_P(SceneFactoryScreens, AMenuScreenPushedAloneIsValidWithinTwoSecondsWithoutErrors)
{
    const SceneList scene = GetParam();
    if (!Start())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    SetUpDatabase(scene);
    zkCapturePrints prints;
    BaseSceneHandler* handler = PushAsItsPusherDoes(scene);
    ASSERT_NE(nullptr, handler);
    const TwoSeconds run = RunTwoSeconds(handler, [&] { Frame(); }, [&] { return Valid(handler); });
    EXPECT_GE(run.mValidAt, 0) << SceneName(scene) << " never valid";
    EXPECT_EQ("", ErrorLines(prints.Take())) << SceneName(scene);
    EXPECT_EQ("", run.mMissing) << SceneName(scene);
}

INSTANTIATE_TEST_SUITE_P(MenuStack, SceneFactoryScreens, ::testing::ValuesIn(MenuScenes()),
                         [](const ::testing::TestParamInfo<SceneList>& param) { return SceneName(param.param); });

namespace {

class SceneFactoryInMatchScreens : public InMatchScreenTest {
protected:
    static bool OnStack(const BaseSceneHandler* handler)
    {
        const OverlayManager* o = Overlays();
        for (s32 i = 0; i < o->mCurrentStackDepth; ++i)
            if (o->mBaseSceneHandlerStack[i] == handler)
                return true;
        return false;
    }
    static bool Valid(const BaseSceneHandler* handler)
    {
        return OnStack(handler) && handler->m_pFEScene != nullptr && handler->m_pFEScene->m_bValid;
    }
};

} // namespace

// The match's own overlays are checked where the match put them (with what the match's start printed); every
// other in-match screen is pushed over them, the in-game menus in the in-game menu state as the front end opens
// them, runs its 2 s and is popped with whatever it pushed.
TEST_F(SceneFactoryInMatchScreens, EachInMatchScreenPushedOverAMatchIsValidWithinTwoSecondsWithoutErrors)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "1"}, {"DisableMemCard", "true"}});
    auto prints = std::make_unique<zkCapturePrints>();
    MainStart();
    for (int frame = 0; frame < 900 && FrontEnd::m_feStateCurrent != eFE_INGAME; ++frame)
        MainPass();
    ASSERT_EQ(eFE_INGAME, FrontEnd::m_feStateCurrent);
    ASSERT_NE(nullptr, Overlays());
    const s32 base = Overlays()->mCurrentStackDepth;
    for (s32 id = IGSCENE_PAUSE; id < NUM_SCENES; ++id) {
        const SceneList scene = static_cast<SceneList>(id);
        if (scene == OVERLAY_START)
            continue;
        SCOPED_TRACE(SceneName(scene));
        bool pushed = false;
        BaseSceneHandler* handler = ShowOverTheMatch(scene, &pushed);
        ASSERT_NE(nullptr, handler);
        const TwoSeconds run = RunTwoSeconds(handler, MainPass, [&] { return Valid(handler); });
        EXPECT_GE(run.mValidAt, 0) << "never valid";
        EXPECT_EQ("", ErrorLines(prints->Take()));
        EXPECT_EQ("", run.mMissing);
        prints = std::make_unique<zkCapturePrints>();
        BackToTheMatch(scene, pushed, base);
    }
}

namespace {

// The screens driven by random pads: the friendly set-up and the options, then the cup and tournament set-up.
constexpr SceneList kRandomPadScreens[] = {
    SCENE_CHOOSE_CAPTAINS,           SCENE_STADIUM_SELECT,           SCENE_CHOOSE_SIDES_FRIENDLY,
    SCENE_OPTIONS,                   SCENE_CUP_CHEATER,              SCENE_CUP_CHOOSE_CUP,
    SCENE_SUPER_CUP_CHOOSE_CUP,      SCENE_CUP_CHOOSE_CAPTAIN,       SCENE_SUPER_CUP_CHOOSE_CAPTAIN,
    SCENE_CUP_SUPER_TEAM,            SCENE_TOURN_SETPARAMS,          SCENE_TOURN_SETTEAMS,
    SCENE_CUP_OPTIONS_INITIAL_CUP,   SCENE_CUP_OPTIONS_INITIAL_SUPER, SCENE_CUP_OPTIONS_INITIAL_TOURN,
};

using SceneFactoryRandomPads = MenuScreenTest;

} // namespace

TEST_P(SceneFactoryRandomPads, TenThousandFramesOfRandomPadsNeitherCrashNorOverfillTheStacks)
{
    if (!Start())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    SetUpDatabase(GetParam());
    // Every 16th frame drawn: drawing each one would take minutes under the sanitizers.
    const RandomPadRun run = RunRandomPads(GetParam(), 86u + static_cast<u32>(GetParam()), 10000, 16);
    EXPECT_LE(run.mDeepest, BaseGameSceneManager::kMaxDepth);
    EXPECT_GT(run.mPushes, 0);
}

INSTANTIATE_TEST_SUITE_P(MenuStack, SceneFactoryRandomPads, ::testing::ValuesIn(kRandomPadScreens),
                         [](const ::testing::TestParamInfo<SceneList>& param) { return SceneName(param.param); });
