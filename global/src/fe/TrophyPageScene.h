// What the two trophy pages share: the trophy shown, whether the page celebrates a trophy just earned, the picture
// loader over the trophy bundle and the buttons the page accepts. Browsing, left and right step through the
// page's trophies (the page's change slide plays and the page is filled again) and B goes back to the trophy room;
// a just-earned page takes A instead. Input waits until the active slide has played.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/UserInfo.h"
#include "global/src/fe/FENameHelpers.h"

class AsyncImage;
struct TLImageInstance;

class TrophyPageScene : public BaseSceneHandler {
public:
    // The pictures of every trophy page.
    static constexpr const char* kTrophyBundle = "art/fe/TrophiesUI.res";

    ~TrophyPageScene() override;

    // Base update and the picture's swap; then, once the active slide has played, one of A (just earned), B
    // (browsing), the page's own keys, right and left (browsing).
    void Update(f32 dt) override;

    eTrophyType mTrophy = INVALID_TROPHY;
    bool mIsNew = false;
    AsyncImage* mAsyncTrophy = nullptr; // owned
    // The next picture load waits until it is complete; true until the first load.
    bool mDoBlockLoad = true;
    ButtonComponent::ButtonState mButtonState = ButtonComponent::BS_A_AND_B;

protected:
    // `changeSlide`: the presentation's slide that plays a change of trophy.
    explicit TrophyPageScene(const char* changeSlide);

    // What every pusher sets up right after the push.
    void SetPage(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew);
    bool AcceptsA() const;
    bool AcceptsB() const;
    // A on a just-earned page.
    virtual void Accept() = 0;
    // The page's own keys, between B and the browse keys; true when one was taken.
    virtual bool UpdatePageKeys() { return false; }
    // The trophy `direction` (+1 right, -1 left) steps from mTrophy to, wrapping in the page's range.
    virtual eTrophyType StepTrophy(s32 direction) const = 0;

    // Points the loader at `image` and shows it, reads `picture` into it (waiting on the first load), and colours
    // it opaque black or gives it back its library colour.
    void ShowPicture(TLImageInstance* image, const char* picture, bool black);

private:
    // Right or left: the next trophy, the change slide, the page filled again.
    void ChangeTrophy(s32 direction, const char* sound);

    const char* mpChangeSlide;
};
