// Makes a seed for the card file fuzz target from a one-line description "FORM BYTES" (FORM: whole, truncated or
// badcrc; BYTES: the image size), with the project's card file writer. Usage: CardFile_seed IN OUT
#include "engine/global/src/core/zkEndian.h"
#include "platform/card/CARDFile.h"
#include "tools/card/CardFileWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string form;
    size_t bytes = 0;
    if (!(in >> form >> bytes))
        return 1;
    // Only the image's first bytes are set, so the seed stays short (the zero tail is counted, not stored).
    std::vector<u8> image(bytes);
    for (size_t i = 0; i < bytes && i < 64; ++i)
        image[i] = static_cast<u8>(i * 13 + 1);
    CARDStat stat;
    stat.bannerFormat = 2;
    stat.iconAddr = 64;
    const CardFileForm f = form == "truncated" ? CardFileForm::Truncated
                           : form == "badcrc"  ? CardFileForm::BadCrc
                                               : CardFileForm::Whole;
    const std::vector<u8> file = CardFileBytes(stat, image, f);
    // The fuzz input keeps the header and the image's non-zero start, and counts the zero tail.
    size_t keep = file.size();
    while (keep > CARD_FILE_HEADER_SIZE && file[keep - 1] == 0)
        --keep;
    std::vector<u8> out(file.begin(), file.begin() + CARD_FILE_HEADER_SIZE);
    out.resize(CARD_FILE_HEADER_SIZE + 4);
    WriteBE32(out.data() + CARD_FILE_HEADER_SIZE, static_cast<u32>(file.size() - keep));
    out.insert(out.end(), file.begin() + CARD_FILE_HEADER_SIZE, file.begin() + keep);
    std::ofstream o(argv[2], std::ios::binary);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return o ? 0 : 1;
}
