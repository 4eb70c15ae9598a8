// Makes a seed for the cut-scene fuzz target from one word: "dict" (a dictionary of two entries), "scene" (two
// clips and a camera move) or "triggers" (a script whose scene function adds one trigger of each kind).
// Usage: NisFiles_seed IN OUT
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/bytecode/ByteCodeWriter.h"
#include "tools/nis/NisWriter.h"

#include <fstream>
#include <string>

namespace {

// Both the "dict" and the "scene" seeds are built from this one description. Its name without
// ".nis" is also the name of the function in the script below.
NisSceneDesc Scene()
{
    NisSceneDesc s;
    s.mName = "fuzz_goal_01.nis";
    s.mHasBall = 1;
    for (int c = 0; c < 2; ++c) {
        ClipDesc clip;
        clip.mName = "c" + std::to_string(c);
        clip.mNumKeys = 4;
        for (int k = 0; k < 4; ++k) {
            // Each key adds one rotation and three translation values, so a clip ends with 4 and
            // 12. Clip 1 at key 2 adds 0x2000 and (1, 2, 0).
            clip.mRootRot.push_back(static_cast<u16>(k * 0x1000));
            clip.mRootTrans.insert(clip.mRootTrans.end(), {static_cast<float>(c), static_cast<float>(k), 0.0f});
        }
        s.mClips.push_back(clip);
    }
    s.mCameras.push_back(std::vector<CamKey>(4));
    return s;
}

// The function calls natives 0 to 14 once each, in order. The lines before each call push its
// arguments, beginning with t; pushd and pushs name the data and strings declared at the top,
// while pushbyte carries its value itself.
const char* kScript = R"(
data t 15.0
data v 0.5
string s "name"
string b "bip01"
function fuzz_goal_01
    enter 0
    pushd t
    pushs s
    pushs b
    pushbyte 0
    native 0
    pushd t
    pushs s
    pushbyte 3
    pushs b
    native 1
    pushd t
    pushs s
    pushbyte 3
    pushd v
    pushs b
    native 2
    pushd t
    pushbyte 1
    pushbyte 3
    pushs b
    native 3
    pushd t
    pushbyte 1
    pushbyte 2
    pushbyte 3
    pushbyte 4
    native 4
    pushd t
    pushs s
    pushs b
    native 5
    pushd t
    pushs s
    pushd v
    pushs b
    native 6
    pushd t
    pushs s
    pushs b
    native 7
    pushd t
    native 8
    pushd t
    pushbyte 2
    pushbyte 1
    native 9
    pushd t
    native 10
    pushd t
    pushs s
    pushbyte 3
    pushs b
    native 11
    pushd t
    pushbyte 1
    native 12
    pushd t
    pushs s
    pushs b
    native 13
    pushd t
    pushd v
    native 14
    leave 0
    return 0
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string kind;
    if (!(in >> kind))
        return 1;
    std::vector<u8> out;
    if (kind == "dict") {
        const NisSceneDesc s = Scene();
        // The two entries describe the same scene and differ only in the second argument.
        const std::string text = WriteNisDictEntry(s, 1000) + "\n" + WriteNisDictEntry(s, 460768);
        // The leading byte must agree with the fuzz target, which takes it modulo 3: 0 dictionary,
        // 1 scene, 2 script.
        out.push_back(0);
        out.insert(out.end(), text.begin(), text.end());
    } else if (kind == "scene") {
        const std::vector<u8> bytes = WriteNisScene(Scene());
        out.push_back(1);
        out.insert(out.end(), bytes.begin(), bytes.end());
    } else {
        // Any word other than "dict" or "scene" ends up here.
        ByteCodeImage image;
        std::string error;
        if (!AssembleByteCode(kScript, image, error))
            return 1;
        const std::vector<u8> bytes = WriteByteCode(image);
        out.push_back(2);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open also leaves the stream false, so it too returns 1.
    return file ? 0 : 1;
}
