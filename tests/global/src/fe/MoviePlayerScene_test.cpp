// The movie screens: the scene table's two rows, the movie started at the first update and one frame a frame,
// the skip buttons, leaving by a push in the scene's place or by a pop, and what the screens put back when they
// go. Movies are made by the movie writer on the temporary disc.
#include "FrontEndFixtures.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/thp/THPSimple.h"
#include "engine/qorra/src/thp/movie.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/RenderWorld.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/pad/FakePad.h"
#include "tools/movie/MovieWriter.h"

#include <memory>

namespace {

// Short generated movies are played through the movie screens with a fake pad, and the scene
// stack, the movie's state and the traced sounds are read back. The fixture puts a background
// scene on the stack, so what remains after a screen leaves can be seen. Push adds a movie screen
// and runs the resource manager until its scene is valid, but the movie starts only with the first
// Frame after that. Tests can therefore change the screen's fields between the two.
constexpr u32 kButtonA = 0x100;
constexpr u32 kButtonB = 0x200;
constexpr u32 kButtonStart = 0x1000;

// The length is given in seconds at 60 frames a second, so 5 frames become 5/60, about 0.083. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::vector<u8> Movie(u32 frames)
{
    MovieDesc desc;
    desc.mWidth = 32;
    desc.mHeight = 16;
    desc.mfSeconds = f32(frames) / 60.0f;
    desc.mbBars = true;
    desc.mbSound = false;
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(WriteMovie(desc, nullptr, &bytes, &error)) << error;
    return bytes;
}

std::string MovieLayout()
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/movieplayer.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stack is a plain array with the bottom scene first, and only the entries below the current
// depth count. A depth of 2 gives two ids.
std::vector<SceneList> Stack(const BaseGameSceneManager& stack)
{
    return std::vector<SceneList>(stack.m_sceneStack, stack.m_sceneStack + stack.mCurrentStackDepth);
}

class MoviePlayerSceneTest : public FrontEndSceneTest {
protected:
    void SetUp() override
    {
        FrontEndSceneTest::SetUp();
        ASSERT_TRUE(StartTestGraphics());
        glxInitTex();
        mDisc.Write("art/fe/movieplayer.fen", CompileLayout(MovieLayout()));
        // Both screens use the same layout source but are pushed from different package files, so
        // each file has to exist.
        mDisc.Write("art/fe/lessonmovieplayer.fen", CompileLayout(MovieLayout()));
        Package("art/fe/start_screen_v2.fen");
        Package("art/fe/cup_background.fen");
        // The short movie runs out within a test. The long one has far more frames than any test
        // here steps through, so when it stops, the screen stopped it.
        mDisc.Write("five.thp", Movie(5));
        mDisc.Write("long.thp", Movie(30));
        // The remap table is static state of the pad manager. It is saved here and put back in
        // TearDown, so that later tests find it as it was.
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
        FEInput::Initialize();
        GameInfoManager::CreateInstance();
        mStack = GameSceneManager::CreateInstance();
        mStack->Push(SCENE_CUP_BACKGROUND, SCREEN_NOTHING, false);
    }
    void TearDown() override
    {
        // The scene stack goes first, along with the screens on it, and the movie is stopped
        // afterwards in case a test ended while one was playing.
        GameSceneManager::DestroyInstance();
        Drain();
        MovieStop();
        GameInfoManager::DestroyInstance();
        FEInput::Initialize();
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        // Tests change these two globals and do not restore them themselves.
        g_kiosk_Build = false;
        g_bRenderWorld = true;
        glplatSetPacketHooks(nullptr, nullptr);
        FrontEndSceneTest::TearDown();
    }
    // Pushes a movie screen over a stub screen, bound to its package; it continues with the title.
    MoviePlayerScene* Push(SceneList scene, const char* pMovie)
    {
        auto* screen = static_cast<MoviePlayerScene*>(mStack->Push(scene, SCREEN_NOTHING, false));
        EXPECT_NE(screen, nullptr);
        // A new screen has SCENE_INVALID here, so the scene to continue with must be set before
        // the movie ends.
        screen->mNextScene = SCENE_TITLE;
        screen->SetMovieDetails(pMovie, false, false);
        Process();
        // The package's texture is in no bundle here: served as missing, the scene becomes valid.
        for (int i = 0; i < 10 && !screen->m_pFEScene->m_bValid; ++i)
            FEResourceManager::s_pInstance->Run(0.0f);
        EXPECT_TRUE(screen->m_pFEScene->m_bValid);
        return screen;
    }
    // One frame of the resource and scene managers; presses last one frame.
    void Frame(u32 press = 0)
    {
        // The press is cleared again after the update, so a button counts for one frame and does
        // not carry over into the next call.
        mPads[1].mJustPressed = press;
        FEResourceManager::s_pInstance->Run(1.0f / 60.0f);
        FESceneManager::s_pInstance->Update(1.0f / 60.0f);
        mPads[1].mJustPressed = 0;
    }
    std::vector<SceneList> Scenes() const { return Stack(*mStack); }

    ScopedFakePads mPads;
    GameSceneManager* mStack = nullptr;
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
};

} // namespace

TEST_F(MoviePlayerSceneTest, TheSceneTableMakesBothMovieScreens)
{
    // Made by the factory without a push, so no stack owns these handlers and the test has to
    // delete them.
    std::unique_ptr<BaseSceneHandler> intro(CreateSceneHandler(SCENE_MOVIE_PLAYER));
    std::unique_ptr<BaseSceneHandler> lesson(CreateSceneHandler(IGSCENE_LESSON_MOVIE_PLAYER));
    auto* movie = dynamic_cast<MoviePlayerScene*>(intro.get());
    ASSERT_NE(movie, nullptr);
    // The lesson screen is a kind of MoviePlayerScene, so the cast above would accept it too. This
    // one shows that the intro is the plain screen.
    EXPECT_EQ(dynamic_cast<LessonMoviePlayerScene*>(intro.get()), nullptr);
    EXPECT_NE(dynamic_cast<LessonMoviePlayerScene*>(lesson.get()), nullptr);
    EXPECT_STREQ(GetScenePushFileName(SCENE_MOVIE_PLAYER, false), "art/fe/movieplayer.fen");
    EXPECT_STREQ(GetScenePushFileName(IGSCENE_LESSON_MOVIE_PLAYER, false), "art/fe/lessonmovieplayer.fen");
    EXPECT_EQ(movie->mNextScene, SCENE_INVALID);
    EXPECT_TRUE(movie->mPushWithPop);
    EXPECT_EQ(movie->mGameSceneManager, mStack) << "the menu stack while it exists";

    // Without the menu stack the screen leaves on the in-game stack.
    GameSceneManager::DestroyInstance();
    Drain();
    OverlayManager* overlays = OverlayManager::CreateInstance();
    // A new handler is needed because the stack is chosen when the handler is made.
    std::unique_ptr<BaseSceneHandler> inMatch(CreateSceneHandler(IGSCENE_LESSON_MOVIE_PLAYER));
    EXPECT_EQ(static_cast<MoviePlayerScene*>(inMatch.get())->mGameSceneManager, overlays);
    // The handler goes before the manager it points to.
    inMatch.reset();
    OverlayManager::DestroyInstance();

    // The name is cut to what the screen holds.
    const std::string longName(300, 'x');
    // Of 300 characters the first 127 are kept, with the terminator after them.
    movie->SetMovieDetails(longName.c_str(), true, true);
    EXPECT_EQ(std::string(movie->mMovieFilename), longName.substr(0, 127));
    EXPECT_TRUE(movie->mWithSound);
    EXPECT_TRUE(movie->mLoopMovie);
}

TEST_F(MoviePlayerSceneTest, PlaysOneFrameAnUpdateOnTheMovieImageThenPushesTheNextScene)
{
    MoviePlayerScene* screen = Push(SCENE_MOVIE_PLAYER, "five.thp");
    Frame();
    EXPECT_TRUE(screen->mMovieStarted);
    EXPECT_TRUE(MovieIsActive());
    ASSERT_NE(screen->mMovieInstance, nullptr);
    const auto* image = static_cast<const FEImage*>(screen->mMovieInstance->GetLibRefObject());
    EXPECT_EQ(image->m_pFeTextureResource->m_glTextureHandle, glGetTexture("movie"));
    EXPECT_EQ(THPSimpleControlForTests().textureSet.frameNumber, 0);
    // The first update started the movie at frame 0, so four more reach frame 4, the last of five.
    // The screen is still on the stack then and leaves only at the sixth update.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(THPSimpleControlForTests().textureSet.frameNumber, 4);
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND, SCENE_MOVIE_PLAYER}));

    ScopedCallTrace trace;
    // The trace counts calls of the play function and not which sound was played, so the table
    // names just the sound expected here.
    Sounds("sfx_screen_forward = WORLDSFX_FE_DENY\n");
    Frame(); // the movie has ended
    EXPECT_FALSE(MovieIsActive());
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND, SCENE_TITLE}));
    EXPECT_EQ(zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"), 1u) << "the forward push's sound";
    // The handler stack has already changed at this point. The scene manager's own count is read
    // after its queued work is carried out.
    Process();
    EXPECT_EQ(FESceneManager::s_pInstance->GetSceneCount(), 2u);
}

TEST_F(MoviePlayerSceneTest, AMovieThatDoesNotOpenLeavesAtTheFirstUpdate)
{
    zkCapturePrints prints;
    Push(SCENE_MOVIE_PLAYER, "missing.thp");
    // One update both tries the movie and leaves, where a movie of five frames takes six.
    Frame();
    EXPECT_FALSE(MovieIsActive());
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND, SCENE_TITLE}));
}

TEST_F(MoviePlayerSceneTest, SkipButtonsOfTheIntroAndTheLessons)
{
    // A and start skip both kinds of movie, B only the lessons, and 0x400 stands for a button that
    // skips neither.
    const struct {
        SceneList mScene;
        u32 mPress;
        bool mSkips;
    } cases[] = {
        {SCENE_MOVIE_PLAYER, kButtonA, true},           {SCENE_MOVIE_PLAYER, kButtonStart, true},
        {SCENE_MOVIE_PLAYER, kButtonB, false},          {IGSCENE_LESSON_MOVIE_PLAYER, kButtonA, true},
        {IGSCENE_LESSON_MOVIE_PLAYER, kButtonB, true},  {IGSCENE_LESSON_MOVIE_PLAYER, kButtonStart, true},
        {IGSCENE_LESSON_MOVIE_PLAYER, 0x400, false},
    };
    zkCapturePrints prints;
    for (const auto& c : cases) {
        Push(c.mScene, "long.thp");
        Frame();
        Frame();
        Sounds("sfx_accept = WORLDSFX_FE_DENY\n");
        // Made anew for each case, so the count covers only the frame with the press.
        ScopedCallTrace trace;
        Frame(c.mPress);
        EXPECT_EQ(MovieIsActive(), !c.mSkips) << c.mScene << " " << c.mPress;
        EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND, c.mSkips ? SCENE_TITLE : c.mScene}))
            << c.mScene << " " << c.mPress;
        EXPECT_EQ(zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"), c.mSkips ? 1u : 0u) << "sfx_accept";
        if (!c.mSkips) {
            // Three updates have run, showing frames 0, 1 and 2, so a refused button costs the
            // movie no frame.
            EXPECT_EQ(THPSimpleControlForTests().textureSet.frameNumber, 2) << "played on";
        }
        // Takes off either the title or the movie screen still playing, so the next case starts
        // with only the background again.
        mStack->Pop();
        Process();
        EXPECT_FALSE(MovieIsActive()) << "a screen that goes stops its movie";
    }
    EXPECT_EQ(prints.Take().find("render memory"), std::string::npos) << "the movie's level goes with the screen's";
}

TEST_F(MoviePlayerSceneTest, WithoutPushWithPopTheScreenPopsItself)
{
    MoviePlayerScene* screen = Push(SCENE_MOVIE_PLAYER, "five.thp");
    // The next scene is still the title from Push, but with this off it is not used: the screen
    // pops and nothing takes its place.
    screen->mPushWithPop = false;
    Sounds("sfx_screen_back = WORLDSFX_FE_DENY\n");
    ScopedCallTrace trace;
    // Five updates show the five frames, and the sixth finds the movie ended and pops.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND}));
    EXPECT_EQ(zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"), 1u) << "sfx_screen_back";
}

TEST_F(MoviePlayerSceneTest, WithoutANextSceneTheScreenStillGoes)
{
    MoviePlayerScene* screen = Push(SCENE_MOVIE_PLAYER, "five.thp");
    // Push with pop is still on, so the screen tries to push an invalid scene. The push is
    // refused, but the screen must leave all the same.
    screen->mNextScene = SCENE_INVALID;
    zkCapturePrints prints;
    // The screen leaves at the sixth update. The two after it show that the refused push is not
    // tried again.
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND}));
    EXPECT_EQ(zkCapturePrints::Count(prints.Take(), "Error: "), 1) << "the refused push, once";
}

TEST_F(MoviePlayerSceneTest, TheLessonScreenGivesBackTheWorldAndItsInputLock)
{
    GameInfoManager::s_pInstance->mIsInVantors101Mode = true;
    // Off beforehand, so finding it on later shows that the screen turned it on.
    g_bRenderWorld = false;
    MoviePlayerScene* screen = Push(IGSCENE_LESSON_MOVIE_PLAYER, "long.thp");
    screen->mPushWithPop = false;
    // Held in the screen's name, and nothing in the test releases it, so a depth of 0 shows that
    // the screen did.
    g_pFEInput->PushExclusiveInputLock(screen, 0);
    Frame();
    Frame(kButtonB);
    Process();
    EXPECT_TRUE(g_bRenderWorld);
    EXPECT_EQ(g_pFEInput->GetInputLockDepth(), 0);

    // Outside the lessons the world is left as it is; a lock the screen does not hold stays.
    GameInfoManager::s_pInstance->mIsInVantors101Mode = false;
    g_bRenderWorld = false;
    BaseSceneHandler other;
    g_pFEInput->PushExclusiveInputLock(&other, 0);
    {
        // Made and destroyed within the block without being pushed, so only what the handler does
        // as it is made and deleted can show.
        std::unique_ptr<BaseSceneHandler> movie(CreateSceneHandler(SCENE_MOVIE_PLAYER));
    }
    EXPECT_FALSE(g_bRenderWorld);
    EXPECT_EQ(g_pFEInput->GetInputLockDepth(), 1);
    // The lock's owner is a local of this test, so the lock has to go before it does.
    g_pFEInput->PopExclusiveInputLock(&other);
}

TEST_F(MoviePlayerSceneTest, TheTradeShowBuildPlaysNoMovie)
{
    // Set before the push. The movie file exists, so it is this flag alone that keeps it from
    // starting, and the screen goes on to the title in its first update.
    g_kiosk_Build = true;
    MoviePlayerScene* screen = Push(SCENE_MOVIE_PLAYER, "five.thp");
    Frame();
    EXPECT_FALSE(screen->mMovieStarted);
    EXPECT_FALSE(MovieIsActive());
    EXPECT_EQ(Scenes(), (std::vector<SceneList>{SCENE_CUP_BACKGROUND, SCENE_TITLE}));
}
