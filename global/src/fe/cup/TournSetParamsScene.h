// The first screen of a custom tournament: its kind (league or knockout), the number of teams and, for a league,
// how often each pair of teams meets. A writes them into the game database's custom tournament, has its cup built,
// switches to the tournament mode and goes on to the tournament's options; B returns to the main menu.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/MenuList.h"

struct TLComponentInstance;
class SlideMenuList;

class TournSetParamsScene : public BaseSceneHandler {
public:
    static constexpr s32 kNumRows = 3;
    enum Row : s32 { ROW_KIND = 0, ROW_TEAMS = 1, ROW_GAMES = 2 };

    TournSetParamsScene();
    ~TournSetParamsScene() override;
    TournSetParamsScene(const TournSetParamsScene&) = delete;
    TournSetParamsScene& operator=(const TournSetParamsScene&) = delete;

    // The rows "MENU ITEM1" to "MENU ITEM3" (the first highlighted), the value lists "CHOICES" (league,
    // knockout), "numbers" (3 to 8 teams) and "numbers2" (one or two games per pairing), then the kind's defaults.
    void SceneCreated() override;
    void Update(f32 dt) override;

    // The values the kind allows, and its defaults: a league takes 3 to 8 teams (3 first) and one or two games
    // (one first); a knockout 4 or 8 teams (4 first) and has no games row.
    void ApplyMenuDefaults();

    MenuList<TLComponentInstance> mMenuItems;
    SlideMenuList* mSlideMenuLists[kNumRows] = {}; // owned
    bool m_isLeagueMode = true;
    s32 m_numTeams = 3;
    s32 m_numGames = 1;

private:
    // Row `row`'s values, one per slide of the component, wrapping, starting at the first.
    void BuildSubMenuList(s32 row, TLComponentInstance* component);
    // The row's current value; -1 without a list.
    s32 GetValue(s32 row) const;
    // Confirms the parameters; false (nothing pushed) when the tournament's cup cannot be built.
    bool Confirm();
    // Left (-1) or right (+1) on the current row.
    void ChangeValue(s32 direction);
};
