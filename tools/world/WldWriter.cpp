/*
 * Builds world files from a readable source. ParseWldText turns each source line into an object,
 * light, helper or physics element of a WldFile, and WriteWorldFile then writes that description
 * as records inside one outer chunk. The two halves share only the WldFile, so a description can
 * also be filled in by hand. Records have fixed layouts, so the order and width of the writes are
 * the format itself, and WldLister.cpp reads the same offsets back.
 */
#include "tools/world/WldWriter.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/world/WorldFileFormat.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/files/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace {

// Writes a name into a field of fixed size, filled up with zeros. At most `field - 1` characters
// are copied, so a zero always ends it: a name of 130 characters in a field of 128 keeps its first
// 127.
void Name(ChunkWriter& w, const std::string& name, size_t field)
{
    std::vector<char> bytes(field, 0);
    std::copy_n(name.data(), std::min(name.size(), field - 1), bytes.data());
    w.Bytes(bytes.data(), field);
}

void Matrix(ChunkWriter& w, const WldMatrix& m)
{
    for (f32 f : m)
        w.F32(f);
}

// A hash of 0 means none was given, and the hash is then made from the full name, even when the
// name field cuts it short.
u32 HashOf(u32 hash, const std::string& name)
{
    return hash != 0 ? hash : zkStringLowerHash(name.c_str());
}

// Reads the optional keyword fields after the fixed ones; false on an unknown word or a missing value.
bool Options(std::istringstream& in, WldMatrix* m, u32* flags, u32* layer, f32* radius, f32* atten)
{
    // The keywords may come in any order, and a null pointer makes its keyword an unknown word for
    // that kind of record. Scale and turn are only collected in the loop, because they share
    // matrix elements and must be combined at the end.
    std::string word;
    f32 scale = 1.0f;
    f32 turn = 0.0f; // degrees about z
    while (in >> word) {
        if (word == "at") {
            if (!(in >> (*m)[12] >> (*m)[13] >> (*m)[14]))
                return false;
        } else if (word == "scale") {
            if (!(in >> scale))
                return false;
        } else if (word == "turn") {
            if (!(in >> turn))
                return false;
        } else if (word == "flags" && flags != nullptr) {
            std::string hex;
            if (!(in >> hex))
                return false;
            *flags = static_cast<u32>(std::strtoul(hex.c_str(), nullptr, 16));
        } else if (word == "layer" && layer != nullptr) {
            if (!(in >> *layer))
                return false;
        } else if (word == "radius" && radius != nullptr) {
            if (!(in >> *radius))
                return false;
        } else if (word == "atten" && atten != nullptr) {
            if (!(in >> atten[0] >> atten[1]))
                return false;
        } else {
            return false;
        }
    }
    // Turn and scale go into the upper 3x3 part together; the position is left unscaled. "turn 90
    // scale 2" gives c = 0 (nearly) and s = 2, so the first row becomes 0 2 0 and the second -2 0
    // 0.
    const f32 a = turn * 3.14159265f / 180.0f;
    const f32 c = std::cos(a) * scale;
    const f32 s = std::sin(a) * scale;
    (*m)[0] = c;
    (*m)[1] = s;
    (*m)[4] = -s;
    (*m)[5] = c;
    (*m)[10] = scale;
    return true;
}

} // namespace

std::vector<u8> WriteWorldFile(const WldFile& file)
{
    ChunkWriter w;
    w.Begin(kWldFileChunk);
    // Records are grouped by kind, objects first, then lights, helpers and physics, whatever order
    // the source had them in.
    for (const WldObject& o : file.mObjects) {
        w.Begin(kWldObjectChunk);
        Name(w, o.mName, 128);
        w.U32(HashOf(o.mHash, o.mName));
        w.U32(zkStringLowerHash(o.mModel.c_str()));
        // This zero word keeps the shadow id at byte 140 and the fields after it in place: the
        // name takes 128 bytes, the hash is at 128 and the model hash at 132.
        w.U32(0);
        w.U32(o.mShadowId);
        w.U32(o.mCreationFlags);
        w.U32(o.mRenderLayer);
        w.F32(o.mRadius);
        w.U32(0);
        Matrix(w, o.mMatrix);
        w.End();
    }
    for (const WldLight& l : file.mLights) {
        w.Begin(kWldLightChunk);
        Name(w, l.mName, 64);
        w.U32(HashOf(l.mHash, l.mName));
        w.F32(l.mIntensity);
        w.F32(l.mAttenuationStart);
        w.F32(l.mAttenuationEnd);
        for (f32 c : l.mColour)
            w.F32(c);
        w.U32(l.mEmitFlags);
        Matrix(w, l.mMatrix);
        w.End();
    }
    for (const WldHelper& h : file.mHelpers) {
        w.Begin(h.mSecondForm ? kWldHelper2Chunk : kWldHelperChunk);
        // The second form has a name of 60 bytes and its matrix right after the hash, at byte 64.
        // The first form has 64 bytes of name, the hash and 28 zero bytes, which puts its matrix
        // at 96.
        Name(w, h.mName, h.mSecondForm ? 60 : 64);
        w.U32(HashOf(h.mHash, h.mName));
        if (!h.mSecondForm)
            w.Bytes(std::vector<u8>(28, 0).data(), 28);
        Matrix(w, h.mMatrix);
        w.End();
    }
    // Without elements no physics container is written at all, rather than an empty one.
    if (!file.mPhysics.empty())
        WriteCharacterPhysicsFile(w, file.mPhysics);
    w.End();
    return w.Data();
}

bool ParseWldText(const std::string& text, WldFile* pOut, std::string* pError)
{
    // Handles one source line whose first word is `kind`. A record is added even when its options
    // fail, so `pOut` is complete only when the whole parse returns true.
    const auto parse = [&](const std::string& kind, std::istringstream& in) {
        if (kind == "object") {
            WldObject o;
            const bool ok = static_cast<bool>(in >> std::quoted(o.mName) >> o.mModel) &&
                            Options(in, &o.mMatrix, &o.mCreationFlags, &o.mRenderLayer, &o.mRadius, nullptr);
            pOut->mObjects.push_back(o);
            return ok;
        }
        if (kind == "light") {
            WldLight l;
            // Attenuation stays 0 to 0 unless the line has an "atten" option.
            f32 atten[2] = {};
            const bool ok = static_cast<bool>(in >> std::quoted(l.mName) >> l.mIntensity >> l.mColour[0] >>
                                              l.mColour[1] >> l.mColour[2]) &&
                            Options(in, &l.mMatrix, &l.mEmitFlags, nullptr, nullptr, atten);
            l.mAttenuationStart = atten[0];
            l.mAttenuationEnd = atten[1];
            pOut->mLights.push_back(l);
            return ok;
        }
        if (kind == "helper" || kind == "helper2") {
            WldHelper h;
            h.mSecondForm = kind == "helper2";
            // With every other pointer null, a helper takes only "at", "scale" and "turn".
            const bool ok = static_cast<bool>(in >> std::quoted(h.mName)) &&
                            Options(in, &h.mMatrix, nullptr, nullptr, nullptr, nullptr);
            pOut->mHelpers.push_back(h);
            return ok;
        }
        if (kind == "physics") {
            // The rest of the line goes to the physics parser as a text of its own, and it must
            // give exactly one element. The parser's own reason in `why` is not passed on.
            std::string rest;
            std::getline(in, rest);
            std::vector<CphElement> one;
            std::string why;
            if (!ParseCphText(rest, &one, &why) || one.size() != 1)
                return false;
            pOut->mPhysics.push_back(one[0]);
            return true;
        }
        return false;
    };
    // `pError` is dereferenced here whatever the outcome, so it must not be null.
    return ForEachSourceLine(text, parse, *pError);
}
