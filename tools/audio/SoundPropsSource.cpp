// The sound property source's reader: statements in order, then the define table and the effects' groups.
#include "tools/audio/SoundPropsSource.h"

#include "tools/audio/AudioSourceText.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace {

// Changes only A to Z, by arithmetic on the character, so the result doesn't depend on the locale.
// Sheet names are built through it.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// The counterpart for a to z. Table names carry a surface in capitals, so every lookup of a
// surface table must pass the surface through here too.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// Built on getline, so an empty string gives no parts and a separator at the very end adds no
// empty part, while two in a row give an empty one between them: "a--b" becomes "a", "", "b".
std::vector<std::string> Split(const std::string& s, char separator)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
        out.push_back(part);
    return out;
}

// A table a statement names, with what "@" and "$" stand for in it.
struct TableUse {
    // An index into the output's tables rather than a pointer, since the table vector can
    // reallocate as tables are added.
    size_t mTable;
    // The table's name without its surface, also for tables that aren't in the characters list.
    std::string mCharacter;
    // As spelled in the surfaces statement, not in capitals; empty when the table was named
    // without ":surfaces".
    std::string mSurface;
};

// Groups stay as names until Finish, so a place line may come before the group lines it refers to.
struct Place {
    std::string mPattern;
    std::vector<std::string> mGroups;
};

// Fills the output statement by statement, then derives the effects in Finish. Statements act at
// once on what earlier ones built, so characters come before surfaces, tables before their rows,
// and rows before the set lines that change them. After a failure the output is left half filled,
// and reading must stop there.
class Reader {
public:
    // Keeps a reference, so the output must outlive the reader.
    explicit Reader(SoundPropsSource* pOut) : mOut(*pOut) {}

    // Expects at least one word, as it reads w[0] unchecked; the caller skips blank lines.
    bool Statement(const std::vector<std::string>& w, std::string* pError)
    {
        const std::string& kind = w[0];
        if (kind == "characters")
            return Characters(w, pError);
        if (kind == "surfaces")
            return Surfaces(w, pError);
        if (kind == "table")
            return Table(w, pError);
        if (kind == "row")
            return Row(w, pError);
        if (kind == "set")
            return Set(w, pError);
        if (kind == "group")
            return Group(w, pError);
        if (kind == "place") {
            if (w.size() < 3)
                return Fail("place needs a pattern and a group", pError);
            mPlaces.push_back({w[1], std::vector<std::string>(w.begin() + 2, w.end())});
            return true;
        }
        // Both only collect names in sets, so a repeated name does no harm. Whether rows play them
        // is checked in Finish, when all rows and changes are known.
        if (kind == "unused" || kind == "missing") {
            if (w.size() < 2)
                return Fail(kind + " needs a define", pError);
            (kind == "unused" ? mUnused : mMissing).insert(w.begin() + 1, w.end());
            return true;
        }
        return Fail("unknown statement '" + kind + "'", pError);
    }

    // The define table and the groups of each effect, once every line is read.
    bool Finish(std::string* pError)
    {
        // Names become C++ names and strings in the generated units.
        const auto plain = [](const std::string& name) {
            return !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                           "0123456789_") == std::string::npos;
        };
        // The unit name is checked along with the table's own, because a table statement can give
        // any sheet name. Rows are checked here rather than when read, since a set line may have
        // replaced their defines.
        for (const SoundPropTableSource& t : mOut.mTables) {
            bool ok = plain(t.mName) && plain(SoundPropUnitName(t));
            for (const SoundPropRow& r : t.mRows)
                ok = ok && plain(r.mType) && plain(r.mDefine);
            if (!ok) {
                *pError = "table " + t.mName + ": names are letters, digits and '_' only";
                return false;
            }
        }
        // With n groups, ids that are all below n and all different must cover 0 to n-1 without a
        // gap. The caller has already refused a source without groups, so size() - 1 in the
        // message can't wrap around.
        std::vector<bool> seen(mOut.mGroups.size(), false);
        for (const SoundGroupSource& g : mOut.mGroups) {
            if (g.mId >= seen.size() || seen[g.mId]) {
                *pError = "group ids must be 0 to " + std::to_string(seen.size() - 1) + ", each once";
                return false;
            }
            seen[g.mId] = true;
        }
        // emplace keeps the first entry, so when several rows play one define, the earliest table
        // and row in output order sets its volume group. Missing defines are left out and so need
        // no place line.
        std::map<std::string, s32> effects;  // name -> volume group of its first row
        for (const SoundPropTableSource& t : mOut.mTables)
            for (const SoundPropRow& r : t.mRows)
                if (mMissing.count(r.mDefine) == 0)
                    effects.emplace(r.mDefine, r.mGroup);
        for (const std::string& name : mMissing)
            if (!Played(name)) {
                *pError = "missing define " + name + " is played by no row";
                return false;
            }
        // An unused define must have no row, and a missing one must have one, so a name listed as
        // both always fails one of the two checks.
        for (const std::string& name : mUnused) {
            if (!plain(name) || Played(name)) {
                *pError = "unused define " + name + " is played by a row or is not a plain name";
                return false;
            }
            // No row gives this effect a volume group, so it takes 1.
            effects.emplace(name, 1);
        }
        // The map iterates in name order, so the effects come out sorted by name, whatever the
        // order of the source lines.
        for (const auto& [name, volumeGroup] : effects) {
            SoundEffectSource e{name, {}, volumeGroup};
            const Place* place = nullptr;
            // The first matching place line wins and later ones add nothing, so a narrow pattern
            // must stand before a wide one that also covers its names.
            for (size_t i = 0; i < mPlaces.size() && place == nullptr; ++i)
                if (MatchPattern(mPlaces[i].mPattern, name))
                    place = &mPlaces[i];
            if (place == nullptr) {
                *pError = "no group brings " + name + " (add a place line)";
                return false;
            }
            for (const std::string& group : place->mGroups) {
                const auto g = std::find_if(mOut.mGroups.begin(), mOut.mGroups.end(),
                                            [&](const SoundGroupSource& s) { return s.mName == group; });
                if (g == mOut.mGroups.end()) {
                    *pError = "place " + place->mPattern + " names the unknown group " + group;
                    return false;
                }
                // Ids follow the order of the names on the place line.
                e.mGroups.push_back(g->mId);
            }
            mOut.mEffects.push_back(std::move(e));
        }
        return true;
    }

private:
    // Returns false so that a caller can set the message and leave in one statement.
    static bool Fail(const std::string& why, std::string* pError)
    {
        *pError = why;
        return false;
    }

    bool Played(const std::string& define) const
    {
        for (const SoundPropTableSource& t : mOut.mTables)
            for (const SoundPropRow& r : t.mRows)
                if (r.mDefine == define)
                    return true;
        return false;
    }

    // The index is taken before the push, when the size is the new table's position. mIndex and
    // mTables must grow together, so tables are added only through here.
    size_t AddTable(const std::string& name, const std::string& sheet)
    {
        mIndex[name] = mOut.mTables.size();
        mOut.mTables.push_back({name, sheet, {}});
        return mOut.mTables.size() - 1;
    }

    // Each character gets a table under its own name at once; the surface tables follow when the
    // surfaces are read.
    bool Characters(const std::vector<std::string>& w, std::string* pError)
    {
        if (!mCharacters.empty() || w.size() < 2)
            return Fail("characters are named once, with at least one", pError);
        mCharacters.assign(w.begin() + 1, w.end());
        for (const std::string& c : mCharacters)
            AddTable(c, Lower(c) + "gensoundproperties.htm");
        return true;
    }

    bool Surfaces(const std::vector<std::string>& w, std::string* pError)
    {
        if (mCharacters.empty() || !mSurfaces.empty() || w.size() < 2)
            return Fail("surfaces are named once, after the characters", pError);
        mSurfaces.assign(w.begin() + 1, w.end());
        // Makes one table per pair: character Ab and surface dirt give the table AbDIRT with the
        // sheet abdirtsoundproperties.htm.
        for (const std::string& c : mCharacters)
            for (const std::string& s : mSurfaces)
                AddTable(c + Upper(s), Lower(c + s) + "soundproperties.htm");
        return true;
    }

    bool Table(const std::vector<std::string>& w, std::string* pError)
    {
        if (w.size() < 2 || w.size() > 3)
            return Fail("table needs a name and at most a sheet", pError);
        std::vector<std::string> names{w[1]};
        const size_t colon = w[1].find(':');
        if (colon != std::string::npos) {
            // A given sheet is refused with ":surfaces", as one sheet name can't serve several
            // tables.
            if (w[1].substr(colon) != ":surfaces" || w.size() == 3)
                return Fail("only NAME:surfaces, without a sheet, makes one table per surface", pError);
            names.clear();
            for (const std::string& s : mSurfaces)
                names.push_back(w[1].substr(0, colon) + Upper(s));
        }
        for (const std::string& name : names) {
            if (mIndex.count(name) != 0)
                return Fail("table " + name + " exists already", pError);
            // Without a sheet the name is derived from the table's: Foo gets
            // foosoundproperties.htm.
            AddTable(name, w.size() == 3 ? w[2] : Lower(name) + "soundproperties.htm");
        }
        return true;
    }

    // "chars", "chars-A-B" or "A+B", with ":surfaces" after it for the surface tables.
    bool Tables(const std::string& word, std::vector<TableUse>* pOut, std::string* pError) const
    {
        const size_t colon = word.find(':');
        const bool surfaces = colon != std::string::npos;
        if (surfaces && word.substr(colon) != ":surfaces")
            return Fail("bad table list '" + word + "'", pError);
        const std::string base = word.substr(0, colon);
        std::vector<std::string> names;
        if (base == "chars" || base.rfind("chars-", 0) == 0) {
            const std::vector<std::string> left = Split(base, '-');
            // Excluded names are checked first, since a misspelt one would otherwise exclude
            // nothing and go unnoticed.
            for (size_t i = 1; i < left.size(); ++i)
                if (std::find(mCharacters.begin(), mCharacters.end(), left[i]) == mCharacters.end())
                    return Fail("'" + left[i] + "' is not a character", pError);
            // The search starts at the second part because the first is the word "chars" itself;
            // base begins with it, so that part exists.
            for (const std::string& c : mCharacters)
                if (std::find(left.begin() + 1, left.end(), c) == left.end())
                    names.push_back(c);
        } else {
            names = Split(base, '+');
        }
        for (const std::string& name : names) {
            // A single empty surface lets plain tables run through the same loop: it adds nothing
            // to the name and marks the use as having no surface.
            const std::vector<std::string> surfaces1 = surfaces ? mSurfaces : std::vector<std::string>{""};
            for (const std::string& s : surfaces1) {
                const auto at = mIndex.find(name + Upper(s));
                if (at == mIndex.end())
                    return Fail("no table " + name + Upper(s), pError);
                pOut->push_back({at->second, name, s});
            }
        }
        return true;
    }

    // Clears the output first, so one string can be reused from table to table. For table AbDIRT
    // reached through "Ab:surfaces", "@_$" becomes "Ab_dirt".
    static bool Substitute(const std::string& text, const TableUse& use, std::string* pOut, std::string* pError)
    {
        pOut->clear();
        for (char c : text) {
            if (c == '@') {
                *pOut += use.mCharacter;
            } else if (c == '$') {
                if (use.mSurface.empty())
                    return Fail("'$' in " + text + " names no surface here", pError);
                *pOut += use.mSurface;
            } else {
                *pOut += c;
            }
        }
        return true;
    }

    static bool Level(const std::string& word, f64* pOut, std::string* pError)
    {
        if (!ParseSourceNumber(word, pOut) || *pOut > 1.0)
            return Fail("'" + word + "' is not a level from 0 to 1", pError);
        return true;
    }

    static bool VolumeGroup(const std::string& word, s32* pOut, std::string* pError)
    {
        // The word is known to be a single digit after this test, so its first character alone
        // gives the value.
        if (word != "1" && word != "2" && word != "4")
            return Fail("the volume group is 1, 2 or 4, not '" + word + "'", pError);
        *pOut = word[0] - '0';
        return true;
    }

    // Levels and group are parsed once and shared by all the tables; only type and define are
    // worked out anew for each.
    bool Row(const std::vector<std::string>& w, std::string* pError)
    {
        std::vector<TableUse> uses;
        SoundPropRow row;
        if (w.size() != 7)
            return Fail("row needs tables, type, define, volume, reverb and group", pError);
        if (!Tables(w[1], &uses, pError) || !Level(w[4], &row.mVolume, pError) ||
            !Level(w[5], &row.mReverb, pError) || !VolumeGroup(w[6], &row.mGroup, pError))
            return false;
        for (const TableUse& use : uses) {
            if (!Substitute(w[2], use, &row.mType, pError) || !Substitute(w[3], use, &row.mDefine, pError))
                return false;
            SoundPropTableSource& t = mOut.mTables[use.mTable];
            // A type occurs once per table, which is what lets a set line find its row by type
            // alone.
            for (const SoundPropRow& r : t.mRows)
                if (r.mType == row.mType)
                    return Fail(t.mName + " has " + row.mType + " already", pError);
            t.mRows.push_back(row);
        }
        return true;
    }

    // Changes rows that are already there, in every listed table, and applies the changes from
    // left to right. Type and define go through the same substitution as in a row line, so one set
    // line can reach a different row in each table.
    bool Set(const std::vector<std::string>& w, std::string* pError)
    {
        std::vector<TableUse> uses;
        if (w.size() < 4)
            return Fail("set needs tables, a type and a change", pError);
        if (!Tables(w[1], &uses, pError))
            return false;
        for (const TableUse& use : uses) {
            std::string type;
            if (!Substitute(w[2], use, &type, pError))
                return false;
            SoundPropTableSource& t = mOut.mTables[use.mTable];
            const auto row = std::find_if(t.mRows.begin(), t.mRows.end(),
                                          [&](const SoundPropRow& r) { return r.mType == type; });
            if (row == t.mRows.end())
                return Fail(t.mName + " has no row " + type, pError);
            for (size_t i = 3; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                // "volume=0.5" splits into "volume" and "0.5". A word without "=" is all field,
                // with an empty value.
                const std::string field = w[i].substr(0, eq), value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
                bool ok = true;
                if (field == "define")
                    ok = !value.empty() && Substitute(value, use, &row->mDefine, pError);
                else if (field == "volume")
                    ok = Level(value, &row->mVolume, pError);
                else if (field == "reverb")
                    ok = Level(value, &row->mReverb, pError);
                else if (field == "group")
                    ok = VolumeGroup(value, &row->mGroup, pError);
                else
                    return Fail("unknown change '" + w[i] + "'", pError);
                // An empty define fails without a message of its own, so one is added here; the
                // helpers' more exact messages are kept. This relies on the error string being
                // empty when the statement starts.
                if (!ok)
                    return pError->empty() ? Fail("bad change '" + w[i] + "'", pError) : false;
            }
        }
        return true;
    }

    bool Group(const std::vector<std::string>& w, std::string* pError)
    {
        f64 id = 0;
        // The cast drops any fraction, so 2.5 compares unequal to 2 and is refused. The range is
        // checked in Finish, when the number of groups is known.
        if (w.size() != 3 || !ParseSourceNumber(w[2], &id) || id != static_cast<u32>(id))
            return Fail("group needs a define and a whole id", pError);
        for (const SoundGroupSource& g : mOut.mGroups)
            if (g.mName == w[1])
                return Fail("group " + w[1] + " is named twice", pError);
        mOut.mGroups.push_back({w[1], static_cast<u32>(id)});
        return true;
    }

    SoundPropsSource& mOut;
    std::vector<std::string> mCharacters;
    std::vector<std::string> mSurfaces;
    // Full table name, surface in capitals included, to its position in mOut.mTables.
    std::map<std::string, size_t> mIndex;
    // In source order, which decides between patterns that match the same name.
    std::vector<Place> mPlaces;
    std::set<std::string> mUnused;
    std::set<std::string> mMissing;
};

} // namespace

// Errors in a statement carry their line number; those from the checks over the whole source
// don't, as they belong to no single line.
bool ReadSoundPropsSource(const std::string& text, SoundPropsSource* pOut, std::string* pError)
{
    *pOut = {};
    Reader reader(pOut);
    std::istringstream lines(text);
    std::string line;
    for (u32 number = 1; std::getline(lines, line); ++number) {
        std::vector<std::string> expanded;
        std::string why;
        // The comment is cut off before braces are expanded, so "#" can't appear in any word. One
        // line can expand to several statements, which run in order and share its line number.
        bool ok = ExpandBraces(line.substr(0, line.find('#')), &expanded, &why);
        for (size_t i = 0; ok && i < expanded.size(); ++i) {
            const std::vector<std::string> words = SourceWords(expanded[i]);
            ok = words.empty() || reader.Statement(words, &why);
        }
        if (!ok) {
            *pError = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (pOut->mTables.empty() || pOut->mGroups.empty()) {
        *pError = "no tables or no groups";
        return false;
    }
    return reader.Finish(pError);
}

std::string SoundPropUnitName(const SoundPropTableSource& table)
{
    return table.mSheet.substr(0, table.mSheet.rfind('.'));
}
