// The sound-event script's queue of crowd and announcer reactions. (Stand-in until the audio lands.)
#pragma once

class AudioScriptEventMgr {
public:
    static void Init();
    static void Purge();
};
