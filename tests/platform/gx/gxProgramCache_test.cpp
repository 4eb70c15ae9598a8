// The program cache: entry files are used only when whole and made for the same key, sources and driver; the
// executor reads the programs it wrote in an earlier run, and makes a damaged or foreign entry again.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/gx/gxProgramCache.h"
#include "tests/platform/gx/HeadlessExecutor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<u8> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9};

gxProgramOrigin Origin(const std::vector<u8>& key = kKey, u64 source = 0x1234, u64 driver = 0x5678)
{
    return gxProgramOrigin{key.data(), static_cast<u32>(key.size()), source, driver};
}

std::vector<u8> Entry()
{
    gxProgramBinary binary;
    binary.m_format = 0x8741;
    binary.m_bytes = {10, 20, 30, 40, 50, 60, 70};
    return gxEncodeProgramEntry(Origin(), binary);
}

TEST(gxDecodeProgramEntry, WholeEntriesForTheSameOriginOnly)
{
    const std::vector<u8> entry = Entry();
    gxProgramBinary binary;
    ASSERT_EQ(gxProgramEntry::Usable, gxDecodeProgramEntry(entry.data(), entry.size(), Origin(), &binary));
    EXPECT_EQ(0x8741u, binary.m_format);
    EXPECT_EQ((std::vector<u8>{10, 20, 30, 40, 50, 60, 70}), binary.m_bytes);

    const std::vector<u8> otherKey = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    const struct {
        const char* mpName;
        gxProgramOrigin m_origin;
        gxProgramEntry m_want;
    } origins[] = {
        {"another key", Origin(otherKey), gxProgramEntry::Stale},
        {"a shorter key", Origin(std::vector<u8>(kKey.begin(), kKey.end() - 1)), gxProgramEntry::Stale},
        {"other sources", Origin(kKey, 0x1235), gxProgramEntry::Stale},
        {"another driver", Origin(kKey, 0x1234, 0x5679), gxProgramEntry::Stale},
    };
    for (const auto& c : origins)
        EXPECT_EQ(c.m_want, gxDecodeProgramEntry(entry.data(), entry.size(), c.m_origin, nullptr)) << c.mpName;

    EXPECT_EQ(gxProgramEntry::Damaged, gxDecodeProgramEntry(nullptr, 0, Origin(), nullptr));
    EXPECT_EQ(gxProgramEntry::Damaged, gxDecodeProgramEntry(entry.data(), entry.size() - 1, Origin(), nullptr));
    std::vector<u8> longer = entry;
    longer.push_back(0);
    EXPECT_EQ(gxProgramEntry::Damaged, gxDecodeProgramEntry(longer.data(), longer.size(), Origin(), nullptr));
    // No single changed byte leaves an entry usable.
    for (size_t i = 0; i < entry.size(); ++i) {
        std::vector<u8> bad = entry;
        bad[i] ^= 0x10;
        EXPECT_NE(gxProgramEntry::Usable, gxDecodeProgramEntry(bad.data(), bad.size(), Origin(), nullptr)) << i;
    }
}

// The user's folder follows XDG_CACHE_HOME, then HOME; there is none when the driver's shader cache is off (as
// in these tests' environment) or neither gives an absolute path.
TEST(gxHostDefaultProgramCache, FollowsTheEnvironment)
{
    const char* const names[] = {"MESA_SHADER_CACHE_DISABLE", "XDG_CACHE_HOME", "HOME"};
    std::vector<std::pair<bool, std::string>> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        saved.emplace_back(v != nullptr, v != nullptr ? v : "");
    }
    const struct {
        const char* mpDisable;
        const char* mpXdg;
        const char* mpHome;
        const char* mpWant;
    } cases[] = {
        {nullptr, "/x/cache", "/home/u", "/x/cache/soccer/gx-programs"},
        {"false", "/x/cache", "/home/u", "/x/cache/soccer/gx-programs"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/soccer/gx-programs"},
        {nullptr, "relative", "/home/u", "/home/u/.cache/soccer/gx-programs"},
        {nullptr, "", "/home/u", "/home/u/.cache/soccer/gx-programs"},
        {nullptr, nullptr, "relative", ""},
        {nullptr, nullptr, nullptr, ""},
        {"true", "/x/cache", "/home/u", ""},
        {"1", "/x/cache", "/home/u", ""},
        {"YES", nullptr, "/home/u", ""},
    };
    for (const auto& c : cases) {
        const char* const values[] = {c.mpDisable, c.mpXdg, c.mpHome};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr)
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        auto text = [](const char* v) { return v != nullptr ? v : "(unset)"; };
        EXPECT_EQ(c.mpWant, gxHostDefaultProgramCache())
            << text(c.mpDisable) << " " << text(c.mpXdg) << " " << text(c.mpHome);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[static_cast<size_t>(i)].first)
            setenv(names[i], saved[static_cast<size_t>(i)].second.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// Runs on folders of its own, so the user's cache is never touched. Mesa gives program binaries only while its
// own shader cache is on, which the tests' environment turns off: here it is on, in a folder of the test's.
class gxExecutorProgramCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/zk_gxprograms_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        m_dir = dir;
        char driverDir[] = "/tmp/zk_gxdriver_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(driverDir));
        m_driverDir = driverDir;
        for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR"}) {
            const char* v = std::getenv(name);
            m_saved.push_back({name, v != nullptr, v != nullptr ? v : ""});
        }
        unsetenv("MESA_SHADER_CACHE_DISABLE");
        setenv("MESA_SHADER_CACHE_DIR", m_driverDir.c_str(), 1);
    }
    void TearDown() override
    {
        gxHostShutdown();
        for (const Saved& v : m_saved) {
            if (v.mbSet)
                setenv(v.mpName, v.m_value.c_str(), 1);
            else
                unsetenv(v.mpName);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        std::filesystem::remove_all(m_driverDir, ignored);
    }

    // Starts the executor on the cache folder and draws a quad through a stage of its own; the pixel drawn, the
    // programs read from the cache, and what was reported.
    struct Run {
        u32 m_pixel = 0;
        u64 m_cached = 0;
        std::string m_err;
    };
    Run DrawOnce()
    {
        Run run;
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Executor;
        desc.m_programCache = m_dir;
        if (!gxHostStartup(desc))
            return run;
        testing::internal::CaptureStderr();
        GXInit(nullptr, 0);
        gx_test::SetPixelProjection(640, 448);
        GXSetTevKColor(GX_KCOLOR1, GXColor{12, 34, 56, 255});
        GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K1);
        GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_8_8);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        for (f32 v : {0.0f, 1.0f, 2.0f, 3.0f})
            GXPosition3f32(v == 1 || v == 2 ? 16.0f : 0.0f, v >= 2 ? 16.0f : 0.0f, 0);
        GXEnd();
        run.m_pixel = gx_test::Peek(8, 8);
        run.m_cached = gxHostGetStats().m_cachedPrograms;
        run.m_err = testing::internal::GetCapturedStderr();
        gxHostShutdown();
        return run;
    }

    std::vector<std::filesystem::path> Entries() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(m_dir))
            out.push_back(e.path());
        return out;
    }

    struct Saved {
        const char* mpName;
        bool mbSet;
        std::string m_value;
    };
    std::string m_dir;
    std::string m_driverDir;
    std::vector<Saved> m_saved;
};

TEST_F(gxExecutorProgramCache, ProgramsComeBackAndBadEntriesAreMadeAgain)
{
    const Run first = DrawOnce();
    ASSERT_EQ(0xFF0C2238u, first.m_pixel);
    EXPECT_EQ(0u, first.m_cached);
    ASSERT_EQ(1u, Entries().size());
    const std::filesystem::path entry = Entries()[0];

    const Run second = DrawOnce();
    EXPECT_EQ(first.m_pixel, second.m_pixel);
    EXPECT_EQ(1u, second.m_cached);

    // A damaged entry is reported and made again; so is one written for another key.
    const auto size = std::filesystem::file_size(entry);
    std::filesystem::resize_file(entry, size - 3);
    const Run damaged = DrawOnce();
    EXPECT_EQ(first.m_pixel, damaged.m_pixel);
    EXPECT_EQ(0u, damaged.m_cached);
    EXPECT_NE(std::string::npos, damaged.m_err.find("Warning: the program cache entry"));
    EXPECT_EQ(size, std::filesystem::file_size(entry));
    EXPECT_EQ(1u, DrawOnce().m_cached);

    // Rewritten whole for other sources, as an older build of the executor would have left it.
    std::vector<u8> bytes(std::filesystem::file_size(entry));
    FILE* f = fopen(entry.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(bytes.size(), fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    auto be = [&](size_t at, int n) {
        u64 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | bytes[at + i];
        return v;
    };
    const u32 keySize = static_cast<u32>(be(24, 4));
    gxProgramBinary binary;
    binary.m_format = static_cast<u32>(be(28, 4));
    binary.m_bytes.assign(bytes.begin() + 44 + keySize, bytes.end());
    const gxProgramOrigin older{bytes.data() + 44, keySize, be(16, 8) + 1, be(8, 8)};
    const std::vector<u8> rewritten = gxEncodeProgramEntry(older, binary);
    f = fopen(entry.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(rewritten.data(), 1, rewritten.size(), f);
    fclose(f);
    const Run stale = DrawOnce();
    EXPECT_EQ(first.m_pixel, stale.m_pixel);
    EXPECT_EQ(0u, stale.m_cached);
    EXPECT_EQ(std::string::npos, stale.m_err.find("Warning"));
    EXPECT_EQ(1u, DrawOnce().m_cached);
}

} // namespace
