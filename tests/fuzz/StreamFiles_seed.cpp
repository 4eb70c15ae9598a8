// Makes a seed for the stream-file fuzz target from one word: "mono", "stereo" or "stereoloop" (a short tone as
// such a stream file, behind the target's leading byte), or "shortmono" and "shortstereo" (a tenth of it).
// Usage: StreamFiles_seed IN OUT
#include "tools/snd/StreamWriter.h"

#include <cmath>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string kind;
    if (!(in >> kind))
        return 1;
    // "short" streams a tenth of the tone (mono, then stereo), small enough for the fuzzer's cut-down inputs.
    const bool shortTone = kind.rfind("short", 0) == 0;
    std::vector<s16> pcm(shortTone ? 900 : 9000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<s16>(9000 * std::sin(0.05 * static_cast<double>(i)));
    std::vector<u8> out;
    if (kind == "mono" || kind == "shortmono") {
        out = {0};
        const std::vector<u8> file = WriteMonoStream(pcm, 32000);
        out.insert(out.end(), file.begin(), file.end());
    } else {
        out = {static_cast<u8>(kind == "stereoloop" ? 3 : 1)};
        const std::vector<u8> file = WriteStereoStream(pcm, pcm, 32000, 2048);
        out.insert(out.end(), file.begin(), file.end());
    }
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
