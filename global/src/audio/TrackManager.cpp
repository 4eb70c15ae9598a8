// The stream track manager: its streams, their delete list and the tracks.
#include "global/src/audio/TrackManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"

#include <algorithm>

namespace AudioStreamTrack {

TrackManagerBase::TrackManagerBase() = default;

TrackManagerBase::~TrackManagerBase()
{
    // The derived destructor has cleared the tracks by now, so the streams they owned wait on this
    // list; `true` destroys them without asking SafeToPurge.
    PurgeDeleteList(true);
}

StereoAudioStream* TrackManagerBase::NewStream()
{
    // Streams on the delete list still count until they are purged.
    if (m_Streams.size() >= kMaxLiveStreams) {
        zkPrintf("Error: %u streams are in use; no stream is started\n", kMaxLiveStreams);
        return nullptr;
    }
    m_Streams.push_back(std::make_unique<StereoAudioStream>(PlatAudio::GetStreamBufferMgr()));
    return m_Streams.back().get();
}

void TrackManagerBase::DeleteStream(StereoAudioStream* pStream)
{
    // A stream listed twice would be destroyed at its first entry, and the second would leave
    // PurgeDeleteList a dangling pointer.
    if (pStream != nullptr && std::find(m_StreamDeleteList.begin(), m_StreamDeleteList.end(), pStream) ==
                                  m_StreamDeleteList.end())
        m_StreamDeleteList.push_back(pStream);
}

void TrackManagerBase::PurgeDeleteList(bool wait)
{
    // `i` moves on only past a stream that stays; after an erase the next one has shifted into its
    // place.
    for (size_t i = 0; i < m_StreamDeleteList.size();) {
        StereoAudioStream* s = m_StreamDeleteList[i];
        if (!wait && !s->SafeToPurge()) {
            ++i;
            continue;
        }
        // Done while the stream still exists, so that no fade goes on to step a destroyed one.
        m_FadeMgr.RemoveFade(s);
        // The destructor stops the stream and waits, bounded, for a read in progress.
        m_Streams.erase(std::remove_if(m_Streams.begin(), m_Streams.end(),
                                       [s](const std::unique_ptr<StereoAudioStream>& p) { return p.get() == s; }),
                        m_Streams.end());
        m_StreamDeleteList.erase(m_StreamDeleteList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TrackManagerBase::DestroyStreams()
{
    for (const auto& s : m_Streams)
        m_FadeMgr.RemoveFade(s.get());
    // The list only borrows pointers that m_Streams owns, so it is emptied before they go stale.
    m_StreamDeleteList.clear();
    m_Streams.clear();
}

void TrackManagerBase::Update(f32 dt)
{
    // `dt` is in seconds and fades count milliseconds: 0.02 becomes 20. It is set first because
    // the update steps by it.
    m_FadeMgr.SetFrameTime(1000.0f * dt);
    m_FadeMgr.Update();
}

// ---- TrackManager ----------------------------------------------------------------------------------------------

template <u32 N>
TrackManager<N>::~TrackManager()
{
    // The tracks are emptied here, while the base's fade manager and streams that Clear uses still
    // exist.
    for (const auto& t : m_Tracks)
        t->Clear();
    m_Tracks.clear();
}

template <u32 N>
StreamTrack* TrackManager<N>::CreateTrack(const char* pName, VOLUME_GROUP group)
{
    zkCallTrace::Record("TrackManager::CreateTrack", static_cast<f32>(group));
    const u32 hash = zkStringLowerHash(pName != nullptr ? pName : "");
    // An existing track keeps the group it was made with; `group` is ignored for it.
    if (StreamTrack* existing = GetTrack(hash))
        return existing;
    if (m_Tracks.size() >= N) {
        zkPrintf("Error: all %u stream tracks exist; \"%s\" is not made\n", N, pName != nullptr ? pName : "");
        return nullptr;
    }
    auto track = std::make_unique<StreamTrack>(this, hash, group);
    StreamTrack* p = track.get();
    // Inserting at the sorted place keeps the order that GetTrack's binary search needs.
    const auto at = std::lower_bound(m_Tracks.begin(), m_Tracks.end(), hash,
                                     [](const std::unique_ptr<StreamTrack>& t, u32 h) { return t->GetNameHash() < h; });
    m_Tracks.insert(at, std::move(track));
    return p;
}

template <u32 N>
void TrackManager<N>::DestroyAllTracks()
{
    zkCallTrace::Record("TrackManager::DestroyAllTracks");
    for (const auto& t : m_Tracks)
        t->Clear();
    m_Tracks.clear();
}

template <u32 N>
StreamTrack* TrackManager<N>::GetTrack(u32 nameHash)
{
    const auto at = std::lower_bound(m_Tracks.begin(), m_Tracks.end(), nameHash,
                                     [](const std::unique_ptr<StreamTrack>& t, u32 h) { return t->GetNameHash() < h; });
    return at != m_Tracks.end() && (*at)->GetNameHash() == nameHash ? at->get() : nullptr;
}

template <u32 N>
StreamTrack* TrackManager<N>::GetTrack(const char* pName)
{
    return GetTrack(zkStringLowerHash(pName != nullptr ? pName : ""));
}

template <u32 N>
void TrackManager<N>::StopAllTracks(u32 fade)
{
    for (const auto& t : m_Tracks)
        t->Stop(fade);
}

template <u32 N>
void TrackManager<N>::DestroyAllStreams()
{
    // Clear, unlike Stop, also empties a paused track. It comes before DestroyStreams, as stopping
    // an entry uses its stream.
    for (const auto& t : m_Tracks)
        t->Clear();
    DestroyStreams();
}

template <u32 N>
void TrackManager<N>::OnMasterVolumeChange(VOLUME_GROUP group)
{
    const f32 master = group == VG_Music || group == VG_SFX || group == VG_Voice
                           ? Audio::MasterVolume::GetVolume(group)
                           : 1.0f;
    for (const auto& t : m_Tracks)
        t->ApplyMasterVolume(group, master);
}

template <u32 N>
void TrackManager<N>::DropStream(const StereoAudioStream* pStream)
{
    for (const auto& t : m_Tracks)
        t->DropStream(pStream);
}

template <u32 N>
void TrackManager<N>::Update(f32 dt)
{
    // Fades step first, so their completions have changed the queues before the tracks look at
    // their heads; the purge comes last so that streams let go this frame can be destroyed in it.
    TrackManagerBase::Update(dt);
    for (const auto& t : m_Tracks)
        t->Update(dt);
    PurgeDeleteList(false);
}

// The member templates are defined here and not in the header, so another track count needs an
// instantiation of its own beside this one.
template class TrackManager<3>;

} // namespace AudioStreamTrack

// Never destroyed: its streams would otherwise outlive the sound kit and the file system at exit.
TrackManager* g_pTrackManager = new TrackManager;
