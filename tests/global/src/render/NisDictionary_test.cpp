// The cut-scene dictionary's text: a whole entry, where parsing stops, what an entry's faults cost it.
#include "global/src/render/NisPlayer.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one entry in the order the parser expects its lines. Animation i begins at x = i + 0.5,
// so a test can tell which begin position landed where; `extra` goes after the last of them.
std::string Entry(const std::string& name, int size = 1000, int animations = 1, const std::string& extra = "")
{
    std::string e = "name " + name + "\n\tsize " + std::to_string(size) + "\n\thas_ball 1\n\tnum_animations " +
                    std::to_string(animations) +
                    "\n\tnum_cameras 2\n\tcenter 1.0, 2.0, 3.0\n\tmin_bounds -1.0, -2.0, 0.0\n\tmax_bounds 4.0, 5.0, 6.0\n";
    for (int i = 0; i < animations; ++i)
        e += "\tbegin_pos " + std::to_string(i) + ".5, -1.0, 0.0\n";
    return e + extra;
}

std::vector<NisHeader> Parse(const std::string& text, s32 max = NisPlayer::kMaxDictEntries)
{
    // The vector is first as long as the limit, so the parser may fill it, and is then cut to the
    // number of entries returned. Its size is therefore the count the tests check.
    std::vector<NisHeader> out(static_cast<size_t>(max));
    out.resize(static_cast<size_t>(NisPlayer::ParseDictionary(text.data(), static_cast<u32>(text.size()), out.data(), max)));
    return out;
}

TEST(NisDictionary, AnEntryReadsEveryFieldWithEmptyLinesBetween)
{
    std::string text = Entry("Zibbo_Goal_01.NIS", 1234, 2);
    // Puts two empty lines between the name line and the size line, inside the entry and not just
    // between entries.
    text.insert(text.find("\tsize"), "\n\n");
    const std::vector<NisHeader> d = Parse(text + "\n" + Entry("b.nis"));
    ASSERT_EQ(2u, d.size());
    EXPECT_STREQ("zibbo_goal_01.nis", d[0].name) << "lower-cased";
    EXPECT_EQ(1234, d[0].size);
    EXPECT_EQ(1, d[0].numBalls);
    EXPECT_EQ(2, d[0].numAnimations);
    EXPECT_EQ(2, d[0].numCameras);
    EXPECT_FLOAT_EQ(3.0f, d[0].center.z);
    EXPECT_FLOAT_EQ(-2.0f, d[0].minBounds.y);
    EXPECT_FLOAT_EQ(6.0f, d[0].maxBounds.z);
    EXPECT_FLOAT_EQ(0.5f, d[0].beginPositions[0].x);
    EXPECT_FLOAT_EQ(1.5f, d[0].beginPositions[1].x);
    EXPECT_STREQ("b.nis", d[1].name);
}

TEST(NisDictionary, ParsingStopsAtABadHeaderLineAndAfterTheLimit)
{
    std::string broken = Entry("b.nis");
    // The 12 characters replaced are the tab and the keyword, so the values after them stay and
    // only the keyword is wrong.
    broken.replace(broken.find("\tnum_cameras"), 12, "\tcameras");
    // A malformed entry is told, naming the dictionary and the entry; the end of the text or the limit is not.
    const struct {
        // In the first row the fault in the second entry also costs the sound third one, which
        // leaves 1. In the second row the limit of 2 ends the parse without a message.
        std::string mText;
        s32 mMax;
        size_t mWant;
        const char* mpError;
    } cases[] = {
        {Entry("a.nis") + broken + Entry("c.nis"), NisPlayer::kMaxDictEntries, 1, "entry 2 is malformed"},
        {Entry("a.nis") + Entry("b.nis") + Entry("c.nis"), 2, 2, nullptr},
        {"", NisPlayer::kMaxDictEntries, 0, nullptr},
        {"\n\n", NisPlayer::kMaxDictEntries, 0, nullptr},
        {"name", NisPlayer::kMaxDictEntries, 0, "entry 1 is malformed"},
        {"garbage\n", NisPlayer::kMaxDictEntries, 0, "entry 1 is malformed"},
    };
    for (const auto& c : cases) {
        zkCapturePrints prints;
        EXPECT_EQ(c.mWant, Parse(c.mText, c.mMax).size()) << c.mText;
        const std::string out = prints.Take();
        EXPECT_EQ(c.mpError != nullptr ? 1 : 0, zkCapturePrints::Count(out, "Error: ")) << c.mText << out;
        if (c.mpError != nullptr) {
            EXPECT_NE(std::string::npos, out.find("\"art/nis/nis_dict.txt\": ")) << out;
            EXPECT_NE(std::string::npos, out.find(c.mpError)) << out;
        }
    }
    // A begin position that does not match only ends that entry's begin positions.
    std::string shortBegins = Entry("a.nis", 1000, 2);
    // Entry ends with its begin positions, so erasing from the last one to the end of the text
    // leaves one where two are announced. The parser then meets the next entry's name line and
    // must still read that entry.
    shortBegins.erase(shortBegins.rfind("\tbegin_pos"));
    const std::vector<NisHeader> d = Parse(shortBegins + Entry("b.nis"));
    ASSERT_EQ(2u, d.size());
    // The position that was not given reads as zero.
    EXPECT_FLOAT_EQ(0.0f, d[0].beginPositions[1].x);
}

TEST(NisDictionary, FaultyEntriesAreCutClampedOrSkippedWithAnError)
{
    zkCapturePrints prints;
    const std::string longName(80, 'n');
    // Seven entries, six of them faulty in one way each, which gives the six errors counted below.
    // The long name and the six animations are kept in reduced form; the two names with a path,
    // the size of zero and the size of a whole block are skipped.
    const std::vector<NisHeader> d = Parse(Entry(longName + ".nis") + Entry("five.nis", 1000, 6) +
                                           Entry("../up.nis") + Entry("a/b.nis") + Entry("zero.nis", 0) +
                                           Entry("huge.nis", NisPlayer::kBlockSize) + Entry("last.nis"));
    ASSERT_EQ(3u, d.size());
    // The name of 84 characters is cut to 63.
    EXPECT_EQ(63u, std::string(d[0].name).size());
    EXPECT_STREQ("five.nis", d[1].name);
    // The count stays 6 although only four begin positions are stored, so it must not be used as a
    // bound for beginPositions.
    EXPECT_EQ(6, d[1].numAnimations);
    EXPECT_FLOAT_EQ(3.5f, d[1].beginPositions[3].x) << "the first four kept";
    EXPECT_STREQ("last.nis", d[2].name) << "the skipped entries' lines were read past";
    EXPECT_EQ(6, zkCapturePrints::Count(prints.Take(), "Error: "));
}

} // namespace
