// The front-end package file (".fen") and its checked loader.
//
// File (big-endian): a 16-byte header {mark, version, DataLength, PointerTableLength} (mark and version are not
// checked), the image of DataLength bytes, then the relocation table: PointerTableLength / 4 image offsets (a
// remainder of 1-3 bytes is ignored), one per pointer word of the image. A listed word holds an image offset,
// or 0xFFFFFFFF for null; offset 0 is the FEPackage record. Unlisted words are numbers, or pointer fields the
// run time fills (stored 0, read as null). Record layouts (file offsets) are those written by tools/fe.
//
// Our pointers are wider than the image's words, so the loader builds native records (FEPackage.h,
// FEPresentation.h, FEAnimation.h) in one block, walking from the package record: a record reached twice stays
// one object. Nothing read is trusted: the sizes must add up to the file; table entries 4-aligned and inside the
// image; only listed words followed; targets inside, 4-aligned and with room for the record the field expects;
// kinds known and one offset never two kinds; rings closed within (image size / record size) steps with
// consistent prev links; no instance or component nested inside itself and nesting at most 64 levels deep
// (the time line is walked recursively); names terminated within their 32 characters; times and key values
// finite and keys in time order; no scene handles.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct FEPackage;

constexpr u32 kFEPackageHeaderSize = 16;

// Decodes a whole package file. Returns the native block (free it with zkFree; its start is the FEPackage), or
// null with the reason written into pWhy (terminated, at most whySize bytes) and nothing allocated.
FEPackage* FEDecodePackage(const u8* pFile, u32 fileSize, char* pWhy, u32 whySize);

// Record sizes and field offsets in the image (the writer in tools/fe uses the same table).
namespace FEFile {
constexpr u32 kNull = 0xFFFFFFFFu;
constexpr u32 kNameLength = 32;
// FEPackage
constexpr u32 kPackageSize = 24, kPkgComponents = 0, kPkgPresentation = 4, kPkgResources = 8, kPkgLibrary = 12,
              kPkgUniqueID = 16, kPkgResourceCount = 20;
// FEPresentation
constexpr u32 kPresentationSize = 48, kPresChildren = 0, kPresActive = 4, kPresTime = 8, kPresName = 12,
              kPresHash = 44;
// TLSlide
constexpr u32 kSlideSize = 68, kSlideChildren = 8, kSlideAnims = 12, kSlideStart = 16, kSlideDuration = 20,
              kSlideTime = 24, kSlideMode = 28, kSlideName = 32, kSlideHash = 64;
// FELibObjectAttributes (56 bytes): position, rotation, scale, pivot, visible, colour
constexpr u32 kAttributesSize = 56, kAttrVisible = 48, kAttrColour = 49;
// TLInstance and its kinds
constexpr u32 kInstanceSize = 128, kInstChildren = 8, kInstLib = 12, kInstStart = 16, kInstDuration = 20,
              kInstName = 24, kInstHash = 56, kInstAttributes = 60, kInstFlags = 116, kInstType = 120,
              kInstPriority = 124, kInstVisible = 126;
constexpr u32 kImageInstanceSize = 132, kImageInstTexture = 128;
constexpr u32 kComponentInstanceSize = 132, kCompInstTime = 128;
constexpr u32 kTextInstanceSize = 260, kTextLocId = 128, kTextAttributes = 132, kTextFlags = 144,
              kTextFontString = 236, kTextDrawOptions = 240, kTextUserString = 244, kTextUseScissor = 248,
              kTextScissor = 250;
// FETextLibObjectAttributes (12 bytes): effect colour, box width, box height
constexpr u32 kTextAttributesSize = 12;
// FELibObject and its kinds
constexpr u32 kLibSize = 104, kLibAttributes = 8, kLibHash = 64, kLibName = 68, kLibType = 100;
constexpr u32 kImageSize = 108, kImageTexture = 104;
constexpr u32 kTextSize = 120, kTextFont = 104, kTextLibAttributes = 108;
constexpr u32 kComponentSize = 148, kCompChildren = 104, kCompActive = 108, kCompName = 112, kCompHash = 144;
// FEAnimation
constexpr u32 kAnimationSize = 28, kAnimNext = 4, kAnimPrev = 8, kAnimTarget = 12, kAnimCast = 16, kAnimType = 20,
              kAnimKeys = 24;
// Keys: FEAnimationKeyframe (16 bytes: point, control 1, control 2, time) and the two kinds of ring element
constexpr u32 kKeySize = 16;
constexpr u32 kFloatKeySize = 24, kFloatKeyNext = 16, kFloatKeyPrev = 20;
constexpr u32 kVectorKeySize = 56, kVectorKeyNext = 48, kVectorKeyPrev = 52;
// Resource handles
constexpr u32 kResourceSize = 24, kResType = 8, kResHash = 12, kResValid = 16, kResPayload = 20;
} // namespace FEFile
