// The music scores: what a bad score is told, how the parts play the chords, the MIDI file and the loop fold.
#include "tools/audio/Score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr const char* kSmall = R"(# two bars
tempo 120
section A  C | G .
form A
part lead melody octave=4
part pad  pad    volume=70  # a comment after a word
part bass bass8
part kit  drums
melody lead A  c5/4 f#5/4 r/8 | bb4/16
drums A  kick=x.......x....... hat=x.x.x.x.x.x.x.x.
)";

std::vector<ScoreNote> NotesOn(const Score& s, u8 channel)
{
    std::vector<ScoreNote> out;
    for (const ScoreNote& n : s.mNotes)
        if (n.mChannel == channel)
            out.push_back(n);
    return out;
}

} // namespace

TEST(Score, BadScoresSayWhatAndWhere)
{
    const struct {
        const char* mpText;
        const char* mpWant;
    } cases[] = {
        {"section A C\nform A\npart p pad\n", "no tempo"},
        {"tempo 500\n", "line 1: tempo is 30 to 300"},
        {"tempo 120\nsection A C | Hm\n", "line 2: bad chord \"Hm\""},
        {"tempo 120\nsection A . C\n", "holds a chord, but none"},
        {"tempo 120\nsection A C\nform B\npart p pad\n", "unknown section \"B\""},
        {"tempo 120\nsection A C\nform A\npart p waltz\n", "unknown style \"waltz\""},
        {"tempo 120\nsection A C\nform A\npart p pad\nmelody q A c5/16\n", "unknown part \"q\""},
        {"tempo 120\nsection A C\nform A\npart p melody\nmelody p A c5/4 | d5/16\n", "bar 1 of the line holds 4"},
        {"tempo 120\nsection A C\nform A\npart p melody\nmelody p A h5/16\n", "bad note \"h5/16\""},
        {"tempo 120\nsection A C\nform A\npart k drums\ndrums A kick=x...\n", "bad drum line"},
        {"tempo 120\nsection A C\nform A\n", "needs a form and at least one part"},
    };
    for (const auto& c : cases) {
        Score s;
        std::string error;
        EXPECT_FALSE(ReadScore(c.mpText, &s, &error)) << c.mpText;
        EXPECT_NE(std::string::npos, error.find(c.mpWant)) << c.mpText << " -> " << error;
    }
}

TEST(Score, PartsPlayTheChordsInTheirStyles)
{
    Score s;
    std::string error;
    ASSERT_TRUE(ReadScore(kSmall, &s, &error)) << error;
    EXPECT_EQ(2u, s.mBars);
    ASSERT_EQ(4u, s.mParts.size());
    EXPECT_EQ(70, s.mParts[1].mVolume) << "a comment after a word is a comment";
    EXPECT_EQ(9, s.mParts[3].mChannel) << "drums on the drum channel";

    // The melody: c5, f#5 (a sharp is no comment), a rest, then bb4 over the second bar.
    const std::vector<ScoreNote> lead = NotesOn(s, 0);
    ASSERT_EQ(3u, lead.size());
    EXPECT_EQ(72, lead[0].mKey);
    EXPECT_EQ(78, lead[1].mKey);
    EXPECT_EQ(kScoreTicksPerBeat, lead[1].mStart);
    EXPECT_EQ(70, lead[2].mKey);
    EXPECT_EQ(kScoreTicksPerBar, lead[2].mStart);

    // The pad holds C major over bar 1 and G major over bar 2 ("." held it on).
    const std::vector<ScoreNote> pad = NotesOn(s, 1);
    ASSERT_EQ(6u, pad.size());
    EXPECT_EQ(60, pad[0].mKey);
    EXPECT_EQ(64, pad[1].mKey);
    EXPECT_EQ(67, pad[2].mKey);
    EXPECT_EQ(67, pad[3].mKey);
    EXPECT_EQ(kScoreTicksPerBar, pad[3].mStart);
    EXPECT_GT(pad[3].mLength, kScoreTicksPerBar * 9 / 10);

    // The bass: eighths of the root, two octaves down.
    const std::vector<ScoreNote> bass = NotesOn(s, 2);
    ASSERT_EQ(16u, bass.size());
    EXPECT_EQ(36, bass[0].mKey);
    EXPECT_EQ(43, bass[8].mKey);
    EXPECT_GT(bass[0].mVelocity, bass[1].mVelocity) << "the downbeat leads";

    // The drums: the pattern, a crash at the top, and a snare fill over the last beat instead of the hats.
    const std::vector<ScoreNote> kit = NotesOn(s, 9);
    const auto count = [&](u8 key, u32 from, u32 to) {
        return std::count_if(kit.begin(), kit.end(),
                             [&](const ScoreNote& n) { return n.mKey == key && n.mStart >= from && n.mStart < to; });
    };
    const u32 lastBeat = 2 * kScoreTicksPerBar - kScoreTicksPerBeat;
    EXPECT_EQ(1, count(49, 0, 1));
    EXPECT_EQ(4, count(36, 0, 2 * kScoreTicksPerBar));
    EXPECT_EQ(0, count(42, lastBeat, 2 * kScoreTicksPerBar));
    EXPECT_EQ(4, count(38, lastBeat, 2 * kScoreTicksPerBar));
    EXPECT_TRUE(std::is_sorted(s.mNotes.begin(), s.mNotes.end(),
                               [](const ScoreNote& a, const ScoreNote& b) { return a.mStart < b.mStart; }));
}

TEST(Score, MidiFileHoldsEveryNoteAndTheTail)
{
    Score s;
    std::string error;
    ASSERT_TRUE(ReadScore(kSmall, &s, &error)) << error;
    const std::vector<u8> midi = WriteScoreMidi(s, 2);
    ASSERT_GT(midi.size(), 22u);
    EXPECT_EQ(std::string("MThd"), std::string(midi.begin(), midi.begin() + 4));
    EXPECT_EQ(0, midi[9]) << "format 0";
    EXPECT_EQ(kScoreTicksPerBeat, u32(midi[12] << 8 | midi[13]));
    EXPECT_EQ(std::string("MTrk"), std::string(midi.begin() + 14, midi.begin() + 18));
    const u32 length = u32(midi[18]) << 24 | u32(midi[19]) << 16 | u32(midi[20]) << 8 | midi[21];
    EXPECT_EQ(midi.size() - 22, length);
    EXPECT_EQ((std::vector<u8>{0xFF, 0x2F, 0x00}), std::vector<u8>(midi.end() - 3, midi.end()));
    // 120 beats a minute: half a second a beat.
    const u8 tempoMeta[] = {0xFF, 0x51, 0x03};
    const auto tempo = std::search(midi.begin(), midi.end(), std::begin(tempoMeta), std::end(tempoMeta));
    ASSERT_NE(midi.end(), tempo);
    EXPECT_EQ(500000u, u32(tempo[3]) << 16 | u32(tempo[4]) << 8 | tempo[5]);
    // Every note is switched on (running status is never used, so each on is a 0x9n byte before key, velocity).
    size_t ons = 0;
    for (size_t i = 22; i + 2 < midi.size(); ++i)
        ons += (midi[i] & 0xF0) == 0x90 && midi[i + 1] < 0x80 && midi[i + 2] > 0 && midi[i + 2] < 0x80;
    EXPECT_GE(ons, s.mNotes.size());
    EXPECT_EQ(u32(4 * 32000), ScoreLoopFrames(s, 32000)) << "two bars of 4 beats at 120: 4 s";
}

TEST(Score, FoldLoopAddsTheTailToTheStartAndScalesToThePeak)
{
    // Mono, a loop of 4 frames and a tail of 3: the tail sounds over the loop's start.
    const std::vector<s16> render = {100, 200, 300, 400, 10, 20, 30};
    const std::vector<s16> folded = FoldLoop(render, 1, 4, 1.0);
    ASSERT_EQ(4u, folded.size());
    const f64 scale = 32767.0 / 400.0;
    EXPECT_EQ(std::lround(110 * scale), folded[0]);
    EXPECT_EQ(std::lround(330 * scale), folded[2]);
    EXPECT_EQ(32767, folded[3]);
    // Stereo frames keep their channels; a short render is padded with silence.
    const std::vector<s16> stereo = FoldLoop({1000, -2000, 500, 0}, 2, 3, 0.5);
    EXPECT_EQ((std::vector<s16>{8192, -16384, 4096, 0, 0, 0}), stereo);
}
