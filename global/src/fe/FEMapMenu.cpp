// The map menu.
#include "global/src/fe/FEMapMenu.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEAudio.h"

// Keeps a fixed table of icons and walks a selection through it by following the neighbour ids
// stored in the selected item. Find turns an id into a table index, and the selection itself is
// held as such an index. Changing an active flag leads to Colour, which works out the icon's
// colour again, while a move or a new selection ends in UpdateHighlighter, which copies the
// selected icon's position. The sounds below are indexed by NavDirection, so their order must stay
// right, left, down, up.
const char* const NavDirection2SoundMap[NUM_DIRS] = {"sfx_option_scroll_right", "sfx_option_scroll_left",
                                                     "sfx_option_scroll_down", "sfx_option_scroll_up"};

s32 FEMapMenu::AddItem(s32 itemId, TLInstance* icon, s32 left, s32 right, s32 up, s32 down, bool active)
{
    if (m_numItems >= kMaxItems) {
        zkPrintf("Error: map menu full (%d items); item %d not added\n", kMaxItems, itemId);
        return -1;
    }
    const s32 index = m_numItems++;
    ItemEntry& item = m_items[index];
    // The values follow the field order of ItemEntry (left, right, up, down), which differs from
    // the NavDirection order.
    item = {itemId, icon, active, left, right, up, down};
    Colour(item);
    return index;
}

s32 FEMapMenu::Find(s32 itemId) const
{
    for (s32 i = 0; i < m_numItems; ++i)
        if (m_items[i].ItemID == itemId)
            return i;
    return -1;
}

void FEMapMenu::Colour(const ItemEntry& item) const
{
    if (item.Icon == nullptr)
        return;
    // Starting from the library object's colour keeps repeated calls from darkening the icon
    // further: a channel of 200 at 0.333 gives 66 each time, the fraction being cut off. Alpha is
    // left alone.
    const FELibObject* lib = item.Icon->GetLibRefObject();
    zkColour c = lib != nullptr ? lib->m_attributes.colour : *item.Icon->GetColour();
    if (!item.Active)
        for (int i = 0; i < 3; ++i)
            c.c[i] = static_cast<u8>(static_cast<f32>(c.c[i]) * m_disabledMultColor);
    item.Icon->SetAssetColour(c);
}

void FEMapMenu::SetItemActive(s32 itemId, bool active)
{
    const s32 i = Find(itemId);
    if (i < 0)
        return;
    m_items[i].Active = active;
    Colour(m_items[i]);
}

void FEMapMenu::SetAllItemsActive()
{
    for (s32 i = 0; i < m_numItems; ++i)
        m_items[i].Active = true;
    UpdateAllItems();
}

bool FEMapMenu::IsItemActive(s32 itemId) const
{
    const s32 i = Find(itemId);
    return i >= 0 && m_items[i].Active;
}

bool FEMapMenu::IsSelectedItemActive() const
{
    return m_currentSelectIndex >= 0 && m_currentSelectIndex < m_numItems && m_items[m_currentSelectIndex].Active;
}

s32 FEMapMenu::GetSelectedItem() const
{
    return m_currentSelectIndex >= 0 && m_currentSelectIndex < m_numItems ? m_items[m_currentSelectIndex].ItemID : -1;
}

void FEMapMenu::SetSelectedItem(s32 itemId)
{
    const s32 i = Find(itemId);
    if (i >= 0)
        m_currentSelectIndex = static_cast<s8>(i);
    UpdateHighlighter();
}

// Swaps the pointer without touching colours or the highlighter; the next Update places the
// highlighter on the new icon.
void FEMapMenu::ChangeItem(s32 itemId, TLInstance* icon)
{
    const s32 i = Find(itemId);
    if (i >= 0)
        m_items[i].Icon = icon;
}

bool FEMapMenu::Move(NavDirection direction, bool playSound)
{
    if (m_currentSelectIndex < 0 || m_currentSelectIndex >= m_numItems)
        return false;
    const ItemEntry& from = m_items[m_currentSelectIndex];
    // Listed in NavDirection order so that the direction is the index: DIR_DOWN is 2 and picks
    // from.Down.
    const s32 neighbours[NUM_DIRS] = {from.Right, from.Left, from.Down, from.Up};
    const s32 to = neighbours[direction];
    if (to == -1)
        return false;
    const s32 i = Find(to);
    if (i >= 0)
        m_currentSelectIndex = static_cast<s8>(i);
    UpdateHighlighter();
    if (playSound && m_makeSounds)
        FEAudio::PlayAnimAudioEvent(NavDirection2SoundMap[direction], false);
    return true;
}

void FEMapMenu::UpdateHighlighter()
{
    if (m_highlighter == nullptr || m_currentSelectIndex < 0 || m_currentSelectIndex >= m_numItems)
        return;
    const TLInstance* icon = m_items[m_currentSelectIndex].Icon;
    if (icon == nullptr)
        return;
    const zkVector3* p = icon->GetPosition();
    m_highlighter->SetAssetPosition(p->x, p->y, p->z);
}

void FEMapMenu::UpdateAllItems()
{
    for (s32 i = 0; i < m_numItems; ++i)
        Colour(m_items[i]);
}
