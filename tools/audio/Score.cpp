// The score reader, its arranger (chords played in each part's style), the MIDI writer and the loop fold.
#include "tools/audio/Score.h"

#include "tools/audio/AudioSourceText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Turns a score written as text into timed notes and a MIDI file, and folds rendered audio into a
// loop. ReadScore first reads all lines into a ScoreText, so sections, parts and melodies may come
// in any order, then gives the parts their channels and walks the form, letting Arranger add notes
// for each part in each section. Times are ticks from the start of the piece, and a section always
// fills whole bars. WriteScoreMidi and ScoreLoopFrames work from the finished Score, and FoldLoop
// uses such a frame count to lay what rings past the loop's end over its beginning.
struct Chord {
    s32 mRoot = 0;               // pitch class, 0 = C
    std::vector<s32> mTones;     // semitones above the root, the root first
};

struct ChordSpan {
    u32 mStart = 0;   // ticks from the section's start
    u32 mLength = 0;
    Chord mChord;
};

struct Section {
    u32 mBars = 0;
    std::vector<ChordSpan> mSpans;
};

struct DrumBar {
    std::vector<std::pair<u8, std::string>> mPieces;  // key, 16 steps
};

struct Melody {
    struct Note {
        s32 mKey = -1;  // -1 a rest
        u32 mSteps = 0;
    };
    std::vector<Note> mNotes;
};

// What the lines said, before any arranging. Melodies are keyed by part and section together, so
// one part can play a different tune in each section.
struct ScoreText {
    f64 mTempo = 0;
    std::map<std::string, Section> mSections;
    std::vector<std::string> mForm;
    std::vector<ScorePart> mParts;
    std::map<std::pair<std::string, std::string>, Melody> mMelodies;  // part, section
    std::map<std::string, DrumBar> mDrums;
};

constexpr u32 kTicksPerStep = kScoreTicksPerBar / 16;
// Channels count from 0 here, so 9 is the tenth MIDI channel, which General MIDI keeps for drums.
constexpr u8 kDrumChannel = 9;

// Reads a letter and an optional sharp or flat, and reports in *pUsed how many characters that
// took, so the caller can go on with a chord quality or an octave.
bool PitchClass(const std::string& word, size_t* pUsed, s32* pOut)
{
    // Semitones above C for each letter; the table starts at a, hence 9 first.
    static const s32 naturals[] = {9, 11, 0, 2, 4, 5, 7};  // a to g
    if (word.empty())
        return false;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    if (c < 'a' || c > 'g')
        return false;
    s32 pc = naturals[c - 'a'];
    size_t used = 1;
    if (word.size() > 1 && (word[1] == '#' || word[1] == 'b')) {
        pc += word[1] == '#' ? 1 : -1;
        used = 2;
    }
    *pOut = (pc + 12) % 12;
    *pUsed = used;
    return true;
}

bool ParseChord(const std::string& word, Chord* pOut)
{
    size_t used = 0;
    if (!PitchClass(word, &used, &pOut->mRoot))
        return false;
    static const std::map<std::string, std::vector<s32>> qualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},   {"dim", {0, 3, 6}},   {"5", {0, 7}},
    };
    // The rest of the word must be exactly one of the qualities: "f#m7" leaves "m7", and a plain
    // "c" leaves the empty text, a major chord.
    const auto it = qualities.find(word.substr(used));
    if (it == qualities.end())
        return false;
    pOut->mTones = it->second;
    return true;
}

// "c4", "f#5", "bb3": a MIDI key (C4 = 60).
bool ParseKey(const std::string& word, s32* pOut)
{
    size_t used = 0;
    s32 pc = 0;
    // A note needs an octave, so a word that ends after its letter is refused.
    if (!PitchClass(word, &used, &pc) || used >= word.size())
        return false;
    // A flat or sharp that crosses C keeps the written octave's letter: cb4 is b3, b#3 is c4.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    const std::string octave = word.substr(used);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        return false;
    // PitchClass has wrapped the accidental, so the octave is put right here. For cb4 the sum is
    // 60 + 11 = 71, and taking 12 off gives 59, which is b3; for b#3 it is 48 + 0, and adding 12
    // gives 60, which is c4.
    s32 key = (octave[0] - '0' + 1) * 12 + pc;
    if (letter == 'c' && used == 2 && word[1] == 'b')
        key -= 12;
    if (letter == 'b' && used == 2 && word[1] == '#')
        key += 12;
    if (key < 0 || key > 127)
        return false;
    *pOut = key;
    return true;
}

// Splits the line into bars at each "|", then gives the chords of a bar equal shares of its ticks.
// Since every "|" opens a new bar, one at the start or end of the line leaves an empty bar, which
// is refused.
bool ParseSection(std::istringstream& rest, Section* pOut, std::string* pError)
{
    std::vector<std::vector<std::string>> bars(1);
    std::string word;
    while (rest >> word) {
        if (word == "|")
            bars.emplace_back();
        else
            bars.back().push_back(word);
    }
    Chord held;
    bool any = false;
    for (size_t b = 0; b < bars.size(); ++b) {
        if (bars[b].empty())
            return SourceFail("a bar without chords", pError);
        const u32 length = kScoreTicksPerBar / static_cast<u32>(bars[b].size());
        for (size_t i = 0; i < bars[b].size(); ++i) {
            const u32 start = static_cast<u32>(b) * kScoreTicksPerBar + static_cast<u32>(i) * length;
            // A dot lengthens the span before it instead of starting a new one, even across a bar
            // mark, so "C . | ." is one span of two bars. It also takes its own share of the bar.
            if (bars[b][i] == ".") {
                if (!any)
                    return SourceFail("\".\" holds a chord, but none came before it", pError);
                pOut->mSpans.back().mLength += length;
                continue;
            }
            if (!ParseChord(bars[b][i], &held))
                return SourceFail("bad chord \"" + bars[b][i] + "\"", pError);
            pOut->mSpans.push_back({start, length, held});
            any = true;
        }
    }
    pOut->mBars = static_cast<u32>(bars.size());
    return true;
}

bool ParsePart(std::istringstream& rest, ScorePart* pOut, std::string* pError)
{
    static const char* const styles[] = {"melody", "pad", "bass8", "bass4", "arp8", "arp16", "stabs", "drums"};
    if (!(rest >> pOut->mName >> pOut->mStyle))
        return SourceFail("a part needs a name and a style", pError);
    if (std::find_if(std::begin(styles), std::end(styles), [&](const char* s) { return pOut->mStyle == s; }) ==
        std::end(styles))
        return SourceFail("unknown style \"" + pOut->mStyle + "\"", pError);
    // Set before the options are read, so an octave= on the line still overrides the lower default
    // of the bass styles.
    if (pOut->mStyle == "bass8" || pOut->mStyle == "bass4")
        pOut->mOctave = 2;
    std::string word;
    while (rest >> word) {
        const size_t eq = word.find('=');
        f64 v = 0;
        // Options take whole numbers only, and since ParseSourceNumber knows no sign, a negative
        // value fails here already.
        if (eq == std::string::npos || !ParseSourceNumber(word.substr(eq + 1), &v) || v != std::floor(v))
            return SourceFail("bad option \"" + word + "\"", pError);
        const std::string key = word.substr(0, eq);
        const f64 top = key == "program" ? 127 : key == "octave" ? 7 : 127;
        if (v < (key == "octave" ? 1 : 0) || v > top)
            return SourceFail(key + " out of range", pError);
        if (key == "program")
            pOut->mProgram = static_cast<u8>(v);
        else if (key == "volume")
            pOut->mVolume = static_cast<u8>(v);
        else if (key == "pan")
            pOut->mPan = static_cast<u8>(v);
        else if (key == "reverb")
            pOut->mReverb = static_cast<u8>(v);
        else if (key == "velocity")
            pOut->mVelocity = static_cast<u8>(std::max(1.0, v));
        else if (key == "octave")
            pOut->mOctave = static_cast<s32>(v);
        else
            return SourceFail("unknown option \"" + key + "\"", pError);
    }
    return true;
}

// A melody's bars between "|" marks (and the last of the line) hold 16 sixteenths each.
bool ParseMelody(std::istringstream& rest, Melody* pOut, std::string* pError)
{
    std::string word;
    u32 bar = 0, bars = 1;
    // Closes a bar at each "|" and at the end of the line. An empty bar is accepted and adds no
    // time, so marks at the start or end of a line do no harm.
    const auto barDone = [&] {
        if (bar == 16 || bar == 0) {
            bar = 0;
            ++bars;
            return true;
        }
        return SourceFail("bar " + std::to_string(bars) + " of the line holds " + std::to_string(bar) + " sixteenths",
                    pError);
    };
    while (rest >> word) {
        if (word == "|") {
            if (!barDone())
                return false;
            continue;
        }
        const size_t slash = word.find('/');
        f64 steps = 0;
        if (slash == std::string::npos || !ParseSourceNumber(word.substr(slash + 1), &steps) || steps < 1 ||
            steps > 64 || steps != std::floor(steps))
            return SourceFail("bad note \"" + word + "\" (NOTE/SIXTEENTHS)", pError);
        Melody::Note n;
        n.mSteps = static_cast<u32>(steps);
        const std::string name = word.substr(0, slash);
        // A rest keeps the key at -1 but still counts its sixteenths towards the bar.
        if (name != "r" && !ParseKey(name, &n.mKey))
            return SourceFail("bad note \"" + word + "\"", pError);
        // Notes are appended, so several melody lines for the same part and section continue one
        // another.
        pOut->mNotes.push_back(n);
        bar += n.mSteps;
    }
    return barDone();
}

bool ParseDrums(std::istringstream& rest, DrumBar* pOut, std::string* pError)
{
    // General MIDI drum keys; 36, 38 and 49 are also written out in Arranger::Drums, so changes
    // here must be matched there.
    static const std::map<std::string, u8> kit = {{"kick", 36}, {"snare", 38}, {"clap", 39},  {"hat", 42},
                                                  {"openhat", 46}, {"tom", 45}, {"crash", 49}, {"ride", 51},
                                                  {"tamb", 54}};
    std::string word;
    while (rest >> word) {
        const size_t eq = word.find('=');
        // Without a '=' the whole word is looked up and the steps stay empty, which the length
        // check then refuses.
        const auto it = kit.find(word.substr(0, std::min(eq, word.size())));
        const std::string steps = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (it == kit.end() || steps.size() != 16 || steps.find_first_not_of("xXo.") != std::string::npos)
            return SourceFail("bad drum line \"" + word + "\" (PIECE= and 16 of x X o .)", pError);
        pOut->mPieces.emplace_back(it->second, steps);
    }
    return true;
}

// One line of a score: a '#' that opens a word starts a comment (one inside a word is a sharp).
bool ReadLine(const std::string& kind, std::istringstream& rest, ScoreText* pOut, std::string* pError)
{
    std::string name, part;
    // The lower limit also matters to ReadScore, which takes a tempo of 0 to mean that no tempo
    // line was read.
    if (kind == "tempo")
        return ((rest >> pOut->mTempo) && pOut->mTempo >= 30 && pOut->mTempo <= 300) ||
               SourceFail("tempo is 30 to 300 beats a minute", pError);
    if (kind == "section")
        return (rest >> name) && ParseSection(rest, &pOut->mSections[name], pError);
    if (kind == "form") {
        // Names are only collected here; whether the sections exist is checked once everything has
        // been read. Further form lines continue the first.
        while (rest >> name)
            pOut->mForm.push_back(name);
        return true;
    }
    if (kind == "part") {
        pOut->mParts.emplace_back();
        return ParsePart(rest, &pOut->mParts.back(), pError);
    }
    if (kind == "melody")
        return ((rest >> part >> name) || SourceFail("a melody needs a part and a section", pError)) &&
               ParseMelody(rest, &pOut->mMelodies[{part, name}], pError);
    if (kind == "drums")
        return ((rest >> name) || SourceFail("drums need a section", pError)) && ParseDrums(rest, &pOut->mDrums[name], pError);
    return SourceFail("unknown line \"" + kind + "\"", pError);
}

bool ReadText(const std::string& text, ScoreText* pOut, std::string* pError)
{
    std::istringstream lines(text);
    std::string line;
    for (u32 number = 1; std::getline(lines, line); ++number) {
        // Only a '#' at the start or after white space cuts the line, so "f#5 # lead" keeps its
        // first word. SourceWords is not used because it would cut inside the note.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        std::string kind, why;
        // Blank and comment lines are skipped but still counted, so reported numbers match the
        // text.
        if (!(words >> kind))
            continue;
        if (!ReadLine(kind, words, pOut, &why))
            return SourceFail("line " + std::to_string(number) + ": " + why, pError);
    }
    return true;
}

// ---- Arranging ---------------------------------------------------------------------------------------------------

class Arranger {
public:
    explicit Arranger(std::vector<ScoreNote>* pNotes) : mpNotes(pNotes) {}

    void Note(const ScorePart& p, u32 start, u32 length, s32 key, s32 velocity)
    {
        // Notes moved out of the MIDI range by octave or chord tone are dropped without an error.
        if (key < 0 || key > 127 || length == 0)
            return;
        mpNotes->push_back({start, length, p.mChannel, static_cast<u8>(key),
                            static_cast<u8>(std::clamp(velocity, 1, 127))});
    }
    // The key of a chord tone: tone i of the chord, going up an octave past the last.
    static s32 Tone(const Chord& c, s32 octave, size_t i)
    {
        const size_t n = c.mTones.size();
        // For a C major chord at octave 4, tones 0 to 2 are 60, 64 and 67, and tone 3 starts over
        // an octave higher at 72. Each quality has at least two tones, so n is never 0.
        return (octave + 1) * 12 + c.mRoot + c.mTones[i % n] + 12 * static_cast<s32>(i / n);
    }
    // Louder on the beat, loudest on the bar's first.
    static s32 Accent(const ScorePart& p, u32 tick)
    {
        // Ticks count from the start of the piece, and this finds the bar's first beat only
        // because every section is a whole number of bars long.
        return p.mVelocity + (tick % kScoreTicksPerBar == 0 ? 10 : tick % kScoreTicksPerBeat == 0 ? 4 : -6);
    }

    void Chords(const ScorePart& p, u32 at, const ChordSpan& s)
    {
        const u32 start = at + s.mStart, end = start + s.mLength;
        const Chord& c = s.mChord;
        if (p.mStyle == "pad") {
            // Every tone is held for the span less a quarter of a sixteenth, so a tone shared with
            // the next chord is released before it is struck again.
            for (size_t i = 0; i < c.mTones.size(); ++i)
                Note(p, start, s.mLength - kTicksPerStep / 4, Tone(c, p.mOctave, i), p.mVelocity);
        } else if (p.mStyle == "bass8" || p.mStyle == "bass4") {
            // Semitones above the root for bass4: root, fifth, octave, fifth. The walk starts
            // again with each chord, while bass8 stays on the root.
            static const s32 walk[] = {0, 7, 12, 7};
            const u32 step = p.mStyle == "bass8" ? kScoreTicksPerBeat / 2 : kScoreTicksPerBeat;
            for (u32 t = start, i = 0; t < end; t += step, ++i) {
                const s32 base = (p.mOctave + 1) * 12 + c.mRoot;
                Note(p, t, step * 7 / 8, base + (p.mStyle == "bass4" ? walk[i % 4] : 0), Accent(p, t));
            }
        } else if (p.mStyle == "arp8" || p.mStyle == "arp16") {
            const u32 step = p.mStyle == "arp8" ? kScoreTicksPerBeat / 2 : kScoreTicksPerBeat / 4;
            const size_t n = c.mTones.size();
            for (u32 t = start, i = 0; t < end; t += step, ++i) {
                // Up through two octaves of the chord and back down.
                const size_t span = 2 * n, at2 = i % (2 * span - 2);
                const size_t k = at2 < span ? at2 : 2 * span - 2 - at2;
                Note(p, t, step, Tone(c, p.mOctave, k), Accent(p, t));
            }
        } else if (p.mStyle == "stabs") {
            // Starts half a beat in and moves by whole beats, so the chords fall between the
            // beats.
            for (u32 t = start + kScoreTicksPerBeat / 2; t < end; t += kScoreTicksPerBeat)
                for (size_t i = 0; i < c.mTones.size(); ++i)
                    Note(p, t, kScoreTicksPerBeat / 4, Tone(c, p.mOctave, i), p.mVelocity);
        }
    }

    void Line(const ScorePart& p, u32 at, const Melody& m, u32 sectionTicks)
    {
        u32 t = at;
        for (const Melody::Note& n : m.mNotes) {
            const u32 length = n.mSteps * kTicksPerStep;
            // The first note or rest that would run past the section ends the melody there, so
            // nothing spills into the next section. A shorter melody leaves silence.
            if (t + length > at + sectionTicks)
                break;
            if (n.mKey >= 0)
                Note(p, t, length - kTicksPerStep / 4, n.mKey + 12 * (p.mOctave - 4), Accent(p, t));
            t += length;
        }
    }

    // The section's drum bar in every bar; the entry opens with a crash and its last beat is a snare fill.
    void Drums(const ScorePart& p, u32 at, u32 bars, const DrumBar& d)
    {
        for (u32 b = 0; b < bars; ++b) {
            const bool last = b + 1 == bars;
            for (const auto& [key, steps] : d.mPieces)
                for (u32 i = 0; i < 16; ++i) {
                    // In the last bar only the kick goes on through the last beat, which makes
                    // room for the fill. A section of one bar gets both the fill and the opening
                    // crash.
                    if (steps[i] == '.' || (last && i >= 12 && key != 36))
                        continue;
                    // The strengths are for a part velocity of 96 and scale with it: at 48, 'X'
                    // gives 60. Note caps whatever rises above 127.
                    const s32 v = steps[i] == 'X' ? 120 : steps[i] == 'o' ? 64 : 96;
                    Note(p, at + b * kScoreTicksPerBar + i * kTicksPerStep, kTicksPerStep, key,
                         v * p.mVelocity / 96);
                }
            if (last)
                for (u32 i = 12; i < 16; ++i)
                    Note(p, at + b * kScoreTicksPerBar + i * kTicksPerStep, kTicksPerStep, 38,
                         (70 + 12 * static_cast<s32>(i - 12)) * p.mVelocity / 96);
        }
        Note(p, at, kScoreTicksPerBeat, 49, 110 * p.mVelocity / 96);
    }

private:
    std::vector<ScoreNote>* mpNotes;
};

// MIDI files store numbers with the highest byte first: 0x1234 in two bytes is 0x12, 0x34.
void PutBE(std::vector<u8>& out, u32 value, u32 bytes)
{
    for (u32 i = bytes; i-- > 0;)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

// Writes MIDI's variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last. The groups are found lowest first and so written in reverse; 480 is 3 *
// 128 + 96 and becomes 0x83 0x60. Five bytes hold any 32-bit value, and 0 still writes one byte.
void PutVarLen(std::vector<u8>& out, u32 value)
{
    u8 bytes[5];
    u32 n = 0;
    do {
        bytes[n++] = static_cast<u8>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n-- > 0)
        out.push_back(static_cast<u8>(bytes[n] | (n > 0 ? 0x80 : 0)));
}

} // namespace

bool ReadScore(const std::string& text, Score* pOut, std::string* pError)
{
    ScoreText src;
    if (!ReadText(text, &src, pError))
        return false;
    if (src.mTempo == 0)
        return SourceFail("no tempo", pError);
    if (src.mForm.empty() || src.mParts.empty())
        return SourceFail("a score needs a form and at least one part", pError);
    u8 channel = 0;
    for (ScorePart& p : src.mParts) {
        // All drum parts share the one drum channel and take none of the others.
        if (p.mStyle == "drums") {
            p.mChannel = kDrumChannel;
            continue;
        }
        // Channel 9 is passed over, which leaves 0 to 8 and 10 to 15 for 15 other parts; a
        // sixteenth would get 16 and is refused.
        if (channel == kDrumChannel)
            ++channel;
        if (channel > 15)
            return SourceFail("more than 15 parts besides the drums", pError);
        p.mChannel = channel++;
    }
    for (const auto& entry : src.mMelodies) {
        const std::string& part = entry.first.first;
        const std::string& section = entry.first.second;
        if (src.mSections.count(section) == 0)
            return SourceFail("melody over an unknown section \"" + section + "\"", pError);
        if (std::none_of(src.mParts.begin(), src.mParts.end(), [&](const ScorePart& p) { return p.mName == part; }))
            return SourceFail("melody of an unknown part \"" + part + "\"", pError);
    }
    *pOut = Score{};
    pOut->mTempo = src.mTempo;
    pOut->mParts = src.mParts;
    Arranger arrange(&pOut->mNotes);
    u32 at = 0;
    for (const std::string& name : src.mForm) {
        const auto section = src.mSections.find(name);
        // The form is checked as it is walked, so on false *pOut may already hold the notes of
        // earlier sections and must not be used.
        if (section == src.mSections.end())
            return SourceFail("the form names an unknown section \"" + name + "\"", pError);
        const Section& s = section->second;
        for (const ScorePart& p : src.mParts) {
            if (p.mStyle == "melody") {
                const auto m = src.mMelodies.find({p.mName, name});
                // A melody part without a tune for this section is simply silent in it, and so are
                // drums without a drum line.
                if (m != src.mMelodies.end())
                    arrange.Line(p, at, m->second, s.mBars * kScoreTicksPerBar);
            } else if (p.mStyle == "drums") {
                const auto d = src.mDrums.find(name);
                if (d != src.mDrums.end())
                    arrange.Drums(p, at, s.mBars, d->second);
            } else {
                for (const ChordSpan& span : s.mSpans)
                    arrange.Chords(p, at, span);
            }
        }
        at += s.mBars * kScoreTicksPerBar;
        pOut->mBars += s.mBars;
    }
    // Notes were added part by part within each section. The stable sort puts them in time order
    // and keeps the order of the parts among notes that start together.
    std::stable_sort(pOut->mNotes.begin(), pOut->mNotes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.mStart < b.mStart; });
    return true;
}

std::vector<u8> WriteScoreMidi(const Score& score, u32 tailBars)
{
    struct Event {
        u32 mTick;
        u32 mOrder;  // note-offs before anything else at a tick
        std::vector<u8> mBytes;
    };
    std::vector<Event> events;
    // MIDI gives the tempo as microseconds for each beat: 120 beats a minute is 500000. Even the
    // slowest tempo read, 30, gives 2000000, which fits the event's three bytes.
    const u32 microsPerBeat = static_cast<u32>(std::lround(60e6 / score.mTempo));
    events.push_back({0, 1, {0xFF, 0x51, 0x03, u8(microsPerBeat >> 16), u8(microsPerBeat >> 8), u8(microsPerBeat)}});
    for (const ScorePart& p : score.mParts) {
        const u8 c = p.mChannel;
        if (c != kDrumChannel)
            events.push_back({0, 1, {u8(0xC0 | c), p.mProgram}});
        // Controllers 7, 10 and 91 are volume, pan and reverb send. The cap at 127 keeps the top
        // bit clear, since a set one would mark a status byte.
        events.push_back({0, 1, {u8(0xB0 | c), 7, std::min<u8>(p.mVolume, 127)}});
        events.push_back({0, 1, {u8(0xB0 | c), 10, std::min<u8>(p.mPan, 127)}});
        events.push_back({0, 1, {u8(0xB0 | c), 91, std::min<u8>(p.mReverb, 127)}});
    }
    for (const ScoreNote& n : score.mNotes) {
        // Note-ons get order 2, after the setup events of tick 0 and after any note-off at the
        // same tick, so a repeated key is released before it is struck again.
        events.push_back({n.mStart, 2, {u8(0x90 | n.mChannel), n.mKey, n.mVelocity}});
        events.push_back({n.mStart + n.mLength, 0, {u8(0x80 | n.mChannel), n.mKey, 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.mTick != b.mTick ? a.mTick < b.mTick : a.mOrder < b.mOrder;
    });
    std::vector<u8> track;
    u32 now = 0;
    for (const Event& e : events) {
        // Each event stores the ticks since the one before; the sort above keeps this difference
        // from going below zero.
        PutVarLen(track, e.mTick - now);
        now = e.mTick;
        track.insert(track.end(), e.mBytes.begin(), e.mBytes.end());
    }
    const u32 end = (score.mBars + tailBars) * kScoreTicksPerBar;
    // The end mark waits for the tail bars, giving the last notes time to ring out. If an event
    // lies later still, the mark follows it at once.
    PutVarLen(track, end > now ? end - now : 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<u8> out = {'M', 'T', 'h', 'd'};
    PutBE(out, 6, 4);
    PutBE(out, 0, 2);  // format 0: one track
    PutBE(out, 1, 2);
    PutBE(out, kScoreTicksPerBeat, 2);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // A track's length comes before its bytes, which is why the track is built on its own first.
    PutBE(out, static_cast<u32>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

u32 ScoreLoopFrames(const Score& score, u32 rate)
{
    // Four beats a bar: 8 bars at 120 beats a minute are 16 seconds, or 768000 frames at a rate of
    // 48000.
    return static_cast<u32>(std::lround(score.mBars * 4 * 60.0 / score.mTempo * rate));
}

std::vector<s16> FoldLoop(const std::vector<s16>& render, u32 channels, u32 loopFrames, f64 peak)
{
    // Counted in samples, so it is a multiple of channels and folding keeps left and right apart:
    // with 4 stereo frames, sample 9 lands on sample 1, both on the right.
    const size_t loop = size_t(loopFrames) * channels;
    // Summed as floating point, since tail and beginning together may exceed 16 bits until they
    // are scaled.
    std::vector<f64> sum(loop, 0.0);
    for (size_t i = 0; i < render.size(); ++i)
        sum[i % std::max<size_t>(loop, 1)] += render[i];
    f64 top = 0;
    for (f64 v : sum)
        top = std::max(top, std::abs(v));
    // Scales the loudest sample to peak, where 1 is full range, raising quiet renders as well as
    // lowering loud ones. Silence gets scale 0 instead of a division by zero.
    const f64 scale = top > 0 ? peak * 32767.0 / top : 0.0;
    std::vector<s16> out(loop);
    for (size_t i = 0; i < loop; ++i)
        out[i] = static_cast<s16>(std::clamp(std::lround(sum[i] * scale), -32768l, 32767l));
    return out;
}
