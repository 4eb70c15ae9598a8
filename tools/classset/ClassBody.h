// The characters' bodies: each class's build, skin, hair or headgear and the kits of the teams, read from a
// readable description, and the skinned low-polygon humanoid and the kit-coloured textures made from them.
//
//   team NAME                      a team's kit follows
//   shirt|trim|shorts|socks|boots|keeper|gloves R G B   its colours (keeper: the keeper's shirt)
//   body NAME                      a class's body follows (the keepers' is "keeper")
//   skin|hair R G B                its colours
//   team NAME                      (inside a body) the kit it wears on its own texture
//   build WIDTH                    the torso's and limbs' width, 1 for an average build
//   bulk WIDTH                     the chest's and shoulders' width on top of the build
//   head SIZE                      the head's size, 1 for an average head
//   height SIZE                    the body's height from the chest up (torso, neck and arms), 1 for an average
//                                  height, 0.8 to 1.25; the legs are every class's alike (the clips place the hips)
//   style NAME                     short, long, bald, mohawk, spikes, crest, helmet, horns, bun, cap
//
// '#' starts a comment.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <array>
#include <string>
#include <vector>

using BodyColour = std::array<u8, 3>;

struct TeamKit {
    std::string mName;
    BodyColour mShirt = {200, 200, 200}, mTrim = {255, 255, 255}, mShorts = {30, 30, 30}, mSocks = {200, 200, 200},
               mBoots = {20, 20, 20}, mKeeper = {60, 160, 60}, mGloves = {240, 240, 240};
};

struct BodyDesc {
    std::string mName;
    std::string mTeam;
    BodyColour mSkin = {220, 180, 140}, mHair = {60, 40, 20};
    f32 mBuild = 1.0f, mBulk = 1.0f, mHead = 1.0f, mHeight = 1.0f;
    std::string mStyle = "short";
};

struct BodySet {
    std::vector<TeamKit> mTeams;
    std::vector<BodyDesc> mBodies;
};

bool ParseBodySource(const std::string& text, BodySet* pOut, std::string* pError);
const BodyDesc* FindBody(const BodySet& set, const std::string& name);
const TeamKit* FindTeam(const BodySet& set, const std::string& name);

// The humanoid: vertices at rest in the body's axes (the root at the origin), each on one bone of the class's
// skeleton (the shared one stretched by the body's height), with texture coordinates into the look's swatches.
struct BodyMesh {
    std::vector<std::array<f32, 3>> mPositions, mNormals;
    std::vector<std::array<f32, 2>> mUvs;
    std::vector<s32> mBones;
    std::vector<u16> mIndices;     // the body's triangles
    std::vector<u16> mEyeIndices;  // the eyes' (drawn with the blinker's textures)
};
BodyMesh BuildBodyMesh(const BodyDesc& body, bool keeper);

// The look's texels: a 4 x 4 RGBA sheet of swatches (skin, hair, shirt, trim, shorts, socks, boots, gloves) for
// a body in a team's kit.
constexpr u32 kLookSize = 4;
std::vector<u8> LookTexels(const BodyDesc& body, const TeamKit& kit, bool keeper);
// The eyes' texels, open (0), half closed (1) or closed (2): one colour, the lids the body's skin.
std::vector<u8> EyeTexels(const BodyDesc& body, int state);
