// The menu after a friendly match: play the same match again, change teams, or quit. Above the entries it shows
// both captains with the games each side has won in the current series of friendlies and one line about the
// series. The menu has no way back: one of its entries must be chosen. With more than one player, leaving goes
// through the player awards.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/MenuList.h"

struct TLComponentInstance;
struct TLTextInstance;

class PausePostGameScene : public BaseSceneHandler {
public:
    PausePostGameScene() = default;
    ~PausePostGameScene() override = default;

    // Binds the entries (the first highlighted quietly), the series score and the series line.
    void SceneCreated() override;
    // A applies the current entry; else up and down move through the wrapping list.
    void Update(f32 dt) override;

    // Shows at most 127 characters of `text` in `instance` through mRematchTextBuffer.
    void SetText(TLTextInstance* instance, const char16_t* text);

    // The same teams again at once: the statistics file (with "save_stats"), fresh match statistics with the
    // series kept, the menu closed, the post-game camera removed, the match begun again with its intro.
    void OnSelectRematch(TLComponentInstance* item = nullptr);
    // Quit, then the captain choice instead of the main menu.
    void OnSelectChangeTeams(TLComponentInstance* item = nullptr);
    // The player awards in place of the menu with more than one player; else back to the front end.
    void OnSelectQuit(TLComponentInstance* item = nullptr);

    MenuList<TLComponentInstance> mMenuItems;
    char16_t mScoreBuffer[2][8] = {};
    char16_t mRematchTextBuffer[128] = {};

private:
    // The line about the series in "MESSAGE 1".
    void ShowSeriesMessage(TLTextInstance* message);
};
