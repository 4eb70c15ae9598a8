// The slide chooser.
#include "global/src/fe/FESlideMenu.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPresentation.h"

// Items are only ever appended, so an index below m_size stays valid for the menu's life. Adding
// one neither shows a slide nor runs a callback; the first item is shown once UpdatePresentation
// is called.
bool FESlideMenu::AddMenuItem(const char* slideName, const Callback& callback)
{
    if (m_size >= kMaxItems) {
        zkPrintf("Error: slide menu full (%d items); \"%s\" not added\n", kMaxItems,
                 slideName != nullptr ? slideName : "");
        return false;
    }
    MenuItem& item = m_menuItems[m_size++];
    item.ItemSlide = slideName != nullptr ? zkStringLowerHash(slideName) : 0;
    item.ItemCBFuncs = callback;
    return true;
}

bool FESlideMenu::PrevItem()
{
    if (m_lockInput || m_size == 0)
        return false;
    // With four items and wrap-around, stepping back from item 0 goes to item 3. A single item
    // wraps onto itself, so its callback runs again and the step counts as done.
    if (m_currentSlide > 0)
        StepTo(static_cast<u8>(m_currentSlide - 1));
    else if (m_doWrapAround)
        StepTo(static_cast<u8>(m_size - 1));
    else
        return false;
    return true;
}

bool FESlideMenu::NextItem()
{
    if (m_lockInput || m_size == 0)
        return false;
    if (m_currentSlide + 1 < m_size)
        StepTo(static_cast<u8>(m_currentSlide + 1));
    else if (m_doWrapAround)
        StepTo(0);
    else
        return false;
    return true;
}

void FESlideMenu::SetSlideByIndex(u8 index)
{
    // The current index starts at 0, so asking for item 0 on a fresh menu does nothing.
    if (index == m_currentSlide || index >= m_size)
        return;
    m_currentSlide = index;
    // The callback comes first here, so it may prepare what the slide shows.
    m_menuItems[index].ItemCBFuncs();
    UpdatePresentation();
}

bool FESlideMenu::ApplyFunction()
{
    if (m_lockInput || m_currentSlide >= m_size || !m_menuItems[m_currentSlide].ItemCBFuncs)
        return false;
    m_menuItems[m_currentSlide].ItemCBFuncs();
    return true;
}

void FESlideMenu::UpdatePresentation()
{
    if (m_pMenuComp != nullptr && m_currentSlide < m_size)
        m_pMenuComp->SetActiveSlide(m_menuItems[m_currentSlide].ItemSlide);
}

void FESlideMenu::StepTo(u8 index)
{
    // The index changes before the callback runs, so a callback that reads m_currentSlide sees the
    // new item.
    m_currentSlide = index;
    UpdatePresentation();
    m_menuItems[index].ItemCBFuncs();
}
