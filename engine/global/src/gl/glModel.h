// Renderable models and their packets, and attaching a packet with user data for the game's per-packet hook.
// (Stand-in: packets keep the fields the game sets, and attachments are counted, until the library lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Texture configuration bits of a packet.
enum : u32 { GLTT_BumpLocal_bit = 0x100 };

class glModelPacket {
public:
    u32 mProgram = 0;        // shader program handle
    u32 mTextures[8] = {};   // texture handles by slot
    u32 mTextureConfig = 0;  // GLTT_ bits
    const void* mpUserData = nullptr; // what the last glUserAttach gave
};

class glModel {
public:
    glModelPacket* mpPackets = nullptr;
    u32 mNumPackets = 0;
    u32 mNameHash = 0;
};

// Attaches `packet` for this frame with `userData` for the game's packet hook.
void glUserAttach(const void* userData, glModelPacket* packet, bool sorted);
// Packets attached with user data since the last clear (tests).
u32 glUserAttachCount();
void glUserAttachClear();
