// A stream track: a queue of up to four streams of which the head plays.
#include "global/src/audio/TrackManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/audio/AudioLoader.h"

#include <algorithm>

namespace AudioStreamTrack {

using namespace QxAudioStreaming;

bool StreamsAllowed()
{
    return AudioLoader::gbStream;
}

StreamTrack::StreamTrack(TrackManagerBase* pMgr, u32 nameHash, VOLUME_GROUP group)
    : m_TrackMgr(pMgr), m_NameHash(nameHash), m_VolumeGroup(group)
{
}

bool StreamTrack::MakeEntry(u32 id, f32 volume, bool loop, u32 fadeIn, const char* param, VOLUME_GROUP group,
                            QUEUED_STREAM& out)
{
    char path[256];
    if (!m_TrackMgr->m_FileLookup.BuildPath(id, param, path, sizeof(path))) {
        zkPrintf("Error: stream 0x%08x is not in the stream name list; it is not played\n", id);
        return false;
    }
    StereoAudioStream* s = m_TrackMgr->NewStream();
    if (s == nullptr)
        return false;
    // The manager already owns the stream, so one that fails to open is handed back; kept, it
    // would take up one of the kMaxLiveStreams places.
    if (!s->Open(path)) {
        m_TrackMgr->DeleteStream(s);
        return false;
    }
    out = QUEUED_STREAM{};
    out.StreamId = id;
    out.pStream = s;
    out.FadeIn = std::min(fadeIn, kMaxFadeLength);
    // A volume outside 0-1 is clamped and the result cut to a whole number: 0.5 gives 63, 2.0
    // gives 127.
    out.StartVolume = static_cast<u32>(127.0f * std::clamp(volume, 0.0f, 1.0f));
    out.VolGroup = group != VG_Special ? group : m_VolumeGroup;
    out.Loop = loop;
    out.TrackOwnsStream = true;
    return true;
}

void StreamTrack::QueueStream(u32 id, f32 volume, bool loop, u32 fadeIn, const char* param, VOLUME_GROUP group)
{
    if (!StreamsAllowed())
        return;
    if (m_Count == kMaxQueuedStreams) {
        zkPrintf("Error: a stream track already holds %u streams; stream 0x%08x is not queued\n", kMaxQueuedStreams,
                 id);
        return;
    }
    QUEUED_STREAM entry;
    if (!MakeEntry(id, volume, loop, fadeIn, param, group, entry))
        return;
    m_QueuedStreams[m_Count++] = entry;
    if (m_State == 0)
        ProcessNewHeadStream();
}

void StreamTrack::PlayStream(u32 id, f32 volume, bool loop, u32 fadeIn, u32 fadeOut, const char* param,
                             VOLUME_GROUP group)
{
    if (!StreamsAllowed())
        return;
    QUEUED_STREAM entry;
    // The new stream is opened before the queue is touched, so a refused one leaves the current
    // head and its followers as they are.
    if (!MakeEntry(id, volume, loop, fadeIn, param, group, entry))
        return;
    if (m_State == 0 || m_Count == 0) {
        m_QueuedStreams[m_Count++] = entry;
        ProcessNewHeadStream();
        return;
    }
    // The streams waiting behind the head are dropped; the new one waits for the head's fade-out.
    while (m_Count > 1) {
        const QUEUED_STREAM dropped = m_QueuedStreams[m_Count - 1];
        --m_Count;
        StopStream(dropped.pStream, dropped.TrackOwnsStream);
    }
    // The entry goes in before the fade-out starts, because a silent head completes at once: the
    // completion then finds the new stream in slot 0 and starts it instead of reporting the track
    // idle.
    m_QueuedStreams[m_Count++] = entry;
    StereoAudioStream* head = m_QueuedStreams[0].pStream;
    StartQStreamFadeout(0, fadeOut, [this, head] {
        // The head may have left the queue by the time the fade ends, so it is looked up by
        // pointer, not by index.
        if (const s32 i = IndexOf(head); i >= 0)
            StopQStream(static_cast<u32>(i));
        ProcessNewHeadStream();
    });
}

void StreamTrack::AttachStream(StereoAudioStream* pStream, VOLUME_GROUP group, u32 id, u32 fadeIn, bool loop,
                               bool owns)
{
    if (m_State != 0 || !StreamsAllowed() || pStream == nullptr || m_Count == kMaxQueuedStreams)
        return;
    QUEUED_STREAM e;
    e.StreamId = id;
    e.pStream = pStream;
    e.FadeIn = std::min(fadeIn, kMaxFadeLength);
    e.StartVolume = std::min<u32>(pStream->GetVolume(), 127);
    e.VolGroup = group;
    e.Loop = loop;
    e.TrackOwnsStream = owns;
    // Marked as started, so Update leaves the playing stream alone instead of starting it from its
    // beginning.
    e.Started = true;
    m_QueuedStreams[m_Count++] = e;
    m_State = 1;
}

void StreamTrack::ProcessNewHeadStream()
{
    if (m_Count == 0) {
        GoIdle();
        return;
    }
    QUEUED_STREAM& h = m_QueuedStreams[0];
    StereoAudioStream* s = h.pStream;
    m_TrackMgr->m_FadeMgr.AddFade(s, 0, h.StartVolume, h.VolGroup, h.FadeIn, Callback());
    // Silent before Start, so nothing is heard at an old level before the fade's first step.
    s->SetVolume(0);
    s->SetLoop(h.Loop);
    s->SetReleaseOnStop(true);
    s->Start();
    h.Started = true;
    m_State = 1;
}

void StreamTrack::GoIdle()
{
    // Both StopQStream and ProcessNewHeadStream come here for an empty queue; this test lets the
    // callback run once per change from active to idle.
    if (m_State == 0)
        return;
    // Set before the callback runs, so that a stream queued inside it finds the track idle and
    // starts at once.
    m_State = 0;
    // The callback may queue again: it gets a copy, so replacing the callback inside it is harmless.
    const Callback idle = m_IdleCallback;
    idle();
}

void StreamTrack::StopStream(StereoAudioStream* pStream, bool destroy)
{
    pStream->SetReleaseOnStop(true);
    pStream->Stop();
    // The fade goes before the stream is handed over for deletion, or the fade manager would keep
    // a pointer to it.
    m_TrackMgr->m_FadeMgr.RemoveFade(pStream);
    if (destroy)
        m_TrackMgr->DeleteStream(pStream);
}

s32 StreamTrack::IndexOf(const StereoAudioStream* pStream) const
{
    for (u32 i = 0; i < m_Count; ++i)
        if (m_QueuedStreams[i].pStream == pStream)
            return static_cast<s32>(i);
    return -1;
}

// Removes one entry and closes the gap without starting the next head; the caller or a later
// Update does that. The entry is copied first because the shift overwrites its slot: with A, B, C
// and index 0 the queue becomes B, C.
void StreamTrack::StopQStream(u32 index)
{
    if (index >= m_Count)
        return;
    const QUEUED_STREAM e = m_QueuedStreams[index];
    std::copy(m_QueuedStreams + index + 1, m_QueuedStreams + m_Count, m_QueuedStreams + index);
    --m_Count;
    StopStream(e.pStream, e.TrackOwnsStream);
    if (m_Count == 0)
        GoIdle();
}

// `index` must lie below m_Count. A fade already running is redirected from its current level,
// otherwise a new one starts from the stream's volume; at volume 0 `done` runs before this
// returns, so callers must have the queue ready.
void StreamTrack::StartQStreamFadeout(u32 index, u32 time, const Callback& done)
{
    StereoAudioStream* s = m_QueuedStreams[index].pStream;
    FadeManager& fades = m_TrackMgr->m_FadeMgr;
    if (fades.ChangeFade(s, 0, time, done))
        return;
    if (s->GetVolume() > 0)
        fades.AddFade(s, s->GetVolume(), 0, m_VolumeGroup, time, done);
    else
        done();
}

void StreamTrack::Stop(u32 fade)
{
    if (m_InFakePause)
        return;
    if (fade == 0) {
        while (m_Count > 0)
            StopQStream(0);
        return;
    }
    // Every stream fades out and then stops; the list is copied as completions may run at once.
    StereoAudioStream* streams[kMaxQueuedStreams];
    const u32 count = m_Count;
    for (u32 i = 0; i < count; ++i)
        streams[i] = m_QueuedStreams[i].pStream;
    for (u32 i = 0; i < count; ++i) {
        StereoAudioStream* s = streams[i];
        // Looked up afresh each time, as a completion that ran at once shifts the rest: when A of
        // A, B is silent, B has moved from slot 1 to 0.
        const s32 at = IndexOf(s);
        if (at < 0)
            continue;
        StartQStreamFadeout(static_cast<u32>(at), fade, [this, s] {
            if (const s32 j = IndexOf(s); j >= 0)
                StopQStream(static_cast<u32>(j));
        });
    }
}

void StreamTrack::StopHead(u32 fade)
{
    if (m_Count == 0)
        return;
    if (fade == 0) {
        StopQStream(0);
        return;
    }
    StereoAudioStream* head = m_QueuedStreams[0].pStream;
    StartQStreamFadeout(0, fade, [this, head] {
        if (const s32 i = IndexOf(head); i >= 0)
            StopQStream(static_cast<u32>(i));
        ProcessNewHeadStream();
    });
}

void StreamTrack::Pause(f32, bool keepPlaying)
{
    m_InFakePause = true;
    if (m_Count == 0)
        return;
    StereoAudioStream* s = m_QueuedStreams[0].pStream;
    m_TrackMgr->m_FadeMgr.RemoveFade(s);
    if (!keepPlaying) {
        s->SetReleaseOnStop(true);
        s->Stop();
    }
}

void StreamTrack::Resume()
{
    m_InFakePause = false;
    ProcessNewHeadStream();
}

void StreamTrack::Update(f32)
{
    // A paused head may be at rest without having played out; without this test it would be taken
    // off the queue and Resume could not restart it.
    if (m_InFakePause || m_Count == 0)
        return;
    const QUEUED_STREAM& h = m_QueuedStreams[0];
    if (!h.Started) {
        ProcessNewHeadStream();
        return;
    }
    if (h.pStream->GetState() <= SS_Initd) {
        StopQStream(0);
        ProcessNewHeadStream();
    }
}

void StreamTrack::Clear()
{
    // Emptied first, since stopping the last stream calls GoIdle, and the owner must not hear of
    // it or queue again inside the loop.
    m_IdleCallback = Callback();
    m_InFakePause = false;
    while (m_Count > 0)
        StopQStream(0);
    m_State = 0;
}

void StreamTrack::DropStream(const StereoAudioStream* pStream)
{
    if (const s32 i = IndexOf(pStream); i >= 0)
        StopQStream(static_cast<u32>(i));
}

void StreamTrack::ApplyMasterVolume(VOLUME_GROUP group, f32 master)
{
    if (m_Count == 0)
        return;
    const QUEUED_STREAM& h = m_QueuedStreams[0];
    if (h.VolGroup != group || m_TrackMgr->m_FadeMgr.HasFade(h.pStream))
        return;
    // Scaled from the start volume, not the current level, so repeated changes don't add up: 100
    // at a master of 0.5 gives 50 each time.
    h.pStream->SetVolume(static_cast<u32>(master * static_cast<f32>(h.StartVolume)));
}

} // namespace AudioStreamTrack
