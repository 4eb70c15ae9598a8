// The sound property tables' rows and their accessors, and the kit's define table. Every table has a class of its
// own derived from SoundPropAccessor with one global object, reached through a "gp" pointer (the generated
// "artbuild/source/SoundPropTables.h", made by zksoundprops from data/src/audio/SoundProps.txt); effect players
// read a table's rows by index. The define table turns a row's kit define name into the kit's id. All of it is
// constant data, ready before main runs.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// One sound type of a table.
struct SoundProperties {
    const char* typeStr;  // the sound type's name, unique in its table
    const char* kitStr;   // the define name of the kit effect played for it
    f32 fVolume;
    f32 fDelay;
    f32 fVolReverb;
    s32 volumeGroup;      // the kit's volume group: 1 effects, 2 crowd, 4 character voices
    s32 priority;
};

class SoundPropAccessor {
public:
    // The row at `index` of the array in use; null for an index not below GetNumSFX.
    virtual const SoundProperties* GetSoundProperty(u32 index) const = 0;
    // The array in use.
    virtual const SoundProperties* GetSoundPropTable() = 0;
    // The rows of the class's own array; it stays the same whatever array is in use.
    virtual u32 GetNumSFX() const = 0;
    virtual const char* GetSoundPropTableName() const = 0;
    virtual const char* GetHTMLFileName() const = 0;
    virtual bool IsUsingOrigTable() const = 0;
    // Serves another array (of at least GetNumSFX rows) until ResetSoundPropTable.
    virtual void SetSoundPropTable(const SoundProperties* pTable) { mpSoundProp = pTable; }
    virtual void ResetSoundPropTable() = 0;

    const SoundProperties* mpSoundProp = nullptr;
    bool mbIsReloaded = false;

protected:
    constexpr SoundPropAccessor() = default;
    // The objects live for the whole run and are never deleted through this class.
    ~SoundPropAccessor() = default;
};

// The accessor over a class's own constant rows: every generated table class derives from it with its rows, count,
// name and sheet.
class SoundPropTable : public SoundPropAccessor {
public:
    const SoundProperties* GetSoundProperty(u32 index) const override
    {
        return index < mNumRows ? &mpSoundProp[index] : nullptr;
    }
    const SoundProperties* GetSoundPropTable() override { return mpSoundProp; }
    u32 GetNumSFX() const override { return mNumRows; }
    const char* GetSoundPropTableName() const override { return mpName; }
    const char* GetHTMLFileName() const override { return mpSheet; }
    bool IsUsingOrigTable() const override { return mpSoundProp == mpOwnRows; }
    constexpr void ResetSoundPropTable() override { mpSoundProp = mpOwnRows; }

protected:
    constexpr SoundPropTable(const SoundProperties* pRows, u32 numRows, const char* pName, const char* pSheet)
        : mpOwnRows(pRows), mNumRows(numRows), mpName(pName), mpSheet(pSheet)
    {
        ResetSoundPropTable();
    }
    ~SoundPropTable() = default;

private:
    const SoundProperties* mpOwnRows;
    u32 mNumRows;
    const char* mpName;
    const char* mpSheet;
};

// One define of the kit: a sound group or an effect, with the kit's id.
struct SoundDefinesTable {
    u32 kitID;
    const char* kitStr;
    u32 playCount;
};

// The kit's defines: its sound groups first, then its effects in the order of their ids.
extern const SoundDefinesTable OrvaneSoundDefines[];
u32 GetNumSoundDefines();
