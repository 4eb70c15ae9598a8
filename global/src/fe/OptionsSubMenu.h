// The options pages' common part: a column of rows on one slide of the options presentation, each row a
// left/right selector whose values are the slides "Slide1", "Slide2", ... of one component. Up and down move
// between rows; left and right change the current row's value and write it straight into the page's live
// settings record (Save). A page keeps a copy of its record as it opened (Revert puts it back) and a checksum of
// its big-endian image (ChangesMade compares the content, not the history).
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/MenuList.h"

struct FEPresentation;
struct TLComponentInstance;

// One value of a row: the slide of the value component that shows it and the value it stands for.
struct SlideMenuItem {
    virtual ~SlideMenuItem() {}

    u32 mSlideMenuHash = 0;
    TLComponentInstance* mComponentInstance = nullptr;
    s32 mUserEnumType = 0;
};

// The values of one row. Owns its items; moving shows the current item's slide on the component.
class SlideMenuList : public MenuList<SlideMenuItem> {
public:
    explicit SlideMenuList(TLComponentInstance* component) : mComponentInstance(component) {}
    ~SlideMenuList() override;
    SlideMenuList(const SlideMenuList&) = delete;
    SlideMenuList& operator=(const SlideMenuList&) = delete;

    void Update(f32) {}
    // Adds the value `value` shown by the component's slide of that hash.
    void AddValue(u32 slideHash, s32 value);
    // The current item's value; -1 for an empty list.
    s32 GetValue() const;
    // Shows the current item: unhighlights the first, makes `index` current and highlights it.
    void Start(s32 index);
    // The highlight callback of every item: the item's slide becomes the component's active slide.
    static void SetSlide(SlideMenuItem* item);

    bool mInputLocked = false;
    TLComponentInstance* mComponentInstance;
};

// The checksum of a settings record's big-endian image (the record's Write), never of its memory.
template <typename Record>
u32 RecordChecksum(const Record& record)
{
    u8 image[Record::kFileSize] = {};
    zkBEWriter out(image, Record::kFileSize);
    record.Write(out);
    return zkChecksum32(image, Record::kFileSize);
}

class OptionsSubMenu {
public:
    static constexpr s32 kMaxLists = 8;

    explicit OptionsSubMenu(FEPresentation* presentation);
    virtual ~OptionsSubMenu();
    OptionsSubMenu(const OptionsSubMenu&) = delete;
    OptionsSubMenu& operator=(const OptionsSubMenu&) = delete;

    // Up and down between rows, left and right through the current row's values (one a frame, in that order).
    virtual void Update(f32 dt);
    // Writes the rows' values into the live record.
    virtual void Save() = 0;
    // Puts the record back as it was when the page opened.
    virtual void Revert() = 0;
    virtual bool ChangesMade() = 0;
    // Back to the main options slide with both buttons shown.
    virtual void GoBack();

    // Binds "buttons" under "Layer" of the active slide, shows the state there and labels A "continue".
    void SetButtonState(ButtonComponent::ButtonState state);
    // The A button's label (a localised string id).
    void SetAButtonLOC(u32 locId);
    // Row `row`'s values: one per slide "Slide1", "Slide2", ... of the component (value i is "Slide<i+1>"),
    // starting at `initial`. A missing component is reported and leaves the row without values.
    void BuildSubMenuList(s32 row, TLComponentInstance* component, bool wrap, s32 initial);
    // Row `row`'s list, new over the component (the old one deleted); null for a row out of range or a missing
    // component, which leaves the row without values.
    SlideMenuList* NewList(s32 row, TLComponentInstance* component);
    // One value per slide "Slide1", "Slide2", ... of the list's component, slide i + 1 standing for i + offset.
    static void AddSlideValues(SlideMenuList* list, s32 offset);
    // A new list's values as BuildSubMenuList makes them (value i is "Slide<i+1>"), starting at `initial`; the
    // list wraps with `wrap`.
    static void FillSubMenuList(SlideMenuList* list, bool wrap, s32 initial);
    // The value of a row's list; -1 for a row without one.
    s32 GetValue(s32 row) const;
    bool HasValues(s32 row) const { return row >= 0 && row < kMaxLists && mSlideMenuLists[row] != nullptr; }
    // The slide of the presentation becomes active and is shown at its start.
    void ShowSlide(const char* slide);
    // A settings page opens: its slide, the button bar in `state`, A labelled "accept" when both buttons show.
    void OpenPage(const char* slide, ButtonComponent::ButtonState state);
    // A component under "Layer" of the active slide; a missing one is reported.
    TLComponentInstance* FindRow(const char* name) const;
    // The page's rows in order: the first highlighted (its sound suppressed once by `quiet`), the others closed.
    using RowFunction = MenuList<TLComponentInstance>::Function;
    void AddRows(const char* const* names, s32 count, const RowFunction& open, const RowFunction& close,
                 void (*quiet)());

    FEPresentation* m_pres;
    TLComponentInstance* m_buttons = nullptr;
    ButtonComponent::ButtonState m_currentButtonState = ButtonComponent::BS_INVALID;
    MenuList<TLComponentInstance> mMenuItems;
    SlideMenuList* mSlideMenuLists[kMaxLists] = {};
    u32 mSettingsCRC = 0;

protected:
    // The value change of the current row and its sound; the sound of a change is the page's (the audio page's
    // voice row plays a voice). `direction` is -1 or +1.
    void ChangeValue(s32 direction);
    virtual void PlayChangeSound(s32 row, s32 direction);
};

// The localised ids of the A button's labels.
constexpr u32 kContinueLabel = 0x527F4084u;
constexpr u32 kAcceptLabel = 0x9C81A82Fu;
