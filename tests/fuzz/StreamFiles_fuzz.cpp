// Fuzz target for stream files: the input (after one byte: bit 0 stereo, bit 1 looping) is a stream file on a
// temporary disc, warmed and played on the kit's recorder for a while, stopped and destroyed. Nothing may crash,
// read or write outside its data, leave a ring or a read record behind, or leak.
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "engine/qorra/src/plataudio/QxStream.h"
#include "platform/snd/sndHost.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace QxAudioStreaming;

namespace {

void StartKit()
{
    static const bool started = [] {
        sndHostStartup(sndHostDesc{});
        if (!PlatAudio::Initialize(false))
            std::abort();
        PlatAudio::InitStreaming();
        PlatAudio::ConfigureStreamBuffers(7);
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x40000)
        return 0;
    zkFuzzDisc();
    StartKit();
    zkFuzzWriteFile("s.str", data + 1, size - 1);
    AudioBufferMgr* rings = PlatAudio::GetStreamBufferMgr();
    std::unique_ptr<AudioStream> s;
    if (data[0] & 1)
        s = std::make_unique<StereoAudioStream>(rings);
    else
        s = std::make_unique<MonoAudioStream>(rings);
    if (s->Open("s.str")) {
        s->SetLoop((data[0] & 2) != 0);
        s->SetReleaseOnStop(true);
        s->Start();
        for (int frame = 0; frame < 120; ++frame) {
            sndHostAdvance(3);
            for (int i = 0; i < 6; ++i)
                zkServiceFileSystem();
        }
        s->Stop();
    }
    s.reset();
    for (int i = 0; i < 100; ++i)
        zkServiceFileSystem();
    if (rings->GetFreeCount() != rings->GetBufferCount() || AudioStream::FreeReadRecords() != kMaxStreamReads)
        std::abort();
    return 0;
}
