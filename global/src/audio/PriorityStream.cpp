// The priority stream.
#include "global/src/audio/PriorityStream.h"

#include "global/src/audio/CrowdMood.h"

using namespace AudioStreamTrack;
using namespace QxAudioStreaming;

namespace {

bool IsMusicPiece(u32 id)
{
    return id == PriorityStream::kMusicPieceA || id == PriorityStream::kMusicPieceB;
}

} // namespace

// The crowd's stream is taken on the first call only. m_HasCrowdStream then stays set until
// TrackIdleCB, so later pieces skip the chant handling and go straight to the track.
void PriorityStream::PlayStream(u32 id, f32 volume, bool loop, u32 fadeIn, u32 fadeOut, const char* param)
{
    if (!StreamsAllowed() || m_Track == nullptr)
        return;
    if (!m_HasCrowdStream) {
        StereoAudioStream* chant = CrowdMood::LockStream();
        // A null chant is read as SS_New, which matches neither branch below, so it is never
        // dereferenced.
        const STREAM_STATE state = chant != nullptr ? chant->GetState() : SS_New;
        if (state == SS_Playing && fadeOut > 0 && !m_Track->IsActive()) {
            // The chant fades out as the track's head; the piece follows it.
            m_Track->AttachStream(chant, VG_Special, kNoStreamId, 0, false, false);
            m_Track->StopHead(fadeOut);
        } else if (state == SS_Playing || state == SS_Warming || state == SS_Warm) {
            // Stopped at once: with no fade the idle track would hand the stream straight back.
            chant->SetReleaseOnStop(true);
            chant->Stop();
        }
        m_HasCrowdStream = true;
    }
    const StreamTrack::QUEUED_STREAM* head = m_Track->GetEntry(0);
    // Copied before the track is touched, because the calls below may change the entry; afterwards
    // head is only tested against null.
    const StreamTrack::QUEUED_STREAM was = head != nullptr ? *head : StreamTrack::QUEUED_STREAM{};
    const VOLUME_GROUP group = IsMusicPiece(id) ? VG_Music : id == kVoicePiece ? VG_Voice : VG_Special;
    if (id == kNoStreamId)
        m_Track->QueueStream(id, volume, loop, fadeIn, param, group);
    else
        m_Track->PlayStream(id, volume, loop, fadeIn, fadeOut, param, group);
    // An interrupted music piece goes back behind the new one. StartVolume is on a 0-127 scale
    // while QueueStream takes 0-1, so a stored 127 returns as 1.0. A chant attached above has no
    // music id and is not queued again.
    if (head != nullptr && IsMusicPiece(was.StreamId))
        m_Track->QueueStream(was.StreamId, static_cast<f32>(was.StartVolume) / 127.0f, true, was.FadeIn, nullptr,
                             VG_Music);
}

void PriorityStream::FakePause(f32 time)
{
    if (m_Track != nullptr)
        m_Track->Pause(time, false);
}

void PriorityStream::FakeResume()
{
    if (m_Track != nullptr)
        m_Track->Resume();
}

void PriorityStream::TrackIdleCB()
{
    CrowdMood::UnlockStream();
    m_HasCrowdStream = false;
}
