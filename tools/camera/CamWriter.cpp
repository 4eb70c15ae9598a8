/*
 * Turns readable camera source into keys, and keys into a chunk file. ParseCamText handles a line
 * at a time: a key line adds one key, an orbit line a whole series, and both take their
 * orientation from CamLookRotation unless a key line gives its own. WriteCamFile puts the outer
 * chunk around the children that WriteCamChunks writes. The two halves share nothing but the
 * vector of keys.
 */
#include "tools/camera/CamWriter.h"

#include "engine/global/src/math/math.h"
#include "global/src/camera/CamFileFormat.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/files/ToolFiles.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

void Normalise(f32 v[3])
{
    // A zero vector is left as it is, which avoids a division by zero.
    const f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

// `out` must not be the same array as a or b, since its elements are written while the inputs are
// still being read.
void Cross(const f32 a[3], const f32 b[3], f32 out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Reads the optional words after a key's fixed fields; false on an unknown word or a missing value.
bool KeyOptions(std::istringstream& in, CamKey* key, bool* rotated)
{
    std::string word;
    // The options may come in any order, and a repeated one replaces the earlier value.
    while (in >> word) {
        if (word == "value") {
            if (!(in >> key->mValue))
                return false;
        } else if (word == "rotation") {
            if (!(in >> key->mRotation[0] >> key->mRotation[1] >> key->mRotation[2] >> key->mRotation[3]))
                return false;
            *rotated = true;
        } else {
            return false;
        }
    }
    return true;
}

bool ReadOrbit(std::istringstream& in, std::vector<CamKey>* pOut)
{
    int count = 0;
    f32 centre[3], radius, height, from, to, fov;
    std::string rest;
    // Reading `rest` succeeds only if a word is left over, which rejects the line. All checks come
    // before the loop, so a rejected orbit adds no keys.
    if (!(in >> count >> centre[0] >> centre[1] >> centre[2] >> radius >> height >> from >> to >> fov) || (in >> rest) ||
        count < 1 || count > 100000)
        return false;
    for (int i = 0; i < count; ++i) {
        // u runs from 0 to 1 with both ends included: 5 keys from 0 to 360 degrees stand at 0, 90,
        // 180, 270 and 360, so the first and last coincide. A single key stays at `from`, avoiding
        // 0 / 0.
        const f32 u = count > 1 ? static_cast<f32>(i) / static_cast<f32>(count - 1) : 0.0f;
        const f32 a = (from + u * (to - from)) * 3.14159265f / 180.0f;
        CamKey key;
        key.mPosition[0] = centre[0] + radius * std::cos(a);
        key.mPosition[1] = centre[1] + radius * std::sin(a);
        key.mPosition[2] = centre[2] + height;
        std::memcpy(key.mTarget, centre, sizeof(centre));
        key.mFov = fov;
        CamLookRotation(key.mPosition, key.mTarget, key.mRotation);
        pOut->push_back(key);
    }
    return true;
}

} // namespace

// Builds three perpendicular axes from the view direction and converts them to a quaternion. For
// an eye at (10, 0, 0) and a target at the origin, back is (1, 0, 0), right is (0, 1, 0) and up is
// (0, 0, 1).
void CamLookRotation(const f32 eye[3], const f32 target[3], f32 out[4])
{
    const f32 up[3] = {0.0f, 0.0f, 1.0f};
    f32 back[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    Normalise(back);
    f32 right[3], camUp[3];
    Cross(up, back, right);
    Normalise(right);
    // Needs no normalising: back and right are already perpendicular and of unit length.
    Cross(back, right, camUp);
    zkMatrix4 m;
    m.SetIdentity();
    for (int i = 0; i < 3; ++i) {
        m.e2[0][i] = right[i];
        m.e2[1][i] = camUp[i];
        m.e2[2][i] = back[i];
    }
    zkQuaternion q;
    zkMatrixToQuat(q, m);
    std::memcpy(out, q.e, sizeof(q.e));
}

void WriteCamChunks(ChunkWriter& w, const std::vector<CamKey>& keys)
{
    w.Begin(kCamCountChunk);
    w.U32(static_cast<u32>(keys.size()));
    w.End();
    // Writes one field of every key in a row, so the file holds all positions, then all targets,
    // and so on. `field` returns a pointer into the key itself, which is why the keys are passed
    // by reference.
    const auto floats = [&](u32 type, auto field, int n) {
        w.Begin(type);
        for (const CamKey& k : keys)
            for (int i = 0; i < n; ++i)
                w.F32(field(k)[i]);
        w.End();
    };
    floats(kCamPositionChunk, [](const CamKey& k) { return k.mPosition; }, 3);
    floats(kCamTargetChunk, [](const CamKey& k) { return k.mTarget; }, 3);
    floats(kCamFovChunk, [](const CamKey& k) { return &k.mFov; }, 1);
    floats(kCamValueChunk, [](const CamKey& k) { return &k.mValue; }, 1);
    floats(kCamRotationChunk, [](const CamKey& k) { return k.mRotation; }, 4);
}

std::vector<u8> WriteCamFile(const std::vector<CamKey>& keys)
{
    ChunkWriter w;
    w.Begin(kCamFileChunk);
    WriteCamChunks(w, keys);
    w.End();
    return w.Data();
}

// Keys are appended to *pOut, which is not cleared first, so it should be empty on entry for the
// "no key" check to mean anything. After a false return it may already hold keys from earlier
// lines.
bool ParseCamText(const std::string& text, std::vector<CamKey>* pOut, std::string* pError)
{
    const auto parse = [&](const std::string& kind, std::istringstream& in) {
        if (kind == "key") {
            CamKey key;
            bool rotated = false;
            const bool ok = static_cast<bool>(in >> key.mPosition[0] >> key.mPosition[1] >> key.mPosition[2] >>
                                              key.mTarget[0] >> key.mTarget[1] >> key.mTarget[2] >> key.mFov) &&
                            KeyOptions(in, &key, &rotated);
            // The orientation depends on position and target, so it is worked out after both are
            // read, and only if the line gave no rotation.
            if (ok && !rotated)
                CamLookRotation(key.mPosition, key.mTarget, key.mRotation);
            pOut->push_back(key);
            return ok;
        }
        return kind == "orbit" && ReadOrbit(in, pOut);
    };
    if (!ForEachSourceLine(text, parse, *pError))
        return false;
    // A source with nothing but comments has no bad line, yet it would give an animation without
    // keys.
    if (pOut->empty()) {
        *pError = "no key";
        return false;
    }
    return true;
}
