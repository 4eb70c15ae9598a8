// The stadium select of a friendly match: the seven stadiums as a turning ring of pictures. Left and right turn
// the ring one stadium at a time; the chosen stadium's name shows and a ticker describes it. A starts the match
// in an open stadium, B goes back to the side choice. A stadium not yet earned shows the locked picture and
// description and cannot be chosen.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/GameIDs.h"

#include <memory>

class AsyncImage;
class FEScrollText;

class StadiumSelectSceneV2 : public BaseSceneHandler {
public:
    static constexpr s32 kNumImages = 7;
    static constexpr const char* kBundle = "art/fe/StadiumsUI.res";
    enum Direction : s32 { DIR_LEFT = 0, DIR_RIGHT = 1 };
    // The images by letter.
    enum : s32 { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6 };

    struct StadiumEntry {
        eStadiumID mStadium;
        const char* mPicture;
    };
    // Ring positions 0-6, then the picture of a closed stadium.
    static const StadiumEntry StadiumEntries[kNumImages + 1];

    StadiumSelectSceneV2();
    ~StadiumSelectSceneV2() override;

    void SceneCreated() override;
    void Update(f32 dt) override;
    // Every image takes the picture of the next image in ring order (after the "LEFT" slide) or of the one
    // before it (after "RIGHT").
    void ResetFromLeft();
    void ResetFromRight();

    // Whether the stadium of a ring position may be chosen.
    static bool IsOpen(s32 position);

    AsyncImage* mImages[kNumImages] = {};
    std::unique_ptr<u8[]> mTempTextureBuffer;
    u32 mTempTextureBufferSize = 0;
    FEScrollText* m_pTicker = nullptr; // owned
    s32 mStadiumIndex = 0;
    Direction mLastDirection = DIR_LEFT;

private:
    // The scratch buffer of image A's picture size; false before any picture is read.
    bool EnsureScratch();
    // `to` takes `from`'s picture and shows it.
    void Take(s32 to, s32 from);
    void TakeScratch(s32 to);
    void ShowPosition();
};
