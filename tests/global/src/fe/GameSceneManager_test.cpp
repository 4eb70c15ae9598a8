// The scene stacks and the scene factory: the table's handlers and files, the stack's bookkeeping against the
// scene manager's queue, refusals and the movement sounds.
#include "FrontEndFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/BackgroundScene.h"
#include "global/src/fe/CrossFaderScene.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/SHChooseSides2.h"
#include "global/src/fe/SHMainMenu.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/fe/ScrollingTickerScene.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/TitleScene.h"
#include "global/src/fe/cup/CupCheaterScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/cup/CupOptionsScene.h"
#include "global/src/fe/cup/SuperTeamScene.h"
#include "global/src/fe/cup/TournSetParamsScene.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "global/src/fe/friendly/LoadingTransitionScene.h"
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"
#include "global/src/fe/overlay/GoalOverlay.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/InGameTextOverlay.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/fe/overlay/WinnerOverlay.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/bundle/BundleWriter.h"

#include <memory>

namespace {

using GameSceneManagerTest = FrontEndSceneTest;

// Copies the used part of the stack, bottom entry first. Slots at and above mCurrentStackDepth are
// left out, as they don't belong to the stack.
std::vector<SceneList> Stack(const BaseGameSceneManager& stack)
{
    return std::vector<SceneList>(stack.m_sceneStack, stack.m_sceneStack + stack.mCurrentStackDepth);
}

// What the factory makes of one id: the handler's kind (and its arguments), checked by a predicate.
struct KindCase {
    SceneList mScene;
    const char* mpKind;
    // A plain function pointer is enough, since the predicates are lambdas without captures. They
    // get the handler as the factory made it, before any scene is loaded.
    bool (*mpIs)(BaseSceneHandler*);
};

// Gives null for a handler of another class and for a null handler, so a predicate that tests the
// result first can go on to read members.
template <typename T>
T* As(BaseSceneHandler* h)
{
    return dynamic_cast<T*>(h);
}

// Several ids share one handler class and differ in the constructor's arguments. For those the
// predicates also read the members that tell them apart; where the class is used for one purpose,
// the type is enough.
const KindCase kKinds[] = {
    {SCENE_SUPER_LOADING, "loading screen", [](BaseSceneHandler* h) { return As<SuperLoadingScene>(h) != nullptr; }},
    {SCENE_CUP_STANDINGS, "hub", [](BaseSceneHandler* h) {
         // The plain standings must have all three flags off. The two hub entries below turn on
         // one animation flag each, so a mix-up of the arguments would show.
         auto* hub = As<CupHubScene>(h);
         return hub != nullptr && !hub->mDoAnimations && !hub->mAllKnockoutAnimations && !hub->mDoAutoSave;
     }},
    {SCENE_SUPER_CUP_STANDINGS_ANIM, "hub, animated", [](BaseSceneHandler* h) {
         auto* hub = As<CupHubScene>(h);
         return hub != nullptr && hub->mDoAnimations && !hub->mAllKnockoutAnimations;
     }},
    {SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM, "hub, final", [](BaseSceneHandler* h) {
         auto* hub = As<CupHubScene>(h);
         return hub != nullptr && !hub->mDoAnimations && hub->mAllKnockoutAnimations;
     }},
    {IGSCENE_PAUSE, "pause", [](BaseSceneHandler* h) {
         // The regular pause and the lesson's pause are the same class; mContext is what tells
         // them apart, here and in the next entry.
         auto* p = As<PauseMenuScene>(h);
         return p != nullptr && p->mContext == SC_REGULAR_PAUSE;
     }},
    {IGSCENE_VANTORS_101_PAUSE, "lesson pause", [](BaseSceneHandler* h) {
         auto* p = As<PauseMenuScene>(h);
         return p != nullptr && p->mContext == SC_101_PAUSE;
     }},
    {OVERLAY_HUD, "score display", [](BaseSceneHandler* h) {
         // The lesson messenger further down has the same mask, 0x2, but sits at the bottom, so
         // both members are checked in both places.
         auto* hud = As<HUDOverlay>(h);
         return hud != nullptr && hud->mVisibilityMask == 0x2u && hud->mPosition == POSITION_TOP;
     }},
    {OVERLAY_TEXT, "text", [](BaseSceneHandler* h) { return As<InGameTextOverlay>(h) != nullptr; }},
    {OVERLAY_SUMMARY, "summary", [](BaseSceneHandler* h) {
         auto* s = As<SummaryOverlay>(h);
         return s != nullptr && s->mContext == ENDGAME && s->mButtonState == ButtonComponent::BS_INVALID;
     }},
    {OVERLAY_SUMMARY_PAUSE, "summary, paused", [](BaseSceneHandler* h) {
         auto* s = As<SummaryOverlay>(h);
         return s != nullptr && s->mContext == PAUSE;
     }},
    {OVERLAY_GOAL, "goal banner", [](BaseSceneHandler* h) {
         // 0x110 sets bits 4 and 8 and so shares no bit with the 0x2 of the score display and the
         // lesson messenger.
         auto* g = As<GoalOverlay>(h);
         return g != nullptr && g->mVisibilityMask == 0x110u && g->mPosition == POSITION_BOTTOM;
     }},
    {OVERLAY_DEMO, "demo banner", [](BaseSceneHandler* h) { return As<DemoOverlay>(h) != nullptr; }},
    {OVERLAY_WINNER, "winner", [](BaseSceneHandler* h) {
         auto* w = As<WinnerOverlay>(h);
         return w != nullptr && w->mPosition == POSITION_ALL && w->mInputDelay == 1.0f;
     }},
    {OVERLAY_LESSON_TICKER, "lesson messenger", [](BaseSceneHandler* h) {
         auto* m = As<QVNMessengerScene>(h);
         return m != nullptr && m->mPosition == POSITION_BOTTOM && m->mVisibilityMask == 0x2u;
     }},
    {SCENE_POPUP_MENU, "popup", [](BaseSceneHandler* h) { return As<FEPopupMenu>(h) != nullptr; }},
    {OVERLAY_POPUP, "in-game popup", [](BaseSceneHandler* h) { return As<FEPopupMenu>(h) != nullptr; }},
    {SCENE_SCROLLING_TICKER, "scrolling ticker", [](BaseSceneHandler* h) {
         return As<ScrollingTickerScene>(h) != nullptr;
     }},
    {SCENE_LEGAL, "legal pages", [](BaseSceneHandler* h) { return As<CrossFaderScene>(h) != nullptr; }},
    {SCENE_ASK_LOAD, "ask-load", [](BaseSceneHandler* h) {
         // The operations are kept in static state, not in the handler, so they are read right
         // after creation. Asking to load leaves two operations on their stack, with the check on
         // top.
         return As<SaveLoadScene>(h) != nullptr && SaveLoadScene::TopOperation() == ST_CHECKING &&
                SaveLoadScene::OperationDepth() == 2;
     }},
    {SCENE_SAVE, "save", [](BaseSceneHandler* h) {
         return As<SaveLoadScene>(h) != nullptr && SaveLoadScene::TopOperation() == ST_GAMESAVEIDTEST;
     }},
    {SCENE_TITLE, "title", [](BaseSceneHandler* h) { return As<TitleScene>(h) != nullptr; }},
    {SCENE_MAIN_BACKGROUND, "background", [](BaseSceneHandler* h) { return As<BackgroundScene>(h) != nullptr; }},
    {SCENE_LOADING_TRANSITION, "versus screen", [](BaseSceneHandler* h) {
         return As<LoadingTransitionScene>(h) != nullptr;
     }},
    {SCENE_MAIN_MENU, "main menu", [](BaseSceneHandler* h) { return As<SHMainMenu>(h) != nullptr; }},
    {SCENE_CHOOSE_SIDES_SUPER_CUP, "choose sides, super cup", [](BaseSceneHandler* h) {
         // The side choice serves the menus and the pause with one class. This entry expects the
         // super cup context, the next one the pause.
         auto* s = As<SHChooseSides2>(h);
         return s != nullptr && s->mContext == SHChooseSides2::SUPERCUP;
     }},
    {IGSCENE_CHOOSE_SIDES, "choose sides, pause", [](BaseSceneHandler* h) {
         auto* s = As<SHChooseSides2>(h);
         return s != nullptr && s->mContext == SHChooseSides2::PAUSE;
     }},
    {SCENE_CHOOSE_CAPTAINS, "choose captains", [](BaseSceneHandler* h) {
         auto* s = As<ChooseCaptainsSceneV2>(h);
         return s != nullptr && s->mSceneType == ChooseCaptainsSceneV2::ST_CHOOSE_CAPTAINS;
     }},
    {SCENE_STADIUM_SELECT, "stadium select", [](BaseSceneHandler* h) { return As<StadiumSelectSceneV2>(h) != nullptr; }},
    {SCENE_CUP_CHEATER, "cup test scene", [](BaseSceneHandler* h) { return As<CupCheaterScene>(h) != nullptr; }},
    {SCENE_CUP_SUPER_TEAM, "super team reveal", [](BaseSceneHandler* h) { return As<SuperTeamScene>(h) != nullptr; }},
    {SCENE_TOURN_SETPARAMS, "tournament parameters", [](BaseSceneHandler* h) {
         return As<TournSetParamsScene>(h) != nullptr;
     }},
    {SCENE_CUP_OPTIONS_INITIAL_CUP, "cup options", [](BaseSceneHandler* h) {
         // The options scene is told where to go forward and where to go back. Checking both
         // catches two swapped arguments, which the type alone would let through.
         auto* o = As<CupOptionsScene>(h);
         return o != nullptr && o->m_forwardScene == SCENE_CUP_CHOOSE_CAPTAIN && o->m_backScene == SCENE_CUP_CHOOSE_CUP;
     }},
    {SCENE_CUP_OPTIONS_INITIAL_SUPER, "super cup options", [](BaseSceneHandler* h) {
         auto* o = As<CupOptionsScene>(h);
         return o != nullptr && o->m_forwardScene == SCENE_SUPER_CUP_CHOOSE_CAPTAIN &&
                o->m_backScene == SCENE_SUPER_CUP_CHOOSE_CUP;
     }},
    {SCENE_CUP_OPTIONS_INITIAL_TOURN, "tournament options", [](BaseSceneHandler* h) {
         // For a tournament, going back leads to its parameters and going forward to its teams,
         // unlike the two cup entries, which lead from the cup choice to the captain choice.
         auto* o = As<CupOptionsScene>(h);
         return o != nullptr && o->m_forwardScene == SCENE_TOURN_SETTEAMS && o->m_backScene == SCENE_TOURN_SETPARAMS;
     }},
};

} // namespace

// Walks through the whole id range and one step past both ends, then checks the kinds in kKinds. A
// new scene id without a table entry fails here.
TEST_F(GameSceneManagerTest, TheTableMakesEveryIdsHandlerWithItsFile)
{
    zkCapturePrints prints;
    // The bound is inclusive on purpose: NUM_SCENES itself must be refused like SCENE_INVALID.
    for (s32 id = SCENE_INVALID; id <= NUM_SCENES; ++id) {
        // The factory hands over ownership; the unique_ptr frees the handler at the end of each
        // turn.
        std::unique_ptr<BaseSceneHandler> handler(CreateSceneHandler(id));
        // OVERLAY_START lies inside the range but stands for no scene, so it must give neither a
        // handler nor a file.
        const bool none = id < 0 || id == OVERLAY_START || id >= NUM_SCENES;
        EXPECT_EQ(none, handler == nullptr) << id;
        EXPECT_EQ(none, GetScenePushFileName(id, false) == nullptr) << id;
        if (none)
            continue;
        // The entry found must carry the id that was asked for, which catches a table whose rows
        // have slipped against the enum.
        const SceneEntry* entry = GetSceneEntry(id);
        ASSERT_NE(nullptr, entry) << id;
        EXPECT_EQ(id, entry->mScene);
        EXPECT_STREQ(entry->mpFileName, GetScenePushFileName(id, false)) << id;
        // The file name can be had from the entry, from GetScenePushFileName() and from the
        // stack's GetFileName(). All three must agree, or a scene would be pushed with another
        // file than the table says.
        EXPECT_STREQ(entry->mpFileName, BaseGameSceneManager::GetFileName(static_cast<SceneList>(id)).c_str());
    }
    for (const KindCase& c : kKinds) {
        std::unique_ptr<BaseSceneHandler> handler(CreateSceneHandler(c.mScene));
        EXPECT_TRUE(c.mpIs(handler.get())) << c.mpKind;
    }
    // The trade-show build has its own title and captain choice; the table keeps the regular files.
    EXPECT_STREQ("art/fe/start_screen_v2_german.fen", GetScenePushFileName(SCENE_TITLE, true));
    EXPECT_STREQ("/art/fe/choose_captains_kiosk_v3.fen", GetScenePushFileName(SCENE_CHOOSE_CAPTAINS, true));
    // The main menu has no file of its own in that build, so asking with true falls back to the
    // regular one.
    EXPECT_STREQ("art/fe/main_menuv2.fen", GetScenePushFileName(SCENE_MAIN_MENU, true));
    EXPECT_STREQ("art/fe/start_screen_v2.fen", BaseGameSceneManager::GetFileName(SCENE_TITLE).c_str());
    EXPECT_STREQ("", BaseGameSceneManager::GetFileName(OVERLAY_START).c_str());
}

// One stack goes through pushes, replacements and pops. After the steps that are processed, its
// own list is compared with what the scene manager holds, since the two are kept separately.
TEST_F(GameSceneManagerTest, PushesQueueTheirHandlersAndRecordTheStack)
{
    // The packages must be on the disc before Process(), which is when the queued scenes are
    // loaded.
    Package("art/fe/zibbobg.fen");
    Package("art/fe/main_menuv2.fen");
    Package("art/fe/choose_captains_v3.fen"); // the table names it from the disc root
    mDisc.Write("art/fe/LoadingScreensUI.res", BundleWriter().Build()); // the captain choice's portraits
    zkCapturePrints prints;
    GameSceneManager stack;

    // The main menu adds two entries, its background and itself, but Push() returns the handler of
    // the requested scene, the upper one.
    BaseSceneHandler* menu = stack.Push(SCENE_MAIN_MENU, SCREEN_NOTHING, false);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack(stack));
    BaseSceneHandler* background = stack.mBaseSceneHandlerStack[0];
    EXPECT_EQ(menu, stack.mBaseSceneHandlerStack[1]);
    // A scene is identified by the hash of its file name in lower case, so this shows which
    // package the background was pushed with.
    EXPECT_EQ(zkStringLowerHash("art/fe/zibbobg.fen"), background->m_uHashID);
    Process();
    FESceneManager* scenes = FESceneManager::s_pInstance;
    ASSERT_EQ(2u, scenes->GetSceneCount());
    EXPECT_EQ(menu, scenes->GetScene(0)); // newest first: pushed in stack order
    EXPECT_EQ(background, scenes->GetScene(1));
    // The presentation is there once the package has been loaded, so this proves that the file was
    // found and read.
    EXPECT_NE(nullptr, menu->m_pFEPresentation);

    // Replacing keeps the depth; the main menu brings its background again.
    BaseSceneHandler* captains = stack.Push(SCENE_CHOOSE_CAPTAINS, SCREEN_NOTHING, true);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_CHOOSE_CAPTAINS}), Stack(stack));
    Process();
    EXPECT_NE(nullptr, captains->m_pFEPresentation) << "\"/art/fe/...\" opens from the disc root";
    // Replacing pops one entry and the main menu pushes two: from a depth of 2 to 1 and then to 3.
    // The older background stays below, which is why the id is on the stack twice.
    stack.Push(SCENE_MAIN_MENU, SCREEN_NOTHING, true);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}),
              Stack(stack));

    // The main background is pushed as the main menu's.
    BaseSceneHandler* main = stack.Push(SCENE_MAIN_BACKGROUND, SCREEN_NOTHING, false);
    // The stack records the id it really pushed, not the one it was asked for, so a search for
    // SCENE_MAIN_BACKGROUND would not find this entry.
    EXPECT_EQ(SCENE_ZIBBO_BACKGROUND, stack.m_sceneStack[3]);
    EXPECT_EQ(zkStringLowerHash("art/fe/zibbobg.fen"), main->m_uHashID);
    Process();

    // Lookups find the lowest entry; off the stack there is nothing.
    EXPECT_EQ(background, stack.GetScene(SCENE_ZIBBO_BACKGROUND));
    // The reverse lookup goes by handler. It returns the recorded id, again the main menu's
    // background, and SCENE_INVALID for a handler that is no longer on the stack or is null.
    EXPECT_EQ(SCENE_ZIBBO_BACKGROUND, stack.GetSceneType(main));
    EXPECT_EQ(nullptr, stack.GetScene(SCENE_TITLE));
    EXPECT_EQ(SCENE_INVALID, stack.GetSceneType(captains)); // replaced
    EXPECT_EQ(SCENE_INVALID, stack.GetSceneType(nullptr));
    // The two pops take the background at index 3 and the main menu at index 2. The backgrounds at
    // 0 and 1 remain, and the scene manager must come down to two scenes as well.
    stack.Pop();
    stack.Pop();
    EXPECT_FALSE(stack.IsOnStack(SCENE_MAIN_MENU));
    EXPECT_TRUE(stack.IsOnStack(SCENE_ZIBBO_BACKGROUND)); // a lower entry carries it
    Process();
    EXPECT_EQ(2u, scenes->GetSceneCount());
    const std::string printed = prints.Take();
    EXPECT_EQ(std::string::npos, printed.find("Error: ")) << printed;
}

// A pop in the frame of a push takes the pushed scene, not the newest one already in: a screen that replaces
// itself while the whole stack is popped in the same frame leaves no scene running off the stack.
TEST_F(GameSceneManagerTest, APopInTheFrameOfAPushTakesThePushedScene)
{
    // Printed errors about the files are expected here and are swallowed; the test looks at the
    // scenes alone.
    zkCapturePrints prints; // the packages are not on this disc
    GameSceneManager stack;
    stack.Push(SCENE_TITLE, SCREEN_NOTHING, false);
    // The title has now been taken by the scene manager. It is the scene already in that a wrongly
    // aimed pop would hit.
    Process();
    // Queues the title's pop and the push of the options. The queue is not processed before the
    // next call, so the options are still waiting when they are popped.
    BaseSceneHandler* options = stack.Push(SCENE_OPTIONS, SCREEN_NOTHING, true);
    stack.PopEntireStack();
    BaseSceneHandler* menu = stack.Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false);
    Process();
    FESceneManager* scenes = FESceneManager::s_pInstance;
    // The queue holds pop, push, pop, push. The first pop takes the title and the second the
    // options that were just pushed, which leaves the popup alone. If the second pop looked among
    // the running scenes, the options would stay behind.
    ASSERT_EQ(1u, scenes->GetSceneCount());
    EXPECT_EQ(menu, scenes->GetScene(0));
    EXPECT_NE(options, scenes->GetScene(0));
    // Now a push is followed by two pops in one frame. The first pop takes the waiting title, the
    // second the popup that is already running, so nothing is left.
    stack.Push(SCENE_TITLE, SCREEN_NOTHING, false);
    stack.Pop();
    stack.Pop();
    Process();
    EXPECT_EQ(0u, scenes->GetSceneCount());
}

// Destroying a stack must not leave its scenes running in the scene manager, which outlives it.
TEST_F(GameSceneManagerTest, TheDestructorQueuesAPopPerEntry)
{
    auto stack = std::make_unique<GameSceneManager>();
    for (SceneList s : {SCENE_TITLE, SCENE_OPTIONS, SCENE_POPUP_MENU})
        stack->Push(s, SCREEN_NOTHING, false);
    {
        // The scope ends right after the loading, so that the prints of the remaining steps are
        // not swallowed.
        zkCapturePrints prints; // the packages are not on this disc
        Process();
    }
    // Scenes whose package is missing are still counted by the scene manager, so three pops are
    // needed to clear them.
    ASSERT_EQ(3u, FESceneManager::s_pInstance->GetSceneCount());
    stack.reset();
    // The destructor merely queues the pops; the scenes go when the queue is processed.
    Process();
    EXPECT_EQ(0u, FESceneManager::s_pInstance->GetSceneCount());
}

// Refusals must leave both the stack and the scene manager's queue as they were. The error count
// near the end ties each refused request to one message.
TEST_F(GameSceneManagerTest, RefusedRequestsQueueNothing)
{
    for (const char* file : {"art/fe/cup_background.fen", "art/fe/zibbobg.fen", "art/fe/main_menuv2.fen"})
        Package(file);
    zkCapturePrints prints;
    GameSceneManager stack;
    for (s32 id : {static_cast<s32>(SCENE_INVALID), static_cast<s32>(SCENE_TESTSCENE), static_cast<s32>(OVERLAY_START),
                   static_cast<s32>(NUM_SCENES), 1000})
        EXPECT_EQ(nullptr, stack.Push(static_cast<SceneList>(id), SCREEN_NOTHING, false)) << id;
    // The stack is still empty, so this pop is refused with a message as well.
    stack.Pop();
    // A full stack refuses, and a replacing push that would overfill it pops nothing.
    // (The scene manager pops only scenes it has taken, so each step is processed before the next.)
    for (s32 i = 0; i < BaseGameSceneManager::kMaxDepth; ++i)
        ASSERT_NE(nullptr, stack.Push(SCENE_CUP_BACKGROUND, SCREEN_NOTHING, false));
    Process();
    EXPECT_EQ(nullptr, stack.Push(SCENE_TITLE, SCREEN_NOTHING, false));
    // Leaves one free entry, which is too few for the main menu with its background.
    stack.Pop();
    Process();
    EXPECT_EQ(nullptr, stack.Push(SCENE_MAIN_MENU, SCREEN_NOTHING, false)); // needs two entries
    // The refused push must not put the background in on its own: the depth is unchanged, not one
    // higher.
    EXPECT_EQ(BaseGameSceneManager::kMaxDepth - 1, stack.mCurrentStackDepth);
    // With replace the sum works out: kMaxDepth - 1, less the popped entry, plus two, is exactly
    // kMaxDepth.
    EXPECT_NE(nullptr, stack.Push(SCENE_MAIN_MENU, SCREEN_NOTHING, true)); // one popped, two pushed
    Process();
    // The number of running scenes equals the stack's depth, so no refused request has left a push
    // or a pop in the queue.
    EXPECT_EQ(static_cast<u32>(BaseGameSceneManager::kMaxDepth), FESceneManager::s_pInstance->GetSceneCount());
    EXPECT_EQ(SCENE_MAIN_MENU, stack.m_sceneStack[BaseGameSceneManager::kMaxDepth - 1]);
    const std::string out = prints.Take();
    // The eight are the five bad ids, the pop of an empty stack, the title on the full stack and
    // the main menu with one entry free.
    EXPECT_EQ(8, zkCapturePrints::Count(out, "Error: ")) << out;
    stack.PopEntireStack();
    Process();
    EXPECT_EQ(0u, FESceneManager::s_pInstance->GetSceneCount());
}

// Each case gives a sound to one marker and counts the plays over two pushes and a pop.
TEST_F(GameSceneManagerTest, MovementsPlayTheirSounds)
{
    zkCapturePrints prints;
    struct Case {
        const char* mpMarker;
        ScreenMovement mMovement;
        u32 mPlays;
    };
    // mPlays is the count for the first push alone. The second push moves forward in all cases,
    // and its sound is added in the loop.
    const Case cases[] = {{"sfx_screen_forward", SCREEN_FORWARD, 1},
                          {"sfx_screen_forward", SCREEN_BACK, 0},
                          {"sfx_screen_back", SCREEN_BACK, 1},
                          {"sfx_screen_back", SCREEN_NOTHING, 0}};
    for (const Case& c : cases) {
        // The other marker must have no sound here. With both set, the forward push below would
        // also be counted in the cases for sfx_screen_back.
        Sounds(std::string(c.mpMarker) + " = WORLDSFX_FE_DENY\n");
        // The stack lives for one case, and its pushes are not processed here, as the sound
        // belongs to the push and not to the loading.
        GameSceneManager stack;
        ScopedCallTrace trace;
        stack.Push(SCENE_MAIN_MENU, c.mMovement, false); // the background entry is pushed silently
        stack.Push(SCENE_ZIBBO_BACKGROUND, SCREEN_FORWARD, false);
        // A pop is silent; a sound from it would raise one of the counts.
        stack.Pop();
        // The sums for the four cases are 1 + 1 = 2, 0 + 1 = 1, 1 + 0 = 1 and 0 + 0 = 0.
        const u32 forwardPush = std::string(c.mpMarker) == "sfx_screen_forward" ? 1u : 0u;
        EXPECT_EQ(c.mPlays + forwardPush, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"))
            << c.mpMarker << " " << c.mMovement;
    }
}
