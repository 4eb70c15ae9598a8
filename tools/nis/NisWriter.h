// The writer of cut-scene files and of the cut-scene dictionary, from a readable manifest per scene. Shared by the
// tests, the fuzz seeds, zknis and the data build.
//
// A scene file is a run of chunks: one clip container (0x80017000, as zkanim writes it) per character animation,
// in animation order, and one camera-move container (0x80015501) per camera move holding a ".cam" file's children.
//
// Manifest ('#' starts a comment; paths are relative to the manifest's folder):
//   name NAME                  the scene's file name under "art/nis/" (lower case, with its extension)
//   alias NAME                 another name of the same scene (its own copy of the file, its own triggers)
//   has_ball N                 how many characters may carry the ball (0 or 1)
//   anim FILE CLIP             the clip named CLIP of a readable clip source (zkanim's form)
//   motion FILE NAME           the last clip's body moves as the motion NAME of a key-pose source (PoseMotion.h)
//                              plays it over the clip's length; its root keys stay
//   camera FILE                a camera move in zkcam's readable form
#pragma once

#include "tools/camera/CamWriter.h"
#include "tools/sanim/SAnimWriter.h"

#include <string>
#include <vector>

struct NisSceneDesc {
    std::string mName;
    std::vector<std::string> mAliases;
    int mHasBall = 0;
    std::vector<ClipDesc> mClips;
    std::vector<std::vector<CamKey>> mCameras;
};

// The scene file.
std::vector<u8> WriteNisScene(const NisSceneDesc& scene);
// The scene's dictionary entry for a file of `size` bytes: begin positions from each clip's first root key, the
// bounds of every root key and their centre.
std::string WriteNisDictEntry(const NisSceneDesc& scene, size_t size);
// Reads a manifest (and the files it names, relative to `folder`). False with "line N: what" or the file's own
// reason in *pError.
bool ParseNisManifest(const std::string& text, const std::string& folder, NisSceneDesc* pOut, std::string* pError);
// A listing of a scene file: its chunks, each animation's name and key count and each camera move's key count and
// length. Damaged chunks are listed as such; never fails.
std::string ListNisScene(const u8* pData, size_t size);
