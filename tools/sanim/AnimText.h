// The readable sources of skeleton, clip and retarget files, turned into the writers' descriptions. One
// statement per line; '#' starts a comment. A "skeleton", "clip" or "retarget" line starts a new container.
//
//   skeleton NAME HASH              pelvis INDEX        spine INDEX
//   bone NAME PARENT MIRROR X Y Z [fixed]               (pre-order; the root's parent is -1; '_' in a
//                                                        bone name stands for a space: "bip01_r_foot")
//
//   clip NAME KEYS SIGNATURE
//   node [skip]                     starts the next clip node ("skip": a skipped chunk stands before it)
//   rotz A...  |  quat X Y Z W ...  rotation keys: z angles (65536 per turn), or unit quaternions
//   trans X Y Z ...                 scale X Y Z ...     translation and scale keys
//   const rot|trans|scale           the node's channel holds one key
//   root HEADING X Y Z              one root key
//   morph ID K...                   one morph channel, weights 0 to 255
//
//   retarget NAME-WORD HASH
//   map SIGNATURE NODE...           one bone map (-1: none)
//
// Numbers may be decimal or 0x hexadecimal. On a mistake the parsers return false and set *pError to
// "LINE: what".
#pragma once

#include "tools/sanim/SAnimWriter.h"

#include <string>
#include <vector>

bool ParseSkeletonText(const std::string& text, std::vector<SkeletonDesc>* pOut, std::string* pError);
bool ParseClipText(const std::string& text, std::vector<ClipDesc>* pOut, std::string* pError);
bool ParseRetargetText(const std::string& text, std::vector<RetargetDesc>* pOut, std::string* pError);
