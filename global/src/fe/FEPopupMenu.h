// The modal popup of the menus and the in-game menus: a message with up to four options over the screen it
// covers, chosen with up, down and A. The pushing screen calls Create with a kind and one callback per option;
// accepting plays the highlight's confirm slide, pops the popup, and the chosen callback runs when the popup is
// destroyed (after the pop, so it may push or pop screens). B does nothing: every popup ends by an option.
// Its package ("art/fe/popup_menu.fen"): slide "Slide1" with, in "Layer", the texts "Message" and "Option1" to
// "Option4" and the component "highlite" whose active slide holds the image "Highlight".
#pragma once

#include "engine/global/src/core/zkFunction.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "global/src/fe/PopupEntries.h"

struct TLComponentInstance;
struct TLImageInstance;
struct TLTextInstance;

class FEPopupMenu : public BaseSceneHandler {
public:
    using Callback = Function<void()>;
    static constexpr s32 kMaxOptions = 4;
    static constexpr s32 kInputLockId = 27;
    static constexpr zkColour OPTION_BLACK = {{0, 0, 0, 255}};

    // The texts of one popup, in fixed buffers the text instances show.
    struct PopupTexts {
        char16_t mMessage[256] = {};
        char16_t mOptions[kMaxOptions][128] = {};
        s32 mNumOptions = 0;
    };

    // Takes the front end's input for itself (exclusive lock 27) until destroyed.
    FEPopupMenu();
    // Releases the lock, plays "sfx_popup_dismiss" and, when an option was accepted, runs its callback.
    ~FEPopupMenu() override;

    // Once only. Callback k belongs to option k + 1. A kind outside the table is refused with an "Error: "
    // line: the popup pops itself, releases its lock and will run no callback.
    void Create(ePopupMenu kind, const Callback& cb1 = {}, const Callback& cb2 = {}, const Callback& cb3 = {},
                const Callback& cb4 = {});
    // Binds the elements and shows the texts; a package without "Message", "highlite" or its "Highlight" is
    // refused as above.
    void SceneCreated() override;
    // Lays out once the message has rows, then takes up, down and A after the intro slide.
    void Update(f32 dt) override;
    // The layout from the texts' row counts (nothing until the message has rows).
    void SetPositions();
    // Moves the block of message and options, `total` high with its top at `top`, to be centred on y = 0.
    void CentrePopup(f32 total, f32 top);

    // The texts of a kind: the table's strings, with the values of the filled-in kinds. False for a kind
    // outside the table.
    static bool BuildTexts(ePopupMenu kind, PopupTexts* out);

    bool mMenuDisplayed = false;
    bool mMenuCreated = false;
    bool mRunCallBack = false;
    s32 mHighlightedOption = 0;
    f32 mAcceptDelayTime = 0.0f;
    PopupTexts mPopup;
    eFEINPUT_PAD mControlInput = FE_ALL_PADS;
    Callback callBacks[kMaxOptions];
    zkColour mOptionColour = {{255, 255, 255, 255}};
    zkVector3 mHighlightSize = {{{1, 1, 1}}};
    ePopupMenu mType = INVALID_TYPE;

    TLTextInstance* mpMessage = nullptr;
    TLTextInstance* mpOptions[kMaxOptions] = {};
    TLComponentInstance* mpHighlite = nullptr;
    TLImageInstance* mpHighlight = nullptr;

private:
    // Gives the texts to the instances once both the package and the texts are there.
    void ShowTexts();
    // Refuses the popup: off the stack, input released, no callback.
    void Fail();
    // Pops the top scene of the menu stack, or of the in-match stack without one.
    void PopSelf();
    // Moves the highlight onto the highlighted option and blackens it.
    void Highlight(s32 option);
    // Row count x the font's line height; 0 while the text is not laid out.
    static f32 TextHeight(const TLTextInstance* text);

    bool mbLockHeld = false;
    bool mbFailed = false;
    bool mbPopWhenLive = false; // refused before its push was carried out
    s32 mHighlightRows = 1;
};
