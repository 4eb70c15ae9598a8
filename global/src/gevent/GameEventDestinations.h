// The game's event destination table: which handler groups (mask bits) receive each of the 90 game events.
#pragma once

class EventManager;

constexpr unsigned kNumGameEvents = 90;

// Installed on the event manager before it is created; the manager calls it from Create.
void SetupGameEventDestinations(EventManager& manager);
