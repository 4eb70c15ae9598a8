// The movie readers and decoder, on files made by the movie writer.
#include "platform/base/PlatformEndian.h"
#include "platform/thp/THP.h"
#include "tools/movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Builds the description most tests here start from: 64 x 32 is a multiple of 16 both ways, as
// movie sizes must be, and small enough to encode quickly.
MovieDesc SmallDesc(bool sound)
{
    MovieDesc desc;
    desc.mWidth = 64;
    desc.mHeight = 32;
    // Three frames at the default 60 a second, so frame numbers run 0 to 2. The tests below count
    // on both.
    desc.mfSeconds = 3.0f / 60.0f;
    desc.mbBars = true;
    desc.mbSound = sound;
    desc.mfToneHz = 1000.0f;
    return desc;
}

// Writes the movie to memory. EXPECT is used since gtest's ASSERT macros need a function returning
// void; after a failed write the caller still gets whatever bytes there are.
std::vector<u8> Movie(const MovieDesc& desc)
{
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(WriteMovie(desc, nullptr, &bytes, &error)) << error;
    return bytes;
}

// Reads the header area as the player does: false with the reason when refused.
bool ReadInfo(const std::vector<u8>& bytes, THPFileInfo* pInfo, std::string* pWhy)
{
    // Starts as an empty string and not null, so the copy into `*pWhy` is valid even when no
    // reader sets a reason. A non-empty `*pWhy` therefore means that a reader gave one.
    const char* pReason = "";
    *pInfo = {};
    bool ok = THPReadHeader(bytes.data(), bytes.size(), &pInfo->header, &pReason);
    if (ok) {
        // Read only after the header was accepted: the subtraction below is unsigned and would
        // wrap if the offset lay past the end of the file.
        const u32 at = pInfo->header.compInfoDataOffsets;
        // The component reader gets no more bytes than the file has left, even where the fixed
        // maximum area is larger. The minimum is taken in 64 bits before narrowing to u32.
        const u32 area = u32(std::min<u64>(THP_COMPONENT_AREA_MAX, bytes.size() - at));
        ok = THPReadComponents(bytes.data() + at, area, pInfo, &pReason);
    }
    *pWhy = pReason;
    return ok;
}

// Output buffers for one decoded picture. Chroma is halved both ways, so 64 x 32 takes 2048 bytes
// of y and 512 each of u and v; the work area depends on the width alone.
struct Planes {
    std::vector<u8> y, u, v, work;
    explicit Planes(u32 w, u32 h) : y(w * h, 0), u(w * h / 4, 0), v(w * h / 4, 0), work(THPVideoWorkSize(w)) {}
};

// The texel at (x, y) of an I8 texture `width` wide in its 8 x 4 tiles.
u8 Texel(const std::vector<u8>& tiles, u32 width, u32 x, u32 y)
{
    // Each tile is 32 bytes, stored row by row of tiles. With width 64, (13, 6) is in tile row 1,
    // tile column 1, at row 2 and column 5 inside it: 256 + 32 + 16 + 5 = 309. The width must be a
    // multiple of 8.
    return tiles[(y / 4) * (width / 8) * 32 + (x / 8) * 32 + (y % 4) * 8 + x % 8];
}

// Passes the decoder's status straight back: the tests expect 0 for a decoded picture and 1 for a
// refused one. `p` must have been made for the same w and h, since the decoder writes into its
// planes.
s32 DecodeJpeg(const std::vector<u8>& jpeg, u32 w, u32 h, Planes& p)
{
    return THPVideoDecode(jpeg.data(), u32(jpeg.size()), w, h, p.y.data(), p.u.data(), p.v.data(), p.work.data());
}

} // namespace

// Reads an unspoiled file first, then spoils one field at a time in a copy of it, so that each
// refusal can be put down to that field.
TEST(THPReadHeader, AcceptsTheWritersFilesAndRefusesEachSpoiledField)
{
    const std::vector<u8> good = Movie(SmallDesc(true));
    THPFileInfo info;
    std::string why;
    ASSERT_TRUE(ReadInfo(good, &info, &why)) << why;
    EXPECT_EQ(info.header.numFrames, 3u);
    EXPECT_EQ(info.videoInfo.xSize, 64u);
    EXPECT_TRUE(info.audioExist);
    EXPECT_EQ(info.audioInfo.sndFrequency, 32000u);
    // 32000 / 60 is 533.33, so frames carry 533 or 534 samples and the header holds the larger.
    EXPECT_EQ(info.header.audioMaxSamples, 534u);

    // The component area is a big-endian count, then one type byte for each possible component,
    // then the records in the order of the types. The 12-byte video record comes first, so the
    // audio record follows straight after it.
    const u32 comp = info.header.compInfoDataOffsets;
    const u32 video = comp + 4 + THP_MAX_COMPONENTS;
    const u32 audio = video + 12;
    struct Case {
        const char* mpName;
        std::function<void(std::vector<u8>&)> mSpoil;
    };
    // Numeric fields are written big-endian at their file offsets. The type bytes are at `comp +
    // 4` (video) and `comp + 5` (audio), so changing one gives two records of the same kind.
    // "records past end" keeps the whole video record but only 2 bytes of the audio one, and
    // "short file" ends just before the field at offset 40.
    const Case cases[] = {
        {"magic", [](std::vector<u8>& b) { b[0] = 'X'; }},
        {"version", [](std::vector<u8>& b) { WriteBE32(&b[4], 0x10000); }},
        {"buffer 0", [](std::vector<u8>& b) { WriteBE32(&b[8], 0); }},
        {"buffer over 4 MB", [](std::vector<u8>& b) { WriteBE32(&b[8], THP_MAX_BUFFER_SIZE + 1); }},
        {"audio samples", [](std::vector<u8>& b) { WriteBE32(&b[12], 65537); }},
        {"rate NaN", [](std::vector<u8>& b) { WriteBEF32(&b[16], std::nanf("")); }},
        {"rate 0", [](std::vector<u8>& b) { WriteBEF32(&b[16], 0.0f); }},
        {"rate infinite", [](std::vector<u8>& b) { WriteBEF32(&b[16], INFINITY); }},
        {"no frames", [](std::vector<u8>& b) { WriteBE32(&b[20], 0); }},
        {"first frame over buffer", [](std::vector<u8>& b) { WriteBE32(&b[24], ReadBE32(&b[8]) + 32); }},
        {"first frame tiny", [](std::vector<u8>& b) { WriteBE32(&b[24], 8); }},
        {"component record past end", [](std::vector<u8>& b) { WriteBE32(&b[32], u32(b.size()) - 2); }},
        {"frames past end", [](std::vector<u8>& b) { WriteBE32(&b[40], u32(b.size()) - 16); }},
        {"no components", [comp](std::vector<u8>& b) { WriteBE32(&b[comp], 0); }},
        {"17 components", [comp](std::vector<u8>& b) { WriteBE32(&b[comp], 17); }},
        {"unknown type", [comp](std::vector<u8>& b) { b[comp + 5] = 2; }},
        {"two video records", [comp](std::vector<u8>& b) { b[comp + 5] = THP_VIDEO_COMP; }},
        {"no video record", [comp](std::vector<u8>& b) { b[comp + 4] = THP_AUDIO_COMP; }},
        {"width not a multiple of 16", [video](std::vector<u8>& b) { WriteBE32(&b[video], 72); }},
        {"height over 1024", [video](std::vector<u8>& b) { WriteBE32(&b[video + 4], 1040); }},
        {"video type", [video](std::vector<u8>& b) { WriteBE32(&b[video + 8], 1); }},
        {"no channels", [audio](std::vector<u8>& b) { WriteBE32(&b[audio], 0); }},
        {"three channels", [audio](std::vector<u8>& b) { WriteBE32(&b[audio], 3); }},
        {"no tracks", [audio](std::vector<u8>& b) { WriteBE32(&b[audio + 12], 0); }},
        {"nine tracks", [audio](std::vector<u8>& b) { WriteBE32(&b[audio + 12], 9); }},
        {"records past end", [comp](std::vector<u8>& b) { b.resize(comp + 4 + THP_MAX_COMPONENTS + 14); }},
        {"short file", [](std::vector<u8>& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so that spoiled fields do not pile up from case to case.
        std::vector<u8> bytes = good;
        c.mSpoil(bytes);
        EXPECT_FALSE(ReadInfo(bytes, &info, &why)) << c.mpName;
        // A refusal must also come with a reason, which the caller can show.
        EXPECT_FALSE(why.empty()) << c.mpName;
    }

    // Sound at another rate is read (the player plays it silent).
    std::vector<u8> otherRate = good;
    // The sample rate is the second word of the audio record, after the channel count.
    WriteBE32(&otherRate[audio + 4], 48000);
    EXPECT_TRUE(ReadInfo(otherRate, &info, &why)) << why;
}

// Checks the offsets worked out for a written first frame, then gives the same frame with sizes
// that cannot fit, through the info, the frame size or the frame's own header.
TEST(THPReadFrameLayout, FindsEachComponentAndRefusesSizesPastTheFrame)
{
    MovieDesc desc = SmallDesc(true);
    const std::vector<u8> bytes = Movie(desc);
    THPFileInfo info;
    std::string why;
    ASSERT_TRUE(ReadInfo(bytes, &info, &why));
    const u8* pFrame = bytes.data() + info.header.movieDataOffsets;
    THPFrameLayout layout;
    const char* pWhy = nullptr;
    ASSERT_TRUE(THPReadFrameLayout(pFrame, info.header.firstFrameSize, info, &layout, &pWhy));
    EXPECT_EQ(layout.compOffset[0], THPFrameHeaderSize(2));
    EXPECT_EQ(layout.compOffset[1], layout.compOffset[0] + layout.compSize[0]);
    // A sound component is a 4-byte sample count and then 4 bytes for each stereo pair: 533 pairs
    // would take 4 + 4 * 533 = 2136 bytes.
    EXPECT_EQ(layout.compSize[1], 4u + 4u * MovieFrameSamples(desc, 0));
    // The first word of a frame is the size of the next one, which is how a reader steps through
    // the file.
    EXPECT_EQ(layout.nextFrameSize, ReadBE32(pFrame));

    // An audio component counts once per track; a frame shorter than its fixed part is refused.
    THPFileInfo twoTracks = info;
    // The track count multiplies the audio component's size, so 200 tracks ask for far more bytes
    // than the frame has.
    twoTracks.audioInfo.sndNumTracks = 200;
    EXPECT_FALSE(THPReadFrameLayout(pFrame, info.header.firstFrameSize, twoTracks, &layout, &pWhy));
    // The frame ends exactly where the video does, leaving no room for the audio component.
    EXPECT_FALSE(THPReadFrameLayout(pFrame, layout.compOffset[0] + layout.compSize[0], info, &layout, &pWhy));
    // Twelve bytes end after the first component size at offset 8, before the second one.
    EXPECT_FALSE(THPReadFrameLayout(pFrame, 12, info, &layout, &pWhy));
    std::vector<u8> spoiled(pFrame, pFrame + info.header.firstFrameSize);
    // This is the video component's size. Added to the header size in 32 bits it would wrap to a
    // small number, so a sum compared carelessly with the frame size would seem to fit.
    WriteBE32(&spoiled[8], 0xFFFFFFF0u);
    EXPECT_FALSE(THPReadFrameLayout(spoiled.data(), u32(spoiled.size()), info, &layout, &pWhy));
}

// Takes a drawn picture through the encoder and the decoder, turns the planes back to RGB and
// measures the error over the whole picture, since JPEG loses detail and bytes cannot be compared
// exactly.
TEST(THPVideoDecode, WriterFramesComeBackCloseToTheirPictures)
{
    MovieDesc desc;
    desc.mWidth = 128;
    desc.mHeight = 64;
    desc.mfSeconds = 1;
    desc.mbBars = true;
    desc.mQuality = 90;
    const std::vector<u8> rgb = DrawMovieFrame(desc, nullptr, 0);
    const std::vector<u8> jpeg = EncodeJpeg(rgb.data(), 128, 64, 90);
    Planes p(128, 64);
    ASSERT_EQ(DecodeJpeg(jpeg, 128, 64, p), 0);

    // Full-range YCbCr back to colour, as the movie stage does it.
    f64 squared = 0;
    // One chroma texel serves a 2 x 2 block of pixels: pixel (5, 3) takes its cb and cr from (2,
    // 1) of planes 64 wide. Neutral chroma is stored as 128, hence the subtraction.
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 128; ++x) {
            const f64 luma = Texel(p.y, 128, x, y);
            const f64 cb = Texel(p.u, 64, x / 2, y / 2) - 128.0;
            const f64 cr = Texel(p.v, 64, x / 2, y / 2) - 128.0;
            const f64 colour[3] = {luma + 1.402 * cr, luma - 0.344136 * cb - 0.714136 * cr, luma + 1.772 * cb};
            for (int c = 0; c < 3; ++c) {
                // The conversion can leave the range of a byte, so the colour is clamped as it
                // would be for display before it is compared.
                const f64 d = std::clamp(colour[c], 0.0, 255.0) - rgb[3 * (y * 128 + x) + c];
                squared += d * d;
            }
        }
    // The mean is over all 128 * 64 * 3 colour values. The 35 dB limit allows a mean squared error
    // of about 20.6, or some 4.5 levels per value. A perfect match divides by zero and gives
    // infinity, which also passes.
    const f64 psnr = 10 * std::log10(255.0 * 255.0 / (squared / (128 * 64 * 3)));
    EXPECT_GT(psnr, 35.0);
}

TEST(THPVideoDecode, PlanesLandAtTheirTiledOffsets)
{
    // A horizontal grey ramp plus a vertical one: every texel's value tells where it came from.
    constexpr u32 w = 64, h = 32;
    // The largest value is 63 * 2 + 31 * 2 = 188, so the ramp fits a byte without wrapping.
    std::vector<u8> rgb(3 * w * h);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
            std::fill_n(&rgb[3 * (y * w + x)], 3, u8(x * 2 + y * 2));
    const std::vector<u8> jpeg = EncodeJpeg(rgb.data(), w, h, 100);
    Planes p(w, h);
    ASSERT_EQ(DecodeJpeg(jpeg, w, h, p), 0);
    // Steps of 3 and 5 share no factor with the tile's 4 rows and 8 columns, so the samples reach
    // every row and column position within a tile without testing each texel.
    for (u32 y = 0; y < h; y += 3)
        for (u32 x = 0; x < w; x += 5)
            EXPECT_NEAR(Texel(p.y, w, x, y), x * 2 + y * 2, 3) << x << "," << y;
    // Grey has neutral chroma, so both quarter-size planes must be near 128 throughout. They start
    // at 0, so a texel the decoder left unwritten would show.
    for (u32 y = 0; y < h / 2; ++y)
        for (u32 x = 0; x < w / 2; ++x) {
            EXPECT_NEAR(Texel(p.u, w / 2, x, y), 128, 2);
            EXPECT_NEAR(Texel(p.v, w / 2, x, y), 128, 2);
        }
}

TEST(THPVideoDecode, RefusesDataThatIsNotAMovieFrame)
{
    constexpr u32 w = 64, h = 32;
    const std::vector<u8> rgb(3 * w * h, 100);
    const std::vector<u8> good = EncodeJpeg(rgb.data(), w, h, 80);
    std::vector<u8> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<u8> garbage(good.size(), 0x5A);
    // Each case carries the size the decoder is told to expect, so a good JPEG can be refused for
    // its size alone: "another size" asks for 64 x 64 from a 64 x 32 picture.
    struct Case {
        const char* mpName;
        std::vector<u8> mBytes;
        u32 mW, mH;
    };
    const Case cases[] = {
        {"truncated", truncated, w, h},
        {"4:4:4", EncodeJpeg(rgb.data(), w, h, 80, JpegLayout::FullChroma), w, h},
        {"progressive", EncodeJpeg(rgb.data(), w, h, 80, JpegLayout::Progressive), w, h},
        {"another size", good, w, h * 2},
        {"not a JPEG", garbage, w, h},
    };
    for (const Case& c : cases) {
        // New planes for each case, made for the size asked for and not the size in the JPEG,
        // since the decoder is told the former.
        Planes p(c.mW, c.mH);
        EXPECT_EQ(DecodeJpeg(c.mBytes, c.mW, c.mH, p), 1) << c.mpName;
    }
    Planes p(w, h);
    // The JPEG that "another size" used decodes at its own size, so there it was the size that was
    // refused.
    EXPECT_EQ(DecodeJpeg(good, w, h, p), 0);
}

TEST(THPAudioDecode, MonoGoesToBothSidesAndCountsAreCutToTheBlock)
{
    // A 4-byte sample count, then room for three 16-bit samples: three mono samples, or one stereo
    // pair with 2 bytes over.
    u8 block[4 + 6] = {};
    WriteBE32(block, 3);
    WriteBE16(block + 4, u16(s16(-2)));
    WriteBE16(block + 6, 7);
    WriteBE16(block + 8, u16(s16(-32768)));
    s16 out[8] = {};
    // The result counts output pairs, so three mono samples fill six entries of `out`, each sample
    // written twice.
    EXPECT_EQ(THPAudioDecode(out, 4, block, sizeof block, 1), 3u);
    const s16 mono[6] = {-2, -2, 7, 7, -32768, -32768};
    EXPECT_TRUE(std::equal(mono, mono + 6, out));

    EXPECT_EQ(THPAudioDecode(out, 4, block, sizeof block, 2), 1u); // 3 claimed, one stereo pair held
    EXPECT_EQ(out[0], -2);
    EXPECT_EQ(out[1], 7);
    // The block still holds three mono samples, so the output's two pairs are the tighter limit
    // here. Neither limit may be worked out from the claimed count, which would overflow when
    // turned into bytes.
    WriteBE32(block, 0xFFFFFFFFu);
    EXPECT_EQ(THPAudioDecode(out, 2, block, sizeof block, 1), 2u); // cut to the output's room
    // Three bytes cannot hold even the count, and the next call asks for a channel number that is
    // neither mono nor stereo; both give no samples.
    EXPECT_EQ(THPAudioDecode(out, 4, block, 3, 1), 0u);
    EXPECT_EQ(THPAudioDecode(out, 4, block, sizeof block, 3), 0u);
}

TEST(ListMovie, ListsEveryFrameOfAWrittenMovie)
{
    const std::vector<u8> bytes = Movie(SmallDesc(false));
    const std::string listing = ListMovie(bytes);
    EXPECT_NE(listing.find("video 64 x 32"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("audio channels"), std::string::npos);
    EXPECT_NE(listing.find("frame 2 at"), std::string::npos);
    EXPECT_EQ(listing.find("Error: "), std::string::npos);
    // The missing 40 bytes come out of the last frame, so the header and the earlier frames still
    // list and the error names frame 2.
    std::vector<u8> cut(bytes.begin(), bytes.end() - 40);
    EXPECT_NE(ListMovie(cut).find("Error: frame 2"), std::string::npos);
}

TEST(ParseMovieDesc, ReadsEveryLineAndRefusesBadOnes)
{
    MovieDesc desc;
    std::string error;
    ASSERT_TRUE(ParseMovieDesc("size 320 224\nrate 30\nseconds 2\nquality 60\nbars\ncaption HELLO THERE\ncounter\n"
                               "font f.txt\ntone 1000\n",
                               &desc, &error))
        << error;
    EXPECT_EQ(desc.mWidth, 320u);
    EXPECT_EQ(desc.mCaption, "HELLO THERE");
    EXPECT_TRUE(desc.mbSound);
    EXPECT_EQ(MovieFrameCount(desc), 60u);
    // 32000 / 30 is 1066.67; the first frame gets the whole part, and the fraction is made up in
    // later frames.
    EXPECT_EQ(MovieFrameSamples(desc, 0), 1066u);

    // One fault in each text: a width that is not a multiple of 16, quality 0, no length, a
    // counter without a font line, an unknown word, and a number too many.
    for (const char* pBad : {"size 100 224\nseconds 1\n", "seconds 1\nquality 0\n", "rate 60\n",
                             "seconds 1\ncounter\n", "seconds 1\nwobble\n", "seconds 1\ntone 1000 2000\n"})
        EXPECT_FALSE(ParseMovieDesc(pBad, &desc, &error)) << pBad;
    // 60 frames a second share 32 kHz as 533 or 534 samples, 32000 in all.
    ASSERT_TRUE(ParseMovieDesc("seconds 1\n", &desc, &error));
    // 60 frames of 533 make 31980, so 20 of them must carry one more. This also shows that parsing
    // starts from the defaults: the `rate 30` read into the same `desc` above would give 1066
    // samples a frame.
    u32 total = 0;
    for (u32 i = 0; i < 60; ++i) {
        const u32 n = MovieFrameSamples(desc, i);
        EXPECT_TRUE(n == 533 || n == 534);
        total += n;
    }
    EXPECT_EQ(total, 32000u);
}

TEST(ParseMovieDesc, ALessonsMatchIsPlayedAtAStadiumFromItsSeedAndMoment)
{
    MovieDesc desc;
    std::string error;
    ASSERT_TRUE(ParseMovieDesc("seconds 2\nstadium Skarnhold\nplay 4294967295 deke 1.25\n", &desc, &error)) << error;
    EXPECT_TRUE(desc.mbPlay);
    // The largest 32-bit seed must come through whole; the first refused text below is one more
    // than it.
    EXPECT_EQ(4294967295u, desc.mPlaySeed);
    EXPECT_EQ("deke", desc.mPlayMoment);
    EXPECT_FLOAT_EQ(1.25f, desc.mfPlayBefore);
    // A seed past 32 bits, negative or not a number, a missing moment or lead-in, a lead-in of more than a minute,
    // words left over, a match without its stadium or made still.
    for (const char* pBad : {"seconds 1\nstadium Skarnhold\nplay 4294967296 deke 1\n",
                             "seconds 1\nstadium Skarnhold\nplay -1 deke 1\n",
                             "seconds 1\nstadium Skarnhold\nplay x deke 1\n",
                             "seconds 1\nstadium Skarnhold\nplay 4\n", "seconds 1\nstadium Skarnhold\nplay 4 deke\n",
                             "seconds 1\nstadium Skarnhold\nplay 4 deke 61\n",
                             "seconds 1\nstadium Skarnhold\nplay 4 deke 1 2\n", "seconds 1\nplay 4 deke 1\n",
                             "seconds 1\nstadium Skarnhold\nstill\nplay 4 deke 1\n"})
        EXPECT_FALSE(ParseMovieDesc(pBad, &desc, &error)) << pBad;
}

TEST(ParseMovieDesc, AMatchsOwnSoundComesOnlyWithItsPlayAndAlone)
{
    MovieDesc desc;
    std::string error;
    ASSERT_TRUE(ParseMovieDesc("seconds 2\nstadium Skarnhold\nplay 4 deke 1\nmatch_sound\n", &desc, &error)) << error;
    EXPECT_TRUE(desc.mbMatchSound);
    // `match_sound` alone switches the sound on, without a `tone` or `crowd` line.
    EXPECT_TRUE(desc.mbSound);
    EXPECT_FALSE(desc.mbCrowd);
    // No match to take it from, or mixed with another sound.
    for (const char* pBad : {"seconds 1\nstadium Skarnhold\nmatch_sound\n", "seconds 1\nmatch_sound\n",
                             "seconds 1\nstadium Skarnhold\nplay 4 deke 1\nmatch_sound\ncrowd\n",
                             "seconds 1\nstadium Skarnhold\nplay 4 deke 1\ntone 440\nmatch_sound\n",
                             "seconds 1\nstadium Skarnhold\nplay 4 deke 1\nmatch_sound 2\n"})
        EXPECT_FALSE(ParseMovieDesc(pBad, &desc, &error)) << pBad;
}

TEST(DrawMovieFrame, APlayedMatchsCaptionGoesUnderItsScoreBarToTheBottom)
{
    // A sheet whose every glyph is lit all over.
    GlyphSheet sheet;
    // One glyph for each character code from `kGlyphSheetFirst` to 126. With every dot lit, the
    // rows found below span the full height of the caption's glyphs.
    sheet.mLit.assign(127 - kGlyphSheetFirst, std::vector<bool>(kGlyphSheetCell * kGlyphSheetCell, true));
    // Handed over as the drawn picture, so any byte that is not 0 afterwards was lit by the
    // caption.
    const std::vector<u8> black(64 * 64 * 3, 0);
    // The rows the caption lit, first and last.
    const auto rows = [&](const char* text) {
        MovieDesc desc;
        std::string error;
        EXPECT_TRUE(ParseMovieDesc(text, &desc, &error)) << error;
        const std::vector<u8> rgb = DrawMovieFrame(desc, &sheet, 0, &black);
        // The first row starts past the bottom and the last at the top, so that the first lit byte
        // sets the range. A byte's row is its index over 192: byte 6400 is in row 33.
        std::pair<u32, u32> lit = {64, 0};
        for (u32 i = 0; i < rgb.size(); ++i)
            if (rgb[i] != 0)
                lit = {std::min(lit.first, i / (64 * 3)), std::max(lit.second, i / (64 * 3))};
        return lit;
    };
    const auto fly = rows("size 64 64\nseconds 1\nstadium Skarnhold\ncaption AB\nfont f\n");
    const auto play = rows("size 64 64\nseconds 1\nstadium Skarnhold\nplay 4 deke 1\ncaption AB\nfont f\n");
    EXPECT_LT(fly.second, 32u) << "over a fly-over, at the top";
    EXPECT_GT(play.first, 32u) << "over a played match, at the bottom";
    // The caption moves but keeps its height.
    EXPECT_EQ(play.second - play.first, fly.second - fly.first);
}

TEST(WriteMovie, AFlyOverTakesItsPicturesFromItsDrawerUnderTheCaptionWithTheCrowdsRoar)
{
    MovieDesc desc;
    std::string error;
    ASSERT_TRUE(ParseMovieDesc("size 64 32\nseconds 0.05\nstadium Zibbo_Stadium\nstill\ncrowd\n", &desc, &error))
        << error;
    EXPECT_EQ(desc.mStadium, "Zibbo_Stadium");
    EXPECT_TRUE(desc.mbStill);
    EXPECT_TRUE(desc.mbCrowd);
    EXPECT_TRUE(desc.mbSound);
    std::vector<u8> bytes;
    EXPECT_FALSE(WriteMovie(desc, nullptr, &bytes, &error)) << "the fly-over needs its drawer";
    EXPECT_NE(error.find("zkstadiumview"), std::string::npos) << error;

    // The drawer's picture is the frame's; a caption would go over it.
    const std::vector<u8> red = [] {
        std::vector<u8> rgb(64 * 32 * 3, 0);
        for (size_t i = 0; i < rgb.size(); i += 3)
            rgb[i] = 200;
        return rgb;
    }();
    // With no caption in the description, the supplied picture must come back byte for byte.
    EXPECT_EQ(DrawMovieFrame(desc, nullptr, 0, &red), red);
    u32 drawn = 0;
    ASSERT_TRUE(WriteMovie(desc, nullptr, &bytes, &error, [&](u32) {
        ++drawn;
        return red;
    })) << error;
    // The drawer is called once for each frame, with no extra call to find the size or to start.
    EXPECT_EQ(drawn, MovieFrameCount(desc));
    EXPECT_NE(ListMovie(bytes).find("audio channels 2"), std::string::npos) << ListMovie(bytes);

    // The roar: loud enough to hear, and the two channels their own.
    THPFileInfo info;
    std::string why;
    ASSERT_TRUE(ReadInfo(bytes, &info, &why)) << why;
    const u8* frame = bytes.data() + info.header.movieDataOffsets;
    // The word at offset 8 is the video component's size; the sound starts after the frame header
    // and that many bytes.
    const u32 video = ReadBE32(frame + 8);
    const u8* sound = frame + THPFrameHeaderSize(2) + video;
    const u32 samples = ReadBE32(sound);
    ASSERT_GT(samples, 500u);
    u32 loud = 0, apart = 0;
    for (u32 s = 0; s < samples; ++s) {
        // After the 4-byte count each pair takes 4 bytes, left then right: pair 2 has its left
        // sample at 12 and its right at 14.
        const s16 left = s16(ReadBE16(sound + 4 + 4 * s)), right = s16(ReadBE16(sound + 6 + 4 * s));
        loud += std::abs(left) > 500;
        apart += left != right;
    }
    // Loose limits, since the roar is noise-like: a quarter of the samples above 500 and half of
    // the pairs differing between the channels.
    EXPECT_GT(loud, samples / 4);
    EXPECT_GT(apart, samples / 2);
}

TEST(WriteMovie, APlayedMatchsSoundGoesFrameByFrameInOrderThenSilence)
{
    MovieDesc desc;
    std::string error;
    ASSERT_TRUE(ParseMovieDesc("size 16 16\nseconds 0.05\nstadium Skarnhold\nplay 4 deke 1\nmatch_sound\n", &desc,
                               &error))
        << error;
    // A working drawer is passed to the call below, so its refusal can only come from the missing
    // mix.
    const auto black = [](u32) { return std::vector<u8>(16 * 16 * 3, 0); };
    std::vector<u8> bytes;
    EXPECT_FALSE(WriteMovie(desc, nullptr, &bytes, &error, black)) << "the sound comes from the played match";
    EXPECT_NE(error.find("zkstadiumview"), std::string::npos) << error;

    // Pair k is (k + 1, -(k + 1)); the mix ends 100 pairs before the movie does.
    const u32 frames = MovieFrameCount(desc);
    u32 pairs = 0;
    for (u32 i = 0; i < frames; ++i)
        pairs += MovieFrameSamples(desc, i);
    ASSERT_EQ(3u, frames);
    std::vector<s16> mix;
    // Written as a sum because `pairs - 100` is unsigned and would wrap for a shorter movie. The
    // three frames hold about 1600 pairs, so the values stay well inside s16.
    for (u32 k = 0; k + 100 < pairs; ++k) {
        mix.push_back(s16(k + 1));
        mix.push_back(s16(-s16(k + 1)));
    }
    ASSERT_TRUE(WriteMovie(desc, nullptr, &bytes, &error, black, &mix)) << error;
    THPFileInfo info;
    std::string why;
    ASSERT_TRUE(ReadInfo(bytes, &info, &why)) << why;
    EXPECT_EQ(pairs, info.audioInfo.sndNumSamples);
    u64 at = info.header.movieDataOffsets;
    // The header gives the first frame's size, and each frame then gives the next one's. `k`
    // counts pairs over the whole movie and is not reset at a frame, so a pair lost, repeated or
    // swapped at a frame's edge shows as wrong.
    u32 size = info.header.firstFrameSize, k = 0, wrong = 0;
    for (u32 i = 0; i < frames; ++i) {
        const u8* frame = bytes.data() + at;
        const u8* sound = frame + THPFrameHeaderSize(2) + ReadBE32(frame + 8);
        const u32 n = ReadBE32(sound);
        EXPECT_EQ(MovieFrameSamples(desc, i), n) << "frame " << i;
        for (u32 s = 0; s < n; ++s, ++k) {
            const s16 left = s16(ReadBE16(sound + 4 + 4 * s)), right = s16(ReadBE16(sound + 6 + 4 * s));
            // Past the end of the mix both channels must be silent, up to the movie's last pair.
            const s16 want = k + 100 < pairs ? s16(k + 1) : 0;
            // Mismatches are counted and checked once at the end, so one shifted sample does not
            // print a failure for every pair after it.
            wrong += left != want || right != -want;
        }
        // Steps over this frame by its own size before `size` is replaced with the next frame's,
        // read from this frame's first word. The other order would land in the wrong place
        // whenever two frames differ in size.
        at += size;
        size = ReadBE32(frame);
    }
    EXPECT_EQ(pairs, k);
    EXPECT_EQ(0u, wrong);
}
