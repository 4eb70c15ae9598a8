// The one writer of card files outside the card library: whole, truncated or with a bad CRC, for tests, fuzz
// seeds and hand-made cards. The header comes from the library's own encoder.
#pragma once

#include "platform/card/CARD.h"

#include <string>
#include <vector>

enum class CardFileForm {
    Whole,     // as the library writes it
    Truncated, // the last sector of the image cut off
    BadCrc,    // one header bit flipped under the CRC
};

// The bytes of a card file holding `image` (zero-padded to whole sectors, at least one) with `stat`'s status.
std::vector<u8> CardFileBytes(const CARDStat& stat, const std::vector<u8>& image, CardFileForm form = CardFileForm::Whole);
// Stores them as "<dir>/<name>.card" the way the card library stores its files (CARDStoreFile): the old file stays
// whole until the new one replaces it, and a link there is replaced, never followed. False, with an "Error: " line,
// when the file cannot be written or the folder is in use.
bool WriteCardFile(const std::string& dir, const std::string& name, const CARDStat& stat, const std::vector<u8>& image,
    CardFileForm form = CardFileForm::Whole);
