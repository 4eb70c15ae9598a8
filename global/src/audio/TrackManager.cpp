// Stream track stand-in.
#include "global/src/audio/TrackManager.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
TrackManager s_tracks;
}

TrackManager* g_pTrackManager = &s_tracks;

void TrackManager::DestroyAllTracks()
{
    zkCallTrace::Record("TrackManager::DestroyAllTracks");
    mNumTracks = 0;
}

void TrackManager::CreateTrack(const char*, VOLUME_GROUP group)
{
    zkCallTrace::Record("TrackManager::CreateTrack", static_cast<float>(group));
    ++mNumTracks;
}
