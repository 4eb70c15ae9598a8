// The mixer output: OpenAL Soft in loopback mode.
#include "platform/snd/snd_local.h"

std::unique_ptr<sndOutput> sndCreateMixer(bool /*openDevice*/)
{
    return nullptr;
}
