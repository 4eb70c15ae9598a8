// zksnd: makes sound banks and stream files from WAV files, and lists them.
//   zksnd bank <manifest> <proj|pool|sdir|samp> <out>   one file of the manifest's bank
//   zksnd bank <manifest> all <stem>                     all four, as <stem>.proj, .pool, .sdir and .samp (the
//                                                        samples are encoded once)
//   zksnd stream [--interleave N] [--stereo] <in.wav> <out>  a mono or stereo DSP-ADPCM stream file; --stereo
//                                                        makes a mono input both channels of a stereo one
//   zksnd list <file>...                                 a bank file (by its extension) or a stream file
//   zksnd key <prefix> <id>                              a stream-list key of that prefix for a fixed stream id
#include "engine/global/src/core/zkEndian.h"
#include "platform/os/OS.h"
#include "platform/snd/sndADPCM.h"
#include "tools/snd/SndManifest.h"
#include "tools/files/ToolFiles.h"
#include "tools/snd/StreamKey.h"
#include "tools/snd/StreamWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Does one sound-tool job per run: builds a bank from a manifest, writes a stream from a WAV,
// prints a stream key, or lists files. main hands Run to RunTool, and Run picks the job by the
// command word and the number of arguments; whatever fits none ends in Usage. Building jobs make
// the whole output in memory before WriteOutput sees it, so bad input leaves no half-made file.
// Listing goes by extension to ListBank or ListStream. Zero means success throughout.
int Usage()
{
    std::fprintf(stderr, "usage: zksnd bank <manifest> <proj|pool|sdir|samp|all> <out>\n"
                         "       zksnd stream [--interleave N] [--stereo] <in.wav> <out>\n"
                         "       zksnd key <prefix> <hex id>\n"
                         "       zksnd list <file>...\n");
    return 2;
}

// Gives 0 or ToolError's status, so a caller writing several files can OR the results together.
int WriteOutput(const std::string& path, const std::vector<u8>& bytes)
{
    std::string error;
    return WriteOutputFile(path, bytes, error) ? 0 : ToolError(error);
}

// The text after the last dot, without the dot: "a/menu.samp" gives "samp". A path without a dot
// gives an empty string, which Run takes for a stream.
std::string Extension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

// Any one of a bank's four files names the whole bank: "x/menu.pool" is cut to "x/menu" and all
// four are read from that stem. Run calls this only for a path with a bank extension, so there is
// a dot to cut at.
int ListBank(const std::string& path)
{
    const std::string stem = path.substr(0, path.rfind('.'));
    std::vector<u8> proj, pool, sdir, samp;
    std::string error;
    if (!ReadInputFile(stem + ".proj", proj, error) || !ReadInputFile(stem + ".pool", pool, error) ||
        !ReadInputFile(stem + ".sdir", sdir, error) || !ReadInputFile(stem + ".samp", samp, error))
        return ToolError(error + " (a bank is four files)");
    // These hold pointers into the vectors above, which must stay alive and unchanged in size
    // while the lookups run.
    const SND_BANK_FILE fProj{proj.data(), u32(proj.size())}, fPool{pool.data(), u32(pool.size())};
    const SND_BANK_FILE fSdir{sdir.data(), u32(sdir.size())};
    // The magic and the group count take the first 8 bytes, so the size is tested before either is
    // read.
    if (proj.size() < 8 || ReadBE32(proj.data()) != SND_BANK_PROJ_MAGIC) {
        OSReport("Error: %s.proj is not a project file\n", stem.c_str());
        return 1;
    }
    int status = 0;
    const u32 groups = ReadBE32(proj.data() + 4);
    std::printf("%s: %u groups\n", stem.c_str(), groups);
    // The count in the file is not enough by itself: a group is read only when its whole entry
    // lies inside the file. The product is taken in 64 bits so that a huge count cannot wrap round
    // and pass the test.
    for (u32 g = 0; g < groups && 8 + u64(g + 1) * SND_BANK_GROUP_BYTES <= proj.size(); ++g) {
        const u16 id = ReadBE16(proj.data() + 8 + g * SND_BANK_GROUP_BYTES);
        std::vector<u16> effects;
        // A group that cannot be read makes the exit status 1, but the groups after it are still
        // listed.
        if (!sndBankGroupEffects(fProj, id, &effects)) {
            status = 1;
            continue;
        }
        std::printf("group %u: %zu effects\n", id, effects.size());
        for (u16 fxId : effects) {
            sndBankEffect fx;
            sndBankSample s;
            // The order matters: the first lookup fills in fx, whose mSampleId the second one
            // searches for.
            if (!sndBankFindEffect(fPool, fxId, &fx) || !sndBankFindSample(fSdir, u32(samp.size()), fx.mSampleId, &s)) {
                status = 1;
                continue;
            }
            std::printf("  effect %u: sample %u (%s, %u Hz, %u samples, loop %u+%u), volume %u, pan %u, "
                        "priority %u, group %u, bend %u\n",
                        fx.mId, s.mId, s.mFormat == SND_SAMPLE_ADPCM ? "adpcm" : "pcm16", s.mRate, s.mCount,
                        s.mLoopStart, s.mLoopLength, fx.mVolume, fx.mPan, fx.mPriority, fx.mGroup, fx.mBendRange);
        }
    }
    return status;
}

int ListStream(const std::string& path)
{
    std::vector<u8> bytes;
    std::string error;
    if (!ReadInputFile(path, bytes, error))
        return ToolError(error);
    // The stereo layout is tried first: the interleave at byte 4, then two 96-byte channel headers
    // at 12 and 108. A file under 12 bytes gets interleave 0, which rules stereo out without
    // reading past its end.
    sndADPCMHeader left, right;
    const u32 interleave = bytes.size() >= 12 ? ReadBE32(bytes.data() + 4) : 0;
    const bool stereo = bytes.size() >= SND_STREAM_STEREO_DATA && interleave != 0 && interleave % 8 == 0 &&
                        sndReadADPCMHeader(bytes.data() + 12, 96, &left) &&
                        sndReadADPCMHeader(bytes.data() + 108, 96, &right);
    if (stereo) {
        std::printf("%s: stereo stream, %u Hz, %u samples, interleave %u, %zu data bytes\n", path.c_str(),
                    left.mSampleRate, left.mSampleCount, interleave, bytes.size() - SND_STREAM_STEREO_DATA);
        return 0;
    }
    // A mono stream has its one header at byte 0. This read fills left afresh, whatever the stereo
    // attempt put there.
    if (sndReadADPCMHeader(bytes.data(), bytes.size(), &left)) {
        std::printf("%s: mono stream, %u Hz, %u samples, %zu data bytes\n", path.c_str(), left.mSampleRate,
                    left.mSampleCount, bytes.size() - SND_STREAM_MONO_DATA);
        return 0;
    }
    return ToolError(path + " is neither a bank file nor a stream");
}

int Run(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "bank" && argc == 5) {
        std::string text, error;
        const std::string manifest = argv[2];
        if (!ReadInputFile(manifest, text, error))
            return ToolError(error);
        // The builder is given the manifest's folder: "audio/menu.txt" gives "audio", and a bare
        // file name gives ".".
        const size_t slash = manifest.rfind('/');
        const std::string base = slash == std::string::npos ? "." : manifest.substr(0, slash);
        SndBankFiles files;
        if (!BuildBankFromManifest(text, base, &files, &error))
            return ToolError(manifest + ": " + error);
        const std::string part = argv[3];
        if (part == "all") {
            int status = 0;
            // The pairs point at the built vectors rather than copying them. A failed write does
            // not stop the rest; it only marks the status.
            for (const auto& [ext, bytes] : {std::pair{".proj", &files.mProj}, std::pair{".pool", &files.mPool},
                                             std::pair{".sdir", &files.mSdir}, std::pair{".samp", &files.mSamp}})
                status |= WriteOutput(argv[4] + std::string(ext), *bytes);
            return status;
        }
        const std::vector<u8>* out = part == "proj" ? &files.mProj : part == "pool" ? &files.mPool
                                   : part == "sdir" ? &files.mSdir : part == "samp" ? &files.mSamp : nullptr;
        if (out == nullptr)
            return Usage();
        return WriteOutput(argv[4], *out);
    }
    if (command == "stream" && argc >= 4) {
        u32 interleave = 0x8000;
        bool stereo = false;
        int arg = 2;
        // Options stand between the command and the last two arguments, which are the input and
        // the output. The test on arg + 1 keeps --interleave from taking the input's name as its
        // number: "stream --interleave in.wav out" ends in the usage text.
        for (; arg < argc - 2; ++arg) {
            if (std::strcmp(argv[arg], "--interleave") == 0 && arg + 1 < argc - 2)
                interleave = static_cast<u32>(std::strtoul(argv[++arg], nullptr, 10));
            else if (std::strcmp(argv[arg], "--stereo") == 0)
                stereo = true;
            else
                return Usage();
        }
        // Text that is not a number is read as 0 and refused here too. The default 0x8000 is 1024
        // times 32. The check applies to mono output as well, though only stereo streams use the
        // value.
        if (interleave < 32 || interleave % 32 != 0)
            return ToolError("the interleave must be a multiple of 32");
        WavData wav;
        std::string error;
        if (!ReadWavFile(argv[argc - 2], &wav, &error))
            return ToolError(error);
        std::vector<u8> out;
        if (wav.mChannels == 1 && !stereo) {
            out = WriteMonoStream(wav.mSamples, wav.mRate);
        } else if (wav.mChannels == 1) {
            out = WriteStereoStream(wav.mSamples, wav.mSamples, wav.mRate, interleave);
        } else {
            // The WAV's samples alternate left and right: of six, l takes numbers 0, 2 and 4 and r
            // takes 1, 3 and 5.
            std::vector<s16> l(wav.mSamples.size() / 2), r(wav.mSamples.size() / 2);
            for (size_t i = 0; i < l.size(); ++i) {
                l[i] = wav.mSamples[i * 2];
                r[i] = wav.mSamples[i * 2 + 1];
            }
            out = WriteStereoStream(l, r, wav.mRate, interleave);
        }
        return WriteOutput(argv[argc - 1], out);
    }
    if (command == "key" && argc == 4) {
        // The id is read as hexadecimal, with or without 0x: "1f" is 31. An empty key means that
        // none could be made.
        const std::string key = StreamKeyForId(argv[2], static_cast<u32>(std::strtoul(argv[3], nullptr, 16)));
        if (key.empty())
            return ToolError(std::string("no key of prefix ") + argv[2] + " (a-z, 0-9 and _ only)");
        std::printf("%s\n", key.c_str());
        return 0;
    }
    if (command == "list" && argc >= 3) {
        int status = 0;
        for (int i = 2; i < argc; ++i) {
            const std::string ext = Extension(argv[i]);
            const bool bank = ext == "proj" || ext == "pool" || ext == "sdir" || ext == "samp";
            // Every file named is listed even after one fails; the OR keeps the failure for the
            // exit status.
            status |= bank ? ListBank(argv[i]) : ListStream(argv[i]);
        }
        return status;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
