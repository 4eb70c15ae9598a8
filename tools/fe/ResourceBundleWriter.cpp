// Front-end resource bundles from texture manifests.
#include "tools/fe/ResourceBundleWriter.h"

#include "engine/global/src/core/zkString.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/gl/GlSource.h"

#include <algorithm>
#include <cctype>
#include <set>

// Turns each texture record of a manifest into a bundle entry keyed by name hash, and fills *pOut
// only once every texture has passed both checks.
bool BuildResourceBundle(const std::string& manifestPath, std::vector<u8>* pOut, std::string* pError)
{
    std::vector<GlNamedTexture> textures;
    if (!ReadTextureManifest(manifestPath, &textures, pError))
        return false;
    BundleWriter writer;
    std::set<u32> hashes;
    for (const GlNamedTexture& t : textures) {
        const bool upper =
            std::any_of(t.mName.begin(), t.mName.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (upper) {
            *pError = manifestPath + ": texture " + t.mName + ": names are written in lower case";
            return false;
        }
        const u32 hash = zkStringLowerHash(t.mName.c_str());
        // The entry is stored under the hash alone, so two textures sharing one could not be told
        // apart; this refuses a repeated name as well as two different names that collide.
        if (!hashes.insert(hash).second) {
            *pError = manifestPath + ": texture " + t.mName + ": a second texture of the same name hash";
            return false;
        }
        writer.AddHashed(hash, t.mRecord);
    }
    *pOut = writer.Build();
    return true;
}
