// The configuration store: keys, type inference, typed lookups with defaults, the fixed memory's limits, the ini
// grammar and loading files from the disc.
#include "engine/global/src/core/zkConfig.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/core/zkFile_testdisc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stores are 26 KB: tests keep them on the heap.
std::unique_ptr<Config> NewStore()
{
    return std::make_unique<Config>();
}

// The slot formula: h = h * 33 + signed upper-cased byte, from 5381; the low ten bits.
u32 HomeSlot(const char* key)
{
    u32 h = 5381;
    for (const char* p = key; *p != 0; ++p) {
        char c = *p;
        // Only the letters a to z are folded; other bytes, accented letters included, stay as they
        // are.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        // The step through s8 makes a byte above 0x7F count as negative: 0xE9 adds -23. The u32
        // arithmetic wraps around, which the formula relies on for long keys.
        h = h * 33 + static_cast<u32>(static_cast<s32>(static_cast<s8>(c)));
    }
    // For "a" and "A" alike, 5381 * 33 + 65 is 177638, and its low ten bits give slot 486.
    return h & 0x3FF;
}

std::string Describe(const Config::TagValuePair* tvp)
{
    // A slot with a null tag is an empty one, so it reads the same as no slot.
    if (tvp == nullptr || tvp->tag == nullptr)
        return "absent";
    char buf[64];
    switch (tvp->type) {
    case Config::BOOL: return tvp->value.b ? "BOOL true" : "BOOL false";
    case Config::INT: std::snprintf(buf, sizeof buf, "INT %d", tvp->value.i); return buf;
    case Config::FLOAT: std::snprintf(buf, sizeof buf, "FLOAT %g", static_cast<double>(tvp->value.f)); return buf;
    // Texts bypass the buffer, so their length does not matter.
    case Config::STRING: return std::string("STRING ") + tvp->value.s;
    }
    return "bad type";
}

} // namespace

TEST(Config, KeysIgnoreAsciiCaseAndTagsAreStoredUpperCased)
{
    auto c = NewStore();
    c->Set("Game/Speed", 2);
    EXPECT_EQ(2, c->Get<int>("GAME/SPEED", 0));
    EXPECT_TRUE(c->Exists("game/speed"));
    EXPECT_FALSE(c->Exists("game/speedy"));
    // The tag comes back in upper case whatever the spelling in Set or in the search.
    EXPECT_STREQ("GAME/SPEED", c->FindTvp("game/SPEED")->tag);
    EXPECT_EQ(11u, c->StringMemoryUsed()) << "one tag and its terminator";
}

TEST(Config, InfersTheTypeOfAText)
{
    // In these rows a text of digits, signs, dots and commas is a number even if just its start
    // can be read: 1-2 gives 1. A dot or comma makes it a float, and a whole number too large for
    // an int stops at the largest. Any letter makes it a string, unless the whole text is a bool
    // word.
    const struct {
        const char* mpText;
        const char* mpWant;
    } cases[] = {
        {"-", "INT 0"},          {"", "INT 0"},           {"1-2", "INT 1"},          {"42", "INT 42"},
        {"-17", "INT -17"},      {"99999999999", "INT 2147483647"},                  {"1.2.3", "FLOAT 1.2"},
        {".", "FLOAT 0"},        {"1,5", "FLOAT 1"},      {"-0.25", "FLOAT -0.25"},  {"1e5", "STRING 1e5"},
        {"0x10", "STRING 0x10"}, {"ENABLE", "BOOL true"}, {"Off", "BOOL false"},     {"yes", "BOOL true"},
        {"y", "STRING y"},       {"abc", "STRING abc"},   {"12ab", "STRING 12ab"},   {"Mixed Case", "STRING Mixed Case"},
    };
    auto c = NewStore();
    for (const auto& t : cases) {
        // The same key is set for each row, so each row must also replace the type left by the one
        // before.
        c->Set("key", t.mpText);
        EXPECT_EQ(t.mpWant, Describe(c->FindTvp("KEY"))) << '"' << t.mpText << '"';
    }
    bool b = true;
    EXPECT_FALSE(Config::IsBool("1", b));
    EXPECT_TRUE(b) << "untouched when not a bool word";
}

TEST(Config, ConvertsStoredValuesToTheTypeAskedFor)
{
    auto c = NewStore();
    c->Set("word", "abc");
    c->Set("num", "12ab");
    c->Set("on", "ENABLE");
    c->Set("half", 0.5f);
    c->Set("three", 3);
    EXPECT_FALSE(c->Get<bool>("word", true)) << "a text is true only when it is \"true\"";
    // The key exists, so the default of 7 plays no part; a text without a leading number reads as
    // 0.
    EXPECT_EQ(0, c->Get<int>("word", 7));
    EXPECT_EQ(12, c->Get<int>("num", 0));
    // ENABLE was stored as a bool, so it gives 1 as a number and "true" as a text, not the word
    // that was set.
    EXPECT_EQ(1, c->Get<int>("on", 0));
    EXPECT_STREQ("true", c->Get<Config::String>("on", "x").c_str());
    EXPECT_STREQ("true", c->Get<const char*>("on", "x"));
    EXPECT_STREQ("0.500000", c->Get<Config::String>("half", "").c_str());
    // 0.5 is cut to 0 as an int, but it is not zero, so as a bool it is true.
    EXPECT_EQ(0, c->Get<int>("half", 9));
    EXPECT_TRUE(c->Get<bool>("half", false));
    EXPECT_FLOAT_EQ(3.0f, c->Get<float>("three", 0.0f));
    EXPECT_STREQ("abc", c->Get<const char*>("word", "x"));
    EXPECT_EQ("INT 3", Describe(c->FindTvp("three"))) << "a lookup never changes a stored value";
}

// A number lookup of a text keeps its reading (the leading number, else 0) and warns once about a text that is not
// wholly a number; numbers written as texts the reading accepts pass quietly.
TEST(Config, NumberLookupOfATextThatIsNoNumberWarnsOnce)
{
    const struct {
        const char* mpText;
        int mInt;
        float mFloat;
        bool mbWarns;
    } cases[] = {{"fast", 0, 0.0f, true},  {"12ab", 12, 12.0f, true}, {"2.5x", 2, 2.5f, true},
                 {"1e2", 100, 100.0f, false}, {"+3", 3, 3.0f, false}};
    for (const auto& c : cases) {
        auto store = NewStore();
        store->Set("Speed", c.mpText);
        // The capture starts after Set, so it holds just what the lookups print.
        zkCapturePrints prints;
        // The default of 7 matches no reading in the table, so falling back to it would show.
        EXPECT_EQ(c.mInt, store->Get<int>("speed", 7)) << c.mpText;
        EXPECT_EQ(c.mFloat, store->Get<float>("SPEED", 7.0f)) << c.mpText;
        // The third lookup of the same value: int and float lookups together may warn once.
        EXPECT_EQ(c.mInt, store->Get<int>("speed", 7)) << c.mpText;
        const std::string out = prints.Take();
        EXPECT_EQ(c.mbWarns ? 1 : 0, zkCapturePrints::Count(out, "Warning: ")) << c.mpText << ": " << out;
        if (c.mbWarns) {
            // The key appears as the first lookup spelled it, not as the stored upper-case tag.
            EXPECT_NE(std::string::npos, out.find("speed")) << out;
            EXPECT_NE(std::string::npos, out.find(std::string("\"") + c.mpText + "\"")) << out;
        }
    }
    // Setting the key again lets a new bad value be reported; a text lookup of a text never warns.
    auto store = NewStore();
    store->Set("speed", "fast");
    store->Set("mode", "arcade");
    zkCapturePrints prints;
    store->Get<int>("speed", 0);
    // A new bad value under the same key is worth a new warning, which makes two in all.
    store->Set("speed", "faster");
    store->Get<float>("speed", 0.0f);
    EXPECT_STREQ("arcade", store->Get<const char*>("mode", ""));
    const std::string out = prints.Take();
    EXPECT_EQ(2, zkCapturePrints::Count(out, "Warning: ")) << out;
    EXPECT_NE(std::string::npos, out.find("\"faster\"")) << out;
}

// A bool lookup of a text that is not a bool word reads false, as it always has, and warns once per key and value;
// bool words and numbers pass quietly. The store remembers the misreading for the command line's check.
TEST(Config, BoolLookupOfATextThatIsNoBoolWarnsOnce)
{
    // "1" and "0" are stored as ints by type inference and read by their value. The first two rows
    // stay texts and are misread.
    const struct {
        const char* mpText;
        bool mbWant;
        bool mbWarns;
    } cases[] = {{"maybe", false, true}, {"yes please", false, true}, {"YES", true, false},
                 {"off", false, false}, {"1", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        auto store = NewStore();
        store->Set("headless", c.mpText);
        zkCapturePrints prints;
        // The default is the opposite of the wanted result, so a lookup that returned it would
        // fail.
        EXPECT_EQ(c.mbWant, store->Get<bool>("headless", !c.mbWant)) << c.mpText;
        EXPECT_EQ(c.mbWant, store->Get<bool>("HEADLESS", !c.mbWant)) << c.mpText;
        const std::string out = prints.Take();
        EXPECT_EQ(c.mbWarns ? 1 : 0, zkCapturePrints::Count(out, "Warning: ")) << c.mpText << ": " << out;
        EXPECT_EQ(c.mbWarns, store->WasMisreadAsBool("Headless")) << c.mpText;
        if (c.mbWarns) {
            EXPECT_NE(std::string::npos, out.find(std::string("headless has the value \"") + c.mpText + "\"")) << out;
        }
        store->Set("headless", true);
        EXPECT_FALSE(store->WasMisreadAsBool("headless")) << "setting the key again clears it";
    }
}

// A float that is not finite would reach sizes and speeds as it is: the lookup gives its default, with one warning.
TEST(Config, FloatLookupOfAValueThatIsNotFiniteGivesTheDefault)
{
    // The dot makes this a float, and sixty digits are far beyond the largest one, about 3.4e38,
    // so it becomes infinite. The other texts contain letters and only turn non-finite when the
    // lookup reads them.
    const std::string huge = std::string(60, '9') + ".0"; // stored as a float, too large for one
    const char* const texts[] = {"nan", "inf", "-inf", "1e999", "-NAN", huge.c_str()};
    for (const char* text : texts) {
        auto store = NewStore();
        store->Set("net width", text);
        zkCapturePrints prints;
        EXPECT_EQ(2.5f, store->Get<float>("net width", 2.5f)) << text;
        // The second lookup must give the default again, this time without a warning.
        EXPECT_EQ(2.5f, store->Get<float>("net width", 2.5f)) << text;
        const std::string out = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Warning: ")) << text << ": " << out;
        EXPECT_NE(std::string::npos, out.find("not a finite number")) << out;
    }
}

TEST(Config, LookupWithDefaultStoresTheDefault)
{
    auto c = NewStore();
    // A lookup of a missing key creates it with the default's own type, which later lookups then
    // read.
    EXPECT_FLOAT_EQ(1.5f, c->Get<float>("f", 1.5f));
    EXPECT_EQ("FLOAT 1.5", Describe(c->FindTvp("f")));
    EXPECT_TRUE(c->Get<bool>("b", true));
    EXPECT_EQ("BOOL true", Describe(c->FindTvp("b")));
    EXPECT_EQ(-4, c->Get<int>("i", -4));
    EXPECT_EQ("INT -4", Describe(c->FindTvp("i")));
    EXPECT_STREQ("english", c->Get<const char*>("lang", "english"));
    EXPECT_EQ("STRING english", Describe(c->FindTvp("LANG")));
    // A text default goes through type inference.
    EXPECT_STREQ("10", c->Get<Config::String>("s", "10").c_str());
    // The default was handed over as a text but is kept as an int; the lookup turned it back into
    // "10".
    EXPECT_EQ("INT 10", Describe(c->FindTvp("s")));
    EXPECT_STREQ("10", c->Get<Config::String>("s", "99").c_str());
    // Once stored, the default no longer matters.
    EXPECT_FLOAT_EQ(1.5f, c->Get<float>("f", 8.0f));
}

TEST(Config, BareTextOfANumberIsReportedAndGivesItsText)
{
    auto c = NewStore();
    c->Set("count", 10);
    c->Set("scale", 2.5f);
    zkCapturePrints prints;
    // The text is copied into a std::string at once, so the checks do not depend on how long the
    // returned pointer stays good.
    const std::string count = c->Get<const char*>("count", "x");
    const std::string scale = c->Get<const char*>("scale", "x");
    const std::string out = prints.Take();
    EXPECT_EQ("10", count);
    EXPECT_EQ("2.500000", scale);
    // One error for each of the two numbers asked for as a bare text.
    EXPECT_EQ(2, zkCapturePrints::Count(out, "Error: ")) << out;
    EXPECT_NE(std::string::npos, out.find("count")) << out;
}

TEST(Config, SettingAgainReplacesTypeAndCostsTextMemoryEachTime)
{
    auto c = NewStore();
    c->Set("k", 3);
    c->Set("k", "x");
    EXPECT_EQ("STRING x", Describe(c->FindTvp("k")));
    const u32 before = c->StringMemoryUsed();
    c->Set("k", "ninechars");
    c->Set("k", "ninechars");
    // Nine characters and a terminator take 10 bytes, and they are taken twice although the second
    // text is the same. Replaced text is not given back.
    EXPECT_EQ(before + 20, c->StringMemoryUsed());
    c->Set("k", true);
    EXPECT_EQ(before + 20, c->StringMemoryUsed()) << "typed values take no text memory";
}

TEST(Config, CollidingKeysProbeToTheNextSlot)
{
    // Two keys with the same home slot, found by the formula.
    std::vector<std::string> seen(1024);
    std::string first, second;
    // Remembers the first key seen for each slot and stops at the first clash. With 1024 slots,
    // the 1025th key must clash at the latest.
    for (int i = 0; second.empty(); ++i) {
        const std::string key = "key" + std::to_string(i);
        std::string& holder = seen[HomeSlot(key.c_str())];
        if (holder.empty())
            holder = key;
        else
            first = holder, second = key;
    }
    // The second key would then wrap to slot 0, and the distance checked below would not be 1.
    if (HomeSlot(first.c_str()) == 1023)
        GTEST_SKIP() << "pair wraps around";
    auto c = NewStore();
    c->Set(first.c_str(), 1);
    c->Set(second.c_str(), 2);
    // Both pointers lead into the same slot array, so their difference counts slots.
    EXPECT_EQ(1, c->FindTvp(second.c_str()) - c->FindTvp(first.c_str()));
    EXPECT_EQ(1, c->Get<int>(first.c_str(), 0));
    EXPECT_EQ(2, c->Get<int>(second.c_str(), 0));
}

TEST(Config, FullTableRefusesNewKeysAndSearchesEndAfterOneLap)
{
    auto c = NewStore();
    // One key for each slot, which leaves no empty slot to end a search.
    for (u32 i = 0; i < Config::kNumSlots; ++i)
        c->Set(("k" + std::to_string(i)).c_str(), static_cast<int>(i));
    EXPECT_EQ(1023, c->Get<int>("K1023", 0));
    zkCapturePrints prints;
    EXPECT_FALSE(c->Exists("one more"));
    EXPECT_EQ(nullptr, c->FindTvp("one more"));
    c->Set("one more", 5);
    EXPECT_EQ(6, c->Get<int>("another", 6)) << "the default comes back even when it cannot be stored";
    c->Set("k7", 70);
    const std::string out = prints.Take();
    // One error comes from setting "one more" and one from storing the default of "another".
    // Searches that miss and changes to present keys print nothing.
    EXPECT_EQ(2, zkCapturePrints::Count(out, "Error: ")) << out;
    EXPECT_FALSE(c->Exists("one more"));
    EXPECT_EQ(70, c->Get<int>("k7", 0)) << "existing keys still change";
}

TEST(Config, TextThatDoesNotFitIsRefusedWhole)
{
    auto c = NewStore();
    const std::string big(5000, 'a');
    c->Set("first", big.c_str());
    c->Set("second", big.c_str());
    const u32 used = c->StringMemoryUsed();
    // Two texts of 5000 characters with terminators, plus FIRST and SECOND with theirs, 6 and 7
    // bytes: 10015.
    ASSERT_EQ(2u * 5001 + 6 + 7, used);
    const u32 room = Config::kStringMemorySize - 1 - used;  // the last byte always stays zero

    zkCapturePrints prints;
    // A new key whose tag and text fit only in part.
    const std::string tooLong(room, 'b');
    c->Set("third", tooLong.c_str());
    // An existing key's new text that does not fit: the old value stays.
    c->Set("first", tooLong.c_str());
    // A new key whose tag alone is too long.
    const std::string longTag(room + 1, 'T');
    c->Set(longTag.c_str(), 1);
    const std::string out = prints.Take();
    EXPECT_EQ(3, zkCapturePrints::Count(out, "Error: ")) << out;
    EXPECT_FALSE(c->Exists("third"));
    EXPECT_FALSE(c->Exists(longTag.c_str()));
    EXPECT_EQ(big, c->Get<const char*>("first", ""));
    // Had the tag of "third" been written before its text was refused, the count would have risen
    // by 6.
    EXPECT_EQ(used, c->StringMemoryUsed());

    // What fits exactly is stored whole.
    const std::string exact(room - 6 - 1, 'c');  // "THIRD\0" plus the text and its terminator
    c->Set("third", exact.c_str());
    EXPECT_EQ(exact, c->Get<const char*>("third", ""));
    EXPECT_EQ(Config::kStringMemorySize - 1, c->StringMemoryUsed());
    // The tag is already stored and an int needs no text memory, so this works with no byte left.
    c->Set("third", 4);
    EXPECT_EQ(4, c->Get<int>("third", 0)) << "typed values still fit in a full memory";
}

TEST(Config, ClearForgetsEverything)
{
    auto c = NewStore();
    c->Set("a", "text");
    c->Clear();
    EXPECT_FALSE(c->Exists("a"));
    EXPECT_EQ(0u, c->StringMemoryUsed());
}

namespace {

// Records what the ini reader reports, one string per call.
class RecordingParser : public Config::Parser {
public:
    void EmptyLine() override { mEvents.push_back("E"); }
    void Comment(const Config::String& line) override { mEvents.push_back(std::string("C:") + line.c_str()); }
    void Section(const Config::String& name) override { mEvents.push_back(std::string("S:") + name.c_str()); }
    void TagValuePair(const Config::String& tag, const Config::String& value) override
    {
        mEvents.push_back(std::string("T:") + tag.c_str() + "|" + value.c_str());
    }
    std::vector<std::string> mEvents;
};

std::vector<std::string> ParseEvents(const char* text)
{
    RecordingParser parser;
    Config::Parse(text, parser);
    return parser.mEvents;
}

} // namespace

TEST(Config, KeptSettingSeesEveryChangeOfItsStore)
{
    auto c = NewStore();
    auto other = NewStore();
    // The setting holds the key and the default but no store; each Get names the store to read.
    ConfigSetting<float> speed("transitions/speed", 1.0f);
    EXPECT_EQ(1.0f, speed.Get(*c));
    EXPECT_TRUE(c->WasRead("transitions/speed")) << "the first read stores the default as a lookup does";
    EXPECT_EQ("FLOAT 1", Describe(c->FindTvp("transitions/speed")));
    c->Set("transitions/speed", 2.5f);
    EXPECT_EQ(2.5f, speed.Get(*c));
    // A change to another key must not disturb the value.
    c->Set("unrelated", 3);
    EXPECT_EQ(2.5f, speed.Get(*c));
    // Writes straight into the slot without Set, and the setting must still notice.
    c->FindTvp("transitions/speed")->value.f = 4.0f;
    EXPECT_EQ(4.0f, speed.Get(*c)) << "a slot handed out for writing";
    c->Set("transitions/speed", "fast");
    EXPECT_EQ(0.0f, speed.Get(*c)) << "a text that is no number reads as 0";
    other->Set("transitions/speed", 0.5f);
    EXPECT_EQ(0.5f, speed.Get(*other)) << "another store";
    // Back to the first store: the value must be its own 0, not the 0.5 just read from the other.
    EXPECT_EQ(0.0f, speed.Get(*c));
    c->Clear();
    // With the key gone, the setting falls back to its default.
    EXPECT_EQ(1.0f, speed.Get(*c)) << "a cleared store";
}

TEST(Config, KeptSwitchIsOnWhilePresentAndTrue)
{
    auto c = NewStore();
    auto other = NewStore();
    // Unlike a setting, a switch has no default: a missing key is simply off.
    ConfigSwitch movie("glx/movieoutput");
    EXPECT_FALSE(movie.On(*c));
    EXPECT_FALSE(c->Exists("glx/movieoutput")) << "a missing key is not stored";
    c->Set("glx/movieoutput", true);
    EXPECT_TRUE(movie.On(*c));
    c->Set("unrelated", 3);
    EXPECT_TRUE(movie.On(*c));
    c->FindTvp("glx/movieoutput")->value.b = false;
    EXPECT_FALSE(movie.On(*c)) << "a slot handed out for writing";
    // The word is stored as a bool by type inference, so it counts as true.
    c->Set("glx/movieoutput", "yes");
    EXPECT_TRUE(movie.On(*c)) << "a bool word";
    EXPECT_FALSE(movie.On(*other)) << "another store";
    c->Clear();
    EXPECT_FALSE(movie.On(*c)) << "a cleared store";
}

TEST(Config, ParseSplitsLinesAndReportsEachKind)
{
    using V = std::vector<std::string>;
    // Line breaks alone report nothing, but a line of blanks is an empty line. A # cuts the value
    // even inside quotes, and a second = ends it. A section followed by a comment is no section,
    // and a = with nothing after it reports nothing, whereas a comment or empty quotes after it
    // give an empty value.
    const struct {
        const char* mpText;
        V mWant;
    } cases[] = {
        {"\n\r\n\r\r", {}},
        {"", {}},
        {"  \t\n\t\n", {"E", "E"}},
        {"a=1\r\nb=2", {"T:a|1", "T:b|2"}},
        {"  # note = 5 ", {"C:# note = 5"}},
        {"  [Game]  ", {"S:Game"}},
        {"[[ My Sec ]]", {"S: My Sec "}},
        {"[Game] # comment", {}},
        {"a = 5 # five", {"T:a|5"}},
        {"a = \"x#y\"", {"T:a|x"}},
        {"a = b = c", {"T:a|b"}},
        {"a == b", {"T:a|b"}},
        {"a = # only", {"T:a|"}},
        {"a =", {}},
        {"= 5", {}},
        {"===", {}},
        {"just words", {}},
        {"a = \"\"", {"T:a|"}},
        {"\"quoted tag\"\t=\t\" v \"", {"T:quoted tag|v"}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(t.mWant, ParseEvents(t.mpText)) << '"' << t.mpText << '"';
}

TEST(Config, IniLinesStoreThroughTypeInferenceUnderTheirSection)
{
    // A refused section line leaves the current section as it was: after [Other] # c, speed still
    // goes under Game. Empty brackets end the section, so the key is stored without a prefix. In
    // the row with a line break, neither line has both a tag and a value.
    const struct {
        const char* mpText;
        const char* mpKey;
        const char* mpWant;
    } cases[] = {
        {"a = 5 # five", "A", "INT 5"},
        {"a = \"x#y\"", "a", "STRING x"},
        {"a = b = c", "a", "STRING b"},
        {"a = #x", "a", "INT 0"},
        {"a = \"\"", "a", "INT 0"},
        {"a =\n= 5", "a", "absent"},
        {"# a = 5", "a", "absent"},
        {"[Game]\nspeed = 2.5", "GAME/SPEED", "FLOAT 2.5"},
        {"  [Game]\nspeed = on", "game/speed", "BOOL true"},
        {"[Game]\n[Other] # c\nspeed = 1", "Game/Speed", "INT 1"},
        {"[Game]\nx = 1\n[]\nspeed = 3", "speed", "INT 3"},
    };
    for (const auto& t : cases) {
        auto c = NewStore();
        // The reader carries the current section from line to line, so each row gets a new one.
        SetTagValuePair reader(*c);
        Config::Parse(t.mpText, reader);
        EXPECT_EQ(t.mpWant, Describe(c->FindTvp(t.mpKey))) << '"' << t.mpText << '"';
    }
}

class ConfigFileTest : public zkFileDiscTest {
protected:
    // Passes the bytes by length, so a zero byte inside the text reaches the file.
    void WriteText(const char* pName, const std::string& text) { Write(pName, std::vector<u8>(text.begin(), text.end())); }
};

TEST_F(ConfigFileTest, LaterFilesOverrideEarlierOnesAndMissingFilesAddNothing)
{
    WriteText("one.ini", "speed = 1\nname = first\n[Audio]\nvolume = 0.5\n");
    WriteText("two.ini", "SPEED = fast\r\n[audio]\nVolume = 7\n");
    auto c = NewStore();
    c->LoadFromFile("one.ini");
    c->LoadFromFile("missing.ini");
    c->LoadFromFile("two.ini");
    // If the Audio section of the first file were still in force, this line would have gone to
    // audio/speed and speed would still be 1.
    EXPECT_EQ("STRING fast", Describe(c->FindTvp("speed")));
    EXPECT_EQ("STRING first", Describe(c->FindTvp("name"))) << "a section does not carry into the next file";
    // The two files spell the section and key in different case, yet they meet in one slot.
    EXPECT_EQ("INT 7", Describe(c->FindTvp("audio/volume")));
}

TEST_F(ConfigFileTest, TextEndsAtTheFirstZeroByte)
{
    std::string text = "a = 1\n";
    // Added by hand, because a zero inside a literal would end the text there.
    text.push_back('\0');
    text += "b = 2\n";
    WriteText("z.ini", text);
    auto c = NewStore();
    c->LoadFromFile("z.ini");
    EXPECT_TRUE(c->Exists("a"));
    EXPECT_FALSE(c->Exists("b"));
    EXPECT_EQ(0, Config::LoadFileAsString("missing.ini").RefCount()) << "a null string";
}

TEST_F(ConfigFileTest, ChannelFileChoosesThePrintChannels)
{
    // A missing file and an empty one differ: without a file each channel is on, with an empty one
    // each is off. Names match in any case, and lines starting with # are skipped.
    const struct {
        const char* mpText;  // null: no file
        std::vector<eDEBUG_CHANNEL> mEnabled;
        bool mbAll;
    } cases[] = {
        {nullptr, {}, true},
        {"ai\n# net\nSound\n", {DC_AI, DC_SOUND}, false},
        {"# only comments\n", {}, false},
        {"", {}, false},
    };
    for (const auto& t : cases) {
        // Takes away a file left by an earlier row, so the null row really runs without one.
        std::filesystem::remove(mTop / "disc" / "PrintCfg.txt");
        if (t.mpText != nullptr)
            WriteText("PrintCfg.txt", t.mpText);
        StartFileSystem(false);  // the disc directory is read afresh
        // Reads the channel file, so it has to come after the restart of the file system.
        tDebugPrintManager::Initialize();
        // Goes through each channel, so one that is wrongly on fails as well as one that is
        // wrongly off.
        for (int ch = 0; ch < DC_NUM_CHANNELS; ++ch) {
            bool want = t.mbAll;
            for (eDEBUG_CHANNEL e : t.mEnabled)
                want = want || e == ch;
            EXPECT_EQ(want, tDebugPrintManager::abChannels[ch]) << (t.mpText ? t.mpText : "(none)") << ' ' << ch;
        }
    }
}

TEST_F(ConfigFileTest, OversizedFileIsRefusedWhole)
{
    // The limit itself is still accepted and one byte more is not; the last size is 8 MiB.
    const struct {
        u32 size;
        bool read;
    } cases[] = {{Config::kMaxFileSize, true}, {Config::kMaxFileSize + 1, false}, {8u << 20, false}};
    for (const auto& c : cases) {
        std::string text = "a = 1\n";
        // The padding turns the rest into one long comment. The setting stands at the very front,
        // so reading just the part that fits would still store it and be caught.
        text.resize(c.size, '#');
        WriteText("big.ini", text);
        auto store = NewStore();
        testing::internal::CaptureStderr();
        store->LoadFromFile("big.ini");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.read, store->Exists("a")) << c.size;
        // A refused file must print something, an accepted one nothing.
        EXPECT_EQ(c.read, err.empty()) << err;
    }
}
