// String tables: tables written by the string-table writer loaded from a test disc, lookups by key hash, the
// fallback texts, the language check and every kind of damaged table.
#include "engine/global/src/fe/zkLocalization.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/fe/StringTableWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Building a string from a null pointer is undefined, so null becomes a visible text and a failed
// lookup shows up as a plain mismatch.
std::u16string Text(const char16_t* p)
{
    return p != nullptr ? std::u16string(p) : u"(null)";
}

// The language name decides the id stored in the table, which need not match the file name the
// test later writes it under.
std::vector<u8> Table(const std::string& source, const std::string& language)
{
    std::vector<u8> out;
    std::string error;
    EXPECT_TRUE(BuildStringTable(source, language, &out, &error)) << error;
    return out;
}

// Each test gets a fresh object and with it a fresh disc, while the localization is reached
// through a global pointer that outlives the test.
class zkLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { zkLocalization::Initialize(); }
    // Unloads the table so that the next test starts without one.
    void TearDown() override { g_pLocalization->Unload(); }
    GlTestDisc mDisc;
};

} // namespace

// The source covers what the writer accepts: comments, blank lines, both line endings, UTF-8 text,
// and a key given directly as a hash.
TEST_F(zkLocalizationTest, LoadsATableAndFindsItsStringsByKeyHash)
{
    // The id is pinned as a number because it is stored in table files. If its calculation
    // changed, existing tables would be taken for another language.
    EXPECT_EQ(0x7A947B29u, zkLocalization::LanguageId(zkLocalization::LangEnglish));
    mDisc.Write("art/fe/English.loc", Table("# menu words\n"
                                            "continue = Continue\n"
                                            "accept = Accept {clr:FF0000}now{clr:p}\r\n"
                                            "\n"
                                            "LOC_title = Caf\xC3\xA9\n"
                                            "0xCF941DC9 = raw\n",
                                            "English"));
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
    // Pins the key hashes, which the cases below use as plain numbers.
    EXPECT_EQ(0x527F4084u, zkStringLowerHash("continue"));
    EXPECT_EQ(0x9C81A82Fu, zkStringLowerHash("accept"));
    // The writer drops the LOC_ prefix before hashing, so "title" finds the text and "LOC_title"
    // misses.
    const struct {
        u32 hash;
        std::u16string want;
    } cases[] = {{0x527F4084u, u"Continue"},
                 {0x9C81A82Fu, u"Accept {clr:FF0000}now{clr:p}"},
                 {zkStringLowerHash("title"), u"Caf\u00E9"},
                 {zkStringLowerHash("LOC_title"), u"missing loc string"},
                 {0xCF941DC9u, u"raw"},
                 {0x12345678u, u"missing loc string"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, Text(g_pLocalization->GetString(c.hash))) << std::hex << c.hash;

    g_pLocalization->Unload();
    // Without a table the fallback is a different text, which tells a missing table from a missing
    // key.
    EXPECT_EQ(u"Localization Table Not Found", Text(g_pLocalization->GetString(0x527F4084u)));
}

// With no entries the search must end at once, also for hash 0, which an unset key could hold.
TEST_F(zkLocalizationTest, EmptyTableMissesEveryKeyAndTheGameTableHasItsOwnName)
{
    mDisc.Write("art/fe/German_game.loc", Table("", "German"));
    // The second argument selects the file with "_game" in its name.
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangGerman, true));
    EXPECT_EQ(u"missing loc string", Text(g_pLocalization->GetString(0)));
    EXPECT_EQ(u"missing loc string", Text(g_pLocalization->GetString(0x527F4084u)));
}

// An absent file is a warning, a file with the wrong content an error. Both leave the lookup
// without a table.
TEST_F(zkLocalizationTest, MissingOrForeignTableLeavesNoTable)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g_pLocalization->Load(zkLocalization::LangFrench, false));
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Warning: string table art/fe/French.loc not found\n", missing);
    EXPECT_EQ(u"Localization Table Not Found", Text(g_pLocalization->GetString(0x527F4084u)));
    // The requested language is recorded even though its table could not be loaded.
    EXPECT_EQ(zkLocalization::LangFrench, g_pLocalization->m_CurrentLanguage);

    // A French table on the German name: the language id tells them apart.
    mDisc.Write("art/fe/German.loc", Table("continue = Continuer\n", "French"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g_pLocalization->Load(zkLocalization::LangGerman, false));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Error: art/fe/German.loc: "));
    EXPECT_FALSE(g_pLocalization->IsLoaded());
}

// The numbers are big-endian. The header takes 20 bytes, with the mark at 0, the version at 4 and
// the entry count at 12. Entries of 8 bytes follow, a hash and then a string offset, so the two
// hashes here lie at 20 and 28.
TEST_F(zkLocalizationTest, DamagedTablesAreRefusedWithAReason)
{
    const std::vector<u8> good = Table("a = one\nb = two\n", "English");
    // The swap and the duplicate below rely on this order.
    ASSERT_GT(ReadBE32(&good[28]), ReadBE32(&good[20])); // the two hashes, rising
    // Works on a copy, so each case has a single fault and its reason cannot come from another
    // one.
    auto patched = [&](size_t at, u32 value) {
        std::vector<u8> t = good;
        WriteBE32(&t[at], value);
        return t;
    };
    std::vector<u8> swapped = good;
    // Swaps just the two hashes and leaves the offsets, so nothing but the order is wrong.
    std::swap_ranges(swapped.begin() + 20, swapped.begin() + 24, swapped.begin() + 28);
    // Equal hashes break the order as well, because it has to rise strictly.
    std::vector<u8> same = patched(28, ReadBE32(&good[20]));
    std::vector<u8> unterminated = good;
    // The last two bytes are the terminator of the last string.
    unterminated.resize(unterminated.size() - 2);
    std::vector<u8> odd = good;
    odd.push_back(0);
    // The count of 0x10000000 would need 2 GiB of 8-byte entries, far more than the file holds.
    const struct {
        const char* what;
        std::vector<u8> bytes;
        const char* reason;
    } cases[] = {
        {"short header", std::vector<u8>(good.begin(), good.begin() + 12), "shorter than its header"},
        {"mark", patched(0, 0x5A4B4F44u), "not a string table"},
        {"version", patched(4, 2), "unknown version"},
        {"count past the end", patched(12, 0x10000000u), "the entries run past the end of the file"},
        {"offset outside", patched(24, 1000), "a string offset lies outside the string area"},
        {"unterminated", unterminated, "a string does not end inside the string area"},
        {"unsorted", swapped, "the hashes are not in strictly rising order"},
        {"duplicate", same, "the hashes are not in strictly rising order"},
        {"odd area", odd, "the string area is not whole 16-bit characters"},
    };
    for (const auto& c : cases) {
        mDisc.Write("art/fe/English.loc", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(g_pLocalization->Load(zkLocalization::LangEnglish, false)) << c.what;
        EXPECT_EQ(std::string("Error: art/fe/English.loc: ") + c.reason + "\n", testing::internal::GetCapturedStderr())
            << c.what;
        // A refused table must not stay partly in use.
        EXPECT_EQ(u"Localization Table Not Found", Text(g_pLocalization->GetString(zkStringLowerHash("a"))));
    }
    // A good table after them loads, and a later load replaces it.
    mDisc.Write("art/fe/English.loc", good);
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
    // "B" finds the key "b" because the hash is taken over lower-case letters.
    EXPECT_EQ(u"two", Text(g_pLocalization->GetString(zkStringLowerHash("B"))));
    // Loading again needs no Unload in between.
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
    EXPECT_EQ(u"one", Text(g_pLocalization->GetString(zkStringLowerHash("a"))));
}
