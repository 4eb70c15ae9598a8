// The main menu: seven entries (friendly match, cup, super cup, custom tournament, lessons, trophy room, options)
// in a wrapping list over the main-menu background, with a scrolling description of the highlighted entry.
// Choosing an entry clears the menu stack and pushes the mode's first screen, switching the music; the super cups
// answer with a popup until they are open, and a tournament under way asks whether to continue it. B goes back
// to the title. In the trade-show build only the friendly match can be chosen.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "global/src/fe/MenuList.h"

#include <memory>

class FEScrollText;
struct TLComponentInstance;

// "FE_Main_Options" is playing.
extern bool IsPlayingMainMenuStream;

class SHMainMenu : public BaseSceneHandler {
public:
    static constexpr s32 kNumItems = 7;

    SHMainMenu();
    ~SHMainMenu() override;

    // Starts the menu music unless it plays, binds the entries, the description line and the button prompt.
    void SceneCreated() override;
    // After the opening slide: down, up, A or B (one a frame, in that order).
    void Update(f32 dt) override;
    // The entry's "in" slides, its highlight in the highlight colour, its description; a disabled entry shows
    // the locked label.
    void OpenItem(TLComponentInstance* item);
    void CloseItem(TLComponentInstance* item);

    std::unique_ptr<FEScrollText> m_itemDescriptions;
    zkColour mHighlightColour;
    MenuList<TLComponentInstance> mMenuItems;

private:
    // The entry being opened or closed: its slides and highlight.
    void ShowItem(TLComponentInstance* item, const char* slide);
    // The main-menu background on the menu stack, or null.
    static BaseSceneHandler* Background();
    bool mbCreated = false;
};

// The entries' apply functions and the tournament question's options.
void onSelectFriendly(TLComponentInstance*);
void onSelectCup(TLComponentInstance*);
void onSelectSuperCup(TLComponentInstance*);
void onSelectTournament(TLComponentInstance*);
void onSelect101(TLComponentInstance*);
void onSelectTrophies(TLComponentInstance*);
void onSelectOptions(TLComponentInstance*);
void continueTourn();
void newTourn();
