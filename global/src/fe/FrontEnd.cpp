// Front-end event handlers and disc-error screens.
#include "global/src/fe/FrontEnd.h"

void FrontEnd::FEEventHandler(Event*, void*)
{
}

void FEAudioEventHandler(Event*, void*)
{
}

void DisplayDVDMessageOrvane(int)
{
}

void DVDAllClearOrvane(int)
{
}
