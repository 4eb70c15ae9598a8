// Runs a fuzz target's entry point without libFuzzer: every seed file, then a fixed number of deterministic
// mutations of the seeds (bit flips, boundary bytes, cuts, repeats, inserts). Usage: <exe> SEED_DIR RUNS
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// xorshift32: the same mutations on every machine and every run.
uint32_t g_State = 0x2545F491u;
uint32_t Next()
{
    g_State ^= g_State << 13;
    g_State ^= g_State >> 17;
    g_State ^= g_State << 5;
    return g_State;
}

void Mutate(std::vector<uint8_t>& b)
{
    static const uint8_t boundary[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0xC0, 0xCA, 0x40};
    const uint32_t count = 1 + Next() % 4;
    for (uint32_t m = 0; m < count; ++m) {
        const size_t at = b.empty() ? 0 : Next() % b.size();
        switch (Next() % 6) {
        case 0:
            if (!b.empty())
                b[at] ^= static_cast<uint8_t>(1u << (Next() % 8));
            break;
        case 1:
            if (!b.empty())
                b[at] = boundary[Next() % sizeof(boundary)];
            break;
        case 2:
            b.resize(at);
            break;
        case 3: {
            const size_t len = b.empty() ? 0 : 1 + Next() % std::min<size_t>(16, b.size() - at);
            b.insert(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at),
                     b.begin() + static_cast<long>(at + len));
            break;
        }
        case 4:
            b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(Next()));
            break;
        default:
            if (b.size() >= 4) {  // a big-endian word set to a boundary value
                const size_t w = at & ~size_t(3);
                const uint32_t v = (Next() & 1) ? 0xFFFFFFFFu : (Next() % 64);
                if (w + 4 <= b.size()) {
                    b[w] = uint8_t(v >> 24);
                    b[w + 1] = uint8_t(v >> 16);
                    b[w + 2] = uint8_t(v >> 8);
                    b[w + 3] = uint8_t(v);
                }
            }
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED_DIR RUNS\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Directory order is not fixed: sorted, the mutations are the same on every machine.
    std::sort(seeds.begin(), seeds.end());
    seeds.emplace_back();  // the empty input
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    const long runs = std::atol(argv[2]);
    for (long i = 0; i < runs; ++i) {
        std::vector<uint8_t> b = seeds[static_cast<size_t>(i) % seeds.size()];
        Mutate(b);
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), runs);
    return 0;
}
