// The popup menu: its layout from the texts' row counts, moving and accepting (sounds, the confirm slide, the
// pop, the discarded frames and the callback after the destruction), the refusals that keep it from holding the
// input lock for ever, and the texts of every kind in the default disc's string table.
#include "global/src/fe/FEPopupMenu.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/pad/PadActions.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "tools/fe/StringTableWriter.h"

#include <string>
#include <vector>

namespace {

std::u16string Text(const char16_t* s)
{
    return s != nullptr ? std::u16string(s) : std::u16string();
}

class FEPopupMenuTest : public MessengerSceneTest {
protected:
    void SetUp() override
    {
        MessengerSceneTest::SetUp();
        Config::Global().Clear();
        FEInput::Initialize();
        // The game's action table: the directions are actions.
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
        GameSceneManager::CreateInstance();
        Sounds("sfx_accept = WORLDSFX_FE_DENY\n");
        mDisc.Write("art/fe/popup_menu.fen", CompileLayout(DiscLayout("popup_menu")));
    }
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        Drain();
        GameInfoManager::DestroyInstance();
        zkLocalization::Initialize();
        FEInput::Initialize();
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        MessengerSceneTest::TearDown();
    }
    // Pushes the popup and creates `kind` with callbacks that log their option.
    FEPopupMenu* Open(ePopupMenu kind)
    {
        auto* popup = static_cast<FEPopupMenu*>(GameSceneManager::s_pInstance->Push(SCENE_POPUP_MENU,
                                                                                     SCREEN_NOTHING, false));
        popup->Create(kind, [this] { mChosen.push_back(1); }, [this] { mChosen.push_back(2); },
                      [this] { mChosen.push_back(3); }, [this] { mChosen.push_back(4); });
        Process();
        if (popup->m_pFEScene != nullptr)
            mFont.Attach(popup->m_pFEScene->m_pFEPackage);
        return popup;
    }
    // The texts as the text system would lay them out: `rows` rows of the 20-high font each.
    void LayOut(FEPopupMenu* popup, u16 messageRows, std::vector<u16> optionRows)
    {
        popup->mpMessage->m_DrawInfo.pFont = mFont.mpFont.get();
        popup->mpMessage->m_DrawInfo.RowCount = messageRows;
        for (size_t k = 0; k < optionRows.size(); ++k) {
            popup->mpOptions[k]->m_DrawInfo.pFont = mFont.mpFont.get();
            popup->mpOptions[k]->m_DrawInfo.RowCount = optionRows[k];
        }
    }
    // One frame of input: the buttons just pressed (A) or held (directions) on pad 1.
    void Frame(FEPopupMenu* popup, u32 pressed = 0)
    {
        mPads[0].mJustPressed = pressed & kA;
        mPads[0].mHeld = pressed & ~kA;
        g_pFEInput->Update(kDt);
        g_pFEInput->EnableInputIfSceneHasFocus(popup);
        popup->Update(kDt);
        mPads[0].mJustPressed = 0;
        mPads[0].mHeld = 0;
        g_pFEInput->Update(kDt);
    }
    // Frames until the intro slide has played.
    void PastIntro(FEPopupMenu* popup)
    {
        for (int i = 0; i < 17; ++i)
            Frame(popup);
    }

    ScopedFakePads mPads;
    std::vector<int> mChosen;
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
};

} // namespace

TEST_F(FEPopupMenuTest, LaysTheBlockOutFromRowCountsAndCentresIt)
{
    FEPopupMenu* popup = Open(POPUP_END_CUP);
    ASSERT_TRUE(popup->mMenuCreated);
    ASSERT_NE(nullptr, popup->mpHighlight);
    EXPECT_EQ(1, g_pFEInput->GetInputLockDepth());
    // Not laid out yet: nothing shows, no input.
    Frame(popup, kA);
    EXPECT_FALSE(popup->mMenuDisplayed);
    EXPECT_EQ(0, popup->mpMessage->GetColour()->c[3]);
    EXPECT_FALSE(popup->mpHighlite->m_bVisible);
    EXPECT_EQ(0.0f, popup->mAcceptDelayTime);

    LayOut(popup, 2, {1, 1});
    const zkVector3 authored = *popup->mpHighlight->GetScale();
    popup->SetPositions();
    ASSERT_TRUE(popup->mMenuDisplayed);
    // T = 40 + (20 + 75) + (20 + 12.5) = 167.5, centred on 0: the block spans +-83.75.
    EXPECT_FLOAT_EQ(63.75f, popup->mpMessage->GetPosition()->y);
    EXPECT_FLOAT_EQ(-41.25f, popup->mpOptions[0]->GetPosition()->y);
    EXPECT_FLOAT_EQ(-73.75f, popup->mpOptions[1]->GetPosition()->y);
    EXPECT_FLOAT_EQ(83.75f, popup->mpMessage->GetPosition()->y + 20.0f);
    EXPECT_FLOAT_EQ(-83.75f, popup->mpOptions[1]->GetPosition()->y - 10.0f);
    EXPECT_FLOAT_EQ(-41.25f, popup->mpHighlite->GetPosition()->y);
    EXPECT_EQ(255, popup->mpMessage->GetColour()->c[3]);
    EXPECT_EQ(0, popup->mpOptions[0]->GetColour()->c[0]); // the highlighted option is black
    EXPECT_EQ(255, popup->mpOptions[1]->GetColour()->c[0]);
    EXPECT_FALSE(popup->mpOptions[2]->m_bVisible);
    EXPECT_FLOAT_EQ(authored.y, popup->mpHighlight->GetScale()->y);
}

TEST_F(FEPopupMenuTest, MovesWrapAndSoundAndTheHighlightFollowsTheRowCount)
{
    Sounds("sfx_menu_move_down = WORLDSFX_FE_DENY\nsfx_menu_move_up = WORLDSFX_FE_DENY\n");
    FEPopupMenu* popup = Open(POPUP_END_CUP);
    LayOut(popup, 1, {1, 3});
    const f32 authoredY = popup->mpHighlight->GetScale()->y;
    PastIntro(popup);
    ASSERT_TRUE(popup->mMenuDisplayed);
    ScopedCallTrace trace;
    Frame(popup, kDown);
    EXPECT_EQ(1, popup->mHighlightedOption);
    EXPECT_FLOAT_EQ(authoredY * 3.0f, popup->mpHighlight->GetScale()->y);
    EXPECT_EQ(popup->mpOptions[1]->GetPosition()->y, popup->mpHighlite->GetPosition()->y);
    EXPECT_EQ(255, popup->mpOptions[0]->GetColour()->c[0]); // given back its colour
    Frame(popup, kDown);
    EXPECT_EQ(0, popup->mHighlightedOption); // from 2 of 2 to 1
    Frame(popup, kUp);
    EXPECT_EQ(1, popup->mHighlightedOption);
    EXPECT_EQ(3u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));

    // A notice stays on its one option and still sounds.
    FEPopupMenu* notice = Open(POPUP_UNLOCKED_SUPER_TEAM);
    LayOut(notice, 1, {1});
    PastIntro(notice);
    zkCallTrace::Clear();
    Frame(notice, kDown);
    Frame(notice, kUp);
    EXPECT_EQ(0, notice->mHighlightedOption);
    EXPECT_EQ(2u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
}

TEST_F(FEPopupMenuTest, AcceptingSoundsAtOnceAndCallsBackOnlyAfterThePop)
{
    FEPopupMenu* popup = Open(POPUP_END_CUP);
    LayOut(popup, 1, {1, 1});
    Frame(popup, kA); // during the intro: ignored
    EXPECT_EQ(0.0f, popup->mAcceptDelayTime);
    PastIntro(popup);
    Frame(popup, kDown);
    ScopedCallTrace trace;
    Frame(popup, kA);
    EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr")); // "sfx_accept" at once
    EXPECT_FLOAT_EQ(0.3f, popup->mAcceptDelayTime);
    EXPECT_EQ("Slide1", std::string(popup->mpHighlite->GetActiveSlide()->m_szName));
    Frame(popup, kDown); // no input while confirming
    EXPECT_EQ(1, popup->mHighlightedOption);
    for (int i = 0; i < 18; ++i)
        Frame(popup);
    EXPECT_FALSE(popup->mRunCallBack);
    ASSERT_LT(glGetDiscardCount(), 3);
    Frame(popup);
    EXPECT_TRUE(popup->mRunCallBack);
    EXPECT_EQ(3, glGetDiscardCount());
    EXPECT_EQ(0, GameSceneManager::s_pInstance->mCurrentStackDepth);
    EXPECT_TRUE(mChosen.empty());
    Process(); // the pop destroys it: lock released, then the callback
    EXPECT_EQ((std::vector<int>{2}), mChosen);
    EXPECT_EQ(0, g_pFEInput->GetInputLockDepth());
    // B does nothing; a second Create changes nothing.
    FEPopupMenu* other = Open(POPUP_UNLOCKED_SUPER_TEAM);
    other->Create(POPUP_END_CUP);
    EXPECT_EQ(POPUP_UNLOCKED_SUPER_TEAM, other->mType);
    EXPECT_EQ(1, other->mPopup.mNumOptions);
    LayOut(other, 1, {1});
    PastIntro(other);
    Frame(other, 0x200);
    EXPECT_EQ(0.0f, other->mAcceptDelayTime);
}

TEST_F(FEPopupMenuTest, AnUnknownKindOrAnUnusablePackageClosesThePopupWithoutACallback)
{
    zkCapturePrints prints;
    auto push = [] {
        return static_cast<FEPopupMenu*>(GameSceneManager::s_pInstance->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false));
    };
    push()->Create(static_cast<ePopupMenu>(44), [this] { mChosen.push_back(1); });
    EXPECT_EQ(0, g_pFEInput->GetInputLockDepth());
    Process();
    EXPECT_EQ(0u, FESceneManager::s_pInstance->GetSceneCount());

    mDisc.Write("art/fe/popup_menu.fen", CompileLayout("text T font=f box=1,1\npresentation P\n"
                                                      "  slide Slide1 start=0 duration=1\n"
                                                      "    layer Layer\n      text Message lib=T\n"));
    push()->Create(POPUP_END_CUP, [this] { mChosen.push_back(1); });
    Process();
    EXPECT_EQ(0u, FESceneManager::s_pInstance->GetSceneCount());
    EXPECT_EQ(0, g_pFEInput->GetInputLockDepth());
    EXPECT_TRUE(mChosen.empty());
    const std::string out = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: popup kind 44"));
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: popup package lacks \"highlite\""));
}

TEST_F(FEPopupMenuTest, EveryKindHasItsTextsAndTheFilledKindsTheirValues)
{
    for (s32 kind = 0; kind < NUM_POPUP_MENUS; ++kind) {
        FEPopupMenu::PopupTexts texts;
        ASSERT_TRUE(FEPopupMenu::BuildTexts(static_cast<ePopupMenu>(kind), &texts));
        EXPECT_NE(u"missing loc string", Text(texts.mMessage)) << kind;
        EXPECT_GE(texts.mNumOptions, 1) << kind;
        for (s32 k = 0; k < texts.mNumOptions; ++k)
            EXPECT_NE(u"missing loc string", Text(texts.mOptions[k])) << kind << " option " << k;
        EXPECT_EQ(std::u16string::npos, Text(texts.mMessage).find(u"{0}")) << kind;
    }
    FEPopupMenu::PopupTexts texts;
    FEPopupMenu::BuildTexts(POPUP_NO_MEMCARD, &texts);
    EXPECT_NE(std::u16string::npos, Text(texts.mMessage).find(u"needs 5 free blocks")) << SaveLoad::GetSaveBlockSize(0);
    FEPopupMenu::BuildTexts(POPUP_END_CUP, &texts);
    // Leaving the hub keeps the cup: the question says so.
    EXPECT_EQ(u"Leave the Friendly{nbs}Match for now? It is kept, and you can continue it later.",
              Text(texts.mMessage));
}

// The screens give the confirmation pair's callbacks as (no, yes), the revert question's as (keep, revert) and
// the card's about-to-save as (create, go on without): the options must read in that order.
TEST_F(FEPopupMenuTest, EachOptionReadsAsTheAnswerItsCallbackGives)
{
    const struct {
        ePopupMenu kind;
        const char16_t* first;
        const char16_t* second;
    } cases[] = {
        {POPUP_END_CUP, u"No", u"Yes"},
        {POPUP_INGAME_QUIT_MATCH, u"No", u"Yes"},
        {POPUP_INGAME_FORFEIT_MATCH, u"No", u"Yes"},
        {POPUP_REVERT_OPTION_CHANGES, u"Yes", u"No"},
        {POPUP_ABOUTTOSAVE, u"Yes", u"Continue without saving"},
    };
    for (const auto& c : cases) {
        FEPopupMenu::PopupTexts texts;
        ASSERT_TRUE(FEPopupMenu::BuildTexts(c.kind, &texts));
        ASSERT_EQ(2, texts.mNumOptions) << c.kind;
        EXPECT_EQ(std::u16string(c.first), Text(texts.mOptions[0])) << c.kind;
        EXPECT_EQ(std::u16string(c.second), Text(texts.mOptions[1])) << c.kind;
    }
}

TEST_F(FEPopupMenuTest, TheRevertPopupNamesTheSubMenuBeingLeft)
{
    GameSceneManager::DestroyInstance();
    OverlayManager::CreateInstance()->Push(IGSCENE_PAUSE_AUDIO, SCREEN_NOTHING, false);
    FEPopupMenu::PopupTexts texts;
    FEPopupMenu::BuildTexts(POPUP_REVERT_OPTION_CHANGES, &texts);
    EXPECT_EQ(u"Keep the changes to the audio settings?", Text(texts.mMessage));
    OverlayManager::DestroyInstance();
    // In the menus without an options screen: no name.
    GameSceneManager::CreateInstance();
    FEPopupMenu::BuildTexts(POPUP_REVERT_OPTION_CHANGES, &texts);
    EXPECT_EQ(u"Keep the changes to the  settings?", Text(texts.mMessage));
}
