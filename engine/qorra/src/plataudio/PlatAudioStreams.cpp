// Platform audio: the stream ring pool.
#include "engine/qorra/src/plataudio/PlatAudio.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/qorra/src/plataudio/QxStream.h"

namespace PlatAudio {
namespace {

using QxAudioStreaming::AudioBufferMgr;

// The pool lives for the whole run: a disc read still in progress when streaming shuts down lands in it.
alignas(32) u8 s_streamPool[QxAudioStreaming::kStreamPoolSize];
AudioBufferMgr s_bufferMgr;
bool s_streamingInited = false;

} // namespace

void InitStreaming()
{
    if (s_streamingInited)
        return;
    s_bufferMgr.Init(s_streamPool, sizeof(s_streamPool));
    s_streamingInited = true;
}

bool IsStreamingInited()
{
    return s_streamingInited;
}

void ConfigureStreamBuffers(u32 count)
{
    zkCallTrace::Record("PlatAudio::ConfigureStreamBuffers", static_cast<f32>(count));
    if (s_streamingInited)
        s_bufferMgr.CreateBuffers(count);
}

void StopAllStreams()
{
    zkCallTrace::Record("PlatAudio::StopAllStreams");
    for (u32 i = 0; i < s_bufferMgr.GetBufferCount(); ++i)
        if (QxAudioStreaming::AudioStream* s = s_bufferMgr.GetBuffer(i)->m_pStream) {
            s->SetReleaseOnStop(true);
            s->Stop();
        }
}

void ShutdownStreaming()
{
    if (!s_streamingInited)
        return;
    s_bufferMgr.Shutdown();
    s_streamingInited = false;
}

AudioBufferMgr* GetStreamBufferMgr()
{
    return s_streamingInited ? &s_bufferMgr : nullptr;
}

} // namespace PlatAudio
