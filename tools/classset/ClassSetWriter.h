// The class-set generator: small but complete files for every character class the match's templates load
// (rigid and blended models with their material lists, texture bundles, the goalkeeper looks and the sidekicks'
// team-coloured sets, animation triggers, skeletons, clip bundles naming every clip of the class's animation table,
// body volumes and retarget lists). The set is derived from the template table itself, so it names exactly the
// files the templates open. Shared by the tests and the data build (the zkclass tool).
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/classset/ClassBody.h"
#include "tools/pose/PoseMotion.h"

#include <string>
#include <vector>

// The disc paths of every file of the set (from the disc root, lower case, each once), in a fixed order.
std::vector<std::string> ClassSetFiles();

// The readable sources the bodies and their motion are made from: the body descriptions ("bodies.txt",
// ClassBody.h) and the key poses ("motion.txt", PoseMotion.h).
struct ClassSetSources {
    BodySet mBodies;
    RigMotionSet mMotions;
};
// Reads both from `folder`; false with the file and the reason in *pError.
bool ReadClassSetSources(const std::string& folder, ClassSetSources* pOut, std::string* pError);

// The bytes of one file of the set by its disc path (letter case ignored), made from `pSources` (null: plain
// bodies standing still). False with the reason in *pError for a path that is not in the set.
bool BuildClassSetFile(const std::string& discPath, std::vector<u8>* pOut, std::string* pError,
                       const ClassSetSources* pSources = nullptr);

// Writes every file of the set under the folder `root`. False with the reason in *pError when a file cannot be
// written.
bool WriteClassSet(const std::string& root, std::string* pError, const ClassSetSources* pSources = nullptr);

// The skeleton every class shares: its bone count and the signature its clips and retarget maps carry.
constexpr s32 kClassSetBones = 24;
constexpr u32 kClassSetSignature = 0xC1A55E7u;
