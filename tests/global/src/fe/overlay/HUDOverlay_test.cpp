// The heads-up display stand-in posts its event through the real event manager.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/gevent/GameEvents.h"

#include <gtest/gtest.h>

namespace {

u32 s_lastEvent = 0;
u32 s_events = 0;
void Handler(Event* event, void*)
{
    s_lastEvent = event->m_uEventID;
    ++s_events;
}

TEST(HUDOverlay, ShowingThePowerupsPostsEvent89)
{
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(8, 64);
    g_pEventManager->AddEventHandler(Handler, nullptr, 0xFFFFFFFFu);
    s_events = 0;
    HUDOverlay::DisplayPowerUps();
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1u, s_events);
    EXPECT_EQ(static_cast<u32>(GE_POWERUP_DISPLAY_SHOWN), s_lastEvent);
    EventManager::Destroy();
    EventManager::SetSetupDestArray(nullptr);
}

} // namespace
