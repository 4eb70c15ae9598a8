// Cut-scene files and dictionary entries from manifests.
#include "tools/nis/NisWriter.h"

#include "tools/pose/PoseMotion.h"

#include "tools/bundle/BundleWriter.h"
#include "tools/files/ToolFiles.h"
#include "tools/sanim/AnimText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Loads a scene from its manifest, packs it into chunks, describes it for the dictionary and lists
// packed files. ParseNisManifest fills a NisSceneDesc, which WriteNisScene turns into bytes; the
// dictionary entry needs the size of those bytes, so it comes after them. ListNisScene works from
// the bytes alone, checking each length before it reads on. The functions share no state beyond
// the scene passed between them.
constexpr u32 kAnimationChunk = 0x80017000u;
constexpr u32 kCameraChunk = 0x80015501u;
// Drops bits 24 to 30 of an id before it is compared, so 0x82017000 still counts as the animation
// chunk 0x80017000.
constexpr u32 kTypeMask = 0x80FFFFFFu;

// Reads the most significant byte first: 00 01 70 01 gives 0x00017001. The caller must have
// checked that four bytes are there.
u32 ReadU32(const u8* p)
{
    return (u32{p[0]} << 24) | (u32{p[1]} << 16) | (u32{p[2]} << 8) | u32{p[3]};
}

std::string Vec(const float (&v)[3])
{
    char text[96];
    std::snprintf(text, sizeof(text), "%f, %f, %f", static_cast<double>(v[0]), static_cast<double>(v[1]),
                  static_cast<double>(v[2]));
    return text;
}

} // namespace

std::vector<u8> WriteNisScene(const NisSceneDesc& scene)
{
    ChunkWriter w;
    for (const ClipDesc& clip : scene.mClips)
        WriteClip(w, clip);
    for (const std::vector<CamKey>& keys : scene.mCameras) {
        w.Begin(kCameraChunk);
        WriteCamChunks(w, keys);
        w.End();
    }
    return w.Data();
}

// Gathers the bounds over the root keys of all clips together, but one start position per clip.
// Keys (1, 0, 2) and (3, 0, -2) give minimum (1, 0, -2), maximum (3, 0, 2) and centre (2, 0, 0).
// Without any keys everything stays zero.
std::string WriteNisDictEntry(const NisSceneDesc& scene, size_t size)
{
    float lo[3] = {0.0f, 0.0f, 0.0f}, hi[3] = {0.0f, 0.0f, 0.0f}, centre[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::string> begins;
    bool first = true;
    for (const ClipDesc& clip : scene.mClips) {
        float begin[3] = {0.0f, 0.0f, 0.0f};
        // Root keys are flat x, y, z triples; the bound leaves out an incomplete triple at the
        // end.
        for (size_t k = 0; k + 2 < clip.mRootTrans.size(); k += 3) {
            for (int a = 0; a < 3; ++a) {
                const float v = clip.mRootTrans[k + a];
                if (k == 0)
                    begin[a] = v;
                // The first key replaces the initial zeros; otherwise a scene far from the origin
                // would have bounds stretched to include it.
                lo[a] = first ? v : std::min(lo[a], v);
                hi[a] = first ? v : std::max(hi[a], v);
            }
            // Cleared only after all three axes, since each axis has to take its start value from
            // the first key.
            first = false;
        }
        // Added even for a clip without keys, so the begin_pos lines match num_animations in
        // number and order.
        begins.push_back(Vec(begin));
    }
    for (int a = 0; a < 3; ++a)
        centre[a] = (lo[a] + hi[a]) * 0.5f;
    std::ostringstream out;
    out << "name " << scene.mName << "\n";
    out << "\tsize " << size << "\n";
    out << "\thas_ball " << scene.mHasBall << "\n";
    out << "\tnum_animations " << scene.mClips.size() << "\n";
    out << "\tnum_cameras " << scene.mCameras.size() << "\n";
    out << "\tcenter " << Vec(centre) << "\n";
    out << "\tmin_bounds " << Vec(lo) << "\n";
    out << "\tmax_bounds " << Vec(hi) << "\n";
    for (const std::string& b : begins)
        out << "\tbegin_pos " << b << "\n";
    return out.str();
}

// Collects everything in a local scene and copies it out only at the end, so a failed parse leaves
// *pOut untouched.
bool ParseNisManifest(const std::string& text, const std::string& folder, NisSceneDesc* pOut, std::string* pError)
{
    NisSceneDesc scene;
    // Keeps the reason found inside a named file, which later replaces the general line error.
    std::string fileError;
    const auto path = [&](const std::string& file) { return folder.empty() ? file : folder + "/" + file; };
    const bool ok = ForEachSourceLine(
        text,
        [&](const std::string& kind, std::istringstream& rest) {
            if (kind == "name")
                return static_cast<bool>(rest >> scene.mName);
            if (kind == "alias") {
                std::string alias;
                if (!(rest >> alias))
                    return false;
                scene.mAliases.push_back(alias);
                return true;
            }
            if (kind == "has_ball")
                return static_cast<bool>(rest >> scene.mHasBall) && scene.mHasBall >= 0;
            if (kind == "anim") {
                std::string file, clip, source, error;
                if (!(rest >> file >> clip))
                    return false;
                std::vector<ClipDesc> clips;
                if (!ReadInputFile(path(file), source, error) || !ParseClipText(source, &clips, &error)) {
                    fileError = file + ": " + error;
                    return false;
                }
                for (const ClipDesc& c : clips)
                    if (c.mName == clip) {
                        scene.mClips.push_back(c);
                        return true;
                    }
                fileError = file + ": no clip " + clip;
                return false;
            }
            if (kind == "motion") {
                std::string file, name, source, error;
                RigMotionSet set;
                // A motion line changes the clip added last, so it must follow an anim line: after
                // anim A, anim B, motion M, only B moves as M.
                if (!(rest >> file >> name) || scene.mClips.empty())
                    return false;
                if (!ReadInputFile(path(file), source, error) || !ParseMotionSource(source, &set, &error)) {
                    fileError = file + ": " + error;
                    return false;
                }
                for (const RigMotion& m : set.mMotions)
                    if (m.mName == name) {
                        ClipDesc& c = scene.mClips.back();
                        // Resets every bone's node first, so none of the clip's earlier bone keys
                        // survive under the motion.
                        c.mNodes.assign(RIG_BONES, ClipNode{});
                        ExpandMotion(set, m, false, &c);
                        return true;
                    }
                fileError = file + ": no motion " + name;
                return false;
            }
            if (kind == "camera") {
                std::string file, source, error;
                std::vector<CamKey> keys;
                if (!(rest >> file))
                    return false;
                if (!ReadInputFile(path(file), source, error) || !ParseCamText(source, &keys, &error)) {
                    fileError = file + ": " + error;
                    return false;
                }
                scene.mCameras.push_back(keys);
                return true;
            }
            return false;
        },
        *pError);
    if (!ok) {
        if (!fileError.empty())
            *pError = fileError;
        return false;
    }
    // Checked after all lines are read, so name and alias may stand anywhere; a missing name is
    // caught here as an empty one. A name of 63 characters passes, 64 does not.
    const auto badName = [](const std::string& name) {
        return name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
               name.size() > 63;
    };
    bool bad = badName(scene.mName);
    for (const std::string& alias : scene.mAliases)
        bad = bad || badName(alias);
    if (bad) {
        *pError = "the manifest needs a name (and aliases) of at most 63 characters without \"/\" or \"..\"";
        return false;
    }
    const auto lower = [](std::string& name) {
        // The cast to unsigned char matters: tolower is undefined for negative values other than
        // EOF, which a signed char can hold.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(scene.mName);
    for (std::string& alias : scene.mAliases)
        lower(alias);
    *pOut = scene;
    return true;
}

// Walks the top-level chunks, each an 8-byte header of id and length followed by its body. A
// header or body that doesn't fit ends the walk with a message, and the totals then count only the
// chunks before it.
std::string ListNisScene(const u8* pData, size_t size)
{
    std::ostringstream out;
    size_t pos = 0;
    int animations = 0, cameras = 0;
    while (pos < size) {
        if (size - pos < 8) {
            out << "offset " << pos << ": " << (size - pos) << " bytes left, too short for a chunk\n";
            break;
        }
        const u32 id = ReadU32(pData + pos);
        const u32 length = ReadU32(pData + pos + 4);
        // Compares with the bytes left instead of adding to pos, so a huge length cannot wrap; the
        // check above guarantees the subtraction stays at or above zero.
        if (length > size - pos - 8) {
            out << "offset " << pos << ": chunk 0x" << std::hex << id << std::dec << " of " << length
                << " bytes runs past the end of the file\n";
            break;
        }
        const u8* body = pData + pos + 8;
        char line[160];
        if ((id & kTypeMask) == kAnimationChunk) {
            // The clip's record (the first child) holds its key count; its name chunk follows it.
            std::string name = "?";
            u32 keys = 0;
            // Needs 20 bytes: the record's own 8-byte header, then three words, of which the third
            // is the key count.
            if (length >= 8 + 12 && ReadU32(body) == 0x00017001u)
                keys = ReadU32(body + 8 + 8);
            const u32 recordLength = length >= 8 ? ReadU32(body + 4) : 0;
            // The order of these tests matters, as the subtractions are unsigned: the record must
            // fit before its length is taken away. With length 60 and a record of 24, the name
            // chunk starts at body offset 32 and its text may take up to 60 - 16 - 24 = 20 bytes.
            if (length >= 8 && recordLength <= length - 8 && length - 8 - recordLength >= 8) {
                const u8* text = body + 8 + recordLength;
                const u32 textLength = ReadU32(text + 4);
                // The name ends at its first zero byte or at the end of its chunk, so padding is
                // left out and a missing terminator does no harm.
                if (ReadU32(text) == 0x00017002u && textLength <= length - 16 - recordLength)
                    name.assign(reinterpret_cast<const char*>(text + 8), strnlen(reinterpret_cast<const char*>(text + 8), textLength));
            }
            std::snprintf(line, sizeof(line), "animation %d: %s, %u keys (%u bytes)\n", animations++, name.c_str(),
                          keys, length);
        } else if ((id & kTypeMask) == kCameraChunk) {
            u32 keys = 0;
            if (length >= 12)
                keys = ReadU32(body + 8);
            // Keys are counted 30 to the second and the time runs between them, so 61 keys last
            // 2.00 s. The test also keeps zero keys from wrapping in keys - 1.
            const double seconds = keys > 1 ? (keys - 1) / 30.0 : 0.0;
            std::snprintf(line, sizeof(line), "camera %d: %u keys, %.2f s (%u bytes)\n", cameras++, keys, seconds,
                          length);
        } else {
            std::snprintf(line, sizeof(line), "chunk 0x%08x: skipped (%u bytes)\n", id, length);
        }
        out << line;
        // Widened before adding, so that with a 64-bit size_t a length near the 32-bit limit
        // doesn't wrap; each step is at least 8 bytes, so the loop ends.
        pos += 8 + size_t{length};
    }
    out << animations << " animations, " << cameras << " camera moves, " << size << " bytes\n";
    return out.str();
}
