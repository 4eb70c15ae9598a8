// The movie player and its front, on movies made by the movie writer on a temporary disc, with the sound kit's
// recorder as the output (its own blocks are silence, so what the output tap hears is the movie's sound).
#include "../../../global/src/gl/GraphicsFixture.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/thp/THPSimple.h"
#include "engine/qorra/src/thp/movie.h"
#include "platform/ar/AR.h"
#include "platform/base/PlatformEndian.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndHost.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/platform/snd/sndKitFixture.h"
#include "tools/movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// Interleaved left and right samples, so pair i is at 2 * i and size() / 2 is the number of pairs.
// The tap is a plain function, which is why this is not a fixture member.
std::vector<s16> s_heard;

void Hear(const s16* pPairs, u32 pairs)
{
    s_heard.insert(s_heard.end(), pPairs, pPairs + 2 * pairs);
}

// The length is given in seconds at 60 frames a second, so 120 frames are 2 s. A failed write is
// only an EXPECT, as ASSERT cannot be used in a function that returns a value.
std::vector<u8> WriteTestMovie(u32 frames, bool sound, f32 toneHz = 1000.0f, u32 width = 32)
{
    MovieDesc desc;
    desc.mWidth = width;
    desc.mHeight = 16;
    desc.mfSeconds = f32(frames) / 60.0f;
    desc.mbBars = true;
    desc.mQuality = 50;
    desc.mbSound = sound;
    desc.mfToneHz = toneHz;
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(WriteMovie(desc, nullptr, &bytes, &error)) << error;
    return bytes;
}

// The offset of frame `index` in a written movie.
u32 FrameOffset(const std::vector<u8>& movie, u32 index)
{
    // Frames are chained by size: the header holds the offset and size of frame 0, and the first
    // word of each frame holds the size of the one after it. Frame 2 is therefore reached by
    // adding the sizes of frames 0 and 1.
    u32 offset = ReadBE32(&movie[40]);
    u32 size = ReadBE32(&movie[24]);
    for (u32 i = 0; i < index; ++i) {
        const u32 next = ReadBE32(&movie[offset]);
        offset += size;
        size = next;
    }
    return offset;
}

// Gives each test its own temporary disc and a freshly started sound kit, with the output recorded
// in s_heard.
class MoviePlayerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        glxInitTex();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zkmovieXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        // The root is set before the file system starts, and the sound host is up before the kit
        // is initialized on it.
        DVDSetRoot(mRoot.c_str());
        DVDClearDriveScript();
        zkInitFileSystem();
        sndHostStartup({});
        ASSERT_EQ(0, sndInit(64, 0, 64, 1, 0, 0x400000));
        s_heard.clear();
        sndHostSetOutputTap(Hear);
    }
    void TearDown() override
    {
        // The movie stops first, while the kit and the disc it uses are still there. With no movie
        // running this just returns false, so tests may leave one playing or stop it themselves.
        MovieStop();
        sndHostSetOutputTap(nullptr);
        sndQuit();
        sndHostShutdown();
        DVDClearDriveScript();
        DVDSetRoot("data");
        zkInitFileSystem();
        std::filesystem::remove_all(mRoot);
        GraphicsFixture::TearDown();
    }
    void Write(const char* pName, const std::vector<u8>& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(mRoot / pName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Plays until MoviePlay says the movie ended (at most `limit` frames); returns the frames played.
    static u32 PlayToEnd(u32 limit)
    {
        // A result equal to the limit means the movie had not ended; MoviePlay is not called again
        // once the limit is reached.
        u32 played = 0;
        while (played < limit && MoviePlay())
            ++played;
        return played;
    }
    // Lists frame numbers in the order of the buffers, not sorted by frame. Right after a start
    // the two agree, because the preload fills the ring from its first buffer.
    static std::vector<s32> ValidFrames()
    {
        std::vector<s32> frames;
        for (const THPReadBuffer& b : THPSimpleControlForTests().readBuffer)
            if (b.isValid)
                frames.push_back(b.frameNumber);
        return frames;
    }

    std::filesystem::path mRoot;
};

} // namespace

TEST(VolumeTable, GrowsWithTheSquareOfTheVolume)
{
    // 32768 * i * i / 16129 with the fraction dropped: 2.03 gives 2, 8.1 gives 8, 18.3 gives 18
    // and 32.5 gives 32.
    const u16 first[] = {0, 2, 8, 18, 32};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(VolumeTable[i], first[i]);
    // 32768 is a gain of exactly one for a shift by 15, and it is too large for s16.
    EXPECT_EQ(VolumeTable[127], 32768);
    for (u32 i = 1; i < 128; ++i)
        EXPECT_EQ(VolumeTable[i], u16(32768ull * i * i / (127 * 127)));
}

TEST_F(MoviePlayerTest, NeedsTenFramesTheSoundBuffersWithTheirPicturesAndABlockRow)
{
    std::vector<u8> movie = WriteTestMovie(2, true, 1000.0f, 640);
    // Patches the header's frame buffer size, and on the next line the largest number of sound
    // samples in a frame, to round figures that are easy to follow in the sum.
    WriteBE32(&movie[8], 100000);
    WriteBE32(&movie[12], 2000);
    Write("big.thp", movie);
    ASSERT_TRUE(THPSimpleInit(THP_MODE_NO_SOUND));
    EXPECT_EQ(THPSimpleCalcNeedMemory(), 0u);
    ASSERT_TRUE(THPSimpleOpen("big.thp"));
    // Each sound buffer takes 2000 stereo pairs of 4 bytes plus room for one frame. The block row
    // is 16 lines of a 640 wide picture: 640 * 16 luma and two times 320 * 8 chroma make 15360.
    // Sound is counted although the player was set up without it.
    EXPECT_EQ(THPSimpleCalcNeedMemory(), 10u * 100000 + THP_AUDIO_BUFFERS * (8000 + 100000) + 4096 + 15360);
    EXPECT_TRUE(THPSimpleClose());
    THPSimpleQuit();
}

TEST_F(MoviePlayerTest, AShortMoviePreloadsItsFramesAndEndsAfterTheLast)
{
    Write("five.thp", WriteTestMovie(5, false));
    ASSERT_TRUE(MovieStart("five.thp", false, false));
    // Before the first frame the planes show black: luma 16, chroma 128, the chroma planes half size.
    const struct {
        const char* mpName;
        u16 mWidth;
        u8 mValue;
    } planes[] = {{"movie", 32, 16}, {"movie_u", 16, 128}, {"movie_v", 16, 128}};
    for (const auto& plane : planes) {
        const PlatTexture* t = glx_GetTex(glGetTexture(plane.mpName), false, false);
        ASSERT_NE(t, nullptr) << plane.mpName;
        EXPECT_EQ(t->m_Width, plane.mWidth) << plane.mpName;
        const u32 bytes = u32(plane.mWidth) * plane.mWidth / 2; // 2:1, as the 32 x 16 movie
        EXPECT_EQ(std::count(t->m_SwizzledData, t->m_SwizzledData + bytes, plane.mValue), bytes) << plane.mpName;
    }
    // The ring has ten buffers, but without looping the preload stops at the last frame and leaves
    // the other five invalid.
    EXPECT_EQ(ValidFrames(), (std::vector<s32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PlayToEnd(100), 5u);
    EXPECT_EQ(THPSimpleDecode(0), THP_DECODE_NO_FRAME) << "reading has stopped and the ring is empty";
    EXPECT_TRUE(MovieStop());
    EXPECT_FALSE(MovieStop());

    // Looping: frames 0-4 twice in the ring, then on round.
    ASSERT_TRUE(MovieStart("five.thp", false, true));
    EXPECT_EQ(ValidFrames(), (std::vector<s32>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    std::vector<s32> decoded;
    // Twelve plays are more than the ring holds, so the last two pictures come from buffers that
    // were used and filled again.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(MoviePlay());
        decoded.push_back(THPSimpleControlForTests().textureSet.frameNumber);
    }
    EXPECT_EQ(decoded, (std::vector<s32>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    // The refusal must leave the running movie alone, which the successful stop below confirms.
    EXPECT_FALSE(MovieStart("five.thp", false, false)) << "one movie at a time";
    EXPECT_TRUE(MovieStop());
}

TEST_F(MoviePlayerTest, FailedStartsLeaveNothingBehind)
{
    // This file exists and opens, but its first byte is wrong, so it fails at the header. The
    // missing one fails at the open; both must clean up alike.
    std::vector<u8> spoiled = WriteTestMovie(3, false);
    spoiled[0] = 'X';
    Write("spoiled.thp", spoiled);
    EXPECT_FALSE(MovieStart("missing.thp", false, false));
    EXPECT_FALSE(MovieStart("spoiled.thp", false, false));
    EXPECT_EQ(glx_GetTex(glGetTexture("movie"), false, false), nullptr);
    EXPECT_FALSE(MovieIsActive());

    // The mix hook goes with a failed open: the kit's own callback is back in place.
    const AIDCallback kit = AIHostDMACallback();
    EXPECT_FALSE(MovieStart("spoiled.thp", true, false));
    EXPECT_EQ(AIHostDMACallback(), kit);

    // Sound wanted with no sound kit running fails the start.
    sndQuit();
    Write("sound.thp", WriteTestMovie(3, true));
    EXPECT_FALSE(MovieStart("sound.thp", true, false));
    // The same file starts without sound, so the refusal above came from the missing kit and not
    // from the movie. TearDown stops this one.
    EXPECT_TRUE(MovieStart("sound.thp", false, false));
}

TEST_F(MoviePlayerTest, EachRefusedFileIsReportedOnceAndClosed)
{
    const std::vector<u8> good = WriteTestMovie(20, true);
    // Offset of the component table: a count word, 16 type bytes, a 12 byte video record, then the
    // audio record, whose first word is the channel count. The cases below spoil one field each in
    // a copy of the good movie.
    const u32 comp = ReadBE32(&good[32]);
    Write("five.thp", WriteTestMovie(5, true));
    const struct {
        const char* mpName;
        void (*mSpoil)(std::vector<u8>&, u32 comp);
    } cases[] = {
        {"version", [](std::vector<u8>& b, u32) { WriteBE32(&b[4], 0x10000); }},
        {"no frames", [](std::vector<u8>& b, u32) { WriteBE32(&b[20], 0); }},
        {"buffer over 4 MB", [](std::vector<u8>& b, u32) { WriteBE32(&b[8], 5u << 20); }},
        {"17 components", [](std::vector<u8>& b, u32 c) { WriteBE32(&b[c], 17); }},
        {"three channels", [](std::vector<u8>& b, u32 c) { WriteBE32(&b[c + 4 + 16 + 12], 3); }},
    };
    for (const auto& c : cases) {
        std::vector<u8> bytes = good;
        c.mSpoil(bytes, comp);
        Write("bad.thp", bytes);
        zkCapturePrints prints;
        EXPECT_FALSE(MovieStart("bad.thp", true, false)) << c.mpName;
        const std::string out = prints.Take();
        // Exactly one line: the failure passes through several calls, but only one of them may
        // report it.
        EXPECT_EQ(zkCapturePrints::Count(out, "Error: movie 'bad.thp': "), 1) << c.mpName << ": " << out;
        EXPECT_FALSE(MovieIsActive());
        EXPECT_EQ(THPSimpleControlForTests().fileInfo, nullptr) << c.mpName << ": the file is closed";
        EXPECT_EQ(glx_GetTex(glGetTexture("movie"), false, false), nullptr) << c.mpName;
        EXPECT_NE(AIHostDMACallback(), nullptr);
        // Started with sound and straight after the refusal, so a file, texture or mix hook left
        // over from the bad movie would show up here.
        EXPECT_TRUE(MovieStart("five.thp", true, false)) << c.mpName << ": the next movie starts";
        EXPECT_TRUE(MovieStop());
    }
}

TEST_F(MoviePlayerTest, SoundAtAnotherRateIsPlayedSilent)
{
    std::vector<u8> movie = WriteTestMovie(10, true);
    const u32 audioRecord = ReadBE32(&movie[32]) + 4 + 16 + 12;
    // The second word of the audio record is the sample rate. The movie still starts, with one
    // error printed, and its sound is replaced by silence.
    WriteBE32(&movie[audioRecord + 4], 48000);
    Write("48k.thp", movie);
    zkCapturePrints prints;
    ASSERT_TRUE(MovieStart("48k.thp", true, false));
    EXPECT_EQ(zkCapturePrints::Count(prints.Take(), "Error: movie '48k.thp': "), 1);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(MoviePlay());
        sndHostAdvance(3);
    }
    // Without this check the loop below would pass even if the tap had never been called.
    ASSERT_FALSE(s_heard.empty());
    for (s16 v : s_heard)
        ASSERT_EQ(v, 0);
}

TEST_F(MoviePlayerTest, DecodeResultsForTracksAndFullSoundBuffers)
{
    // More frames than sound buffers, so the sound fills up before the movie can run out. The
    // output is never advanced here, so no buffer is given back.
    Write("sound.thp", WriteTestMovie(THP_AUDIO_BUFFERS + 8, true));
    ASSERT_TRUE(MovieStart("sound.thp", true, false));
    EXPECT_EQ(THPSimpleDecode(1), THP_DECODE_NO_TRACK);
    for (u32 i = 0; i < THP_AUDIO_BUFFERS; ++i)
        ASSERT_EQ(THPSimpleDecode(0), THP_DECODE_OK) << i;
    EXPECT_EQ(THPSimpleDecode(0), THP_DECODE_AUDIO_FULL) << "no block has taken the sound yet";
    EXPECT_TRUE(MovieStop());
}

TEST_F(MoviePlayerTest, DamagedFramesAndDriveErrorsEndTheMovieWithoutAHang)
{
    // Frame 2 says the next frame is larger than the frame buffer: frames 0-2 play, then the movie ends.
    std::vector<u8> movie = WriteTestMovie(20, false);
    // The first word of frame 2 is the size of frame 3, so frame 2 itself is intact and still
    // plays, which makes three.
    WriteBE32(&movie[FrameOffset(movie, 2)], ReadBE32(&movie[8]) + 64);
    Write("next.thp", movie);
    ASSERT_TRUE(MovieStart("next.thp", false, false));
    EXPECT_EQ(PlayToEnd(100), 3u);
    EXPECT_TRUE(MovieStop());

    // Component sizes past the frame: frames 0-3 play.
    movie = WriteTestMovie(20, false);
    // The component sizes follow the two words for the next and previous frame. The chain of frame
    // sizes stays right here, so frame 4 is the first one that cannot play.
    WriteBE32(&movie[FrameOffset(movie, 4) + 8], 0x7FFFFFF0u);
    Write("comp.thp", movie);
    ASSERT_TRUE(MovieStart("comp.thp", false, false));
    EXPECT_EQ(PlayToEnd(100), 4u);
    EXPECT_TRUE(MovieStop());

    // The drive fails for good after the preload: the ten frames read play, then the movie ends.
    Write("twenty.thp", WriteTestMovie(20, false));
    ASSERT_TRUE(MovieStart("twenty.thp", false, false));
    // Scripted after the start, so the preload of ten frames has already succeeded. The upper
    // bound shows that the movie did not get past the failed reads.
    DVDScriptDriveStatus(DVD_STATE_FATAL_ERROR, DVD_SCRIPT_FOREVER);
    const u32 played = PlayToEnd(100);
    EXPECT_GE(played, 10u);
    EXPECT_LT(played, 20u);
    EXPECT_TRUE(MovieStop());
    DVDClearDriveScript();
}

TEST_F(MoviePlayerTest, PlaysEveryFrameWhileAnotherFileIsReadEachFrame)
{
    Write("long.thp", WriteTestMovie(120, false));
    Write("other.bin", std::vector<u8>(4096, 7));
    zkFile* pOther = zkOpen("other.bin");
    ASSERT_NE(pOther, nullptr);
    // Disc reads need a buffer aligned to 32 bytes, and it must stay in place while a read is
    // still pending.
    alignas(32) static u8 scratch[4096];
    ASSERT_TRUE(MovieStart("long.thp", false, false));
    u32 played = 0;
    // Only ten frames are preloaded, so the other 110 must be read in competition with the other
    // file. The limit is well above 120, so a movie that never ends is told apart from one that
    // plays through.
    for (; played < 200; ++played) {
        zkSeek(pOther, 0, 0);
        zkReadAsync(pOther, scratch, sizeof scratch, nullptr, 0);
        zkServiceFileSystem(); // the frame's one service step
        if (!MoviePlay())
            break;
    }
    EXPECT_EQ(played, 120u);
    EXPECT_TRUE(MovieStop());
    // The last read may still be under way, so it is served to its end before the file is closed.
    for (int i = 0; i < 1000 && zkAsyncReadsPending(pOther); ++i)
        zkServiceFileSystem();
    zkClose(pOther);
}

TEST_F(MoviePlayerTest, OnASlowFrontEndTheSoundPlaysWholeAndPicturesAreDropped)
{
    // A second of a 1 kHz tone at 60 frames a second, played by a front end that draws 15 frames a second: the
    // output takes 13 blocks (2080 pairs, four movie frames) between two plays.
    Write("tone.thp", WriteTestMovie(60, true, 1000.0f));
    ASSERT_TRUE(MovieStart("tone.thp", true, false));
    u32 plays = 0;
    std::vector<s32> shown;
    while (plays < 100 && MoviePlay()) {
        ++plays;
        shown.push_back(THPSimpleControlForTests().textureSet.frameNumber);
        sndHostAdvance(13);
    }
    EXPECT_TRUE(MovieStop());
    // At about four frames a play, 60 frames take some 15 plays, and the rest is slack for the
    // start and the end. One frame a play would take 60.
    EXPECT_LE(plays, 20u) << "the movie takes about its own second, not four";
    EXPECT_EQ(shown.back(), 59) << "its last picture is shown";
    // Pictures may be skipped or shown twice, but never go back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // From the first sample heard to the last, no 5 ms block is silent.
    size_t first = 0, last = 0;
    // Finds the first and last pair that are not zero, with 0 in first standing for not found yet.
    for (size_t i = 0; i < s_heard.size() / 2; ++i)
        if (s_heard[2 * i] != 0) {
            first = first == 0 ? i : first;
            last = i;
        }
    ASSERT_GT(last, first + 30000) << "the whole second is heard";
    // A 1 kHz tone passes through zero twice in its 32 samples, so single zeros are normal. 160
    // zeros in a row, five whole periods, can only be a gap.
    for (size_t block = first; block + 160 <= last; block += 160) {
        bool sounding = false;
        for (size_t i = block; i < block + 160 && !sounding; ++i)
            sounding = s_heard[2 * i] != 0;
        ASSERT_TRUE(sounding) << "silent block at pair " << block;
    }
}

TEST_F(MoviePlayerTest, OnASlowFrontEndThePictureShownIsTheFrameBeingHeard)
{
    // The same front end at 15 frames a second: after each play the picture shown is the frame whose sound the
    // output has reached (within a frame), not one of the frames decoded ahead for the sound.
    Write("tone.thp", WriteTestMovie(60, true, 1000.0f));
    ASSERT_TRUE(MovieStart("tone.thp", true, false));
    size_t first = 0; // the pair where the movie's sound began, 0 before
    u32 plays = 0;
    while (plays < 100 && MoviePlay()) {
        ++plays;
        const s32 shown = THPSimpleControlForTests().textureSet.frameNumber;
        // Searches again from the start at each play until a sample other than zero turns up;
        // after that the position is kept.
        for (size_t i = 0; first == 0 && i < s_heard.size() / 2; ++i)
            first = s_heard[2 * i] != 0 ? i : 0;
        // Pairs heard since the sound began, turned into frames: 2080 * 60 / 32000 = 3.9, so frame
        // 3. The output can run on past the end, hence the cap at 59 below.
        const s32 heard = first == 0 ? 0 : s32((s_heard.size() / 2 - first) * 60 / 32000);
        EXPECT_LE(std::abs(shown - std::min(heard, 59)), 1) << "play " << plays << ": picture " << shown
                                                            << ", sound of frame " << heard;
        sndHostAdvance(13);
    }
    EXPECT_TRUE(MovieStop());
    EXPECT_GT(first, 0u) << "the sound was heard";
    EXPECT_GE(plays, 15u) << "the movie lasts its second of sound";
}

TEST_F(MoviePlayerTest, TheMoviesSoundIsMixedFromItsFirstFrameToItsStop)
{
    Write("tone.thp", WriteTestMovie(10, true, 1000.0f));
    ASSERT_TRUE(MovieStart("tone.thp", true, false));
    sndHostAdvance(4);
    for (s16 v : s_heard)
        ASSERT_EQ(v, 0) << "nothing before the first decoded frame";
    s_heard.clear();

    ASSERT_TRUE(MoviePlay());
    // Three blocks are 480 pairs, the same amount as after the second play, so the silence here
    // and the tone there are compared over equal spans.
    sndHostAdvance(3);
    for (s16 v : s_heard)
        ASSERT_EQ(v, 0) << "the first play learns the output's pace";
    s_heard.clear();
    ASSERT_TRUE(MoviePlay());
    sndHostAdvance(3); // 480 pairs of the first frame's 534
    // Gain 127 passes the movie's samples exactly: the writer's tone, both sides.
    ASSERT_EQ(s_heard.size(), 2u * 480);
    for (u32 i = 0; i < 480; ++i) {
        // The writer's tone has an amplitude of 8000 and 32 samples a period, so sample 8 is 8000.
        // The gain leaves it whole: 8000 * 32768 >> 15 is 8000.
        const s16 expected = s16(std::lround(8000 * std::sin(2 * std::numbers::pi * 1000.0 * (f64(i) / 32000))));
        ASSERT_EQ(s_heard[2 * i], expected) << i;
        ASSERT_EQ(s_heard[2 * i + 1], expected) << i;
    }
    EXPECT_TRUE(MovieStop());
    s_heard.clear();
    sndHostAdvance(2);
    for (s16 v : s_heard)
        ASSERT_EQ(v, 0) << "nothing after the stop";
}

namespace {

// The strength of `hz` in the left channel of interleaved stereo frames [from, to) (Goertzel), 0 to 1.
f64 ToneLevel(const std::vector<f32>& frames, size_t from, size_t to, f64 hz)
{
    // The range must not be empty. It should also hold whole periods, or other tones leak into the
    // result; the ranges used below are whole blocks of 160 frames, which hold 5 periods of 1 kHz
    // and 40 of 8 kHz.
    const f64 k = 2 * std::cos(2 * std::numbers::pi * hz / 32000);
    f64 s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        const f64 s0 = frames[2 * i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const f64 power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Scaled so that a sine of amplitude A gives about A. Rounding can push a power near zero
    // slightly negative, so it is held at 0 before the root.
    return 2 * std::sqrt(std::max(power, 0.0)) / f64(to - from);
}

} // namespace

TEST_F(MoviePlayerTest, OnTheMixerTheMovieIsAddedToTheKitsSoundAndSaturates)
{
    // The fixture has already started the recorder, so kit and host are taken down and started
    // again with the mixer as output. TearDown then closes this pair instead.
    sndHostSetOutputTap(nullptr);
    sndQuit();
    sndHostShutdown();
    sndHostDesc desc;
    desc.mOutput = sndHostOutput::Mixer;
    ASSERT_TRUE(sndHostStartup(desc));
    ASSERT_EQ(0, sndInit(64, 0, 64, 1, 0, 0x400000));
    ASSERT_EQ(sndHostChannels(), 2u);
    const SndBankFiles bank = MakeTestBank();
    ASSERT_TRUE(sndPushGroup(BankFile(bank.mProj), kGroupMain, BankFile(bank.mSamp), BankFile(bank.mSdir),
                             BankFile(bank.mPool)));
    // A loud 8 kHz voice of the kit, short of full scale by less than the movie's tone.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(sndFXStartParaInfo(kFxHigh, 127, 64, 0, nullptr), SND_ID_ERROR);
    Write("tone.thp", WriteTestMovie(30, true, 1000.0f));
    ASSERT_TRUE(MovieStart("tone.thp", true, false));

    constexpr u32 kBlock = 160;
    std::vector<f32> out;
    // Appends the blocks to what was rendered before. The position is kept as an index because the
    // resize may move the data.
    auto render = [&](u32 blocks) {
        const size_t at = out.size();
        out.resize(at + 2 * kBlock * blocks);
        EXPECT_TRUE(sndHostRender(out.data() + at, blocks));
    };
    // The movie is started but not yet played, so these ten blocks give the level of the kit
    // alone.
    render(10);
    const size_t quietEnd = out.size() / 2;
    f32 kitPeak = 0;
    for (f32 v : out)
        kitPeak = std::max(kitPeak, std::fabs(v));
    ASSERT_LT(kitPeak, 32000.0f / 32768) << "the kit alone does not clip";
    // The movie's tone peaks at 8000 / 32768, about 0.24, so a kit peak above 0.76 takes the sum
    // past full scale.
    ASSERT_GT(kitPeak, 1.0f - 8000.0f / 32768) << "with the movie it must";

    // One movie frame a game frame (533 or 534 samples), the blocks that time holds rendered meanwhile.
    const size_t playStart = out.size() / 2;
    for (u32 frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(MoviePlay());
        // Blocks and frames do not divide evenly, so the count follows the total time: 4, 3 and 3
        // blocks reach 533, 1066 and 1600 samples.
        while (out.size() / 2 - playStart < (frame + 1) * 32000 / 60)
            render(1);
    }
    const size_t playEnd = out.size() / 2;
    EXPECT_TRUE(MovieStop());
    render(20);
    const size_t end = out.size() / 2;

    f32 hi = 0, lo = 0;
    // Skips two blocks, since the movie's sound does not start with the first play. The indices
    // are doubled because out holds two floats a frame.
    for (size_t i = 2 * (playStart + 2 * kBlock); i < 2 * playEnd; ++i) {
        hi = std::max(hi, out[i]);
        lo = std::min(lo, out[i]);
    }
    // The limits are those of 16 bit samples, so the positive one is a step short of 1 while the
    // negative one is exactly -1.
    EXPECT_EQ(hi, 32767.0f / 32768) << "the sum saturates";
    EXPECT_EQ(lo, -1.0f);
    const f64 before = ToneLevel(out, 0, quietEnd, 1000);
    const f64 playing = ToneLevel(out, playStart + 2 * kBlock, playEnd, 1000);
    const f64 after = ToneLevel(out, playEnd + 2 * kBlock, end, 1000);
    EXPECT_LT(before, 0.01);
    // The tone alone would measure about 0.24; clipping against the kit's voice lowers it.
    EXPECT_GT(playing, 0.15) << "the movie's 1 kHz";
    EXPECT_LT(after, 0.01);
    EXPECT_GT(ToneLevel(out, playEnd + 2 * kBlock, end, 8000), 0.3) << "the kit's voice plays on";
}

TEST_F(MoviePlayerTest, EveryMovieOfTheDefaultDiscPlaysToItsEnd)
{
    // Points the disc at the data in the source tree. TearDown deletes only mRoot, so these files
    // are left alone.
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitFileSystem();
    std::vector<std::pair<std::string, u32>> movies = {{"intromovie.thp", 240}};
    for (int lesson = 1; lesson <= 12; ++lesson)
        movies.emplace_back("movies/lesson" + std::to_string(lesson) + ".thp", 120); // 2 s at 60 a second
    for (const auto& [file, frames] : movies) {
        zkCapturePrints prints;
        ASSERT_TRUE(MovieStart(file.c_str(), true, false)) << file;
        u32 played = 0;
        s32 shown = -1;
        while (played < 1000 && MoviePlay()) {
            ++played;
            shown = THPSimpleControlForTests().textureSet.frameNumber;
            // Ten blocks in three plays are 1600 pairs, exactly three movie frames, so the sound
            // neither gains nor lags over a long movie.
            sndHostAdvance(played % 3 == 0 ? 4 : 3); // the sound's pace, 60 frames a second
        }
        EXPECT_EQ(shown, s32(frames) - 1) << file << ": its last picture";
        EXPECT_LE(played, frames + 1) << file << ": a picture a play after the first (the sound starts at the second)";
        // A few pictures may be dropped to keep up with the sound: 108 plays are enough for 120
        // frames.
        EXPECT_GE(played, frames * 9 / 10) << file << ": at the sound's pace, about a picture a play";
        EXPECT_TRUE(MovieStop());
        const std::string out = prints.Take();
        EXPECT_EQ(out.find("Error: "), std::string::npos) << file << ": " << out;
    }
}

TEST(MixAudio, RampsTheGainAndSaturatesTheSum)
{
    // The player's one shared control block. The test fills it by hand, so it needs no disc, movie
    // file or sound kit.
    SimpleControl& c = THPSimpleControlForTests();
    ASSERT_TRUE(THPSimpleInit(THP_MODE_NO_SOUND));
    // Without the mix mode the function leaves the destination alone.
    s16 src[4] = {1, 2, 3, 4};
    s16 dst[4] = {9, 9, 9, 9};
    MixAudio(dst, src, 2);
    EXPECT_EQ(dst[0], 9);
    THPSimpleQuit();

    // Mode 3 by hand (no hook needed to call the mix directly).
    AIDCallback previous = AIRegisterDMACallback([] {});
    ASSERT_TRUE(THPSimpleInit(THP_MODE_MIX_SOUND));
    s16 movie[8] = {32000, -32000, 32000, -32000, 1000, 1000, 1000, 1000};
    c.open = c.audioState = c.audioExist = true;
    // One sound buffer of four pairs, read from its start.
    c.audioBuffer[0] = {movie, movie, 4};
    // Two steps of -21 lead from 127 only to 85, yet 64 is expected afterwards, so the end of the
    // ramp must set the target itself and not rely on the steps adding up.
    c.curVolume = 127.0f;
    c.targetVolume = 64.0f;
    c.deltaVolume = -21.0f;
    c.rampCount = 2;
    s16 loud[8] = {32000, -32000, 32000, -32000, 0, 0, 0, 0};
    s16 out[10] = {};
    MixAudio(out, loud, 4);
    // Even at the lowest gain of the ramp the movie adds 32000 * 8321 >> 15 = 8125, so the sum
    // passes the 16 bit limit whatever step the ramp is on.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], -32768);
    // The kit's samples are 0 here, so only the movie is left: 1000 * 8321 >> 15 = 253.
    EXPECT_EQ(out[4], 1000 * VolumeTable[64] >> 15) << "the ramp ended on the target";
    EXPECT_EQ(c.curVolume, 64.0f);
    // The control block outlives this test but the movie array does not, so the flags are cleared
    // before quitting, and the earlier callback is put back last.
    c.open = c.audioState = c.audioExist = false;
    THPSimpleQuit();
    AIRegisterDMACallback(previous);
}
