// The WAV reader and the bank manifest parser.
#include "tools/snd/SndManifest.h"

#include "tools/files/ToolFiles.h"

#include <bit>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace {

// Reads WAV files and bank manifests, and turns a manifest into a finished bank.
// BuildBankFromManifest takes the text line by line, loads each sample's file through ReadWavFile
// and ReadWav, and passes the checked values to an SndBankWriter. The first error ends the work
// with a message, and the caller's bank is assigned only after the last line has passed. In a WAV
// file the format chunk has to come before the data chunk, since the channel count shapes how the
// data is read.
u32 LE32(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

u16 LE16(const u8* p)
{
    return static_cast<u16>(p[0] | (p[1] << 8));
}

// Accepts plain decimal digits only, so signs, spaces and hex fail. Ten digits at most,
// 9999999999, fit 64 bits, which keeps stoull from throwing; the range test against max follows.
// *pOut is untouched on failure.
bool ParseU32(const std::string& text, u32 max, u32* pOut)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long v = std::stoull(text);
    if (v > max)
        return false;
    *pOut = static_cast<u32>(v);
    return true;
}

} // namespace

bool ReadWav(const std::vector<u8>& bytes, WavData* pOut, std::string* pError)
{
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        *pError = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    // Each pass needs a full 8-byte chunk header; a shorter tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const u32 size = LE32(&bytes[at + 4]);
        // Compares with the bytes left after the header instead of adding size to at, so a huge
        // size cannot wrap the sum. The loop condition keeps the subtraction from going below
        // zero.
        if (size > bytes.size() - at - 8) {
            *pError = "chunk '" + id + "' runs past the file";
            return false;
        }
        const u8* p = &bytes[at + 8];
        if (id == "fmt ") {
            // The size test must stay first: it covers the reads up to p + 15. Format tag 1 is
            // PCM, and the field at 14 is the bits per sample.
            if (size < 16 || LE16(p) != 1 || LE16(p + 14) != 16 || LE16(p + 2) < 1 || LE16(p + 2) > 2) {
                *pError = "only 16-bit PCM with 1 or 2 channels is supported";
                return false;
            }
            pOut->mChannels = LE16(p + 2);
            pOut->mRate = LE32(p + 4);
            if (pOut->mRate == 0 || pOut->mRate > 192000) {
                *pError = "bad sample rate";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            // Without a format mChannels could still be 0, and the division below would fail.
            if (!haveFormat) {
                *pError = "data before the format";
                return false;
            }
            // Drops an incomplete last group of channels: 10 bytes of stereo are 5 values, 5 / 2 *
            // 2 = 4 are kept.
            pOut->mSamples.resize(size / 2 / pOut->mChannels * pOut->mChannels);
            for (size_t i = 0; i < pOut->mSamples.size(); ++i)
                pOut->mSamples[i] = static_cast<s16>(LE16(p + i * 2));
            return true;
        }
        // RIFF chunks are padded to an even length that their size leaves out: a size of 5 moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    *pError = "no data chunk";
    return false;
}

bool ReadWavFile(const std::string& path, WavData* pOut, std::string* pError)
{
    std::vector<u8> bytes;
    if (!ReadInputFile(path, bytes, *pError))
        return false;
    if (!ReadWav(bytes, pOut, pError)) {
        *pError = path + ": " + *pError;
        return false;
    }
    return true;
}

bool BuildBankFromManifest(const std::string& text, const std::string& baseDir, SndBankFiles* pOut,
                           std::string* pError)
{
    SndBankWriter writer;
    std::istringstream lines(text);
    std::string line;
    u32 number = 0;
    // Captures number by reference, so the message names the line being read at the time of the
    // call.
    const auto fail = [&](const std::string& why) {
        *pError = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // split into words, so a WAV path can hold neither '#' nor spaces.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (w.empty())
            continue;
        u32 id = 0;
        if (w.size() < 2 || !ParseU32(w[1], 0xFFFE, &id))
            return fail("expected a kind and an id below 65535");
        if (w[0] == "sample") {
            if (w.size() < 3)
                return fail("sample needs a WAV file");
            WavData wav;
            std::string error;
            if (!ReadWavFile(baseDir + "/" + w[2], &wav, &error))
                return fail(error);
            if (wav.mChannels != 1)
                return fail("bank samples are mono");
            u8 format = SND_SAMPLE_ADPCM;
            u32 loopStart = 0, loopLength = 0;
            // Options may come in any order and a later one overrides an earlier one. "loop" also
            // consumes its two numbers; if they are absent or malformed, it is reported as an
            // unknown option.
            for (size_t i = 3; i < w.size(); ++i) {
                if (w[i] == "pcm16")
                    format = SND_SAMPLE_PCM16;
                else if (w[i] == "adpcm")
                    format = SND_SAMPLE_ADPCM;
                else if (w[i] == "loop" && i + 2 < w.size() && ParseU32(w[i + 1], 0xFFFFFFFF, &loopStart) &&
                         ParseU32(w[i + 2], 0xFFFFFFFF, &loopLength))
                    i += 2;
                else
                    return fail("unknown sample option '" + w[i] + "'");
            }
            // The sum is taken in 64 bits, since a start of 4294967295 and a length of 1 would
            // wrap to 0 in 32 bits and pass.
            if (wav.mSamples.empty() || u64(loopStart) + loopLength > wav.mSamples.size())
                return fail("the sample is empty or its loop runs past its end");
            writer.AddSample(static_cast<u16>(id), format, wav.mRate, wav.mSamples, loopStart, loopLength);
        } else if (w[0] == "effect") {
            sndBankEffect fx;
            u32 sample = 0;
            if (w.size() < 3 || !ParseU32(w[2], 0xFFFF, &sample))
                return fail("effect needs a sample id");
            fx.mId = static_cast<u16>(id);
            fx.mSampleId = static_cast<u16>(sample);
            for (size_t i = 3; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                const std::string key = w[i].substr(0, eq);
                u32 v = 0;
                // The limit depends on the key. An unknown key gets 127 here and is turned down by
                // the last else below.
                const u32 max = key == "priority" ? 255 : key == "bend" ? 24 : key == "group" ? 128 : 127;
                if (eq == std::string::npos || !ParseU32(w[i].substr(eq + 1), max, &v))
                    return fail("bad effect option '" + w[i] + "'");
                // A group value must be 0 or a single bit: 64 is taken, while 96 has two bits set,
                // falls through the chain and fails.
                if (key == "volume")
                    fx.mVolume = static_cast<u8>(v);
                else if (key == "pan")
                    fx.mPan = static_cast<u8>(v);
                else if (key == "priority")
                    fx.mPriority = static_cast<u8>(v);
                else if (key == "group" && std::popcount(v) <= 1)
                    fx.mGroup = static_cast<u8>(v);
                else if (key == "bend")
                    fx.mBendRange = static_cast<u8>(v);
                else
                    return fail("bad effect option '" + w[i] + "'");
            }
            writer.AddEffect(fx);
        } else if (w[0] == "group") {
            // The ids are only range-checked, not looked up, so a group may stand before its
            // effects, and an empty list is accepted.
            std::vector<u16> effects;
            for (size_t i = 2; i < w.size(); ++i) {
                u32 fx = 0;
                if (!ParseU32(w[i], 0xFFFE, &fx))
                    return fail("bad effect id '" + w[i] + "'");
                effects.push_back(static_cast<u16>(fx));
            }
            writer.AddGroup(static_cast<u16>(id), effects);
        } else {
            return fail("unknown kind '" + w[0] + "'");
        }
    }
    *pOut = writer.Build();
    return true;
}
