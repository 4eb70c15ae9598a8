// The menu list: moving with and without wrapping and skipping, and applying.
#include "global/src/fe/MenuList.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests here fill a MenuList with entries and read back what its calls did. The callbacks
// Apply, High and Low each append a word and the entry's id to the shared s_log, so both the order
// of calls and the entry they reached can be compared as text. A test that reads the log clears it
// after filling the list, so only the calls under test count.
struct Entry {
    int mId;
};

std::vector<std::string> s_log;

void Apply(Entry* e)
{
    s_log.push_back("apply " + std::to_string(e->mId));
}
void High(Entry* e)
{
    s_log.push_back("high " + std::to_string(e->mId));
}
void Low(Entry* e)
{
    s_log.push_back("low " + std::to_string(e->mId));
}

// The size of mDisabled sets how many entries are added, so it must not exceed the four in the
// test's array. For a refused move mTo equals mFrom.
struct MoveCase {
    const char* mpWhat;
    // Bit 1 wraps and bit 2 skips disabled entries, so 3 does both.
    s32 mFlags;
    std::vector<bool> mDisabled; // one per entry
    s32 mFrom;
    bool mNext;
    MenuResult mResult;
    s32 mTo;
};

} // namespace

TEST(MenuList, MovesByItsFlags)
{
    // With flags 3, going on from 3 wraps to 0, passes the disabled 0 and 1 and lands on 2. When
    // only the current entry is enabled, the search comes round to it and still counts as a move.
    const MoveCase cases[] = {
        {"no wrap at the end", 0, {false, false, false}, 2, true, RES_NOT_CHANGED, 2},
        {"no wrap at the top", 0, {false, false, false}, 0, false, RES_NOT_CHANGED, 0},
        {"plain step", 0, {false, false, false}, 0, true, RES_OK, 1},
        {"disabled entry becomes current without skipping", 0, {false, true, false}, 0, true, RES_OK, 1},
        {"wrap to the top", 1, {false, false, false}, 2, true, RES_OK, 0},
        {"wrap to the bottom", 1, {false, false, false}, 0, false, RES_OK, 2},
        {"wrap and skip to the first enabled", 3, {true, true, false, false}, 3, true, RES_OK, 2},
        {"skip downwards", 2, {false, true, false}, 2, false, RES_OK, 0},
        {"skip past the end without wrapping", 2, {false, false, true}, 1, true, RES_NOT_CHANGED, 1},
        {"wrap and skip over all disabled", 3, {true, true, true}, 0, true, RES_NOT_CHANGED, 0},
        {"wrap and skip: only the current enabled", 3, {false, true, true}, 0, false, RES_OK, 0},
        {"empty list", 3, {}, 0, true, RES_NOT_CHANGED, 0},
    };
    for (const MoveCase& c : cases) {
        Entry entries[4] = {{0}, {1}, {2}, {3}};
        MenuList<Entry> list;
        list.mFlags = c.mFlags;
        for (size_t i = 0; i < c.mDisabled.size(); ++i) {
            ASSERT_TRUE(list.AddItem(&entries[i], Apply, High, Low));
            list.mMenuItems[i].mDisabled = c.mDisabled[i];
        }
        // Set directly, so no callback runs for the starting entry.
        list.mCurrentIndex = c.mFrom;
        s_log.clear();
        EXPECT_EQ(c.mResult, c.mNext ? list.MoveNext() : list.MovePrevious()) << c.mpWhat;
        EXPECT_EQ(c.mTo, list.mCurrentIndex) << c.mpWhat;
        // The entry being left is lowered before the new one is raised, also when both are the
        // same entry.
        const std::vector<std::string> moved = {"low " + std::to_string(c.mFrom), "high " + std::to_string(c.mTo)};
        EXPECT_EQ(c.mResult == RES_OK ? moved : std::vector<std::string>{}, s_log) << c.mpWhat;
    }
}

TEST(MenuList, AppliesTheCurrentEntry)
{
    Entry entries[3] = {{0}, {1}, {2}};
    MenuList<Entry> list;
    list.AddItem(&entries[0], Apply);
    list.AddItem(&entries[1], Apply);
    list.AddItem(&entries[2], {}, High); // no apply callback
    s_log.clear();
    EXPECT_EQ(RES_OK, list.ApplyCurrent());
    EXPECT_EQ(std::vector<std::string>{"apply 0"}, s_log);
    list.mMenuItems[1].mDisabled = true;
    list.mCurrentIndex = 1;
    EXPECT_EQ(RES_ITEM_DISABLED, list.ApplyCurrent());
    list.mCurrentIndex = 2;
    EXPECT_EQ(RES_NO_CALLBACK_FUNC, list.ApplyCurrent());
    // A missing callback is reported ahead of the disabled state, so the order of the two checks
    // matters.
    list.mMenuItems[2].mDisabled = true;
    EXPECT_EQ(RES_NO_CALLBACK_FUNC, list.ApplyCurrent()) << "even disabled";
    EXPECT_EQ(std::vector<std::string>{"apply 0"}, s_log);
    EXPECT_EQ(&entries[2], list.GetCurrentElement());
    EXPECT_EQ(RES_NO_CALLBACK_FUNC, MenuList<Entry>().ApplyCurrent()) << "empty list";
}

TEST(MenuList, ASeventeenthEntryIsRefused)
{
    Entry entry{0};
    MenuList<Entry> list;
    for (int i = 0; i < MenuList<Entry>::kMaxItems; ++i)
        ASSERT_TRUE(list.AddItem(&entry, Apply));
    // Capturing starts after the list is full, so the message can only come from the refused add.
    zkCapturePrints prints;
    EXPECT_FALSE(list.AddItem(&entry, Apply));
    EXPECT_EQ(MenuList<Entry>::kMaxItems, list.mNumItemsAdded);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: menu list full"));
}
