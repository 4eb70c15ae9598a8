// The physics volumes of a character template or a stadium world, as native records (the loader reads them from
// the 160-byte big-endian element records of the world or element file).
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/math/math.h"

// Chunk types of an element file: the element count, then the element records.
constexpr u32 kPhysicsElementCountChunk = 0x1D001u;
constexpr u32 kPhysicsElementRecordChunk = 0x1D002u;
// Bytes of one element record in a file.
constexpr u32 kPhysicsElementRecordSize = 160;

// Primitive kinds of an element.
enum : u32 { PHYSICS_PRIMITIVE_SPHERE = 1, PHYSICS_PRIMITIVE_CAPSULE = 2, PHYSICS_PRIMITIVE_FINITE_PLANE = 4 };

struct CharacterPhysicsElement {
    zkMatrix4 matLocalToParent = {}; // rotation rows 0 to 2, position row 3
    char szName[32] = {};
    u32 uHashID = 0;
    char szParentName[32] = {};
    u32 uParentHashID = 0;
    u32 uPrimitiveType = 0;
    float fWidth = 0.0f;
    float fLength = 0.0f;
    float fHeight = 0.0f; // a capsule's length
    float fRadius = 0.0f;
};

class CharacterPhysicsData {
public:
    CharacterPhysicsData() = default;
    // Frees the element array (a zkMalloc block).
    virtual ~CharacterPhysicsData() { zkFree(pPhysicsElements); }
    CharacterPhysicsData(const CharacterPhysicsData&) = delete;
    CharacterPhysicsData& operator=(const CharacterPhysicsData&) = delete;

    u32 physicsElementCount = 0;
    CharacterPhysicsElement* pPhysicsElements = nullptr; // owned
};

// Reads a character physics element file (".cph"): a container holding the count chunk, then the record chunk.
// False when the file cannot be read or is damaged (reported); records before the count give none, and a record
// chunk shorter than its count's records is rejected. Names are cut to 31 characters.
bool LoadCharacterPhysicsElements(const char* file, CharacterPhysicsData* data);
// The same over a file already in memory (`block` aligned to 32 bytes, `size` bytes).
bool LoadCharacterPhysicsElements(u8* block, u32 size, const char* name, CharacterPhysicsData* data);
