// A two-dimensional menu over icons laid out freely on a screen: each item names its neighbour in each direction,
// a highlighter is moved onto the selected item's icon, and inactive items show their icons greyed. Moves may
// select inactive items; callers ask IsSelectedItemActive before accepting.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct TLInstance;

enum NavDirection : s32 { DIR_RIGHT = 0, DIR_LEFT = 1, DIR_DOWN = 2, DIR_UP = 3, NUM_DIRS = 4 };

// The front-end sound of a move in each direction.
extern const char* const NavDirection2SoundMap[NUM_DIRS];

class FEMapMenu {
public:
    static constexpr s32 kMaxItems = 32;

    struct ItemEntry {
        s32 ItemID = -1;
        TLInstance* Icon = nullptr; // not owned
        bool Active = true;
        s32 Left = -1, Right = -1, Up = -1, Down = -1; // the neighbour's ItemID; -1 for none
    };

    // `highlighter`: moved onto the selected icon (not owned; may be null). `makeSounds`: moves may sound.
    FEMapMenu(TLInstance* highlighter, bool makeSounds) : m_highlighter(highlighter), m_makeSounds(makeSounds) {}

    // Appends an item and colours its icon; returns its index, or -1 (with an "Error: " line) when full.
    s32 AddItem(s32 itemId, TLInstance* icon, s32 left, s32 right, s32 up, s32 down, bool active);
    // Lookups by id use the first item with that id; an unknown id changes nothing (false for IsItemActive).
    void SetItemActive(s32 itemId, bool active);
    void SetAllItemsActive();
    bool IsItemActive(s32 itemId) const;
    // False on an empty menu.
    bool IsSelectedItemActive() const;
    // The selected item's id; -1 on an empty menu.
    s32 GetSelectedItem() const;
    // Selects the item with that id (an unknown id keeps the selection) and moves the highlighter onto it.
    void SetSelectedItem(s32 itemId);
    void ChangeItem(s32 itemId, TLInstance* icon);

    // One move: false, silent and unchanged when the selected item has no neighbour that way (or the menu is
    // empty). A neighbour id that no item has keeps the selection; the highlighter is placed and the direction's
    // sound played (when `playSound` and the menu makes sounds) all the same.
    bool MoveUp(bool playSound) { return Move(DIR_UP, playSound); }
    bool MoveDown(bool playSound) { return Move(DIR_DOWN, playSound); }
    bool MoveLeft(bool playSound) { return Move(DIR_LEFT, playSound); }
    bool MoveRight(bool playSound) { return Move(DIR_RIGHT, playSound); }

    // Places the highlighter on the selected icon.
    void UpdateHighlighter();
    // Recolours every icon from its active flag.
    void UpdateAllItems();
    void Update(f32) { UpdateHighlighter(); }

    TLInstance* m_highlighter;
    ItemEntry m_items[kMaxItems];
    s8 m_numItems = 0;
    s8 m_currentSelectIndex = 0;
    f32 m_disabledMultColor = 0.333f;
    bool m_makeSounds;

private:
    bool Move(NavDirection direction, bool playSound);
    // Index of the first item with that id, or -1.
    s32 Find(s32 itemId) const;
    // The icon's authored colour, its red, green and blue scaled down when inactive.
    void Colour(const ItemEntry& item) const;
};
