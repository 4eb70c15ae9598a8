// The sound property source (data/src/audio/SoundProps.txt, its statements described at its top) read into the
// tables, the kit's define table and the groups that bring each effect: what zksoundprops writes out.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct SoundPropRow {
    std::string mType;
    std::string mDefine;
    f64 mVolume = 0;
    f64 mReverb = 0;
    s32 mGroup = 1;  // the kit's volume group
};

struct SoundPropTableSource {
    std::string mName;   // "ZIBBO", "ZIBBOGRASS", "PWRUP"
    std::string mSheet;  // "zibbogensoundproperties.htm"
    std::vector<SoundPropRow> mRows;
};

struct SoundGroupSource {
    std::string mName;
    u32 mId = 0;
};

struct SoundEffectSource {
    std::string mName;          // its id is its place in SoundPropsSource::mEffects
    std::vector<u32> mGroups;   // ids of the groups that bring it
    s32 mVolumeGroup = 1;       // the kit volume group of the first row that plays it
};

struct SoundPropsSource {
    std::vector<SoundPropTableSource> mTables;  // in the order they were made
    std::vector<SoundGroupSource> mGroups;      // in the define table's order
    std::vector<SoundEffectSource> mEffects;    // by id: every define a row plays and every unused one, by name
};

// Reads the source. False with "line N: ..." (or what is wrong with the whole) in *pError.
bool ReadSoundPropsSource(const std::string& text, SoundPropsSource* pOut, std::string* pError);

// The unit a table is written to: its sheet's name without the extension.
std::string SoundPropUnitName(const SoundPropTableSource& table);
