// Reading a slot folder from outside the game, for the card tools: every "<name>.card" entry with its status, or
// marked damaged as the card library would open it. Never changes the folder.
#pragma once

#include "platform/card/CARD.h"

#include <string>
#include <vector>

struct CardFolderEntry {
    std::string name; // without the suffix
    bool damaged = true;
    CARDStat stat;    // zeroed (with the damaged length) when damaged
    std::vector<u8> image;
};

// The card files of `dir` in name order; false when the folder cannot be listed.
bool ReadCardFolder(const std::string& dir, std::vector<CardFolderEntry>& entries, bool withImages);
