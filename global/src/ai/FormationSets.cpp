// Reading "FormationSets.ini", and the formations' slot geometry.
//
// The file can hold hundreds of keys, more than one configuration store takes, so its lines are first sorted by
// set and formation; each formation's keys then go through a private store of their own, which gives every value
// the store's conversions and defaults. Only the keys of the table below are kept, so junk cannot fill the store.
#include "global/src/ai/FormationDefines.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkstring_tmpl.h"
#include "global/src/ai/AIUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Turns the formation file into a heap array of sets and answers geometry questions about their
// slots. The parser hands each tag to FormationFileReader, which files the recognised ones by set
// and formation; LoadFormationSets then replays each list through a single store, emptied by
// ReadFormation before every formation. Formations must be numbered without gaps from F0, since
// reading a set stops at the first one without a name. The finished array belongs to the caller
// and goes back through FreeSets.
constexpr const char* kNumSetsKey = "Number Of Formation Sets";
// Used for a slot coordinate that is absent or not a number.
constexpr float kNoCoordinate = -9999.9f;
constexpr float kDefaultInRadius = 7.0f;
constexpr float kDefaultOutRadius = 11.0f;
// The anchor's room: 0.9 of the half length and half width.
constexpr float kExtentX = 18.5419f;
constexpr float kExtentY = 10.87425f;

// A formation's keys, after "F<f>_".
enum eFormationKey {
    KEY_NAME = 0,
    KEY_KEY_POS,
    KEY_INRADIUS,
    KEY_OUTRADIUS,
    KEY_FIRST_SLOT, // then X, Y and CAPTAINPREF of each slot
    NUM_FORMATION_KEYS = KEY_FIRST_SLOT + 3 * FormationSpec::kNumPositions
};
const char* const kSlotKeys[3] = {"X", "Y", "CAPTAINPREF"};

// The key's text for formation f, as the file names it.
void KeyName(char* out, u32 size, int f, int key)
{
    switch (key) {
    case KEY_NAME: zkSNPrintf(out, size, "F%d_NAME", f); break;
    case KEY_KEY_POS: zkSNPrintf(out, size, "F%d_KEY_POS", f); break;
    case KEY_INRADIUS: zkSNPrintf(out, size, "F%d_INRADIUS", f); break;
    case KEY_OUTRADIUS: zkSNPrintf(out, size, "F%d_OUTRADIUS", f); break;
    default: {
        // Undoes the numbering of the enum: key 11 is 7 past the first slot key, so slot 2 with
        // remainder 1, giving "P2_Y".
        const int slot = (key - KEY_FIRST_SLOT) / 3;
        zkSNPrintf(out, size, "F%d_P%d_%s", f, slot, kSlotKeys[(key - KEY_FIRST_SLOT) % 3]);
        break;
    }
    }
}

// Reads a decimal number without a sign or leading zeros (as %d writes it) from the front of `text`; false when
// there is none or it exceeds `limit`.
bool ReadIndex(const char*& text, int limit, int& out)
{
    // A lone "0" passes but "01" does not: the store would treat "F01_" and "F1_" as different
    // keys, so they must not fall together here.
    if (!std::isdigit(static_cast<unsigned char>(*text)) || (text[0] == '0' && std::isdigit(static_cast<unsigned char>(text[1]))))
        return false;
    long value = 0;
    // Testing the limit after each digit stops a long run of digits before the value can overflow.
    // On failure the text may already have moved on, so callers must give up on it.
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text++ - '0');
        if (value > limit)
            return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool StartsWithNoCase(const char*& text, const char* prefix)
{
    const u32 n = static_cast<u32>(std::char_traits<char>::length(prefix));
    if (zkStrNICmp(text, prefix, n) != 0)
        return false;
    text += n;
    return true;
}

// The lines of the file that matter, by set and formation, in file order (a later line wins, as in a store).
class FormationFileReader : public Config::Parser {
public:
    struct Line {
        int key;
        std::string value;
    };

    void Section(const Config::String& name) override { mSection = name.c_str(); }
    void TagValuePair(const Config::String& tag, const Config::String& value) override
    {
        // The store's key: "section/tag", or the tag alone outside a section.
        const std::string key = mSection.empty() ? std::string(tag.c_str()) : mSection + "/" + tag.c_str();
        // Matches only outside a section, because inside one the key starts with the section's
        // name.
        if (zkStrICmp(key.c_str(), kNumSetsKey) == 0) {
            mNumSets = value.c_str();
            mbHasNumSets = true;
            return;
        }
        const char* p = key.c_str();
        int set = 0;
        int formation = 0;
        // "FORMATION_SET2/F3_P1_X" gives set 2 and formation 3 and leaves p at "P1_X". Each step
        // relies on the one before having moved p, so the order of the tests matters.
        if (!StartsWithNoCase(p, "FORMATION_SET") || !ReadIndex(p, 1000000, set) || *p++ != '/')
            return;
        // The formation index may equal kMaxFormations: that one extra list lets the loader notice
        // that a set has too many.
        if (set >= FormationSet::kMaxSets || !StartsWithNoCase(p, "F") ||
            !ReadIndex(p, FormationSet::kMaxFormations, formation) || *p++ != '_')
            return;
        char name[48];
        for (int k = 0; k < NUM_FORMATION_KEYS; ++k) {
            KeyName(name, sizeof name, formation, k);
            // Compares what follows the first underscore, since the formation number has already
            // been read. A tag that matches no key is dropped.
            if (zkStrICmp(p, std::strchr(name, '_') + 1) == 0) {
                mLines[set][formation].push_back({k, value.c_str()});
                return;
            }
        }
    }

    std::string mSection;
    std::string mNumSets;
    bool mbHasNumSets = false;
    std::vector<Line> mLines[FormationSet::kMaxSets][FormationSet::kMaxFormations + 1];
};

// A private store, from the heap (it is large).
struct Store {
    // Built by placement in zkMalloc memory, so the destructor has to be called by hand before
    // zkFree; a plain delete would not match. Copying is barred because two owners would free the
    // same block.
    Store() : mpConfig(new (zkMalloc(sizeof(Config), 8, false)) Config()) {}
    ~Store()
    {
        mpConfig->~Config();
        zkFree(mpConfig);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    Config* mpConfig;
};

// A missing key yields the default, which passes the check, so only a value present in the file
// and rejected is reported.
float ReadFloat(Config& store, const char* key, float def, bool ok(float), const char* file)
{
    const float value = store.Get<float>(key, def);
    if (ok(value))
        return value;
    zkPrintf("Error: %s: %s is not a usable value; %g is used\n", file, key, static_cast<double>(def));
    return def;
}

// Formation f of `lines` read through `store`; false when its name key is absent.
bool ReadFormation(Config& store, const std::vector<FormationFileReader::Line>& lines, int f, const char* file,
                   FormationSpec& out)
{
    // The keys carry the formation number but not the set's, so without this F0 of one set would
    // inherit values left by F0 of the set before. It also wipes the set count, which has been
    // read by then.
    store.Clear();
    char key[NUM_FORMATION_KEYS][48];
    for (int k = 0; k < NUM_FORMATION_KEYS; ++k)
        KeyName(key[k], sizeof key[k], f, k);
    for (const FormationFileReader::Line& line : lines)
        store.Set(key[line.key], line.value.c_str());
    const Config::TagValuePair* name = store.FindTvp(key[KEY_NAME]);
    if (name == nullptr || name->tag == nullptr)
        return false;

    out = FormationSpec();
    const Config::String text = name->Get<Config::String>();
    zkStrNCpy(out.m_Name, text.c_str() != nullptr ? text.c_str() : "", sizeof out.m_Name);
    // An absent key gives -1, meaning no key slot, without a message; other values outside the
    // slots are reported and become -1 too.
    out.m_iKeyIndex = store.Get<int>(key[KEY_KEY_POS], -1);
    if (out.m_iKeyIndex < -1 || out.m_iKeyIndex >= FormationSpec::kNumPositions) {
        zkPrintf("Error: %s: %s %d is no slot; the formation has no key slot\n", file, key[KEY_KEY_POS],
                 out.m_iKeyIndex);
        out.m_iKeyIndex = -1;
    }
    auto radius = [](float r) { return std::isfinite(r) && r >= 0.0f; };
    out.m_InRadius = ReadFloat(store, key[KEY_INRADIUS], kDefaultInRadius, radius, file);
    out.m_OutRadius = ReadFloat(store, key[KEY_OUTRADIUS], kDefaultOutRadius, radius, file);
    auto coordinate = [](float c) { return !std::isnan(c); };
    // The bounds start inside out so that the first slot replaces them.
    out.m_v2Min = {{{999999.875f, 999999.875f}}};
    out.m_v2Max = {{{-999999.875f, -999999.875f}}};
    zkVector2 sum = {};
    for (int s = 0; s < FormationSpec::kNumPositions; ++s) {
        const int first = KEY_FIRST_SLOT + 3 * s;
        const float x = ReadFloat(store, key[first], kNoCoordinate, coordinate, file);
        const float y = ReadFloat(store, key[first + 1], kNoCoordinate, coordinate, file);
        FormationPos& slot = out.m_Positions[s];
        slot.m_CaptainPreference = store.Get<float>(key[first + 2], 0.0f);
        zkVector3 location;
        // Slots are stored as the home side sees them; GetLocationForTeam turns them for the other
        // team.
        AILocToFieldLoc(location, {{{x, y, 0.0f}}}, HOME);
        slot.m_Location = {{{location.x, location.y}}};
        out.m_v2Min = {{{std::min(out.m_v2Min.x, location.x), std::min(out.m_v2Min.y, location.y)}}};
        out.m_v2Max = {{{std::max(out.m_v2Max.x, location.x), std::max(out.m_v2Max.y, location.y)}}};
        sum = {{{sum.x + location.x, sum.y + location.y}}};
    }
    // The mean of the slots; 0.25 stands for four of them and must change along with their number.
    out.m_v2Center = {{{sum.x * 0.25f, sum.y * 0.25f}}};
    return true;
}

} // namespace

// Negating both coordinates is a half turn about the centre spot: (-4, 2.5) becomes (4, -2.5).
// Every team id but 0 gets it.
void FormationPos::GetLocationForTeam(zkVector2& dest, int teamID) const
{
    dest = m_Location;
    if (teamID != 0) {
        dest.x = -dest.x;
        dest.y = -dest.y;
    }
}

zkVector2 FormationSpec::GetKeyLocation() const
{
    // Without a key slot the formation is anchored by its own origin.
    if (m_iKeyIndex < 0 || m_iKeyIndex >= kNumPositions)
        return {};
    return m_Positions[m_iKeyIndex].m_Location;
}

// Gives the range the anchor may take with every slot still inside the room, as a slot lands at
// anchor + slot - key. With key x -4 and slots from x -9 to -4, the lowest anchor is -18.5419 - 4
// + 9 = -13.5419, which puts the rearmost slot at exactly -18.5419. A formation larger than the
// room yields a minimum above the maximum.
void FormationSpec::CalculateExtents(zkVector2& dest_min, zkVector2& dest_max, const zkVector2& keyPosition) const
{
    dest_min = {{{-kExtentX + keyPosition.x - m_v2Min.x, -kExtentY + keyPosition.y - m_v2Min.y}}};
    dest_max = {{{kExtentX + keyPosition.x - m_v2Max.x, kExtentY + keyPosition.y - m_v2Max.y}}};
}

FormationSet::~FormationSet()
{
    if (!m_AutoDelete || m_FormationDefArray == nullptr)
        return;
    for (int i = 0; i < m_NumFormationDefs; ++i)
        m_FormationDefArray[i].~FormationSpec();
    zkFree(m_FormationDefArray);
}

FormationSpec* FormationSet::GetFormationSpec(int index)
{
    return index >= 0 && index < m_NumFormationDefs ? &m_FormationDefArray[index] : nullptr;
}

FormationSpec* FormationSet::GetFormationSpecFromID(int formID)
{
    if (formID < 0)
        return nullptr;
    // Index and id agree in the first set, whose ids start at 0, so this saves the search there.
    // If that set has five formations, id 6 belongs to index 1 of the second set and is found by
    // the loop.
    if (FormationSpec* at = GetFormationSpec(formID); at != nullptr && at->m_ID == formID)
        return at;
    for (int i = 0; i < m_NumFormationDefs; ++i)
        if (m_FormationDefArray[i].m_ID == formID)
            return &m_FormationDefArray[i];
    return nullptr;
}

FormationSet* FormationSet::LoadFormationSets(const char* filename, int& out_numsets)
{
    out_numsets = 0;
    FormationFileReader reader;
    {
        // The text can go at the end of this block because the reader keeps its own copies of the
        // values.
        const Config::String text = Config::LoadFileAsString(filename);
        Config::Parse(text.c_str(), reader);
    }
    Store store;
    Config& config = *store.mpConfig;
    // The count passes through the store as well, for the same conversion as the other values;
    // without the key it reads as 0.
    if (reader.mbHasNumSets)
        config.Set(kNumSetsKey, reader.mNumSets.c_str());
    int count = config.Get<int>(kNumSetsKey, 0);
    if (count < 0) {
        zkPrintf("Error: %s: %d formation sets; none are read\n", filename, count);
        return nullptr;
    }
    // To the caller null means that nothing was read, so it keeps the sets it has.
    if (count == 0)
        return nullptr;
    if (count > kMaxSets) {
        zkPrintf("Warning: %s: %d formation sets, only the first %d are read\n", filename, count, kMaxSets);
        count = kMaxSets;
    }

    auto* sets = static_cast<FormationSet*>(zkMalloc(sizeof(FormationSet) * static_cast<u32>(count), 8, false));
    // Never reset between sets, which keeps ids unique across the file. Adding or removing a
    // formation therefore shifts the id of every later one.
    int nextID = 0;
    FormationSpec read[kMaxFormations];
    for (int s = 0; s < count; ++s) {
        int n = 0;
        FormationSpec spec;
        // The formation is read before the limit is tested, so f reaches kMaxFormations and uses
        // the reader's extra list. The break comes before an id is handed out, so dropped
        // formations use none up.
        for (int f = 0; ReadFormation(config, reader.mLines[s][f], f, filename, spec); ++f) {
            if (f == kMaxFormations) {
                zkPrintf("Warning: %s: set %d has more than %d formations; the rest are dropped\n", filename, s,
                         kMaxFormations);
                break;
            }
            spec.m_ID = nextID++;
            read[n++] = spec;
        }
        // A set without formations is still constructed: its index must go on matching its id, and
        // FreeSets destroys every element.
        FormationSet* set = new (&sets[s]) FormationSet();
        set->m_ID = s;
        set->m_NumFormationDefs = n;
        // Makes the set release its formation array in its destructor.
        set->m_AutoDelete = true;
        if (n > 0) {
            set->m_FormationDefArray =
                static_cast<FormationSpec*>(zkMalloc(sizeof(FormationSpec) * static_cast<u32>(n), 8, false));
            for (int i = 0; i < n; ++i)
                new (&set->m_FormationDefArray[i]) FormationSpec(read[i]);
        }
    }
    out_numsets = count;
    return sets;
}

// The count must be the one LoadFormationSets gave out. Each destructor frees that set's
// formations, so they all run before the array itself is released.
void FormationSet::FreeSets(FormationSet* sets, int numsets)
{
    if (sets == nullptr)
        return;
    for (int s = 0; s < numsets; ++s)
        sets[s].~FormationSet();
    zkFree(sets);
}
