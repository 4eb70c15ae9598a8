// The loading screen: the two captains' portraits facing each other, the stadium's name and, in a cup or
// tournament league round, each side's rank and points. On the menu stack (type 0) it plays "appear" and then
// asks for the play state; on the overlay stack (type 1, the match loaded) it plays "disappear" over the first
// frames of the match and pops itself. Whoever pushes it sets mType right after the push.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

struct TLImageInstance;
struct TLTextInstance;

class SuperLoadingScene : public BaseSceneHandler {
public:
    static constexpr const char* kPortraitBundle = "art/fe/LoadingScreensUI.Res";
    static constexpr u32 kStatsLength = 64; // characters of one statistics text, with the terminator
    enum { kHomeCaptain = 0, kHomeOutline = 1, kAwayCaptain = 2, kAwayOutline = 3, kNumPortraits = 4 };

    // Picks the slide by mType, binds the images and texts.
    void SceneCreated() override;
    // The first reads the four portraits as textures of this scene; they are put in once all four layout images
    // are loaded. At the slide's end it acts by mType.
    void Update(f32 dt) override;
    // Hides the four statistics texts, or fills them from the standings in a league round of a cup or tournament.
    void DisplayCupInfo();

    s32 mType = -1;
    f32 mElapsedTime = 0.0f;
    bool mAlreadySwappedTextures = false;
    char16_t mStatsBuffers[4][kStatsLength] = {};
    TLImageInstance* mImageInstances[kNumPortraits] = {};
    u32 mTextureHandles[kNumPortraits] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

private:
    void LoadPortraits();
    bool mbPortraitsRead = false;
    bool mbEnded = false; // the slide's end was acted on (or reported, for a type left at -1)
};
