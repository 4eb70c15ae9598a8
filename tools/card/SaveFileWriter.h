// The game's save file outside the game: its card image (header with comments, banner and icon, then the
// record) and status, for tests, fuzz seeds and "zkcard save"; and its check, for "zkcard verify".
#pragma once

#include "platform/card/CARD.h"

#include <string>
#include <vector>

// The status the game gives its file: direct-colour banner, one direct-colour icon of speed 3, comments at 0 and
// icons at 64.
CARDStat SaveFileStat();
// The image of a save file holding `payload` (CRC-32 computed over it): header, record, zero padding to whole
// sectors. Banner and icon are the first images of the two texture files given (blank when empty or malformed).
std::vector<u8> SaveFileImage(const std::vector<u8>& payload, const std::vector<u8>& bannerFile = {},
    const std::vector<u8>& iconFile = {});
// Whether `image` with status `stat` is a save the game loads, by the game's own check (SaveFile::CheckSave): banner
// format 2 and a record inside the image holding a payload of `payloadSize` bytes (0: the game's,
// SaveFile::kPayloadSize) whose CRC-32 matches. `why` says what is wrong.
bool VerifySaveFile(const CARDStat& stat, const std::vector<u8>& image, u32 payloadSize, std::string& why);
