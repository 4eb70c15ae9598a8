// Line parsers of the readable animation sources.
#include "tools/sanim/AnimText.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/sanim/SAnim.h"

#include <cstdlib>
#include <sstream>

namespace {

// The lines of a text as word lists, comments and empty lines dropped, with their line numbers.
struct Line {
    int mNumber;
    std::vector<std::string> mWords;
};

// Splits at any white space, so indentation and a carriage return at the line's end do not matter.
// Each line kept has at least one word, which lets the parsers read w[0] without a check.
std::vector<Line> Lines(const std::string& text)
{
    std::vector<Line> out;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before anything is dropped, so messages give the line's place in the source,
        // starting at 1.
        ++number;
        // The cut is made before the words are split, so a '#' inside a word ends that word as
        // well.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos)
            raw.resize(hash);
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;)
            line.mWords.push_back(w);
        if (!line.mWords.empty())
            out.push_back(line);
    }
    return out;
}

// The whole word must be a number: "12x" and an empty word fail. Base 0 reads the prefix, so 0x10
// is 16, and a plain leading zero means octal (010 is 8). *pOut is written even on failure, so
// callers must look at the result first.
bool Int(const std::string& s, long long* pOut)
{
    char* end = nullptr;
    *pOut = std::strtoll(s.c_str(), &end, 0);
    return !s.empty() && *end == '\0';
}

// Like Int, accepts a word only when the number uses all of it: "1.5" passes and "1.5m" does not.
bool Float(const std::string& s, f32* pOut)
{
    char* end = nullptr;
    *pOut = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

// Reports at a line.
bool Fail(const Line& line, const std::string& what, std::string* pError)
{
    *pError = std::to_string(line.mNumber) + ": " + what;
    // The constant false lets a parser report and give up in one statement, return Fail(...).
    return false;
}

// Words [from, end) as integers or floats.
bool Ints(const Line& line, size_t from, std::vector<long long>* pOut, std::string* pError)
{
    // Values are appended, and those before a bad word stay in *pOut when this fails.
    for (size_t i = from; i < line.mWords.size(); ++i) {
        long long v;
        if (!Int(line.mWords[i], &v))
            return Fail(line, "not a number: " + line.mWords[i], pError);
        pOut->push_back(v);
    }
    return true;
}

bool Floats(const Line& line, size_t from, size_t group, std::vector<f32>* pOut, std::string* pError)
{
    // Only the count is checked by group; the values go out as one flat list. Six values after
    // "quat" fail (6 % 4 = 2), while none at all pass and add nothing.
    if ((line.mWords.size() - from) % group != 0)
        return Fail(line, "values must come in groups of " + std::to_string(group), pError);
    for (size_t i = from; i < line.mWords.size(); ++i) {
        f32 v;
        if (!Float(line.mWords[i], &v))
            return Fail(line, "not a number: " + line.mWords[i], pError);
        pOut->push_back(v);
    }
    return true;
}

s16 Fixed(f32 v, f32 scale)
{
    // The half takes the value's sign, so that dropping the fraction rounds to nearest on both
    // sides of zero: -0.7071 at 16384 is -11585.1, then -11585.6 with the half, then -11585. An
    // s16 holds values just under 2 at scale 16384 and just under 8 at 4096.
    return zkFloatToInt<s16>(v * scale + (v < 0.0f ? -0.5f : 0.5f));
}

} // namespace

// Reads in one pass, with the last skeleton in *pOut as the open one that later lines fill. *pOut
// is appended to, not cleared, and keeps what was read before a mistake.
bool ParseSkeletonText(const std::string& text, std::vector<SkeletonDesc>* pOut, std::string* pError)
{
    for (const Line& line : Lines(text)) {
        const std::vector<std::string>& w = line.mWords;
        long long a = 0;
        if (w[0] == "skeleton") {
            if (w.size() != 3 || !Int(w[2], &a))
                return Fail(line, "expected: skeleton NAME HASH", pError);
            pOut->push_back(SkeletonDesc{w[1], static_cast<u32>(a), 0, 0, {}});
            continue;
        }
        if (pOut->empty())
            return Fail(line, "expected a skeleton line first", pError);
        SkeletonDesc& s = pOut->back();
        // A pelvis or spine line with a wrong word count or a bad number matches no branch and
        // ends as an unknown statement.
        if ((w[0] == "pelvis" || w[0] == "spine") && w.size() == 2 && Int(w[1], &a)) {
            (w[0] == "pelvis" ? s.mPelvis : s.mSpine) = static_cast<s32>(a);
        } else if (w[0] == "bone" && (w.size() == 7 || (w.size() == 8 && w[7] == "fixed"))) {
            SkeletonBone b;
            b.mName = w[1];
            // Words are split at spaces, so a bone name carries '_' in their place: "bip01_l_toe0"
            // becomes "bip01 l toe0".
            for (char& ch : b.mName)
                if (ch == '_')
                    ch = ' ';
            long long parent;
            long long mirror;
            if (!Int(w[2], &parent) || !Int(w[3], &mirror) || !Float(w[4], &b.mOffset[0]) ||
                !Float(w[5], &b.mOffset[1]) || !Float(w[6], &b.mOffset[2]))
                return Fail(line, "expected: bone NAME PARENT MIRROR X Y Z [fixed]", pError);
            b.mParent = static_cast<s32>(parent);
            b.mMirror = static_cast<s32>(mirror);
            // Eight words are proof enough here, as the branch was entered only if the eighth is
            // "fixed".
            b.mbFixedLength = w.size() == 8;
            s.mBones.push_back(b);
        } else {
            return Fail(line, "unknown statement: " + w[0], pError);
        }
    }
    return true;
}

// Works on the last clip and, for channels, on that clip's last node, so the order of lines
// decides where keys land. Several lines of one channel add to each other, which lets a long key
// list be split.
bool ParseClipText(const std::string& text, std::vector<ClipDesc>* pOut, std::string* pError)
{
    for (const Line& line : Lines(text)) {
        const std::vector<std::string>& w = line.mWords;
        if (w[0] == "clip") {
            long long keys;
            long long signature;
            if (w.size() != 4 || !Int(w[2], &keys) || !Int(w[3], &signature))
                return Fail(line, "expected: clip NAME KEYS SIGNATURE", pError);
            ClipDesc c;
            c.mName = w[1];
            c.mNumKeys = static_cast<s32>(keys);
            c.mSignature = static_cast<u32>(signature);
            pOut->push_back(c);
            continue;
        }
        if (pOut->empty())
            return Fail(line, "expected a clip line first", pError);
        // Fetched anew for each line, because adding a clip may move the ones already in the
        // vector.
        ClipDesc& c = pOut->back();
        if (w[0] == "node") {
            ClipNode n;
            n.mbSkipBefore = w.size() == 2 && w[1] == "skip";
            c.mNodes.push_back(n);
            continue;
        }
        if (w[0] == "root") {
            std::vector<f32> v;
            if (w.size() != 5 || !Floats(line, 1, 4, &v, pError))
                return Fail(line, "expected: root HEADING X Y Z", pError);
            // Going through s32 before u16 wraps the heading to one turn: -16384 becomes 49152,
            // the same direction.
            c.mRootRot.push_back(static_cast<u16>(zkFloatToInt<s32>(v[0])));
            c.mRootTrans.insert(c.mRootTrans.end(), v.begin() + 1, v.end());
            continue;
        }
        if (w[0] == "morph") {
            std::vector<long long> v;
            if (w.size() < 2 || !Ints(line, 1, &v, pError))
                return false;
            ClipMorph m;
            m.mId = static_cast<u32>(v[0]);
            // Value 0 is the channel's id, so the weights start at 1.
            for (size_t i = 1; i < v.size(); ++i)
                m.mKeys.push_back(static_cast<u8>(v[i]));
            c.mMorphs.push_back(m);
            continue;
        }
        // Root and morph lines belong to the clip and are handled above; everything from here on
        // needs an open node.
        if (c.mNodes.empty())
            return Fail(line, "expected a node line first", pError);
        ClipNode& n = c.mNodes.back();
        std::vector<f32> v;
        if (w[0] == "rotz") {
            std::vector<long long> angles;
            if (!Ints(line, 1, &angles, pError))
                return false;
            // Both rotation forms share mRot, and this flag marks the keys as single angles
            // instead of groups of four.
            n.mProps |= cSAnim::PROP_ROT_Z;
            for (long long a : angles)
                n.mRot.push_back(static_cast<u16>(a));
        } else if (w[0] == "quat") {
            if (!Floats(line, 1, 4, &v, pError))
                return false;
            // Stored as the bits of a signed value: -0.5 becomes -8192, kept as 57344.
            for (f32 x : v)
                n.mRot.push_back(static_cast<u16>(Fixed(x, 16384.0f)));
        } else if (w[0] == "trans") {
            if (!Floats(line, 1, 3, &n.mTrans, pError))
                return false;
        } else if (w[0] == "scale") {
            if (!Floats(line, 1, 3, &v, pError))
                return false;
            for (f32 x : v)
                n.mScale.push_back(Fixed(x, 4096.0f));
        } else if (w[0] == "const" && w.size() == 2 && (w[1] == "rot" || w[1] == "trans" || w[1] == "scale")) {
            // Only sets the flag, leaving the key list as it is; flags from several const lines of
            // a node add up.
            n.mProps |= w[1] == "rot" ? cSAnim::PROP_CONST_ROT
                        : w[1] == "trans" ? cSAnim::PROP_CONST_TRANS : cSAnim::PROP_CONST_SCALE;
        } else {
            return Fail(line, "unknown statement: " + w[0], pError);
        }
    }
    return true;
}

bool ParseRetargetText(const std::string& text, std::vector<RetargetDesc>* pOut, std::string* pError)
{
    for (const Line& line : Lines(text)) {
        const std::vector<std::string>& w = line.mWords;
        std::vector<long long> v;
        if (w[0] == "retarget") {
            // Three words exactly, so v holds the two values read below.
            if (w.size() != 3 || !Ints(line, 1, &v, pError))
                return Fail(line, "expected: retarget NAME-WORD HASH", pError);
            pOut->push_back(RetargetDesc{static_cast<u32>(v[0]), static_cast<u32>(v[1]), {}});
        } else if (w[0] == "map" && !pOut->empty()) {
            if (w.size() < 2 || !Ints(line, 1, &v, pError))
                return Fail(line, "expected: map SIGNATURE NODE...", pError);
            RetargetMap m;
            m.mSignature = static_cast<u32>(v[0]);
            // Kept signed so that -1, the mark for no node, survives.
            for (size_t i = 1; i < v.size(); ++i)
                m.mMap.push_back(static_cast<s16>(v[i]));
            pOut->back().mMaps.push_back(m);
        } else {
            return Fail(line, "unknown statement or no retarget line first: " + w[0], pError);
        }
    }
    return true;
}
