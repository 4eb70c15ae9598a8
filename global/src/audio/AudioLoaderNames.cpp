// The loader's three name lookups: the kit's define names (sound groups and effects) to kit ids, and the character
// and world sound type names to their types. Each is a table sorted by the lower-case hash of its names, built on
// first use and searched by halving, so names match whatever their case.
#include "global/src/audio/AudioLoader.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/audio/SoundPropAccessor.h"
#include "global/src/audio/SoundTypeList.h"

#include <algorithm>
#include <vector>

namespace {

struct NameNode {
    u32 hash;
    u32 value;
};
using NameTree = std::vector<NameNode>;

// Names that differ only in case share a hash: the first row keeps it.
template <typename NameOf, typename ValueOf>
NameTree Build(u32 count, NameOf nameOf, ValueOf valueOf)
{
    NameTree tree;
    tree.reserve(count);
    for (u32 i = 0; i < count; ++i)
        tree.push_back({zkStringLowerHash(nameOf(i)), valueOf(i)});
    std::stable_sort(tree.begin(), tree.end(), [](const NameNode& a, const NameNode& b) { return a.hash < b.hash; });
    return tree;
}

const NameNode* Find(const NameTree& tree, const char* name)
{
    if (name == nullptr)
        return nullptr;
    const u32 hash = zkStringLowerHash(name);
    auto it = std::lower_bound(tree.begin(), tree.end(), hash,
                               [](const NameNode& n, u32 h) { return n.hash < h; });
    return it != tree.end() && it->hash == hash ? &*it : nullptr;
}

const NameTree& SoundDefines()
{
    static const NameTree tree = Build(
        GetNumSoundDefines(), [](u32 i) { return OrvaneSoundDefines[i].kitStr; },
        [](u32 i) { return OrvaneSoundDefines[i].kitID; });
    return tree;
}

const NameTree& CharSoundTypes()
{
    static const NameTree tree = Build(
        NUM_CHARSFX, [](u32 i) { return gCharSoundTable[i]; }, [](u32 i) { return i; });
    return tree;
}

const NameTree& WorldSoundTypes()
{
    static const NameTree tree = Build(
        NUM_WORLDSFX, [](u32 i) { return gWorldSoundTable[i]; }, [](u32 i) { return i; });
    return tree;
}

} // namespace

u32 AudioLoader::GetSFXIDFromStr(const char* name)
{
    const NameNode* node = Find(SoundDefines(), name);
    return node != nullptr ? node->value : 0xFFFFFFFFu;
}

s32 AudioLoader::GetWorldSFXTypeFromStr(const char* name)
{
    const NameNode* node = Find(WorldSoundTypes(), name);
    return node != nullptr ? static_cast<s32>(node->value) : -1;
}

s32 AudioLoader::GetCharSFXTypeFromStr(const char* name)
{
    const NameNode* node = Find(CharSoundTypes(), name);
    return node != nullptr ? static_cast<s32>(node->value) : -1;
}
