// The legal pages (SCENE_LEGAL): the images "Slide1/Layer/screen0", "screen1", ... of the package shown one after
// another, the first rising from black, each later one cross-fading in over the one before, each standing 2.5 s,
// the last fading to black; then on to the memory-card load (going on to the intro movie) or straight to the
// intro movie when the card is off. The key "showlegal" set false skips the pages.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"

struct TLImageInstance;

class CrossFaderScene : public BaseSceneHandler {
public:
    enum FadeState : s32 {
        FS_INVALID = -1,
        FS_FADE_IN_INIT = 0,
        FS_FADE_IN = 1,
        FS_WAIT = 2,
        FS_CROSS_FADE = 3,
        FS_FADE_TO_BLACK = 4
    };
    static constexpr f32 kFadeRate = 510.0f; // alpha per second: a whole fade takes 0.5 s
    static constexpr f32 kStandTime = 2.5f;  // seconds a page stands

    CrossFaderScene() = default;
    ~CrossFaderScene() override;

    // Finds the pages and colours them (page 0 opaque black, the others transparent white). Without "showlegal"
    // (or without "screen0", reported by one "Warning: ") it waits for every queued package and leaves at once.
    void SceneCreated() override;
    void Update(f32 dt) override;

    s32 mNumImages = 0;
    s32 mCurrentImage = 0;
    TLImageInstance** mImageInstances = nullptr;
    f32 mTimer = 0.0f;
    f32 mAlpha = 0.0f;
    FadeState mFadeState = FS_INVALID;

private:
    // Empties the menu stack and pushes the load screen or the intro movie.
    void Leave();
    bool mbLeft = false;
};
