// Makes a seed for the skin-data fuzz target from one word naming a skin ("plain", "onemap" or "morphs") for the
// target's model of a software- and a hardware-skinned packet. Usage: SkinData_seed IN OUT
#include "tests/engine/qorra/src/glPlat/SkinTestData.h"

#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string kind;
    if (!(in >> kind))
        return 1;
    using namespace skin_test;
    SkinDesc d;
    d.boneMatrices = {{10, Translation(1, 0, 0)}, {20, Translation(0, 1, 0)}};
    d.boneMaps = {{{10, 0}, {20, 1}}};
    if (kind != "onemap")
        d.boneMaps.push_back({{20, 0}});
    d.vertices = {{0, 0, 0, {0, 0, 64}}, {1, 0, 0, {0, 64, 0}}, {0, 1, 0, {64, 0, 0}}};
    d.pairLists = {{{0, 40000}, {1, 65535}}, {{0, 25535}, {2, 65535}}};
    d.stitching = {{2, 1, {0, 1, 0}}};
    if (kind == "morphs") {
        zkVector3 a;
        a.Set(0.5f, 0, 0);
        d.morphs = {{1, {{a, 0}, {a, 0}}}, {2, {{a, 2}}}};
    }
    const std::vector<u8> bytes = WriteSkin(d);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
