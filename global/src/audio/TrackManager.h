// The stream tracks (music, announcer, front end). (Stand-in until the audio lands.)
#pragma once

enum VOLUME_GROUP { VG_Effects = 0, VG_Music = 1, VG_Crowd = 2, VG_Voice = 3 };

class TrackManager {
public:
    void DestroyAllTracks();
    void CreateTrack(const char* name, VOLUME_GROUP group);

    int mNumTracks = 0;
};

extern TrackManager* g_pTrackManager;
