// The vertical entry list of the menu screens: up to sixteen entries, each an element of the layout with its
// apply, highlight and unhighlight callbacks and a disabled flag, and the current entry. Moving calls the
// unhighlight callback of the entry left and the highlight callback of the entry reached; applying runs the
// current entry's apply callback. The screen reads the pads and plays the sounds.
#pragma once

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFunction.h"
#include "engine/global/src/core/zkTypes.h"

enum MenuResult : s32 {
    RES_ERROR = 0,
    RES_OK = 1,
    RES_NOT_CHANGED = 2,
    RES_ITEM_DISABLED = 3,
    RES_NO_CALLBACK_FUNC = 4
};

template <typename T>
struct MenuItem {
    enum Callback { APPLY = 0, HIGHLIGHT = 1, UNHIGHLIGHT = 2 };
    using Function = Function1<void, T*>;

    Function mCallbacks[3]; // apply, highlight, unhighlight; each may be empty
    T* mType = nullptr;
    bool mDisabled = false;
};

template <typename T>
class MenuList {
public:
    static constexpr s32 kMaxItems = 16;
    enum Flags : s32 {
        FLAG_WRAP = 0x1,          // moving past either end wraps to the other end
        FLAG_SKIP_DISABLED = 0x2  // moving skips disabled entries
    };
    using Function = typename MenuItem<T>::Function;

    virtual ~MenuList() {}

    // Appends an entry; a seventeenth is refused with an "Error: " line (false).
    bool AddItem(T* element, const Function& apply, const Function& highlight = {},
                 const Function& unhighlight = {})
    {
        if (mNumItemsAdded >= kMaxItems) {
            zkPrintf("Error: menu list full (%d entries); entry not added\n", kMaxItems);
            return false;
        }
        MenuItem<T>& item = mMenuItems[mNumItemsAdded++];
        item.mType = element;
        item.mCallbacks[MenuItem<T>::APPLY] = apply;
        item.mCallbacks[MenuItem<T>::HIGHLIGHT] = highlight;
        item.mCallbacks[MenuItem<T>::UNHIGHLIGHT] = unhighlight;
        item.mDisabled = false;
        return true;
    }

    MenuResult MoveNext() { return Move(+1); }
    MenuResult MovePrevious() { return Move(-1); }

    // RES_NO_CALLBACK_FUNC without an apply callback (even when disabled), RES_ITEM_DISABLED for a disabled
    // entry, else the callback runs: RES_OK. An empty list has no current entry: RES_NO_CALLBACK_FUNC.
    MenuResult ApplyCurrent()
    {
        if (mCurrentIndex < 0 || mCurrentIndex >= mNumItemsAdded)
            return RES_NO_CALLBACK_FUNC;
        MenuItem<T>& item = mMenuItems[mCurrentIndex];
        if (!item.mCallbacks[MenuItem<T>::APPLY])
            return RES_NO_CALLBACK_FUNC;
        if (item.mDisabled)
            return RES_ITEM_DISABLED;
        item.mCallbacks[MenuItem<T>::APPLY](item.mType);
        return RES_OK;
    }

    // The current entry's element; null for an empty list.
    T* GetCurrentElement() const
    {
        return mCurrentIndex >= 0 && mCurrentIndex < mNumItemsAdded ? mMenuItems[mCurrentIndex].mType : nullptr;
    }

    MenuItem<T> mMenuItems[kMaxItems];
    s32 mCurrentIndex = 0;
    s32 mNumItemsAdded = 0;
    s32 mWrapList = 0; // kept with the list; wrapping is FLAG_WRAP of mFlags
    s32 mFlags = 0;

private:
    // One step in `direction` (+1 or -1), wrapping and skipping by the flags. An empty list, an end without
    // wrapping, or a lap that finds no enabled entry gives RES_NOT_CHANGED and calls nothing.
    MenuResult Move(s32 direction)
    {
        if (mNumItemsAdded <= 0)
            return RES_NOT_CHANGED;
        s32 n = mCurrentIndex;
        for (s32 steps = 0;; ++steps) {
            if (steps >= mNumItemsAdded)
                return RES_NOT_CHANGED; // every other entry is disabled
            n += direction;
            if (n < 0 || n >= mNumItemsAdded) {
                if ((mFlags & FLAG_WRAP) == 0)
                    return RES_NOT_CHANGED;
                n = n < 0 ? mNumItemsAdded - 1 : 0;
            }
            if ((mFlags & FLAG_SKIP_DISABLED) == 0 || !mMenuItems[n].mDisabled)
                break;
        }
        if (mCurrentIndex >= 0 && mCurrentIndex < mNumItemsAdded) {
            MenuItem<T>& old = mMenuItems[mCurrentIndex];
            old.mCallbacks[MenuItem<T>::UNHIGHLIGHT](old.mType);
        }
        mCurrentIndex = n;
        MenuItem<T>& now = mMenuItems[n];
        now.mCallbacks[MenuItem<T>::HIGHLIGHT](now.mType);
        return RES_OK;
    }
};
