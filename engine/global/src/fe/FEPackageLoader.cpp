// The checked package loader: a discovery pass over the image that checks every record it reaches, then one
// block of native records filled from it.
#include "engine/global/src/fe/FEPackageLoader.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

using namespace FEFile;

namespace {

// The concrete record kinds of the image.
enum Kind : u8 {
    // The order matters: this enum indexes kKinds, and Accepts tests the ranges kInstance to
    // kComponentInstance and kLibObject to kComponent. A new kind has to go inside the right run
    // and get its row at the same place in kKinds.
    kPackage, kPresentation, kSlide,
    kInstance, kImageInstance, kTextInstance, kComponentInstance,
    kLibObject, kImage, kText, kComponent,
    kAnimation, kFloatKey, kVectorKey,
    kTexture, kFont,
    kKindCount
};

// What a field expects.
enum Family : u8 { fPackage, fPresentation, fSlide, fInstance, fLib, fComponent, fAnimation, fFloatKey,
                   // The field families are wider than kinds where one ring mixes records:
                   // fInstance, fLib and fResource each accept several kinds.
                   fVectorKey, fResource, fTexture, fFont };

// mFileSize bounds the record in the image when Visit admits it; mNativeSize is what Build
// reserves for it. The name serves the messages.
struct KindInfo {
    const char* mpName;
    u32 mFileSize;
    size_t mNativeSize;
};

// Rows stand in the order of Kind, since the table is indexed by it. Both handle kinds have the
// same file size, but each native record adds its own pointer or hash.
const KindInfo kKinds[kKindCount] = {
    {"package", kPackageSize, sizeof(FEPackage)},
    {"presentation", kPresentationSize, sizeof(FEPresentation)},
    {"slide", kSlideSize, sizeof(TLSlide)},
    {"instance", kInstanceSize, sizeof(TLInstance)},
    {"image instance", kImageInstanceSize, sizeof(TLImageInstance)},
    {"text instance", kTextInstanceSize, sizeof(TLTextInstance)},
    {"component instance", kComponentInstanceSize, sizeof(TLComponentInstance)},
    {"library object", kLibSize, sizeof(FELibObject)},
    {"image", kImageSize, sizeof(FEImage)},
    {"text", kTextSize, sizeof(FEText)},
    {"component", kComponentSize, sizeof(TLComponent)},
    {"animation", kAnimationSize, sizeof(FEAnimation)},
    {"key", kFloatKeySize, sizeof(fAnimationKeyframe)},
    {"vector key", kVectorKeySize, sizeof(v3AnimationKeyframe)},
    {"texture handle", kResourceSize, sizeof(FETextureResource)},
    {"font handle", kResourceSize, sizeof(FEFontResource)},
};

// Tells whether a field may name a record of this kind. Visit asks it both for new records and for
// those already known, so one offset can be reached through fResource and fTexture alike as long
// as it is a texture.
bool Accepts(Family family, Kind kind)
{
    switch (family) {
    case fPackage: return kind == kPackage;
    case fPresentation: return kind == kPresentation;
    case fSlide: return kind == kSlide;
    case fInstance: return kind >= kInstance && kind <= kComponentInstance;
    case fLib: return kind >= kLibObject && kind <= kComponent;
    case fComponent: return kind == kComponent;
    case fAnimation: return kind == kAnimation;
    case fFloatKey: return kind == kFloatKey;
    case fVectorKey: return kind == kVectorKey;
    case fResource: return kind == kTexture || kind == kFont;
    case fTexture: return kind == kTexture;
    case fFont: return kind == kFont;
    }
    return false;
}

// mNative stays 0 until Build lays out the block, so it means nothing during the discovery pass.
struct Record {
    u32 mOffset;
    Kind mKind;
    size_t mNative = 0; // offset in the native block
};

// Holds one decode from start to end. mRecords is at once the work list of the discovery, the node
// list of the nesting check and the layout order of the native block, which is why the same
// indices serve all three.
class Decoder {
public:
    // The caller guarantees that `table` holds `entries` big-endian words. The offsets are copied
    // in file order here; CheckTable sorts them.
    Decoder(const u8* image, u32 size, const u8* table, u32 entries) : mpImage(image), mSize(size)
    {
        mListed.reserve(entries);
        for (u32 i = 0; i < entries; ++i)
            mListed.push_back(ReadBE32(table + i * 4));
    }

    // The order is fixed: the table must be sorted before a pointer is looked up, the scan must
    // end before nesting can look records up by offset, and Build allocates only once the checks
    // have passed, so a rejected image leaves no block to free.
    FEPackage* Decode()
    {
        if (!CheckTable())
            return nullptr;
        if (!Visit(0, fPackage))
            return nullptr;
        // The size is read again on each turn and the loop goes by index, because Scan can append
        // to mRecords and move its storage, which would break iterators.
        for (size_t i = 0; i < mRecords.size(); ++i) // records found while scanning join the end
            if (!Scan(mRecords[i]))
                return nullptr;
        if (!CheckNesting())
            return nullptr;
        return Build();
    }

    // Holds the reason once Decode has returned null; longer messages are cut to fit by vsnprintf.
    char mWhy[160] = {};

private:
    // Returns false so that a check can report and leave in one statement. The format attribute
    // counts the hidden `this` as argument 1, hence 2 and 3.
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(mWhy, sizeof(mWhy), fmt, args);
        va_end(args);
        return false;
    }

    // Reads without a bounds check: the caller must already know, from Visit or Room, that the
    // word lies inside the image.
    u32 Word(u32 at) const { return ReadBE32(mpImage + at); }
    f32 Float(u32 at) const { return ReadBEF32(mpImage + at); }
    // A binary search, so it gives right answers only after CheckTable has sorted the list.
    // Duplicate entries do no harm.
    bool IsListed(u32 at) const { return std::binary_search(mListed.begin(), mListed.end(), at); }

    bool CheckTable()
    {
        // The last word of the image starts at mSize - 4; for 256 bytes, 252 passes and 256 does
        // not. Below 4 bytes the subtraction would wrap round, so that case is refused by its own
        // test.
        for (u32 o : mListed)
            if ((o & 3u) != 0 || o > mSize - 4 || mSize < 4)
                return Fail("relocation entry 0x%x is not an aligned word of the image", o);
        std::sort(mListed.begin(), mListed.end());
        return true;
    }

    // A pointer word: *pTarget is the image offset, or kNull. Unlisted words are followed never: 0 is a run-time
    // field (null), anything else a fault.
    bool Pointer(u32 at, u32* pTarget)
    {
        const u32 w = Word(at);
        if (!IsListed(at)) {
            if (w != 0)
                return Fail("pointer word at 0x%x is not in the relocation table", at);
            *pTarget = kNull;
            return true;
        }
        *pTarget = w;
        // A listed word of 0 is not null but names offset 0, the package record. No field inside
        // the image accepts that kind, so Visit turns it down.
        if (w != kNull && ((w & 3u) != 0 || w >= mSize))
            return Fail("pointer at 0x%x names 0x%x, outside the image or misaligned", at, w);
        return true;
    }

    // Subtracting instead of adding offset and size keeps the test from overflowing on a huge
    // offset. With an image of 256 bytes, offset 240 leaves 16, so a record of 32 is refused.
    bool Room(u32 offset, u32 size, const char* what)
    {
        if (offset > mSize || mSize - offset < size)
            return Fail("%s at 0x%x runs past the image", what, offset);
        return true;
    }

    // Finds the concrete kind. Families with one kind answer at once, without reading; the others
    // read the record's own type word and so need room for it first. Room for the whole record is
    // tested by Visit, once the kind and thus the size is known.
    bool Classify(u32 offset, Family family, Kind* pKind)
    {
        switch (family) {
        case fPackage: *pKind = kPackage; return true;
        case fPresentation: *pKind = kPresentation; return true;
        case fSlide: *pKind = kSlide; return true;
        case fAnimation: *pKind = kAnimation; return true;
        case fFloatKey: *pKind = kFloatKey; return true;
        case fVectorKey: *pKind = kVectorKey; return true;
        case fInstance: {
            if (!Room(offset, kInstanceSize, "instance"))
                return false;
            const s32 t = static_cast<s32>(Word(offset + kInstType));
            // Indexed by the type word, so the range test below must come before the lookup. Types
            // without extra fields of their own share kInstance; index 4, for example, gives
            // kComponentInstance.
            static constexpr Kind byType[] = {kInstance, kInstance, kImageInstance, kTextInstance,
                                              kComponentInstance, kInstance};
            if (t < TLAT_LAYER || t > TLAT_GROUP)
                return Fail("instance at 0x%x has unknown type %d", offset, t);
            *pKind = byType[t];
            return true;
        }
        case fLib:
        // fComponent is classified by the type word like any library object; Visit then refuses it
        // if the answer is not kComponent.
        case fComponent: {
            if (!Room(offset, kLibSize, "library object"))
                return false;
            const s32 t = static_cast<s32>(Word(offset + kLibType));
            // Layers (0) and groups (4) carry nothing beyond the common part, so both become
            // kLibObject.
            static constexpr Kind byType[] = {kLibObject, kImage, kText, kComponent, kLibObject};
            if (t < FEOT_LAYER || t > FEOT_GROUP)
                return Fail("library object at 0x%x has unknown type %d", offset, t);
            *pKind = byType[t];
            return true;
        }
        case fResource:
        case fTexture:
        case fFont: {
            // Covers the handle up to and including its type word, which is all that is read here.
            if (!Room(offset, kResType + 4, "resource handle"))
                return false;
            const s32 t = static_cast<s32>(Word(offset + kResType));
            // A scene handle is made at run time and has no record kind here, so one in the image
            // is an error with a message of its own.
            if (t == FERT_SCENE)
                return Fail("resource handle at 0x%x is a scene handle", offset);
            if (t != FERT_TEXTURE && t != FERT_FONT)
                return Fail("resource handle at 0x%x has unknown type %d", offset, t);
            *pKind = t == FERT_TEXTURE ? kTexture : kFont;
            return true;
        }
        }
        return Fail("bad field kind");
    }

    // Makes sure the record at `offset` is known, of a kind the field accepts, with room for it.
    bool Visit(u32 offset, Family family)
    {
        const auto found = mIndex.find(offset);
        if (found != mIndex.end()) {
            // The first visit fixes the kind of an offset. A later field has to accept that kind,
            // otherwise the same bytes would be built as two different records.
            const Kind known = mRecords[found->second].mKind;
            if (!Accepts(family, known))
                return Fail("record at 0x%x is read as a %s and as another kind", offset, kKinds[known].mpName);
            return true;
        }
        Kind kind = kPackage;
        if (!Classify(offset, family, &kind))
            return false;
        if (!Accepts(family, kind))
            return Fail("record at 0x%x is a %s where another kind is expected", offset, kKinds[kind].mpName);
        if (!Room(offset, kKinds[kind].mFileSize, kKinds[kind].mpName))
            return false;
        // An offset enters the index once, so pointers that lead back to a known record add no
        // work and the discovery ends even on circular links.
        mIndex.emplace(offset, static_cast<u32>(mRecords.size()));
        mRecords.push_back({offset, kind});
        return true;
    }

    // A single pointer field: null is accepted, anything else must lead to a record of the family.
    // That record is only queued here; its own fields are checked when Decode's loop reaches it.
    bool Field(u32 at, Family family)
    {
        u32 target = kNull;
        if (!Pointer(at, &target))
            return false;
        return target == kNull || Visit(target, family);
    }

    // A ring field: every element visited, the ring closed within the image, prev links consistent.
    bool Ring(u32 at, Family family, u32 nextField, u32 prevField, u32 elementSize)
    {
        u32 last = kNull;
        if (!Pointer(at, &last))
            return false;
        if (last == kNull)
            return true;
        // Bounds the walk, since a damaged ring can run into a loop that never returns to `last`.
        // With an image of 1000 bytes and elements of 100 the limit is 10, and the walk gives up
        // when steps reaches 11.
        const u32 limit = mSize / elementSize;
        u32 e = last;
        for (u32 steps = 0;; ++steps) {
            if (steps > limit)
                return Fail("ring at 0x%x does not close", at);
            if (!Visit(e, family))
                return false;
            u32 n = kNull, back = kNull;
            if (!Pointer(e + nextField, &n))
                return false;
            // A null next link is an error even for a single element, which has to link to itself
            // both ways.
            if (n == kNull)
                return Fail("ring at 0x%x is open at 0x%x", at, e);
            // The neighbour must be visited before its prev word is read, because the visit is
            // what proves that the word lies inside the image.
            if (!Visit(n, family) || !Pointer(n + prevField, &back))
                return false;
            if (back != e)
                return Fail("ring at 0x%x: element 0x%x does not link back to 0x%x", at, n, e);
            e = n;
            // The walk starts and ends at the last element, so the back link of the first element
            // to the last is tested too.
            if (e == last)
                return true;
        }
    }

    // The terminator has to lie within the field, because ReadName later copies the field as it is
    // and adds none.
    bool Name(u32 at)
    {
        if (std::memchr(mpImage + at, 0, kNameLength) == nullptr)
            return Fail("name at 0x%x is not terminated within %u characters", at, kNameLength);
        return true;
    }

    // Refuses NaN and both infinities, in words that play no part in finding records.
    bool Finite(u32 at, const char* what)
    {
        if (!std::isfinite(Float(at)))
            return Fail("%s at 0x%x is not a finite number", what, at);
        return true;
    }

    // Checks an animation's key ring, then its numbers. `values` is the count of four-float keys
    // in one record: 1 for a float key, 3 for a vector key. An empty ring passes.
    bool Keys(u32 anim, Family family, u32 stride, u32 next, u32 prev, u32 values)
    {
        if (!Ring(anim + kAnimKeys, family, next, prev, stride))
            return false;
        u32 last = kNull;
        // Ring has already accepted this word, so the result needs no test.
        Pointer(anim + kAnimKeys, &last);
        if (last == kNull)
            return true;
        // The list pointer names the last key, so its next link is the earliest one and the walk
        // runs in time order.
        u32 k = Word(last + next);
        // Minus infinity lets the first key have any finite time, negative ones included.
        f32 previous = -INFINITY;
        for (;;) {
            for (u32 v = 0; v < values; ++v)
                for (u32 f = 0; f < 4; ++f)
                    if (!Finite(k + v * kKeySize + f * 4, "key value"))
                        return false;
            // The time is the fourth float of the first key in the record. Equal times are
            // accepted, so 0, 1, 1, 2 passes and 0, 2, 1 fails.
            const f32 t = Float(k + 12);
            if (t < previous)
                return Fail("keys of the animation at 0x%x are out of time order at 0x%x", anim, k);
            previous = t;
            if (k == last)
                return true;
            // Follows the link unchecked, which is sound because Ring has just walked the same
            // links and found them closed.
            k = Word(k + next);
        }
    }

    // Checks the part that instances have in common, then what the kind adds. The child ring uses
    // the base size as its element size, as children may be of mixed kinds; the smallest size
    // gives the loosest step limit.
    bool ScanInstance(u32 o, Kind kind)
    {
        if (!Ring(o + kInstChildren, fInstance, 0, 4, kInstanceSize) || !Name(o + kInstName) ||
            !Finite(o + kInstStart, "start time") || !Finite(o + kInstDuration, "duration"))
            return false;
        // A component instance may place only a component; the others may name any library object,
        // apart from the narrower test for texts below.
        const Family lib = kind == kComponentInstance ? fComponent : fLib;
        if (!Field(o + kInstLib, lib))
            return false;
        switch (kind) {
        case kImageInstance: return Field(o + kImageInstTexture, fTexture);
        case kComponentInstance: return Finite(o + kCompInstTime, "clock");
        case kTextInstance: {
            // A text draws with its library text's font.
            u32 target = kNull;
            // Field has accepted this word and visited its target, so the call cannot fail and the
            // index lookup below finds an existing entry.
            Pointer(o + kInstLib, &target);
            if (target != kNull && mRecords[mIndex[target]].mKind != kText)
                return Fail("text instance at 0x%x places a library object that is not a text", o);
            return Finite(o + kTextAttributes + 4, "box width") && Finite(o + kTextAttributes + 8, "box height");
        }
        default: return true;
        }
    }

    // Checks the fields of one record and queues the records they name. Visit has already proved
    // room for the whole record, which is what lets these reads go without bounds tests.
    bool Scan(Record r) // a copy: scanning adds records
    {
        const u32 o = r.mOffset;
        switch (r.mKind) {
        case kPackage:
            return Field(o + kPkgComponents, fComponent) && Field(o + kPkgPresentation, fPresentation) &&
                   Ring(o + kPkgResources, fResource, 0, 4, kResourceSize) &&
                   Ring(o + kPkgLibrary, fLib, 0, 4, kLibSize);
        case kPresentation:
            return Ring(o + kPresChildren, fSlide, 0, 4, kSlideSize) && Field(o + kPresActive, fSlide) &&
                   Finite(o + kPresTime, "clock") && Name(o + kPresName);
        case kSlide:
            return Ring(o + kSlideChildren, fInstance, 0, 4, kInstanceSize) &&
                   Ring(o + kSlideAnims, fAnimation, kAnimNext, kAnimPrev, kAnimationSize) &&
                   Finite(o + kSlideStart, "start time") && Finite(o + kSlideDuration, "duration") &&
                   Finite(o + kSlideTime, "clock") && Name(o + kSlideName);
        case kInstance:
        case kImageInstance:
        case kTextInstance:
        case kComponentInstance:
            return ScanInstance(o, r.mKind);
        case kLibObject:
            return Name(o + kLibName);
        case kImage:
            return Name(o + kLibName) && Field(o + kImageTexture, fTexture);
        case kText:
            return Name(o + kLibName) && Field(o + kTextFont, fFont) &&
                   Finite(o + kTextLibAttributes + 4, "box width") && Finite(o + kTextLibAttributes + 8, "box height");
        case kComponent:
            return Name(o + kLibName) && Name(o + kCompName) &&
                   Ring(o + kCompChildren, fSlide, 0, 4, kSlideSize) && Field(o + kCompActive, fSlide);
        case kAnimation: {
            // The cast type chooses between the two key layouts, so it has to be known before the
            // key ring can be walked. Fill relies on nothing but the two values accepted here
            // getting through.
            const u32 cast = ReadBE16(mpImage + o + kAnimCast);
            const s32 type = static_cast<s32>(Word(o + kAnimType));
            if (type < eAnimPosition || type > eAnimOpacity)
                return Fail("animation at 0x%x has unknown type %d", o, type);
            if (!Field(o + kAnimTarget, fInstance))
                return false;
            if (cast == FEAC_FLOAT)
                return Keys(o, fFloatKey, kFloatKeySize, kFloatKeyNext, kFloatKeyPrev, 1);
            if (cast == FEAC_VECTOR3)
                return Keys(o, fVectorKey, kVectorKeySize, kVectorKeyNext, kVectorKeyPrev, 3);
            return Fail("animation at 0x%x has unknown cast type %u", o, cast);
        }
        // These are leaves: keys were checked by Keys along with their animation, and a handle's
        // type by Classify.
        case kFloatKey:
        case kVectorKey:
        case kTexture:
        case kFont:
        case kKindCount:
            return true;
        }
        return true;
    }

    // ---- Nesting ----

    // What a record nests: a slide its instances, an instance its children (and a component instance its
    // component), a component its slides. The time line is walked recursively, so it must be a tree of bounded
    // depth: no record may nest inside itself.
    void Nested(const Record& r, std::vector<u32>* pOut) const
    {
        // Appends the record indices of a ring's elements, first to last. The unlisted case is
        // tested again because Word alone would take a run-time 0 for a pointer to offset 0.
        auto ring = [&](u32 field) {
            const u32 last = IsListed(field) ? Word(field) : kNull;
            if (last == kNull)
                return;
            for (u32 e = Word(last);; e = Word(e)) { // next is the first word of slides and instances
                pOut->push_back(mIndex.at(e));
                if (e == last)
                    return;
            }
        };
        switch (r.mKind) {
        case kSlide: ring(r.mOffset + kSlideChildren); break;
        case kInstance:
        case kImageInstance:
        case kTextInstance: ring(r.mOffset + kInstChildren); break;
        // The placed component counts as nested, so a component that places itself through one of
        // its slides shows up as a cycle. For other instances the library object is not followed.
        case kComponentInstance: {
            ring(r.mOffset + kInstChildren);
            const u32 lib = IsListed(r.mOffset + kInstLib) ? Word(r.mOffset + kInstLib) : kNull;
            if (lib != kNull)
                pOut->push_back(mIndex.at(lib));
            break;
        }
        case kComponent: ring(r.mOffset + kCompChildren); break;
        default: break;
        }
    }

    // A depth-first walk with its own stack, so that deep nesting in the image cannot exhaust the
    // call stack. Every record serves as a root unless an earlier walk reached it, which also
    // covers records that nothing nests.
    bool CheckNesting()
    {
        constexpr u32 kMaxDepth = 64;
        // kOpen marks the records on the current path and kDone those finished with a known depth.
        // Meeting an open record closes a cycle; meeting a finished one is plain sharing, as when
        // two instances place the same component.
        enum : u8 { kNew, kOpen, kDone };
        std::vector<u8> state(mRecords.size(), kNew);
        std::vector<u32> depth(mRecords.size(), 0); // levels below the record, once done
        struct Frame {
            u32 mRecord;
            std::vector<u32> mNested;
            size_t mNext = 0;
        };
        std::vector<Frame> stack;
        for (u32 root = 0; root < mRecords.size(); ++root) {
            if (state[root] != kNew)
                continue;
            stack.push_back({root, {}});
            Nested(mRecords[root], &stack.back().mNested);
            state[root] = kOpen;
            while (!stack.empty()) {
                Frame& f = stack.back();
                // All nested records are done, so the depth is one more than the deepest of them.
                // An image instance without children gets 0, the slide holding it 1. A record at
                // 64 passes and one at 65 fails.
                if (f.mNext == f.mNested.size()) {
                    u32 below = 0;
                    for (u32 n : f.mNested)
                        below = std::max(below, depth[n] + 1);
                    if (below > kMaxDepth)
                        return Fail("%s at 0x%x nests more than %u levels deep", kKinds[mRecords[f.mRecord].mKind].mpName,
                                    mRecords[f.mRecord].mOffset, kMaxDepth);
                    depth[f.mRecord] = below;
                    state[f.mRecord] = kDone;
                    stack.pop_back();
                    continue;
                }
                // The index is copied out and mNext advanced before the push below, since
                // push_back may move the frames and leave `f` dangling.
                const u32 n = f.mNested[f.mNext++];
                if (state[n] == kOpen)
                    return Fail("%s at 0x%x nests inside itself", kKinds[mRecords[n].mKind].mpName, mRecords[n].mOffset);
                // Its depth is already stored and will be read when this frame finishes, so shared
                // records are walked once.
                if (state[n] == kDone)
                    continue;
                state[n] = kOpen;
                stack.push_back({n, {}});
                Nested(mRecords[n], &stack.back().mNested);
            }
        }
        return true;
    }

    // ---- Building ----

    void* At(u32 offset) const
    {
        // Gives null for an offset that the discovery did not record. The address is valid to
        // store before the target itself has been built, because Build fixes the offsets first.
        const auto found = mIndex.find(offset);
        return found == mIndex.end() ? nullptr : mpBlock + mRecords[found->second].mNative;
    }

    // The native record a (checked) pointer word names, or null.
    template <typename T>
    T* Ptr(u32 at) const
    {
        // Same rule as Pointer: an unlisted word is a run-time field and starts as null.
        if (!IsListed(at))
            return nullptr;
        const u32 w = Word(at);
        // The cast from void adjusts nothing. A pointer to FELibObject that names an FEImage works
        // because the base part lies at the start of the derived record.
        return w == kNull ? nullptr : static_cast<T*>(At(w));
    }

    // Copies the whole fixed field; the terminator that Name found comes along with it.
    void ReadName(u32 at, char* out) const { std::memcpy(out, mpImage + at, kNameLength); }
    zkVector3 Vec(u32 at) const { return zkVector3{{{Float(at), Float(at + 4), Float(at + 8)}}}; }
    // Colours are four single bytes, so no byte order applies.
    zkColour Colour(u32 at) const
    {
        return zkColour{{mpImage[at], mpImage[at + 1], mpImage[at + 2], mpImage[at + 3]}};
    }

    // Four vectors of three floats follow each other at 12-byte steps, so the y scale, for
    // example, is read at 24 + 4 = 28. Visibility and colour have offsets of their own.
    FELibObjectAttributes Attributes(u32 at) const
    {
        FELibObjectAttributes a;
        a.v3Position = Vec(at);
        a.v3Rotation = Vec(at + 12);
        a.v3Scale = Vec(at + 24);
        a.v3Pivot = Vec(at + 36);
        a.bVisible = mpImage[at + kAttrVisible] != 0;
        a.colour = Colour(at + kAttrColour);
        return a;
    }

    // Used for both the library text and the text instance's overrides, which share this layout:
    // the colour in the first four bytes, then width and height.
    FETextLibObjectAttributes TextAttributes(u32 at) const
    {
        FETextLibObjectAttributes a;
        a.EffectColour = Colour(at);
        a.BoxSize = zkVector2{{{Float(at + 4), Float(at + 8)}}};
        return a;
    }

    // The four floats are taken in file order; the last is the time that Keys ordered by.
    FEAnimationKeyframe Key(u32 at) const { return {Float(at), Float(at + 4), Float(at + 8), Float(at + 12)}; }

    // Fills the base part for all four instance kinds. The caller constructs the concrete record
    // first and then adds the fields of its kind.
    void FillInstance(TLInstance* p, u32 o) const
    {
        p->next = Ptr<TLInstance>(o);
        p->prev = Ptr<TLInstance>(o + 4);
        p->pChildren = Ptr<TLInstance>(o + kInstChildren);
        p->m_pLibRefObject = Ptr<FELibObject>(o + kInstLib);
        p->m_fStartTime = Float(o + kInstStart);
        p->m_fDuration = Float(o + kInstDuration);
        ReadName(o + kInstName, p->m_szName);
        p->m_hashID = Word(o + kInstHash);
        p->m_overloadedAttributes = Attributes(o + kInstAttributes);
        p->m_overloadFlags = Word(o + kInstFlags);
        p->type = static_cast<s32>(Word(o + kInstType));
        p->m_priority = static_cast<s16>(ReadBE16(mpImage + o + kInstPriority));
        p->m_bVisible = mpImage[o + kInstVisible] != 0;
    }

    // The common part of the four library kinds; like FillInstance it expects a record that has
    // already been constructed.
    void FillLib(FELibObject* p, u32 o) const
    {
        p->next = Ptr<FELibObject>(o);
        p->prev = Ptr<FELibObject>(o + 4);
        p->m_attributes = Attributes(o + kLibAttributes);
        p->m_hashID = Word(o + kLibHash);
        ReadName(o + kLibName, p->m_szName);
        p->m_type = static_cast<s32>(Word(o + kLibType));
    }

    void FillResource(FEResourceHandle* p, u32 o) const
    {
        p->next = Ptr<FEResourceHandle>(o);
        p->prev = Ptr<FEResourceHandle>(o + 4);
        p->type = static_cast<s32>(Word(o + kResType));
        p->m_hashID = Word(o + kResHash);
        p->m_bValid = false; // set by the resource manager
    }

    // Constructs one record in its slot and sets its fields. Forward links and cycles need no
    // second pass, because pointers are worked out from the slots fixed by Build and not from
    // finished records.
    void Fill(const Record& r) const
    {
        const u32 o = r.mOffset;
        void* at = mpBlock + r.mNative;
        switch (r.mKind) {
        case kPackage: {
            auto* p = new (at) FEPackage();
            p->m_pComponentList = Ptr<FELibObject>(o + kPkgComponents);
            p->m_pFEPresentation = Ptr<FEPresentation>(o + kPkgPresentation);
            p->m_pResourceList = Ptr<FEResourceHandle>(o + kPkgResources);
            p->m_pFEObjectLibrary = Ptr<FELibObject>(o + kPkgLibrary);
            p->m_uUniqueID = Word(o + kPkgUniqueID);
            p->m_uResourceCount = Word(o + kPkgResourceCount);
            return;
        }
        case kPresentation: {
            auto* p = new (at) FEPresentation();
            p->pChildren = Ptr<TLSlide>(o + kPresChildren);
            p->m_pActiveSlide = Ptr<TLSlide>(o + kPresActive);
            p->m_fCurrentTime = Float(o + kPresTime);
            ReadName(o + kPresName, p->m_szName);
            p->m_hashID = Word(o + kPresHash);
            return;
        }
        case kSlide: {
            auto* p = new (at) TLSlide();
            p->next = Ptr<TLSlide>(o);
            p->prev = Ptr<TLSlide>(o + 4);
            p->pChildren = Ptr<TLInstance>(o + kSlideChildren);
            p->m_pAnimationListHead = Ptr<FEAnimation>(o + kSlideAnims);
            p->m_fStartTime = Float(o + kSlideStart);
            p->m_fDuration = Float(o + kSlideDuration);
            p->m_fCurrentTime = Float(o + kSlideTime);
            p->m_uPlayMode = Word(o + kSlideMode);
            ReadName(o + kSlideName, p->m_szName);
            p->m_hashID = Word(o + kSlideHash);
            return;
        }
        case kInstance:
            FillInstance(new (at) TLInstance(), o);
            return;
        // The handle is stored as a pointer to the shared native record, so what is later filled
        // in on the handle is seen by every record that names it.
        case kImageInstance: {
            auto* p = new (at) TLImageInstance();
            FillInstance(p, o);
            p->m_pTextureResource = Ptr<FETextureResource>(o + kImageInstTexture);
            return;
        }
        case kComponentInstance: {
            auto* p = new (at) TLComponentInstance();
            FillInstance(p, o);
            p->m_fCurrentTime = Float(o + kCompInstTime);
            return;
        }
        case kTextInstance: {
            auto* p = new (at) TLTextInstance();
            FillInstance(p, o);
            p->m_LocStrId = Word(o + kTextLocId);
            p->m_OverloadedAttributes = TextAttributes(o + kTextAttributes);
            p->m_OverloadFlags = Word(o + kTextFlags);
            p->m_DrawOptions = Word(o + kTextDrawOptions);
            p->m_UseScissorRect = mpImage[o + kTextUseScissor] != 0;
            // Four big-endian 16-bit values in a row, two bytes apart.
            const u8* s = mpImage + o + kTextScissor;
            p->m_ScissorRect = {ReadBE16(s), ReadBE16(s + 2), ReadBE16(s + 4), ReadBE16(s + 6)};
            return;
        }
        case kLibObject:
            FillLib(new (at) FELibObject(), o);
            return;
        case kImage: {
            auto* p = new (at) FEImage();
            FillLib(p, o);
            p->m_pFeTextureResource = Ptr<FETextureResource>(o + kImageTexture);
            return;
        }
        case kText: {
            auto* p = new (at) FEText();
            FillLib(p, o);
            p->m_pFeFontResource = Ptr<FEFontResource>(o + kTextFont);
            p->m_TextAttributes = TextAttributes(o + kTextLibAttributes);
            return;
        }
        case kComponent: {
            auto* p = new (at) TLComponent();
            FillLib(p, o);
            p->pChildren = Ptr<TLSlide>(o + kCompChildren);
            p->m_pActiveSlide = Ptr<TLSlide>(o + kCompActive);
            ReadName(o + kCompName, p->m_szComponentName);
            p->m_uComponentHashID = Word(o + kCompHash);
            return;
        }
        case kAnimation: {
            auto* p = new (at) FEAnimation();
            p->next = Ptr<FEAnimation>(o + kAnimNext);
            p->prev = Ptr<FEAnimation>(o + kAnimPrev);
            p->m_pTLInstanceTarget = Ptr<TLInstance>(o + kAnimTarget);
            p->m_cast_type = ReadBE16(mpImage + o + kAnimCast);
            p->m_type = static_cast<s32>(Word(o + kAnimType));
            // The else branch can take the keys as vectors because Scan has refused any cast type
            // other than these two.
            if (p->m_cast_type == FEAC_FLOAT)
                p->m_pFloatKeys = Ptr<fAnimationKeyframe>(o + kAnimKeys);
            else
                p->m_pVectorKeys = Ptr<v3AnimationKeyframe>(o + kAnimKeys);
            return;
        }
        case kFloatKey: {
            auto* p = new (at) fAnimationKeyframe();
            p->key = Key(o);
            p->next = Ptr<fAnimationKeyframe>(o + kFloatKeyNext);
            p->prev = Ptr<fAnimationKeyframe>(o + kFloatKeyPrev);
            return;
        }
        case kVectorKey: {
            auto* p = new (at) v3AnimationKeyframe();
            p->x = Key(o);
            p->y = Key(o + kKeySize);
            p->z = Key(o + 2 * kKeySize);
            p->next = Ptr<v3AnimationKeyframe>(o + kVectorKeyNext);
            p->prev = Ptr<v3AnimationKeyframe>(o + kVectorKeyPrev);
            return;
        }
        case kTexture: {
            auto* p = new (at) FETextureResource();
            FillResource(p, o);
            return;
        }
        case kFont: {
            auto* p = new (at) FEFontResource();
            FillResource(p, o);
            return;
        }
        case kKindCount:
            return;
        }
    }

    // Lays out the block in a first pass and fills it in a second. The split is needed because a
    // record may point to one further on, whose slot has to be known by then.
    FEPackage* Build()
    {
        constexpr size_t kAlign = 8;
        size_t total = 0;
        for (Record& r : mRecords) {
            r.mNative = total;
            // Rounds each size up to a multiple of 8 so that the next record starts aligned: a
            // size of 20 becomes (20 + 7) & ~7 = 24.
            total += (kKinds[r.mKind].mNativeSize + kAlign - 1) & ~(kAlign - 1);
        }
        // The first test keeps the cast to u32 from cutting the size. Asking before allocating
        // turns an oversized package into an ordinary failure with a message.
        if (total > 0xFFFFFFFFu || !zkCanAllocate(static_cast<u32>(total), kAlign)) {
            Fail("%zu bytes of records do not fit in memory", total);
            return nullptr;
        }
        mpBlock = static_cast<u8*>(zkMalloc(total, kAlign));
        for (const Record& r : mRecords)
            Fill(r);
        return reinterpret_cast<FEPackage*>(mpBlock); // the package is the first record
    }

    const u8* mpImage;
    u32 mSize;
    // Offsets of the words that hold pointers, sorted from CheckTable on.
    std::vector<u32> mListed;
    // In order of discovery, with the package first, as Visit(0, fPackage) is the first call.
    std::vector<Record> mRecords;
    // From image offset to position in mRecords; positions stay valid while the vector grows,
    // where pointers would not.
    std::unordered_map<u32, u32> mIndex;
    // Null until Build has allocated, so At and Ptr are of use only while records are being
    // filled. The decoder does not free it: the block passes to the caller.
    u8* mpBlock = nullptr;
};

} // namespace

// Checks the header, then hands the image and relocation table to a Decoder. On success the
// returned package is also the start of the one block that holds all its records. Names and values
// are copied and pointers lead into that block, so the file buffer is not needed afterwards. On
// failure the result is null and the reason is written to pWhy.
FEPackage* FEDecodePackage(const u8* pFile, u32 fileSize, char* pWhy, u32 whySize)
{
    // Returns null so that a failure can be reported and returned in one statement. With whySize 0
    // pWhy is not touched; otherwise the text is cut to fit and terminated.
    auto why = [&](const char* text) {
        if (whySize != 0)
            std::snprintf(pWhy, whySize, "%s", text);
        return nullptr;
    };
    if (pFile == nullptr || fileSize < kFEPackageHeaderSize)
        return why("shorter than its header");
    const u32 dataLength = ReadBE32(pFile + 8);
    const u32 tableLength = ReadBE32(pFile + 12);
    // Header, image and table must fill the file exactly, which proves that both ranges given to
    // the decoder lie inside it. The sum is done in 64 bits because two large lengths could wrap
    // round in 32 and match by chance.
    if (static_cast<u64>(kFEPackageHeaderSize) + dataLength + tableLength != fileSize)
        return why("the header's sizes do not add up to the file's size");
    // Lets the decoder count on a package record at offset 0 and on an image that is not empty.
    if (dataLength < kPackageSize)
        return why("the image is too small for the package record");
    Decoder decoder(pFile + kFEPackageHeaderSize, dataLength, pFile + kFEPackageHeaderSize + dataLength,
                    tableLength / 4);
    FEPackage* package = decoder.Decode();
    // The message lives inside the decoder, so it is copied to the caller's buffer before the
    // decoder goes out of scope.
    if (package == nullptr)
        return why(decoder.mWhy);
    return package;
}
