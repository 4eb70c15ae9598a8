// Save and load screen.
#include "global/src/fe/SaveLoadScene.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/qorra/src/card/MemCard.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "platform/card/CARD.h"

namespace {

// Carries out memory card work as a small stack of operations behind a message screen. Update
// waits a minimum time, starts the top operation through the service table and, once the callback
// has stored a result, lets CheckResults mark it finished or open a popup. The popup's callbacks
// change the stack and flags, and Finish either drops one step or leaves for the next scene. This
// state lives in file-level variables, so it serves one screen at a time; the static callbacks
// reach that screen through mPrivateInstance.
constexpr long kBusy = -1;
constexpr long kOtherOperationRunning = -100;
constexpr int kSlot = 0;

eSaveLoad gSceneTypeStack[SaveLoadScene::kMaxOperations];
s32 gSceneTypeStackDepth = 0;
f32 gSceneTime = 0.0f;
bool gSaveLoadStarted = false;
bool gSaveLoadFinished = false;
bool gCallbackMade = false;
bool gIgnoreMinWait = false;
long gResult = -1;
// Outlives a single screen: going on without the card clears it, and a successful operation or an
// explicit reset sets it again. IsIOEnabled reads it.
bool gSaveLoadEnabled = true;
// The user went on without the card: the screen leaves without counting a success, whatever the last result.
bool gWentOnWithoutCard = false;

// Null selects the card service below; SetService can put another table in its place.
const SaveLoadService* gService = nullptr;

bool CardBusy()
{
    return SaveLoad::CardBusy();
}

// Filled by position, so the order must match the fields of SaveLoadService.
const SaveLoadService kCardService = {&SaveLoad::StartSave,   &SaveLoad::StartLoad,
                                      &SaveLoad::StartDelete, &SaveLoad::StartFormat,
                                      &SaveLoad::StartFileExistsCheck, &SaveLoad::DidGameIDChange,
                                      &CardBusy};

const SaveLoadService& Service()
{
    return gService != nullptr ? *gService : kCardService;
}

// An empty stack gives ST_INVALID, so callers can compare the result without checking the depth
// first.
eSaveLoad Top()
{
    return gSceneTypeStackDepth > 0 ? gSceneTypeStack[gSceneTypeStackDepth - 1] : ST_INVALID;
}

void PushOperation(eSaveLoad kind)
{
    // When the stack is full the operation is refused and the top stays as it was, so the array is
    // not overrun.
    if (gSceneTypeStackDepth >= SaveLoadScene::kMaxOperations) {
        zkPrintf("Error: the save screen's operation stack is full (%d); operation %d refused\n",
                 SaveLoadScene::kMaxOperations, static_cast<int>(kind));
        return;
    }
    gSceneTypeStack[gSceneTypeStackDepth++] = kind;
}

void PopOperation()
{
    if (gSceneTypeStackDepth > 0)
        --gSceneTypeStackDepth;
}

void ReplaceTop(eSaveLoad kind)
{
    if (gSceneTypeStackDepth > 0)
        gSceneTypeStack[gSceneTypeStackDepth - 1] = kind;
    else
        PushOperation(kind);
}

// The flags of an operation that starts again after the minimum wait.
void Restart()
{
    gSaveLoadStarted = false;
    gSaveLoadFinished = false;
    gCallbackMade = false;
    // The wait starts over as well, so the message stays readable before the next try, unless
    // gIgnoreMinWait is set.
    gSceneTime = 0.0f;
}

u32 MessageOf(eSaveLoad top)
{
    // The id test and the save share one message, so the text does not change between the two
    // steps.
    switch (top) {
    case ST_SAVE:
    case ST_GAMESAVEIDTEST:
    case ST_ASK_SAVE: return 0xCF941DC9u;
    case ST_LOAD:
    case ST_ASK_LOAD: return 0xFAA420FAu;
    case ST_DELETE: return 0x1A7FDB2Du;
    case ST_FORMAT: return 0x81D26163u;
    case ST_CHECKING: return 0xE8E70E54u;
    default: return 0;
    }
}

using Callback = FEPopupMenu::Callback;

// Pushes a popup over the menu stack and opens it with its options.
void Popup(ePopupMenu kind, const Callback& cb1, const Callback& cb2, const Callback& cb3 = {})
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    if (auto* popup = static_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
        popup->Create(kind, cb1, cb2, cb3);
}

Callback Cb(void (*f)())
{
    return Callback([f] { f(); });
}

// The popup on top of the menu stack, or null.
FEPopupMenu* TopPopup()
{
    const GameSceneManager* menus = GameSceneManager::s_pInstance;
    // The scene id is tested before the handler is cast, since other scenes on the stack are not
    // popups.
    if (menus == nullptr || menus->mCurrentStackDepth <= 0 ||
        menus->m_sceneStack[menus->mCurrentStackDepth - 1] != SCENE_POPUP_MENU)
        return nullptr;
    return static_cast<FEPopupMenu*>(menus->mBaseSceneHandlerStack[menus->mCurrentStackDepth - 1]);
}

} // namespace

bool SaveLoadScene::mLastSaveLoadSuccess = false;
SaveLoadScene* SaveLoadScene::mPrivateInstance = nullptr;

const SaveLoadService& SaveLoadService::Card()
{
    return kCardService;
}

SaveLoadScene::SaveLoadScene(eSaveLoad kind)
{
    // The state is shared with earlier screens, so whatever they left on the stack is dropped
    // before the first push.
    gSceneTypeStackDepth = 0;
    PushOperation(kind);
    gSaveLoadStarted = false;
    gSaveLoadFinished = false;
    gCallbackMade = false;
    gIgnoreMinWait = false;
    gWentOnWithoutCard = false;
    gSceneTime = 0.0f;
    // The id test goes on top and so runs first: the stack is ST_SAVE, ST_GAMESAVEIDTEST, and the
    // save starts after the test has been popped.
    if (kind == ST_SAVE)
        PushOperation(ST_GAMESAVEIDTEST);
    // The checking step starts no card operation; it just holds its message for the minimum time.
    // It is therefore marked as started and finished at once, and Finish uncovers the question
    // beneath it.
    if (kind == ST_ASK_SAVE || kind == ST_ASK_LOAD) {
        PushOperation(ST_CHECKING);
        gSaveLoadStarted = true;
        gSaveLoadFinished = true;
    }
    if (g_pFEInput != nullptr) {
        g_pFEInput->PushExclusiveInputLock(this, kind == ST_SAVE ? SCENE_SAVE : SCENE_LOAD);
        // Remembers whether the lock was really obtained, so that the destructor gives back just
        // what this screen holds.
        mbLockHeld = g_pFEInput->HasInputLock(this);
    }
    mPrivateInstance = this;
}

SaveLoadScene::~SaveLoadScene()
{
    if (mbLockHeld && g_pFEInput != nullptr)
        g_pFEInput->PopExclusiveInputLock(this);
    // Cleared just by its owner: a newer screen may already have put itself here, and the
    // callbacks must still reach it.
    if (mPrivateInstance == this)
        mPrivateInstance = nullptr;
}

void SaveLoadScene::SceneCreated()
{
    m_displayText = FEFinder<TLTextInstance>::Find(m_pFEPresentation, "Slide1", "Layer", "Text");
    if (mIsAutoSaving && m_pFEPresentation != nullptr)
        m_pFEPresentation->SetActiveSlide("Slide2");
    if (m_displayText != nullptr) {
        m_displayText->m_LocStrId = MessageOf(Top());
        m_displayText->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
}

void SaveLoadScene::ShowMessage(bool visible)
{
    if (m_displayText != nullptr)
        m_displayText->m_bVisible = visible;
}

void SaveLoadScene::Update(f32 dt)
{
    // Finish may leave the screen alive for some frames; without this test it would be updated
    // again and finish twice.
    if (mbLeft)
        return;
    // A popup on top holds the input lock. Meanwhile neither the clock nor the operations advance,
    // but the card is still watched so that its removal changes the popup.
    if (g_pFEInput != nullptr && !g_pFEInput->HasInputLock(this)) {
        if (TopPopup() != nullptr)
            PushNoCardMessage();
        return;
    }
    BaseSceneHandler::Update(dt);
    gSceneTime += dt;
    if (m_displayText != nullptr) {
        m_displayText->m_LocStrId = MessageOf(Top());
        m_displayText->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
    // The card is also probed during the wait, so a missing one is reported before an operation is
    // tried.
    if (!gIgnoreMinWait && gSceneTime < kMinPhaseTime) {
        PushNoCardMessage();
        return;
    }
    // RetryCB can put this step back at any time, so its flags are set here too; Finish then pops
    // it in this same update.
    if (Top() == ST_CHECKING) {
        gSaveLoadStarted = true;
        gSaveLoadFinished = true;
        gCallbackMade = false;
    }
    if (!gSaveLoadStarted)
        StartOperation();
    if (gCallbackMade) {
        // Cleared before the result is handled, so each callback is answered once.
        gCallbackMade = false;
        CheckResults();
        // CheckResults has already marked the test as finished. When the game id differs, that is
        // taken back and the popup decides; otherwise Finish pops the test and the save starts on
        // the next update, with no new wait.
        if (gResult == 0 && Top() == ST_GAMESAVEIDTEST && Service().mpDidGameIDChange()) {
            Popup(POPUP_NOTSAMECARD, Cb(RetryCB), Cb(ContinueWithoutSavingCB));
            gSaveLoadFinished = false;
        }
    }
    if (gSaveLoadFinished)
        Finish();
}

// Starts the top operation and sorts the immediate answer: 0 waits for the callback, busy tries
// again, and anything else is handled as a failure at once.
void SaveLoadScene::StartOperation()
{
    gSaveLoadStarted = true;
    gSaveLoadFinished = false;
    gCallbackMade = false;
    const SaveLoadService& service = Service();
    switch (Top()) {
    case ST_SAVE: gResult = service.mpStartSave(kSlot, SaveLoadCallback); break;
    case ST_LOAD: gResult = service.mpStartLoad(kSlot, SaveLoadCallback, true, false); break;
    // The test is a load too, told apart from ST_LOAD by its last argument; ST_ASK_LOAD passes
    // false for both.
    case ST_GAMESAVEIDTEST: gResult = service.mpStartLoad(kSlot, SaveLoadCallback, true, true); break;
    case ST_DELETE: gResult = service.mpStartDelete(kSlot, SaveLoadCallback); break;
    case ST_FORMAT: gResult = service.mpStartFormat(kSlot, SaveLoadCallback); break;
    case ST_ASK_SAVE: gResult = service.mpStartFileExistsCheck(kSlot, SaveLoadCallback); break;
    case ST_ASK_LOAD: gResult = service.mpStartLoad(kSlot, SaveLoadCallback, false, false); break;
    default: gResult = 0; return;
    }
    // Another operation still running would never call back for this one: tried again next frame, as busy.
    if (gResult == kOtherOperationRunning)
        gResult = kBusy;
    // With the started flag cleared, the next update comes back here. Other errors go straight to
    // CheckResults without waiting for the callback.
    if (gResult == kBusy)
        gSaveLoadStarted = false;
    else if (gResult != 0)
        CheckResults();
}

// Called once the top operation is done. Helper steps are popped and the screen goes on with the
// one beneath; a save, load or question at the top makes the screen leave.
void SaveLoadScene::Finish()
{
    mLastSaveLoadSuccess = false;
    switch (Top()) {
    // For example, ST_FORMAT over ST_LOAD is popped here, and the load then starts again on the
    // next update.
    case ST_GAMESAVEIDTEST:
    case ST_DELETE:
    case ST_FORMAT:
        PopOperation();
        gSaveLoadStarted = false;
        gSaveLoadFinished = false;
        return;
    case ST_CHECKING:
        PopOperation();
        gSaveLoadStarted = false;
        gSaveLoadFinished = false;
        // Unlike the steps above, this one restarts the clock, so the operation beneath gets its
        // own minimum wait.
        gSceneTime = 0.0f;
        gIgnoreMinWait = false;
        return;
    default: break;
    }
    // Read before another scene is pushed, because the operation stack is shared and a new save
    // screen would refill it.
    const eSaveLoad top = Top();
    mbLeft = true;
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    // An auto save was opened over another scene, so popping it is enough to return; the next
    // scene is not used.
    if (mIsAutoSaving) {
        if (menus != nullptr)
            menus->Pop();
    } else if (mNextScene == SCENE_INVALID) {
        // No caller left it without a way on; should one, the menus are the safe place to go.
        zkPrintf("Error: the save screen finished with no next scene; going to the main menu\n");
        if (menus != nullptr) {
            menus->PopEntireStack();
            menus->Push(SCENE_MAIN_MENU, SCREEN_NOTHING, false);
        }
    } else if (menus != nullptr) {
        BaseSceneHandler* next = menus->Push(mNextScene, SCREEN_NOTHING, true);
        ShowMessage(false);
        // The cast depends on this scene id, and the movie needs its own details and the title as
        // the scene after it.
        if (next != nullptr && mNextScene == SCENE_MOVIE_PLAYER) {
            auto* movie = static_cast<MoviePlayerScene*>(next);
            movie->SetMovieDetails(kIntroMovie, true, false);
            movie->mNextScene = SCENE_TITLE;
        }
    }
    // Kept: leaving a load applies the audio settings again even when nothing was loaded.
    if (top == ST_LOAD && GameInfoManager::s_pInstance != nullptr)
        GameInfoManager::s_pInstance->GetAudioOptions()->ForceApplySettings();
    // A zero result alone is not enough. If the id test loads well but the user declines to save
    // over another game id, gResult is still 0, and the flag keeps that from counting as a
    // success.
    mLastSaveLoadSuccess = gResult == 0 && !gWentOnWithoutCard;
    if (mLastSaveLoadSuccess)
        gSaveLoadEnabled = true;
}

bool SaveLoadScene::IsIOEnabled()
{
    if (!gSaveLoadEnabled || g_kiosk_Build)
        return false;
    return !Config::Global().Get<bool>("DisableMemCard", false);
}

void SaveLoadScene::ResetEnableSaveLoadFlag()
{
    gSaveLoadEnabled = true;
}

// Just records the result. Popups and scene changes are left to Update, so they happen in the
// screen's own turn and not inside the card operation.
void SaveLoadScene::SaveLoadCallback(long result)
{
    gResult = result;
    gCallbackMade = true;
}

// Turns a result into either a finished operation or a popup whose options decide how to go on.
void SaveLoadScene::CheckResults()
{
    const eSaveLoad top = Top();
    // Format and delete report their failures as an I/O error. A delete that ends with
    // CARD_NO_CARD becomes CARD_IO_ERROR, while a format with the same result keeps it and shows
    // the no-card popup. Success and busy stay unchanged.
    if ((top == ST_FORMAT || top == ST_DELETE) && gResult != 0 && gResult != kBusy &&
        !(top == ST_FORMAT && gResult == CARD_NO_CARD))
        gResult = CARD_IO_ERROR;
    if (mPrivateInstance != nullptr)
        mPrivateInstance->ShowMessage(true);
    switch (gResult) {
    case CARD_READY:
        // For the two questions a good result means there is something to overwrite or load, so
        // the user is asked first; other operations are simply done.
        if (top == ST_ASK_SAVE)
            Popup(POPUP_MEMCARD_ASK_SAVE_OVERWRITE, Cb(CreateFileAndContinueCB), Cb(ContinueWithoutSavingCB));
        else if (top == ST_ASK_LOAD)
            Popup(POPUP_MEMCARD_ASK_LOAD_OVERWRITE, Cb(ContinueLoadingCB), Cb(ContinueWithoutLoadingCB));
        else
            gSaveLoadFinished = true;
        return;
    case CARD_WRONG_DEVICE: Popup(POPUP_WRONG_DEVICE, Cb(RetryCB), Cb(ContinueWithoutSavingCB)); return;
    case CARD_NO_CARD: Popup(POPUP_NO_MEMCARD, Cb(RetryCB), Cb(ContinueWithoutSavingCB)); return;
    case CARD_NO_FILE:
        // With nothing to load, the screen offers to create the file; accepting turns this load
        // into a save.
        if (top == ST_LOAD) {
            Popup(POPUP_ABOUTTOSAVE, Cb(CreateFileAndContinueCB), Cb(ContinueWithoutSavingCB));
            return;
        }
        if (top == ST_ASK_SAVE || top == ST_ASK_LOAD) {
            Popup(POPUP_MEMCARD_ASK_SAVE_NO_FILE, Cb(CreateFileAndContinueCB), Cb(ContinueWithoutSavingCB));
            return;
        }
        if (top == ST_GAMESAVEIDTEST) {
            gSaveLoadFinished = true; // no file to compare: the save goes ahead
            return;
        }
        // A plain save or delete that ends with no file goes on to the general popup after the
        // switch.
        break;
    case CARD_IO_ERROR: Popup(POPUP_MEMCARD_DAMAGED, Cb(RetryCB), Cb(ContinueWithoutSavingCB)); return;
    case CARD_BROKEN:
        Popup(POPUP_MEMCARD_CORRUPTED, Cb(RetryCB), Cb(ContinueWithoutSavingCB), Cb(FormatCB));
        return;
    case CARD_NO_SPACE:
        if (top == ST_SAVE || top == ST_GAMESAVEIDTEST || top == ST_ASK_SAVE) {
            Popup(POPUP_NOT_ENOUGH_SPACE, Cb(RetryCB), Cb(ContinueWithoutSavingCB));
            return;
        }
        // A load offers a third option here, which the saving operations do not have.
        if (top == ST_LOAD) {
            Popup(POPUP_NOT_ENOUGH_SPACE_CANMANAGE, Cb(RetryCB), Cb(ContinueWithoutSavingCB), Cb(ManageMemCardCB));
            return;
        }
        break;
    case CARD_LIMIT:
    case SaveLoad::kInvalidSave:
        Popup(POPUP_FILE_CORRUPTED, Cb(RetryCB), Cb(ContinueWithoutSavingCB), Cb(DeleteFileCB));
        return;
    case CARD_ENCODING:
        Popup(POPUP_MEMCARD_WRONGFORMAT, Cb(RetryCB), Cb(ContinueWithoutSavingCB), Cb(FormatCB));
        return;
    default: break;
    }
    // Any other result would leave the screen waiting with no way out: reported as a damaged card.
    Popup(POPUP_MEMCARD_DAMAGED, Cb(RetryCB), Cb(ContinueWithoutSavingCB));
}

// Probes the card and, if it is gone, makes sure that the no-card popup is the one on top. Update
// calls it both during the wait and while a popup is open.
void SaveLoadScene::PushNoCardMessage()
{
    MemCard& card = g_MemCards[0];
    s32 memSize = 0;
    s32 sectorSize = 0;
    const s32 probe = CARDProbeEx(static_cast<s32>(card.m_Slot), &memSize, &sectorSize);
    // A running operation owns the card's state.
    if (probe != CARD_READY && !Service().mpCardBusy()) {
        card.m_State = MemCard::IS_IDLE;
        card.m_CardState = MemCard::CS_IDLE;
    }
    if (probe != CARD_NO_CARD)
        return;
    if (FEPopupMenu* popup = TopPopup()) {
        // Called every frame while a popup is up, so without this test the same popup would be
        // replaced again and again.
        if (popup->mType == POPUP_NO_MEMCARD)
            return;
        // A different popup asks about a card that is no longer there, so it is taken down first,
        // and the stack is processed at once before its replacement is pushed. The scene manager
        // cannot be null here, since TopPopup found a popup through it.
        GameSceneManager::s_pInstance->Pop();
        if (FESceneManager::s_pInstance != nullptr)
            FESceneManager::s_pInstance->ForceImmediateStackProcessing();
    }
    Popup(POPUP_NO_MEMCARD, Cb(RetryCB), Top() == ST_LOAD ? Cb(ContinueWithoutLoadingCB) : Cb(ContinueWithoutSavingCB));
}

void SaveLoadScene::RetryCB()
{
    if (mPrivateInstance != nullptr)
        mPrivateInstance->ShowMessage(true);
    // A failed delete or format is dropped, so the retry goes to the operation that led to it:
    // ST_LOAD, ST_FORMAT becomes ST_LOAD.
    if (Top() == ST_DELETE || Top() == ST_FORMAT) {
        PopOperation();
        gSaveLoadStarted = false;
        gSaveLoadFinished = false;
    }
    // The questions go through the checking step again, so ST_ASK_SAVE becomes ST_ASK_SAVE,
    // ST_CHECKING, with a full minimum wait before the card is asked.
    if (Top() == ST_ASK_SAVE || Top() == ST_ASK_LOAD) {
        PushOperation(ST_CHECKING);
        gSaveLoadStarted = true;
        gSaveLoadFinished = true;
        gCallbackMade = false;
        gIgnoreMinWait = false;
        gSceneTime = 0.0f;
        return;
    }
    Restart();
}

// Makes the next update leave the screen. The started flag keeps another operation from beginning,
// the finished flag leads to Finish, and the wait is skipped.
void SaveLoadScene::ContinueWithoutSavingCB()
{
    // Keeps just the bottom operation: ST_SAVE, ST_GAMESAVEIDTEST is cut to ST_SAVE. Otherwise
    // Finish would pop the helper step and start the save after all.
    gSceneTypeStackDepth = gSceneTypeStackDepth > 0 ? 1 : 0;
    gIgnoreMinWait = true;
    gSaveLoadFinished = true;
    gSaveLoadStarted = true;
    gSaveLoadEnabled = false;
    gWentOnWithoutCard = true;
    mLastSaveLoadSuccess = false;
    if (mPrivateInstance != nullptr)
        mPrivateInstance->ShowMessage(false);
}

void SaveLoadScene::ContinueWithoutLoadingCB()
{
    ContinueWithoutSavingCB();
}

// Replaces the question or the failed load instead of stacking on it, so the screen leaves after
// the save and does not return to the earlier operation.
void SaveLoadScene::CreateFileAndContinueCB()
{
    ReplaceTop(ST_SAVE);
    Restart();
}

void SaveLoadScene::ContinueLoadingCB()
{
    ReplaceTop(ST_LOAD);
    Restart();
}

// Stacked on the operation that failed, which therefore runs again once the card has been
// formatted.
void SaveLoadScene::FormatCB()
{
    PushOperation(ST_FORMAT);
    Restart();
}

// Works like FormatCB: the delete runs on top, and the operation beneath is tried again
// afterwards.
void SaveLoadScene::DeleteFileCB()
{
    PushOperation(ST_DELETE);
    Restart();
}

void SaveLoadScene::ManageMemCardCB()
{
    // The card cannot be managed from here: the option neither abandons nor skips the load, it tries again.
    RetryCB();
}

eSaveLoad SaveLoadScene::TopOperation()
{
    return Top();
}

s32 SaveLoadScene::OperationDepth()
{
    return gSceneTypeStackDepth;
}

// Keeps the pointer, not a copy, so the table must live as long as it is in use; null brings back
// the card service.
void SaveLoadScene::SetService(const SaveLoadService* service)
{
    gService = service;
}

// Resets the operation state and the enabled flag, but leaves the chosen service and the current
// screen pointer as they are.
void SaveLoadScene::ResetState()
{
    gSceneTypeStackDepth = 0;
    gSceneTime = 0.0f;
    gSaveLoadStarted = false;
    gSaveLoadFinished = false;
    gCallbackMade = false;
    gIgnoreMinWait = false;
    gResult = -1;
    gSaveLoadEnabled = true;
    gWentOnWithoutCard = false;
    mLastSaveLoadSuccess = false;
}
