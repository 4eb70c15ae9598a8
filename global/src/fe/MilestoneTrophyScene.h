// The milestone trophy page: one milestone's trophy in the colour of the level its lifetime count has reached
// (a black silhouette before bronze), its name and statistic, the count with the next level to reach, and either
// the three thresholds or, once the trophy is held, its description. Browsing from the trophy room steps through
// the five milestones; a page announcing a level just reached closes on A and asks the game information for the
// next cup screen.
#pragma once

#include "global/src/fe/TrophyPageScene.h"

class MilestoneTrophyScene : public TrophyPageScene {
public:
    static constexpr u32 kTextSize = 128; // every text buffer, terminator included

    MilestoneTrophyScene();
    ~MilestoneTrophyScene() override;

    // Called by the pusher right after the push.
    void CreateTrophyScene(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew);
    // Fills the page for mTrophy (again after each change of milestone); a trophy that is not a milestone is
    // reported and the veteran trophy shown.
    void SceneCreated() override;

    char16_t mTotalBuffer[kTextSize] = {};
    char16_t mStatBuffer[kTextSize] = {};
    char16_t mDescriptionBuffer[kTextSize] = {};

private:
    void Accept() override;
    eTrophyType StepTrophy(s32 direction) const override;
};

// The game database's service: sets up the milestone page on top of the menus; anything else there is refused
// with an "Error: " line.
void CreateMilestoneTrophySceneOnTop(s32 trophy, s32 buttons, bool isNew);
