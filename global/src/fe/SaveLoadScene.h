// The save and load screen: runs one memory-card operation of the user's save file (save, load, or a variant
// that asks the user first), showing a message while it works and turning every card problem into a popup
// question, until the operation succeeds or the user goes on without the card. Then it pushes the scene it was
// given (mNextScene) in its place, or, for an auto-save, pops itself. The card work is the save service's
// (SaveLoad.h); this screen sequences its operations on a small stack and holds the front end's input meanwhile.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/PopupEntries.h"
#include "global/src/fe/SceneList.h"

struct TLTextInstance;

enum eSaveLoad : s32 {
    ST_INVALID = -1,
    ST_SAVE = 0,
    ST_LOAD = 1,
    ST_GAMESAVEIDTEST = 2,
    ST_DELETE = 3,
    ST_FORMAT = 4,
    ST_ASK_SAVE = 5,
    ST_ASK_LOAD = 6,
    ST_CHECKING = 7
};

// The save service as the screen calls it; tests put a scripted one in its place.
struct SaveLoadService {
    using Done = void (*)(long result);
    long (*mpStartSave)(int slot, Done done);
    long (*mpStartLoad)(int slot, Done done, bool read, bool testOnly);
    long (*mpStartDelete)(int slot, Done done);
    long (*mpStartFormat)(int slot, Done done);
    long (*mpStartFileExistsCheck)(int slot, Done done);
    bool (*mpDidGameIDChange)();
    bool (*mpCardBusy)();

    // The game database's SaveLoad.
    static const SaveLoadService& Card();
};

class SaveLoadScene : public BaseSceneHandler {
public:
    static constexpr f32 kMinPhaseTime = 2.5f; // seconds each phase shows its message at least
    static constexpr s32 kMaxOperations = 4;
    static constexpr const char* kIntroMovie = "intromovie.thp";

    // The operation the screen runs (a save first tests the card's save ID; the asking kinds first show the
    // checking message); takes the front end's input for itself.
    explicit SaveLoadScene(eSaveLoad kind);
    ~SaveLoadScene() override;

    // Binds "Slide1/Layer/Text"; an auto-save shows "Slide2".
    void SceneCreated() override;
    void Update(f32 dt) override;

    // Whether memory-card saving is wanted: not after the user went on without the card, never in the
    // trade-show build, and not with the key "DisableMemCard".
    static bool IsIOEnabled();
    static void ResetEnableSaveLoadFlag();
    static void SaveLoadCallback(long result);
    // Reports a card pulled out: one "no card" popup, over any other popup.
    static void PushNoCardMessage();
    // Turns the last result into a popup question, or marks the operation finished.
    static void CheckResults();

    // The popups' options.
    static void RetryCB();
    static void ContinueWithoutSavingCB();
    static void ContinueWithoutLoadingCB();
    static void CreateFileAndContinueCB();
    static void ContinueLoadingCB();
    static void FormatCB();
    static void DeleteFileCB();
    static void ManageMemCardCB();

    // The operation in progress (the top of the stack); ST_INVALID when none.
    static eSaveLoad TopOperation();
    static s32 OperationDepth();
    // Puts the service's calls in place (null: the card's); tests.
    static void SetService(const SaveLoadService* service);
    // The program's start values of the screen's shared state; tests.
    static void ResetState();

    TLTextInstance* m_displayText = nullptr;
    SceneList mNextScene = SCENE_INVALID;
    bool mIsAutoSaving = false;

    static bool mLastSaveLoadSuccess;
    static SaveLoadScene* mPrivateInstance;

private:
    void StartOperation();
    void Finish();
    void ShowMessage(bool visible);
    bool mbLockHeld = false;
    bool mbLeft = false;
};
