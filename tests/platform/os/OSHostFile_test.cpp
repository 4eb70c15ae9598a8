// Whole host files: the size limit, counted in bytes.
#include "platform/os/OSHostFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

// Writes a ten-byte file and reads it back under several limits, checking the result, the text and
// the reason together.
TEST(OSReadHostFile, RefusesAFileLargerThanTheLimit)
{
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "os_host_file_limit.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("0123456789", f);
    std::fclose(f);
    // The limit is inclusive: 10 bytes pass a limit of 10 and fail one of 9, and a limit of 0
    // means nothing fits rather than no limit.
    const struct {
        size_t mMax;
        bool mbWant;
        const char* mpWhy;
    } cases[] = {{10, true, ""}, {100, true, ""}, {9, false, "it is 10 bytes, more than 9"}, {0, false,
        "it is 10 bytes, more than 0"}};
    for (const auto& c : cases) {
        // Starts non-empty so that a refusal is seen to clear the caller's old text.
        std::string text = "old", why;
        EXPECT_EQ(c.mbWant, OSReadHostFile(path.c_str(), c.mMax, text, why)) << c.mMax;
        EXPECT_EQ(c.mbWant ? "0123456789" : "", text) << c.mMax;
        EXPECT_EQ(c.mpWhy, why) << c.mMax;
    }
    std::filesystem::remove(path);
}
