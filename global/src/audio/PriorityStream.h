// The priority stream: pieces that must be heard over the stadium (special music and voice pieces the sound-event
// script asks for) on the track "Priority". Its first piece takes the crowd's chant stream and fades it out; the
// crowd gets it back when the track has nothing left to play. A music piece it interrupts comes back, looping,
// behind the new one.
#pragma once

#include "global/src/audio/TrackManager.h"

class PriorityStream {
public:
    // Ids of the two music pieces (group VG_Music, brought back after an interruption) and of the voice piece
    // (VG_Voice); other ids play in the track's own group.
    static constexpr u32 kMusicPieceA = 0x436e3953u;
    static constexpr u32 kMusicPieceB = 0x57cb5a12u;
    static constexpr u32 kVoicePiece = 0xe38b5407u;

    explicit PriorityStream(AudioStreamTrack::StreamTrack* pTrack) : m_Track(pTrack) {}

    // Volume 0-1, times in ms. The id 0xFFFFFFFF is queued instead of interrupting. Nothing with "no_stream".
    void PlayStream(u32 id, f32 volume, bool loop, u32 fadeIn, u32 fadeOut, const char* param);
    // The head stops and lets its rings go; resuming starts it again from its beginning with its fade-in.
    void FakePause(f32 time);
    void FakeResume();
    // The track's idle callback: the crowd gets its stream back.
    void TrackIdleCB();

    AudioStreamTrack::StreamTrack* GetTrack() const { return m_Track; }
    bool HasCrowdStream() const { return m_HasCrowdStream; }

private:
    AudioStreamTrack::StreamTrack* m_Track;
    bool m_HasCrowdStream = false;
};
