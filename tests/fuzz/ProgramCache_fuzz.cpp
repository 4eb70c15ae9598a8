// Fuzz target for the program cache's entry files: the input is read as an entry for a fixed key, sources and
// driver, and applied as byte edits (exclusive-or) to a whole entry for them. Nothing may read outside the input,
// and only the whole entry itself may be usable, giving back its own binary.
#include "platform/gx/gxProgramCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const std::vector<u8> kKey = {3, 1, 4, 1, 5, 9, 2, 6};
const gxProgramOrigin kOrigin{kKey.data(), static_cast<u32>(kKey.size()), 0x0123456789ABCDEFull, 42};

const std::vector<u8>& Whole()
{
    static const std::vector<u8> entry = [] {
        gxProgramBinary binary;
        binary.m_format = 0x8741;
        for (u32 i = 0; i < 40; ++i)
            binary.m_bytes.push_back(static_cast<u8>(i * 7));
        return gxEncodeProgramEntry(kOrigin, binary);
    }();
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input as it is, in a buffer of its own size so any read past it is caught.
    std::vector<u8> raw(data, data + size);
    gxProgramBinary binary;
    if (gxDecodeProgramEntry(raw.data(), raw.size(), kOrigin, &binary) == gxProgramEntry::Usable &&
        raw != Whole())
        std::abort();
    // The input as edits to the whole entry, cut to the input's length when that is shorter.
    const size_t length = std::min(size, Whole().size());
    std::vector<u8> edited(Whole().begin(), Whole().begin() + static_cast<std::ptrdiff_t>(length));
    bool changed = edited.size() != Whole().size();
    for (size_t i = 0; i < edited.size(); ++i) {
        edited[i] ^= data[i];
        changed = changed || data[i] != 0;
    }
    const gxProgramEntry entry = gxDecodeProgramEntry(edited.data(), edited.size(), kOrigin, &binary);
    if (entry == gxProgramEntry::Usable && (changed || binary.m_format != 0x8741 || binary.m_bytes.size() != 40))
        std::abort();
    return 0;
}
