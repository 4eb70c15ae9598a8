// Stream-list keys for fixed ids.
#include "tools/snd/StreamKey.h"

#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

// Hashes known names and checks that the key found for each id keeps the prefix and hashes back to
// that id.
TEST(StreamKeyForId, FindsAKeyOfThePrefixWhoseHashIsTheId)
{
    for (const char* name : {"piece_ab", "piece_q", "piece_z9x"}) {
        const u32 id = zkStringLowerHash(name);
        const std::string key = StreamKeyForId("piece_", id);
        ASSERT_FALSE(key.empty()) << name;
        EXPECT_EQ(0u, key.rfind("piece_", 0)) << key;
        // The key may differ from the name, since only the hash has to agree.
        EXPECT_EQ(id, zkStringLowerHash(key.c_str())) << key;
    }
    EXPECT_EQ("", StreamKeyForId("Upper", 1)) << "lower-case prefixes only";
}
