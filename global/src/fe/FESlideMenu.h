// A chooser over the slides of one component instance: each item is a slide of the component, the current item's
// slide is shown, and stepping to the neighbouring item (or jumping to one) shows its slide and calls its callback.
#pragma once

#include "engine/global/src/core/zkFunction.h"
#include "engine/global/src/core/zkTypes.h"

struct TLComponentInstance;

class FESlideMenu {
public:
    static constexpr u8 kMaxItems = 16;
    using Callback = Function<void()>;

    struct MenuItem {
        u32 ItemSlide = 0;      // lower-case name hash of the slide
        Callback ItemCBFuncs;   // may be empty
    };

    // `component`: the instance whose slides are the items (not owned; may be null: nothing is shown).
    explicit FESlideMenu(TLComponentInstance* component) : m_pMenuComp(component) {}

    // Appends an item; a seventeenth is refused with an "Error: " line (false).
    bool AddMenuItem(const char* slideName, const Callback& callback);
    bool AddMenuItem(const char* slideName) { return AddMenuItem(slideName, Callback()); }

    // One step back or on: false (nothing changes) while input is locked, on an empty menu, or at an end without
    // wrap-around. A step shows the new item's slide, then calls its callback.
    bool PrevItem();
    bool NextItem();
    // Jumps to item `index`, calling its callback before showing its slide; ignored for the current index or one
    // past the items. The input lock does not apply.
    void SetSlideByIndex(u8 index);
    // Calls the current item's callback: false while input is locked or when the item has none.
    bool ApplyFunction();
    // Shows the current item's slide on the component.
    void UpdatePresentation();

    MenuItem m_menuItems[kMaxItems];
    u8 m_size = 0;
    u8 m_currentSlide = 0;
    bool m_doWrapAround = false;
    TLComponentInstance* m_pMenuComp;
    bool m_lockInput = false;

private:
    // Makes `index` current, shows its slide and calls its callback.
    void StepTo(u8 index);
};
