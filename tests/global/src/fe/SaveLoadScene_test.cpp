// The save and load screen over a scripted save service: every result code by the operation on top, the minimum
// wait of each phase, the save-ID test, a card pulled during a wait, the asking kinds, the auto-save and the
// leaving; then over the real save service on a temporary card: two saves, a corrupted save replaced, a full
// card.
#include "global/src/fe/SaveLoadScene.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/card/MemCard.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/SaveFile.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "platform/card/CARDTest.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/BootScreenFixtures.h"
#include "tools/card/CardArtWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The scripted service: each start records its call and answers `mStart`; the test calls back.
struct Script {
    long mStart = 0;
    bool mIdChanged = false;
    bool mBusy = false;
    std::vector<std::string> mCalls;
    SaveLoadService::Done mDone = nullptr;
};
Script g_script;

long Record(const char* call, SaveLoadService::Done done)
{
    g_script.mCalls.push_back(call);
    g_script.mDone = done;
    return g_script.mStart;
}
long Save(int, SaveLoadService::Done d) { return Record("save", d); }
long Load(int, SaveLoadService::Done d, bool read, bool test)
{
    return Record(!read ? "open" : test ? "idtest" : "load", d);
}
long Delete(int, SaveLoadService::Done d) { return Record("delete", d); }
long Format(int, SaveLoadService::Done d) { return Record("format", d); }
long Exists(int, SaveLoadService::Done d) { return Record("exists", d); }
bool IdChanged() { return g_script.mIdChanged; }
bool Busy() { return g_script.mBusy; }
const SaveLoadService kScripted = {Save, Load, Delete, Format, Exists, IdChanged, Busy};

constexpr int kPhaseFrames = 160; // 2.5 s at 64 frames a second

class SaveLoadSceneTest : public BootScreenTest {
protected:
    void SetUp() override
    {
        BootScreenTest::SetUp();
        CARDTestReset();
        CARDInit();
        char pattern[] = "/tmp/zksaveloadXXXXXX";
        mSlot = mkdtemp(pattern);
        CARDSetSlotDir(0, mSlot.c_str());
        g_MemCards[0] = MemCard(0);
        g_script = Script();
        SaveLoadScene::SetService(&kScripted);
        mpMenus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        Process();
    }
    void TearDown() override
    {
        BootScreenTest::TearDown();
        CARDTestReset();
        g_MemCards[0] = MemCard(0);
        std::filesystem::remove_all(mSlot);
    }
    // Pushes the screen of `scene` over the title, going on to the options.
    SaveLoadScene* Open(SceneList scene, bool autoSave = false)
    {
        auto* screen = static_cast<SaveLoadScene*>(mpMenus->Push(scene, SCREEN_NOTHING, false));
        screen->mNextScene = SCENE_OPTIONS;
        screen->mIsAutoSaving = autoSave;
        Ready(screen);
        return screen;
    }
    // Carries the push out and serves the package until the screen is updated from the next frame on.
    void Ready(BaseSceneHandler* screen)
    {
        Process();
        for (int i = 0; i < 20 && !screen->m_pFEScene->m_bValid; ++i)
            FEResourceManager::s_pInstance->Run(0.0f);
        ASSERT_TRUE(screen->m_pFEScene->m_bValid);
    }
    // Frames until the service has been called `calls` times in all (at most a few phases).
    void UntilCalls(size_t calls)
    {
        for (int i = 0; i < 4 * kPhaseFrames && g_script.mCalls.size() < calls; ++i)
            Frame();
        ASSERT_EQ(calls, g_script.mCalls.size());
    }
    // The operation's completion with `code`, and the frame that handles it.
    void Complete(long code)
    {
        ASSERT_NE(nullptr, g_script.mDone);
        g_script.mDone(code);
        Frame();
    }
    // The popup on top of the menus (-1 when none) and how many options it was given.
    int PopupKind() const
    {
        auto* popup = Top() == SCENE_POPUP_MENU ? static_cast<FEPopupMenu*>(TopHandler()) : nullptr;
        return popup != nullptr ? popup->mType : -1;
    }
    int PopupOptions() const
    {
        auto* popup = static_cast<FEPopupMenu*>(TopHandler());
        int n = 0;
        for (const auto& cb : popup->callBacks)
            n += cb ? 1 : 0;
        return n;
    }
    int Popups() const
    {
        const SceneList* stack = mpMenus->m_sceneStack;
        return static_cast<int>(std::count(stack, stack + mpMenus->mCurrentStackDepth, SCENE_POPUP_MENU));
    }
    // Runs the top popup's option `k` (0-based) as choosing it would, and takes the popup away.
    void Choose(int k)
    {
        Process(); // the popup's push carried out
        auto* popup = static_cast<FEPopupMenu*>(TopHandler());
        const FEPopupMenu::Callback cb = popup->callBacks[k];
        mpMenus->Pop();
        Process();
        cb();
    }

    std::string mSlot;
};

} // namespace

// Every result by the operation it answers: the popup and its number of options, or the operation finished
// (the screen goes on). A load reaches its start at once; the save's ID test is the save screen's first
// operation and the save itself its second; the asking kinds start after their checking phase.
TEST_F(SaveLoadSceneTest, EachResultByTheOperationOnTopGivesItsPopupOrFinishes)
{
    struct Case {
        SceneList scene;
        const char* op; // the call answered
        long code;
        int popup; // -1: finished
        int options;
    };
    const Case cases[] = {
        {SCENE_LOAD, "load", 0, -1, 0},
        {SCENE_LOAD, "load", -2, POPUP_WRONG_DEVICE, 2},
        {SCENE_LOAD, "load", -3, POPUP_NO_MEMCARD, 2},
        {SCENE_LOAD, "load", -4, POPUP_ABOUTTOSAVE, 2},
        {SCENE_LOAD, "load", -5, POPUP_MEMCARD_DAMAGED, 2},
        {SCENE_LOAD, "load", -6, POPUP_MEMCARD_CORRUPTED, 3},
        {SCENE_LOAD, "load", -9, POPUP_NOT_ENOUGH_SPACE_CANMANAGE, 3},
        {SCENE_LOAD, "load", -11, POPUP_FILE_CORRUPTED, 3},
        {SCENE_LOAD, "load", -13, POPUP_MEMCARD_WRONGFORMAT, 3},
        {SCENE_LOAD, "load", -1000, POPUP_FILE_CORRUPTED, 3},
        {SCENE_LOAD, "load", -7, POPUP_MEMCARD_DAMAGED, 2},
        {SCENE_LOAD, "load", -42, POPUP_MEMCARD_DAMAGED, 2},
        {SCENE_SAVE, "idtest", -4, -1, 0}, // no save to compare: the save goes ahead
        {SCENE_SAVE, "idtest", -9, POPUP_NOT_ENOUGH_SPACE, 2},
        {SCENE_SAVE, "idtest", -1000, POPUP_FILE_CORRUPTED, 3},
        {SCENE_SAVE, "save", 0, -1, 0},
        {SCENE_SAVE, "save", -9, POPUP_NOT_ENOUGH_SPACE, 2},
        {SCENE_SAVE, "save", -4, POPUP_MEMCARD_DAMAGED, 2},
        {SCENE_ASK_SAVE, "exists", 0, POPUP_MEMCARD_ASK_SAVE_OVERWRITE, 2},
        {SCENE_ASK_SAVE, "exists", -4, POPUP_MEMCARD_ASK_SAVE_NO_FILE, 2},
        {SCENE_ASK_SAVE, "exists", -9, POPUP_NOT_ENOUGH_SPACE, 2},
        {SCENE_ASK_LOAD, "open", 0, POPUP_MEMCARD_ASK_LOAD_OVERWRITE, 2},
        {SCENE_ASK_LOAD, "open", -4, POPUP_MEMCARD_ASK_SAVE_NO_FILE, 2},
        {SCENE_ASK_LOAD, "open", -9, POPUP_MEMCARD_DAMAGED, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.code));
        g_script = Script();
        SaveLoadScene::ResetState();
        Open(c.scene);
        UntilCalls(1);
        if (std::string(c.op) == "save") {
            Complete(-4); // no save on the card: the ID test passes
            UntilCalls(2);
        }
        EXPECT_EQ(c.op, g_script.mCalls.back());
        Complete(c.code);
        EXPECT_EQ(c.popup, PopupKind());
        if (c.popup >= 0) {
            EXPECT_EQ(c.options, PopupOptions());
        } else if (std::string(c.op) == "idtest") {
            Frame();
            EXPECT_EQ("save", g_script.mCalls.back());
        } else {
            EXPECT_EQ(SCENE_OPTIONS, Top()) << "finished: the next scene in the screen's place";
        }
        mpMenus->PopEntireStack();
        Drain();
        mpMenus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        Process();
    }
}

// A start that answers at once: busy (-1) and another operation running (-100) try again next frame; a failure
// is handled at once.
TEST_F(SaveLoadSceneTest, AStartThatAnswersBusyTriesAgainAndAFailureIsHandledAtOnce)
{
    for (long busy : {-1L, -100L}) {
        SCOPED_TRACE(busy);
        g_script = Script();
        SaveLoadScene::ResetState();
        g_script.mStart = busy;
        Open(SCENE_LOAD);
        UntilCalls(1);
        Frame();
        EXPECT_EQ(2u, g_script.mCalls.size()) << "tried again the next frame";
        EXPECT_EQ(SCENE_LOAD, Top());
        g_script.mStart = 0;
        Frame();
        Complete(0);
        EXPECT_EQ(SCENE_OPTIONS, Top());
        EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
        mpMenus->PopEntireStack();
        Drain();
    }
    g_script = Script();
    g_script.mStart = -13;
    Open(SCENE_LOAD);
    UntilCalls(1);
    EXPECT_EQ(POPUP_MEMCARD_WRONGFORMAT, PopupKind());
}

TEST_F(SaveLoadSceneTest, EachPhaseShowsItsMessageForTwoAndAHalfSeconds)
{
    SaveLoadScene* screen = Open(SCENE_SAVE);
    ASSERT_NE(nullptr, screen->m_displayText);
    EXPECT_EQ(0xCF941DC9u, screen->m_displayText->m_LocStrId);
    EXPECT_EQ(ST_GAMESAVEIDTEST, SaveLoadScene::TopOperation());
    EXPECT_EQ(2, SaveLoadScene::OperationDepth());
    Frames(kPhaseFrames - 1);
    EXPECT_TRUE(g_script.mCalls.empty());
    Frame();
    EXPECT_EQ(std::vector<std::string>{"idtest"}, g_script.mCalls);
    // No file: the save follows at once, without another wait.
    Complete(-4);
    Frame();
    EXPECT_EQ((std::vector<std::string>{"idtest", "save"}), g_script.mCalls);
    EXPECT_EQ(ST_SAVE, SaveLoadScene::TopOperation());
    Complete(0);
    EXPECT_EQ(SCENE_OPTIONS, Top());
    EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
    EXPECT_TRUE(SaveLoadScene::IsIOEnabled());
}

TEST_F(SaveLoadSceneTest, AnotherGamesSaveIsNeverOverwrittenAndRetryTestsAgainAfterTheWait)
{
    Open(SCENE_SAVE);
    UntilCalls(1);
    g_script.mIdChanged = true;
    Complete(0);
    EXPECT_EQ(POPUP_NOTSAMECARD, PopupKind());
    EXPECT_EQ(2, PopupOptions());
    Frames(10);
    EXPECT_EQ(std::vector<std::string>{"idtest"}, g_script.mCalls) << "nothing written";
    Choose(0); // Retry
    Frames(kPhaseFrames - 1);
    EXPECT_EQ(1u, g_script.mCalls.size());
    Frame();
    EXPECT_EQ((std::vector<std::string>{"idtest", "idtest"}), g_script.mCalls);
    // Going on without saving: nothing saved, the card switched off.
    g_script.mIdChanged = true;
    Complete(0);
    Choose(1);
    Frame();
    EXPECT_EQ(SCENE_OPTIONS, Top());
    EXPECT_FALSE(SaveLoadScene::mLastSaveLoadSuccess);
    EXPECT_FALSE(SaveLoadScene::IsIOEnabled());
    EXPECT_EQ(2u, g_script.mCalls.size());
    SaveLoadScene::ResetEnableSaveLoadFlag();
    EXPECT_TRUE(SaveLoadScene::IsIOEnabled());
}

TEST_F(SaveLoadSceneTest, ACardPulledDuringAWaitShowsOneNoCardPopupOverAnyOther)
{
    Open(SCENE_LOAD);
    Frames(10);
    CARDTestRemoveCard(0);
    Frame();
    EXPECT_EQ(POPUP_NO_MEMCARD, PopupKind());
    const BaseSceneHandler* first = TopHandler();
    Frames(20);
    EXPECT_EQ(first, TopHandler()) << "never a second";
    EXPECT_EQ(1, Popups());
    // Over another popup: the other goes.
    CARDTestInsertCard(0);
    mpMenus->Pop();
    Process();
    auto* other = static_cast<FEPopupMenu*>(mpMenus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false));
    other->Create(POPUP_MEMCARD_DAMAGED);
    Process();
    CARDTestRemoveCard(0);
    Frame();
    EXPECT_EQ(POPUP_NO_MEMCARD, PopupKind());
    EXPECT_EQ(1, Popups());
}

TEST_F(SaveLoadSceneTest, AskingKindsCheckThenAskThenQuestion)
{
    SaveLoadScene* screen = Open(SCENE_ASK_SAVE);
    EXPECT_EQ(ST_CHECKING, SaveLoadScene::TopOperation());
    EXPECT_EQ(0xE8E70E54u, screen->m_displayText->m_LocStrId);
    Frames(kPhaseFrames + 1);
    EXPECT_TRUE(g_script.mCalls.empty()) << "checking starts nothing";
    EXPECT_EQ(ST_ASK_SAVE, SaveLoadScene::TopOperation());
    UntilCalls(1);
    EXPECT_EQ("exists", g_script.mCalls[0]);
    Complete(0);
    EXPECT_EQ(POPUP_MEMCARD_ASK_SAVE_OVERWRITE, PopupKind());
    // Continuing without saving after a successful ask: nothing saved, no success reported.
    Choose(1);
    Frame();
    EXPECT_EQ(SCENE_OPTIONS, Top());
    EXPECT_FALSE(SaveLoadScene::mLastSaveLoadSuccess);

    // Ask-load: present, load it.
    mpMenus->PopEntireStack();
    Drain();
    g_script = Script();
    SaveLoadScene::ResetState();
    Open(SCENE_ASK_LOAD);
    UntilCalls(1);
    EXPECT_EQ("open", g_script.mCalls[0]);
    Complete(0);
    EXPECT_EQ(POPUP_MEMCARD_ASK_LOAD_OVERWRITE, PopupKind());
    Choose(0);
    EXPECT_EQ(ST_LOAD, SaveLoadScene::TopOperation());
    UntilCalls(2);
    EXPECT_EQ("load", g_script.mCalls[1]);
    Complete(0);
    EXPECT_EQ(SCENE_OPTIONS, Top());
    EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
}

TEST_F(SaveLoadSceneTest, FailedFormatAndDeleteAreReportedAsADamagedCard)
{
    for (const char* op : {"format", "delete"}) {
        SCOPED_TRACE(op);
        g_script = Script();
        SaveLoadScene::ResetState();
        Open(SCENE_LOAD);
        UntilCalls(1);
        Complete(std::string(op) == "format" ? -13 : -1000);
        Choose(2); // format, or delete
        UntilCalls(2);
        EXPECT_EQ(op, g_script.mCalls[1]);
        Complete(-9);
        EXPECT_EQ(POPUP_MEMCARD_DAMAGED, PopupKind());
        // Retry takes the format or delete off and loads again.
        Choose(0);
        EXPECT_EQ(ST_LOAD, SaveLoadScene::TopOperation());
        mpMenus->PopEntireStack();
        Drain();
    }
}

TEST_F(SaveLoadSceneTest, AnAutoSavePopsItselfOnItsOwnSlide)
{
    SaveLoadScene* screen = Open(SCENE_SAVE, true);
    ASSERT_NE(nullptr, screen->m_pFEPresentation->m_pActiveSlide);
    EXPECT_STREQ("Slide2", screen->m_pFEPresentation->m_pActiveSlide->m_szName);
    UntilCalls(1);
    Complete(-4);
    UntilCalls(2);
    Complete(0);
    EXPECT_EQ(std::vector<SceneList>{SCENE_TITLE}, Stack());
    EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
}

TEST_F(SaveLoadSceneTest, LeavingForTheMovieOrWithNowhereToGo)
{
    auto* screen = static_cast<SaveLoadScene*>(mpMenus->Push(SCENE_LOAD, SCREEN_NOTHING, false));
    screen->mNextScene = SCENE_MOVIE_PLAYER;
    Ready(screen);
    UntilCalls(1);
    Complete(0);
    ASSERT_EQ(SCENE_MOVIE_PLAYER, Top());
    auto* movie = static_cast<MoviePlayerScene*>(TopHandler());
    EXPECT_STREQ("intromovie.thp", movie->mMovieFilename);
    EXPECT_EQ(SCENE_TITLE, movie->mNextScene);

    mpMenus->PopEntireStack();
    Drain();
    g_script = Script();
    Ready(mpMenus->Push(SCENE_LOAD, SCREEN_NOTHING, false));
    UntilCalls(1);
    zkCapturePrints prints;
    Complete(0);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: the save screen finished with no next scene"));
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack());
}

TEST_F(SaveLoadSceneTest, TheOperationStackRefusesAFifthEntry)
{
    Open(SCENE_ASK_SAVE); // [ask-save, checking]
    zkCapturePrints prints;
    SaveLoadScene::FormatCB();
    SaveLoadScene::DeleteFileCB();
    EXPECT_EQ(4, SaveLoadScene::OperationDepth());
    SaveLoadScene::FormatCB();
    EXPECT_EQ(4, SaveLoadScene::OperationDepth());
    EXPECT_EQ("Error: the save screen's operation stack is full (4); operation 4 refused\n", prints.Take());
}

namespace {

// The same screen over the real save service on the temporary card, with the card's banner and icon on the
// disc; each frame also runs the card service's retrace (virtual: a field of the time base, without waiting for
// real time) and the disc service.
class SaveLoadSceneCardTest : public SaveLoadSceneTest {
protected:
    void SetUp() override
    {
        mWasHeadless = VIIsHeadless();
        VISetHeadless(true);
        SaveLoadSceneTest::SetUp();
        SaveLoadScene::SetService(nullptr);
        ResetDbServices();
        SaveLoad::s_bBusy = false;
        mDisc.Write(SaveFile::kBannerFile, CardArtBytes(96, 32, std::vector<u8>(96 * 32 * 2, 0x11)));
        mDisc.Write(SaveFile::kIconFile, CardArtBytes(32, 32, std::vector<u8>(32 * 32 * 2, 0x77)));
    }
    void TearDown() override
    {
        ResetDbServices();
        SaveLoadSceneTest::TearDown();
        VISetHeadless(mWasHeadless);
    }
    void CardFrame()
    {
        VIWaitForRetrace();
        zkServiceFileSystem();
        Frame();
    }
    // Frames until the options are on top (the screen finished) or a popup shows; at most four phases.
    void UntilDone()
    {
        for (int i = 0; i < 4 * kPhaseFrames && Top() != SCENE_OPTIONS && Top() != SCENE_POPUP_MENU; ++i)
            CardFrame();
    }
    std::filesystem::path CardFile() const
    {
        for (const auto& e : std::filesystem::directory_iterator(mSlot))
            if (e.path().extension() == ".card")
                return e.path();
        return {};
    }
    void Again()
    {
        mpMenus->PopEntireStack();
        Drain();
        mpMenus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        Process();
    }
    bool mWasHeadless = false;
};

} // namespace

TEST_F(SaveLoadSceneCardTest, SavesTwiceThenReplacesACorruptedSaveAndLoadsIt)
{
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        Open(SCENE_SAVE);
        UntilDone();
        ASSERT_EQ(SCENE_OPTIONS, Top());
        EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
        Again();
    }
    const std::filesystem::path file = CardFile();
    ASSERT_FALSE(file.empty());
    {
        std::fstream card(file, std::ios::in | std::ios::out | std::ios::binary);
        card.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
        card.write("spoiled", 7);
    }
    Open(SCENE_LOAD);
    UntilDone();
    ASSERT_EQ(POPUP_FILE_CORRUPTED, PopupKind());
    Choose(2); // delete it
    UntilDone();
    ASSERT_EQ(POPUP_ABOUTTOSAVE, PopupKind()) << "deleted: no save left to load";
    Choose(0); // create one
    UntilDone();
    ASSERT_EQ(SCENE_OPTIONS, Top());
    EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess);
    Again();
    Open(SCENE_LOAD);
    UntilDone();
    EXPECT_EQ(SCENE_OPTIONS, Top());
    EXPECT_TRUE(SaveLoadScene::mLastSaveLoadSuccess) << "the new save loads";
}

TEST_F(SaveLoadSceneCardTest, AFullCardAsksForSpace)
{
    CARDTestSetLimits(0, 1, 127);
    Open(SCENE_SAVE);
    UntilDone();
    EXPECT_EQ(POPUP_NOT_ENOUGH_SPACE, PopupKind());
}
