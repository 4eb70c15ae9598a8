// Stream tracks: music, announcer lines and other long sounds played as disc streams on named tracks. A track is
// a queue of up to four streams of which only the head plays; a new stream waits or replaces the head with a
// fade-out; when the head ends the next starts with its fade-in; when the queue runs empty the owner hears of it
// through the idle callback. The manager owns up to three tracks, the fades of their streams, the streams
// themselves and the list that turns a stream id into a file name. Only the frame loop (the audio task) calls in
// here; ring refills happen in the kit's pump and touch neither tracks nor fades.
#pragma once

#include "engine/global/src/core/zkFunction.h"
#include "engine/qorra/src/plataudio/QxStream.h"
#include "global/src/audio/Audio.h"

#include <memory>
#include <vector>

using VOLUME_GROUP = Audio::MasterVolume::VOLUME_GROUP;
using enum Audio::MasterVolume::VOLUME_GROUP;

namespace AudioStreamTrack {

using QxAudioStreaming::StereoAudioStream;
using Callback = Function<void()>;

constexpr u32 kMaxQueuedStreams = 4;
constexpr u32 kMaxFadeLength = 16383;   // milliseconds
constexpr u32 kMaxFileName = 237;       // characters of a stream's name after "audio/data/streams/"
constexpr u32 kMaxLiveStreams = 16;     // streams of the manager queued or waiting to be destroyed
constexpr u32 kNoStreamId = 0xFFFFFFFFu; // a stream handed over by its owner

// The stream-name list: stream id (the lower-case hash of a key) to file name, sorted by id.
class StreamFileLookup {
public:
    // Expands a file name's parameter into `out` (at most size - 1 characters); false writes nothing.
    using ParamCB = Function<bool(const char* param, char* out, u32 size)>;

    // Reads "audio/data/streams/StreamNames.txt"-style ini text: each entry whose value is text (not a number
    // or a bool) is a stream. A missing file gives an empty list.
    void Load(const char* pPath);
    void LoadFromText(const char* pText);
    void Clear();
    // The file name of a stream id, or null.
    const char* Find(u32 id) const;
    // "audio/data/streams/" and the stream's file name, its "%xx" placeholder replaced by the expansion of
    // `param` (nothing when it cannot be expanded). False for an unknown id.
    bool BuildPath(u32 id, const char* param, char* pOut, u32 size) const;
    void SetParamCB(const ParamCB& cb) { m_ParamCB = cb; }
    u32 GetStreamCount() const { return static_cast<u32>(m_Lookup.size()); }

private:
    struct STREAM_FILE_LOOKUP {
        u32 NameHash;
        u32 NameOffset;  // into m_Strings
    };
    ParamCB m_ParamCB;
    std::vector<STREAM_FILE_LOOKUP> m_Lookup;
    std::vector<char> m_Strings;
};

// Volume fades of streams, stepped by the manager once a frame.
class FadeManager {
public:
    // A fade at the end of the list from `start` to `end` (0-127) over `length` ms (0: one frame, at most
    // kMaxFadeLength); the completion runs once it arrives.
    void AddFade(StereoAudioStream* pStream, u32 start, u32 end, VOLUME_GROUP group, u32 length,
                 const Callback& done);
    // Redirects the stream's first fade to `end` over `length` from its current level, with a new completion
    // (run at once when the level is already there). False when the stream has no fade.
    bool ChangeFade(StereoAudioStream* pStream, u32 end, u32 length, const Callback& done);
    // Removes the stream's fades without their completions.
    void RemoveFade(const StereoAudioStream* pStream);
    bool HasFade(const StereoAudioStream* pStream) const;
    void SetFrameTime(f32 milliseconds) { m_dT = milliseconds; }
    // Steps every fade by the frame's time; completions run after their fade left the list.
    void Update();
    u32 GetNumFades() const;
    void Clear() { m_Fades.clear(); }

private:
    struct STREAM_FADE_CTRL {
        Callback Done;
        StereoAudioStream* pStream = nullptr;  // null: removed
        f32 Interp = 0.0f;
        u32 FadeLength = 0;
        u32 StartVol = 0;
        u32 EndVol = 0;
        VOLUME_GROUP VolumeGroup = VG_Special;
    };
    static u32 Level(const STREAM_FADE_CTRL& f);
    std::vector<STREAM_FADE_CTRL> m_Fades;
    f32 m_dT = 0.0f;
};

class TrackManagerBase;

// Whether streams may play: false with the switch "no_stream".
bool StreamsAllowed();

class StreamTrack {
public:
    struct QUEUED_STREAM {
        u32 StreamId = kNoStreamId;
        StereoAudioStream* pStream = nullptr;
        u32 FadeIn = 0;        // ms, at most kMaxFadeLength
        u32 StartVolume = 0;   // 0-127
        VOLUME_GROUP VolGroup = VG_Special;
        bool Loop = false;
        bool TrackOwnsStream = true;
        bool Started = false;  // made head and started (a head back at rest has played out)
    };

    StreamTrack(TrackManagerBase* pMgr, u32 nameHash, VOLUME_GROUP group);
    StreamTrack(const StreamTrack&) = delete;
    StreamTrack& operator=(const StreamTrack&) = delete;

    // Times are milliseconds, volumes 0-1, group VG_Special takes the track's own. Nothing with "no_stream".
    // An unknown id, a missing file or a full queue is refused with "Error: ".
    void QueueStream(u32 id, f32 volume, bool loop, u32 fadeIn, const char* param, VOLUME_GROUP group);
    // Plays the stream next: the streams waiting behind the head are dropped and the head fades out.
    void PlayStream(u32 id, f32 volume, bool loop, u32 fadeIn, u32 fadeOut, const char* param, VOLUME_GROUP group);
    // Hands a playing stream to an idle track as its head (not restarted).
    void AttachStream(StereoAudioStream* pStream, VOLUME_GROUP group, u32 id, u32 fadeIn, bool loop, bool owns);
    // Nothing while paused. 0 stops every stream at once; otherwise each fades out and then stops.
    void Stop(u32 fade);
    // Stops the head (0: at once, the next starting at the next update) or fades it out and starts the next.
    void StopHead(u32 fade);
    // The head's fade is dropped; unless keepPlaying its stream stops and lets its rings go. `time` is unused.
    void Pause(f32 time, bool keepPlaying);
    // Starts the head again from its beginning with its fade-in.
    void Resume();
    void Update(f32 dt);
    // Stops everything at once and forgets the queue and the idle callback.
    void Clear();
    // Lets go of a stream the track was handed (stopped, not destroyed), wherever it waits.
    void DropStream(const StereoAudioStream* pStream);

    void SetIdleCallback(const Callback& cb) { m_IdleCallback = cb; }
    bool IsActive() const { return m_State != 0; }
    bool IsPaused() const { return m_InFakePause; }
    u32 GetQueueLength() const { return m_Count; }
    const QUEUED_STREAM* GetEntry(u32 i) const { return i < m_Count ? &m_QueuedStreams[i] : nullptr; }
    u32 GetNameHash() const { return m_NameHash; }
    VOLUME_GROUP GetVolumeGroup() const { return m_VolumeGroup; }
    // The head's start volume applied at the master volume of its group, unless a fade runs on it.
    void ApplyMasterVolume(VOLUME_GROUP group, f32 master);

private:
    // Builds the entry of a new stream (the stream opened, not started); false when refused.
    bool MakeEntry(u32 id, f32 volume, bool loop, u32 fadeIn, const char* param, VOLUME_GROUP group,
                   QUEUED_STREAM& out);
    void ProcessNewHeadStream();
    void StopStream(StereoAudioStream* pStream, bool destroy);
    void StopQStream(u32 index);
    s32 IndexOf(const StereoAudioStream* pStream) const;
    void StartQStreamFadeout(u32 index, u32 time, const Callback& done);
    void GoIdle();

    TrackManagerBase* m_TrackMgr;
    QUEUED_STREAM m_QueuedStreams[kMaxQueuedStreams];
    u32 m_Count = 0;
    u32 m_NameHash;
    bool m_InFakePause = false;
    u32 m_State = 0;  // 0 idle, 1 active
    VOLUME_GROUP m_VolumeGroup;
    Callback m_IdleCallback;
};

class TrackManagerBase {
public:
    TrackManagerBase();
    virtual ~TrackManagerBase();
    // Steps the fades, the tracks (Update) and destroys the streams waiting on the delete list once safe.
    virtual void Update(f32 dt);

    StreamFileLookup m_FileLookup;
    FadeManager m_FadeMgr;

    // A new stream of the manager, or null (reported) when kMaxLiveStreams live.
    StereoAudioStream* NewStream();
    // Destroys a stream once it is safe to; the manager's own streams only.
    void DeleteStream(StereoAudioStream* pStream);
    u32 GetLiveStreams() const { return static_cast<u32>(m_Streams.size()); }

protected:
    void PurgeDeleteList(bool wait);
    // Destroys every stream now, each after its read in progress (bounded), so none keeps its file open. The
    // tracks must have let go of them first.
    void DestroyStreams();

private:
    std::vector<std::unique_ptr<StereoAudioStream>> m_Streams;
    std::vector<StereoAudioStream*> m_StreamDeleteList;
};

// Up to N tracks sorted by the lower-case hash of their names.
template <u32 N>
class TrackManager : public TrackManagerBase {
public:
    ~TrackManager() override;
    // A track of that name (the existing one when it exists already); null when all N exist (reported).
    virtual StreamTrack* CreateTrack(const char* pName, VOLUME_GROUP group);
    virtual void DestroyAllTracks();
    virtual StreamTrack* GetTrack(u32 nameHash);
    virtual void StopAllTracks(u32 fade);
    // Every track emptied at once (a paused one too) and every stream destroyed with its file closed: what the
    // audio's shutdown needs before the file system starts again. The tracks stay.
    void DestroyAllStreams();
    virtual void OnMasterVolumeChange(VOLUME_GROUP group);
    void Update(f32 dt) override;
    // Every track lets go of a stream its owner is about to destroy.
    void DropStream(const StereoAudioStream* pStream);
    u32 GetNumTracks() const { return static_cast<u32>(m_Tracks.size()); }
    StreamTrack* GetTrack(const char* pName);

private:
    std::vector<std::unique_ptr<StreamTrack>> m_Tracks;
};

} // namespace AudioStreamTrack

using TrackManager = AudioStreamTrack::TrackManager<3>;
// The audio layer's manager.
extern TrackManager* g_pTrackManager;
