// Volume fades of the tracks' streams.
#include "global/src/audio/TrackManager.h"

#include <algorithm>
#include <cmath>

namespace AudioStreamTrack {

// Moves the volume of streams from one level to another over a length of time and calls a callback
// on arrival. AddFade appends an entry, ChangeFade turns a running one towards a new end, and
// Update steps them all by m_dT. A null pStream marks an entry as removed, and Update erases such
// entries at its end.
void FadeManager::AddFade(StereoAudioStream* pStream, u32 start, u32 end, VOLUME_GROUP group, u32 length,
                          const Callback& done)
{
    if (pStream == nullptr)
        return;
    STREAM_FADE_CTRL f;
    f.Done = done;
    f.pStream = pStream;
    f.FadeLength = std::min(length, kMaxFadeLength);
    f.StartVol = std::min<u32>(start, 127);
    f.EndVol = std::min<u32>(end, 127);
    f.VolumeGroup = group;
    m_Fades.push_back(f);
}

u32 FadeManager::Level(const STREAM_FADE_CTRL& f)
{
    // The difference is taken signed, since a falling fade would wrap in u32: from 100 to 20 at
    // Interp 0.25 gives 100 - 20 = 80.
    return static_cast<u32>(static_cast<s32>(f.StartVol) +
                            static_cast<s32>(f.Interp * (static_cast<s32>(f.EndVol) - static_cast<s32>(f.StartVol))));
}

bool FadeManager::ChangeFade(StereoAudioStream* pStream, u32 end, u32 length, const Callback& done)
{
    const auto it = std::find_if(m_Fades.begin(), m_Fades.end(),
                                 [pStream](const STREAM_FADE_CTRL& f) { return f.pStream == pStream; });
    if (it == m_Fades.end())
        return false;
    const u32 level = Level(*it);
    end = std::min<u32>(end, 127);
    // Already at the target, so the new callback runs at once and the replaced one is dropped
    // uncalled.
    if (level == end) {
        it->pStream = nullptr;
        done();
        return true;
    }
    it->Done = done;
    it->StartVol = level;
    it->EndVol = end;
    it->FadeLength = std::min(length, kMaxFadeLength);
    it->Interp = 0.0f;
    return true;
}

void FadeManager::RemoveFade(const StereoAudioStream* pStream)
{
    // Only marks the entry, without calling its callback, so a callback may do this while Update
    // is looping.
    for (STREAM_FADE_CTRL& f : m_Fades)
        if (f.pStream == pStream)
            f.pStream = nullptr;
}

bool FadeManager::HasFade(const StereoAudioStream* pStream) const
{
    return pStream != nullptr && std::any_of(m_Fades.begin(), m_Fades.end(),
                                             [pStream](const STREAM_FADE_CTRL& f) { return f.pStream == pStream; });
}

u32 FadeManager::GetNumFades() const
{
    return static_cast<u32>(
        std::count_if(m_Fades.begin(), m_Fades.end(), [](const STREAM_FADE_CTRL& f) { return f.pStream != nullptr; }));
}

void FadeManager::Update()
{
    // Completions may add and remove fades: entries are reached by index, removed ones only marked, and fades
    // added during the step wait for the next frame.
    const size_t count = m_Fades.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_Fades[i].pStream == nullptr)
            continue;
        STREAM_FADE_CTRL& f = m_Fades[i];
        // A zero length arrives on its first step and avoids the division.
        f.Interp = f.FadeLength == 0 ? 1.0f : std::min(1.0f, f.Interp + m_dT / static_cast<f32>(f.FadeLength));
        const bool arrived = std::fabs(f.Interp - 1.0f) < 0.0001f;
        if (arrived)
            f.Interp = 1.0f;
        const f32 master = Audio::MasterVolume::GetVolume(f.VolumeGroup);
        f.pStream->SetVolume(static_cast<u32>(static_cast<f32>(Level(f)) * master));
        if (!arrived)
            continue;
        // The callback is copied first because it may add a fade, which can reallocate the vector
        // and leave f dangling.
        const Callback done = f.Done;
        f.pStream = nullptr;
        done();
    }
    m_Fades.erase(std::remove_if(m_Fades.begin(), m_Fades.end(),
                                 [](const STREAM_FADE_CTRL& f) { return f.pStream == nullptr; }),
                  m_Fades.end());
}

} // namespace AudioStreamTrack
