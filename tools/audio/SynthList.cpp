// The sound list's reader and the synthesiser.
#include "tools/audio/SynthList.h"

#include "tools/audio/AudioSourceText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <sstream>

namespace {

// "with=NAME[*GAIN][@SECONDS]": a sound above, mixed in at that gain after that delay.
bool Layer(SynthSound& s, const std::string& value, const SynthList& list, std::string* pError)
{
    SynthLayer layer;
    const size_t at = value.find('@'), times = value.find('*');
    const std::string name = value.substr(0, std::min(at, times));
    if (times != std::string::npos &&
        (!ParseSourceNumber(value.substr(times + 1, at > times ? at - times - 1 : std::string::npos), &layer.mGain) ||
         layer.mGain <= 0 || layer.mGain > 4))
        return SourceFail("a layer's gain is above 0 and at most 4: with=" + value, pError);
    if (at != std::string::npos &&
        (!ParseSourceNumber(value.substr(at + 1, times > at ? times - at - 1 : std::string::npos), &layer.mDelay) ||
         layer.mDelay > 10))
        return SourceFail("a layer's delay is 0 to 10 seconds: with=" + value, pError);
    // The list holds just the sounds read so far, and Sound() appends its own sound last, so a mix
    // can't name itself or a later sound. That is what keeps RenderMix's recursion finite.
    const auto found = std::find_if(list.mSounds.begin(), list.mSounds.end(),
                                    [&](const SynthSound& x) { return x.mName == name; });
    if (found == list.mSounds.end())
        return SourceFail("no sound " + name + " above", pError);
    // The layer takes a full copy of the sound, so it doesn't depend on the list's vector, which
    // may move its elements as it grows.
    layer.mSound = *found;
    s.mLayers.push_back(layer);
    return true;
}

// "notes=F/F/...": 1 to 16 pitches in Hz.
bool Notes(SynthSound& s, const std::string& value, std::string* pError)
{
    std::istringstream parts(value);
    std::string part;
    // A second notes= on the same line replaces the first, whereas each with= adds a layer.
    s.mNotes.clear();
    while (std::getline(parts, part, '/')) {
        f64 hz = 0;
        // The size is tested before the push, so the 17th pitch is the one refused.
        if (!ParseSourceNumber(part, &hz) || hz < 20 || hz > 12000 || s.mNotes.size() == 16)
            return SourceFail("notes are 1 to 16 pitches of 20 to 12000 Hz, with '/' between them", pError);
        s.mNotes.push_back(hz);
    }
    // An empty value never enters the loop and is caught here.
    return !s.mNotes.empty() || SourceFail("notes are 1 to 16 pitches", pError);
}

// One "key=value" option of a sound line.
bool Option(SynthSound& s, const std::string& word, const SynthList& list, std::string* pError)
{
    // The one option without a value; another word without '=' gets an empty value below.
    if (word == "loop") {
        s.mLoop = true;
        return true;
    }
    const size_t eq = word.find('=');
    const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
    // Options whose values are text have to be handled before the number is parsed, or they would
    // be refused as bad numbers.
    if (key == "with")
        return Layer(s, value, list, pError);
    if (key == "notes")
        return Notes(s, value, pError);
    if (key == "vowel") {
        if (value.empty() || value.size() > 2 || value.find_first_not_of("aeiou") != std::string::npos)
            return SourceFail("vowel is one or two of a, e, i, o, u", pError);
        s.mVowel = value;
        return true;
    }
    if (key == "wave") {
        if (value == "sine" || value == "square" || value == "saw") {
            s.mWave = value == "sine" ? SynthSound::Sine : value == "square" ? SynthSound::Square : SynthSound::Saw;
            return true;
        }
        return SourceFail("wave is sine, square or saw", pError);
    }
    f64 v = 0;
    if (!ParseSourceNumber(value, &v))
        return SourceFail("bad option '" + word + "'", pError);
    struct Range {
        const char* mpKey;
        f64 SynthSound::*mField;
        f64 mMin, mMax;
    };
    // A plain f64 option needs just a row here: its key, the field it sets and the inclusive
    // limits. The limit of low stays under 1 because the filter feeds in 1 - low of each new
    // sample; at 1 nothing would get through. These limits hold for the value as written, before a
    // speaker scales it.
    static const Range ranges[] = {
        {"freq", &SynthSound::mFreq, 20, 12000},     {"to", &SynthSound::mTo, 20, 12000},
        {"low", &SynthSound::mLow, 0, 0.999},        {"level", &SynthSound::mLevel, 0.01, 1},
        {"attack", &SynthSound::mAttack, 0, 10},     {"decay", &SynthSound::mDecay, 0, 10},
        {"click", &SynthSound::mClick, 0, 1},        {"talkers", &SynthSound::mTalkers, 0, 200},
        {"cheers", &SynthSound::mCheers, 0, 200},    {"boos", &SynthSound::mBoos, 0, 200},
        {"whistles", &SynthSound::mWhistles, 0, 50}, {"claps", &SynthSound::mClaps, 0, 2000},
        {"swell", &SynthSound::mSwell, 0, 1},        {"trill", &SynthSound::mTrill, 1, 200},
        {"band", &SynthSound::mBand, 0, 12000},      {"width", &SynthSound::mWidth, 0, 12000},
        {"crackle", &SynthSound::mCrackle, 0, 20000}, {"trem", &SynthSound::mTrem, 0, 200},
        {"depth", &SynthSound::mDepth, 0, 1},        {"vib", &SynthSound::mVib, 0, 50},
        {"vibdepth", &SynthSound::mVibDepth, 0, 0.5}, {"rough", &SynthSound::mRough, 0, 1},
        {"throat", &SynthSound::mThroat, 0.3, 3},
    };
    for (const Range& r : ranges)
        if (key == r.mpKey) {
            if (v < r.mMin || v > r.mMax)
                return SourceFail(key + " must be from " + std::to_string(r.mMin) + " to " + std::to_string(r.mMax),
                            pError);
            s.*r.mField = v;
            return true;
        }
    // The rate is kept out of the table because its field is a u32 and must be whole.
    if (key == "rate") {
        if (v < 4000 || v > 48000 || v != std::floor(v))
            return SourceFail("rate must be a whole 4000 to 48000", pError);
        s.mRate = static_cast<u32>(v);
        return true;
    }
    return SourceFail("unknown option '" + key + "'", pError);
}

// The speaker's voice on a sound it says.
void Speak(SynthSound& s, const SynthSpeaker& who)
{
    // The name changes before Sound() looks for duplicates, so one "say" line gives every speaker
    // a distinct sound. It also changes the seed that NameSeed() makes, so two speakers' noises
    // differ.
    s.mName = who.mName + "_" + s.mName;
    // For a noise mTo is the end of the band's slide, not a pitch, so it scales with the throat
    // like the band itself. A 0 that means "none" stays 0 under these products.
    if (s.mKind == SynthSound::Noise) {
        s.mBand *= who.mThroat;
        s.mTo *= who.mThroat;
        s.mWidth *= who.mThroat;
        s.mTrem *= who.mPitch;
        return;
    }
    s.mFreq *= who.mPitch;
    s.mTo *= who.mPitch;
    for (f64& hz : s.mNotes)
        hz *= who.mPitch;
    // A tone has no throat or breath, so it takes the speaker's pitch and nothing more.
    if (s.mKind != SynthSound::Voice)
        return;
    s.mThroat *= who.mThroat;
    // Scaling could carry the roughness past its range, as 0.5 times 3 would, so it is held at 1.
    s.mRough = std::min(1.0, s.mRough * who.mRough);
    if (who.mSquare)
        s.mWave = SynthSound::Square;
    if (who.mTrem > 0) {
        s.mTrem = who.mTrem;
        s.mDepth = who.mDepth;
    }
}

// "sound NAME KIND SECONDS OPTION...", or said by `pWho` ("say ...", one sound per speaker).
bool Sound(const std::vector<std::string>& w, SynthList& list, const SynthSpeaker* pWho, std::string* pError)
{
    SynthSound s;
    // The order must match SynthSound::Kind, because the place of the word found here is cast to
    // the enum below.
    static const char* const kinds[] = {"tone", "noise", "crowd", "whistle", "voice", "bell", "mix"};
    const auto kind = std::find(std::begin(kinds), std::end(kinds), w.size() > 2 ? w[2] : std::string());
    // The word count is tested first, which keeps w[3] from being read on a short line.
    if (w.size() < 4 || kind == std::end(kinds) || !ParseSourceNumber(w[3], &s.mSeconds) || s.mSeconds < 0.01 ||
        s.mSeconds > 10)
        return SourceFail("sound needs a name, a kind (tone, noise, crowd, whistle, voice, bell or mix) and 0.01 to "
                          "10 seconds", pError);
    s.mName = w[1];
    s.mKind = static_cast<SynthSound::Kind>(kind - std::begin(kinds));
    for (size_t i = 4; i < w.size(); ++i)
        if (!Option(s, w[i], list, pError))
            return false;
    // The speaker is applied after all options are read and before the checks below, so those see
    // the final name and the scaled pitches.
    if (pWho != nullptr) {
        if (s.mKind != SynthSound::Voice && s.mKind != SynthSound::Tone && s.mKind != SynthSound::Noise)
            return SourceFail("a said sound is a voice, a tone or a noise", pError);
        Speak(s, *pWho);
    }
    for (const SynthSound& other : list.mSounds)
        if (other.mName == s.mName)
            return SourceFail("sound " + s.mName + " is named twice", pError);
    // The highest frequency asked for, whether a fixed pitch, a slide's end, a noise's band or a
    // note. At the default rate of 16000 Hz, 8000 is refused and 7999 passes; from half the rate
    // upwards a pitch would fold back to a lower one.
    const f64 highest = std::max({s.mFreq, s.mTo, s.mBand, s.mNotes.empty() ? 0.0 : *std::max_element(
                                                              s.mNotes.begin(), s.mNotes.end())});
    if (highest * 2 >= s.mRate)
        return SourceFail("a tone must stay below half the rate", pError);
    // The end of a loop runs straight into its start, so a pitch that differs between the two
    // would jump at each repeat.
    if (s.mLoop && (s.mTo != 0 || !s.mNotes.empty()))
        return SourceFail("a looping sound cannot slide or change its note", pError);
    // True when exactly one side holds, so it refuses both a mix without layers and layers on
    // another kind.
    if ((s.mKind == SynthSound::Mix) != !s.mLayers.empty())
        return SourceFail("a mix, and only a mix, has layers (with=NAME)", pError);
    if (s.mKind == SynthSound::Crowd && s.mTalkers + s.mCheers + s.mBoos + s.mWhistles + s.mClaps == 0)
        return SourceFail("a crowd needs talkers, cheers, boos, whistles or claps", pError);
    // Sounds are only ever appended, which keeps the indices stored in SynthList::Use valid.
    list.mSounds.push_back(s);
    return true;
}

// "speaker NAME OPTION...": pitch=, throat=, rough= (scales), wave=square|saw, trem= and depth=.
bool Speaker(const std::vector<std::string>& w, SynthList& list, std::string* pError)
{
    // Names are lower case because SoundFor() lowers the text it takes from a define before it
    // looks for the speaker's sound.
    if (w.size() < 2 || w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return SourceFail("speaker needs a name of lower-case letters and digits", pError);
    for (const SynthSpeaker& other : list.mSpeakers)
        if (other.mName == w[1])
            return SourceFail("speaker " + w[1] + " is named twice", pError);
    SynthSpeaker who{w[1]};
    for (size_t i = 2; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        const std::string key = w[i].substr(0, eq), value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        f64 v = 0;
        // A wave with another value falls through to the field lookup, finds no field and fails
        // there.
        if (key == "wave" && (value == "square" || value == "saw")) {
            who.mSquare = value == "square";
            continue;
        }
        f64* field = key == "pitch" ? &who.mPitch : key == "throat" ? &who.mThroat : key == "rough" ? &who.mRough
                     : key == "trem" ? &who.mTrem : key == "depth" ? &who.mDepth : nullptr;
        const f64 most = key == "trem" ? 200 : key == "depth" ? 1 : 3;
        // The null test comes first, so an unknown key fails before its value is parsed. Zero is
        // accepted for depth alone.
        if (field == nullptr || !ParseSourceNumber(value, &v) || v > most || (v <= 0 && key != "depth"))
            return SourceFail("a speaker has pitch=, throat= and rough= (above 0, at most 3), wave=square|saw, "
                              "trem= (Hz) and depth= (0-1): not '" + w[i] + "'", pError);
        *field = v;
    }
    // A speaker says just the "say" lines below it, since those go through the speakers known at
    // that moment.
    list.mSpeakers.push_back(who);
    return true;
}

// "use PATTERN SOUND"; a '*' in SOUND stands for what the pattern's first '*' matches, in lower case.
bool UseLine(const std::vector<std::string>& w, SynthList& list, std::string* pError)
{
    const bool spoken = w[2].find('*') != std::string::npos;
    if (spoken && w[1].find('*') == std::string::npos)
        return SourceFail("a sound named with '*' needs a '*' in the pattern", pError);
    // For a name with '*' this proves that at least one sound above fits the form. SoundFor()
    // later builds the exact name from the define and doesn't use the index stored for such a use.
    const auto s = std::find_if(list.mSounds.begin(), list.mSounds.end(), [&](const SynthSound& x) {
        return spoken ? MatchPattern(w[2], x.mName) : x.mName == w[2];
    });
    if (s == list.mSounds.end())
        return SourceFail("no sound " + w[2] + " above", pError);
    list.mUses.push_back({w[1], static_cast<size_t>(s - list.mSounds.begin()), spoken ? w[2] : std::string()});
    return true;
}

// Runs one statement, already split into words and with its braces expanded, against the list
// built so far. Order matters: layers, uses and "say" lines look up what earlier statements added.
// A line without words is accepted.
bool Statement(const std::vector<std::string>& w, SynthList& list, std::string* pError)
{
    if (w.empty())
        return true;
    if (w[0] == "sound")
        return Sound(w, list, nullptr, pError);
    if (w[0] == "speaker")
        return Speaker(w, list, pError);
    if (w[0] == "say") {
        if (list.mSpeakers.empty())
            return SourceFail("say needs a speaker above", pError);
        for (const SynthSpeaker& who : list.mSpeakers)
            if (!Sound(w, list, &who, pError))
                return false;
        return true;
    }
    // The word count is checked here because UseLine() indexes the pattern and the sound without a
    // test of its own.
    if (w[0] != "use" || w.size() != 3)
        return SourceFail("expected 'sound NAME KIND SECONDS ...', 'speaker NAME ...', 'say NAME KIND SECONDS ...' "
                          "or 'use PATTERN SOUND'", pError);
    return UseLine(w, list, pError);
}

// What the first '*' of `pattern` stands for in `text`, the shortest that lets the rest match.
bool FirstStar(const std::string& pattern, const std::string& text, std::string* pOut)
{
    const size_t star = pattern.find('*');
    // The text before the star must match literally; a text shorter than that compares unequal and
    // fails.
    if (star == std::string::npos || text.compare(0, star, pattern, 0, star) != 0)
        return false;
    // Tries longer and longer pieces until the remainder fits. With the pattern "VOICE_*_HIT" and
    // the text "VOICE_ROBO_HIT" the star is at 6, and n = 4 is the first to leave "_HIT", so the
    // result is "ROBO". The piece may be empty.
    for (size_t n = 0; star + n <= text.size(); ++n)
        if (MatchPattern(pattern.substr(star + 1), text.substr(star + n))) {
            *pOut = text.substr(star, n);
            return true;
        }
    return false;
}

// The same noise every run: xorshift32 seeded from the sound's name.
u32 NameSeed(const std::string& name)
{
    // The 32-bit FNV-1a hash, which wraps on overflow. Renaming a sound therefore changes its
    // noise.
    u32 h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // Xorshift never leaves a zero state, so a zero hash is replaced.
    return h != 0 ? h : 1;
}

} // namespace

u32 SynthSound::SampleCount() const
{
    // For a sound that passed the reader this lies between 40 (0.01 s at 4000 Hz) and 480000 (10 s
    // at 48000 Hz), so the renderers can divide by it.
    return static_cast<u32>(std::lround(mSeconds * mRate));
}

s32 SynthList::SoundFor(const std::string& define) const
{
    // The order of the uses decides: a narrow pattern must stand above a broad one that also
    // matches.
    for (const Use& u : mUses) {
        if (!MatchPattern(u.mPattern, define))
            continue;
        std::string who;
        if (u.mSpoken.empty())
            return static_cast<s32>(u.mSound);
        if (!FirstStar(u.mPattern, define, &who))
            continue;
        // With "use VOICE_*_HIT *_grunt", the define VOICE_ROBO_HIT gives "robo" and so the name
        // "robo_grunt". If no sound has that name the loop goes on, and a later use can supply a
        // general one.
        std::transform(who.begin(), who.end(), who.begin(), [](unsigned char c) { return std::tolower(c); });
        const size_t star = u.mSpoken.find('*');
        const std::string name = u.mSpoken.substr(0, star) + who + u.mSpoken.substr(star + 1);
        for (size_t i = 0; i < mSounds.size(); ++i)
            if (mSounds[i].mName == name)
                return static_cast<s32>(i);
    }
    return -1;
}

// Replaces whatever *pOut held. Each line loses its '#' comment, is expanded into one or more
// statements and runs them in order, stopping at the first that fails. After a failure *pOut still
// holds what was read up to then, so it is no use to the caller.
bool ReadSynthList(const std::string& text, SynthList* pOut, std::string* pError)
{
    *pOut = {};
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in the message is the line's place in
    // the text.
    for (u32 number = 1; std::getline(lines, line); ++number) {
        std::vector<std::string> expanded;
        std::string why;
        bool ok = ExpandBraces(line.substr(0, line.find('#')), &expanded, &why);
        for (size_t i = 0; ok && i < expanded.size(); ++i)
            ok = Statement(SourceWords(expanded[i]), *pOut, &why);
        if (!ok) {
            *pError = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (pOut->mSounds.empty()) {
        *pError = "no sounds";
        return false;
    }
    return true;
}

namespace {

// A looping sound's rate of anything periodic, made whole cycles over the loop so that it joins without a step.
f64 WholeCycles(f64 hz, u32 n, u32 rate)
{
    // n * hz / rate is the number of cycles in the loop. For 443 Hz over 1600 samples at 16000 Hz
    // that is 44.3, which becomes 44 and so 440 Hz. At least one cycle is kept: 3 Hz over the same
    // loop becomes 10 Hz, not 0.
    return std::max(1.0, std::round(n * hz / rate)) * rate / n;
}

// A noise: a hiss, or sparse clicks of random strength, darkened by mLow and through the band when given.
std::vector<f64> RenderNoise(const SynthSound& s, u32 n)
{
    // All draws come from this one sequence, so adding, dropping or reordering a draw changes
    // every later sample of the noise.
    SynthRandom random{NameSeed(s.mName)};
    std::vector<f64> wave(n);
    f64 y = 0, y1 = 0, y2 = 0;
    for (u32 i = 0; i < n; ++i) {
        f64 x = random.Signed();
        if (s.mCrackle > 0)
            x = random.Next() < s.mCrackle / s.mRate ? (x < 0 ? -1 : 1) * random.Between(0.3, 1.0) : 0.0;
        // A one-pole low-pass; with mLow at 0 the sample passes unchanged.
        y = s.mLow * y + (1 - s.mLow) * x;
        wave[i] = y;
        if (s.mBand > 0) {  // a two-pole band-pass whose centre slides
            const f64 centre = s.mTo > 0 ? s.mBand + (s.mTo - s.mBand) * i / n : s.mBand;
            // Without a width of its own, the band narrows or widens along with its sliding
            // centre.
            const f64 width = s.mWidth > 0 ? s.mWidth : centre / 2;
            // The width sets how slowly the filter rings out: 1000 Hz at 16000 Hz gives r of about
            // 0.82. The width is above 0 here, so r stays below 1 and the feedback dies away.
            const f64 r = std::exp(-M_PI * width / s.mRate);
            const f64 out = (1 - r) * y + 2 * r * std::cos(2 * M_PI * centre / s.mRate) * y1 - r * r * y2;
            y2 = y1;
            y1 = out;
            wave[i] = out;
        }
    }
    return wave;
}

// Keeps a running phase, counted in cycles from 0 to 1, and advances it by the pitch at each
// sample. Working out the phase from the time and the current pitch instead would make the wave
// jump whenever a slide, a note or the vibrato changed the pitch.
std::vector<f64> RenderTone(const SynthSound& s, u32 n)
{
    std::vector<f64> wave(n);
    f64 phase = 0;
    for (u32 i = 0; i < n; ++i) {
        wave[i] = s.mWave == SynthSound::Sine     ? std::sin(2 * M_PI * phase)
                  : s.mWave == SynthSound::Square ? (phase < 0.5 ? 1.0 : -1.0)
                                                  : 2 * phase - 1;
        phase += SynthPitchAt(s, i, n) / s.mRate;
        phase -= std::floor(phase);
    }
    return wave;
}

// A mix: each layer as it sounds on its own (read at the mix's rate), at its gain, from its delay on.
std::vector<f64> RenderMix(const SynthSound& s, u32 n)
{
    std::vector<f64> wave(n, 0.0);
    for (const SynthLayer& layer : s.mLayers) {
        // The layer comes back with its own envelope, level and strike already applied, and may
        // itself be a mix. A looping layer plays through once.
        const std::vector<s16> pcm = RenderSynthSound(layer.mSound);
        const size_t from = static_cast<size_t>(std::lround(layer.mDelay * s.mRate));
        // How far to move in the layer for each sample of the mix. An 8000 Hz layer in a 16000 Hz
        // mix has a step of 0.5, so the mix's sample 3 reads at 1.5, midway between the layer's
        // samples 1 and 2.
        const f64 step = f64(layer.mSound.mRate) / s.mRate;
        for (size_t i = 0; from + i < n; ++i) {
            const f64 at = i * step;
            const size_t k = static_cast<size_t>(at);
            // Interpolation needs the next sample as well, so the layer ends one sample before its
            // data does.
            if (k + 1 >= pcm.size())
                break;
            // The sum may pass 1, as RenderSynthSound() scales the result to the mix's level
            // afterwards. Gains therefore count only in relation to each other.
            wave[from + i] += layer.mGain * (pcm[k] + (pcm[k + 1] - pcm[k]) * (at - k)) / 32768.0;
        }
    }
    return wave;
}

} // namespace

// Notes take precedence over a slide, and a slide over the loop's rounding; the reader refuses a
// loop that has either of the first two. The result already includes the vibrato, so callers need
// just add up the phase.
f64 SynthPitchAt(const SynthSound& s, u32 i, u32 n)
{
    f64 f = s.mFreq;
    // With 4 notes over 1600 samples, i = 399 still gives note 0 and i = 400 gives note 1. The min
    // keeps the index on the last note should i reach n.
    if (!s.mNotes.empty())
        f = s.mNotes[std::min<size_t>(s.mNotes.size() - 1, size_t(i) * s.mNotes.size() / n)];
    else if (s.mTo > 0)
        f = s.mFreq + (s.mTo - s.mFreq) * i / n;
    else if (s.mLoop)
        f = WholeCycles(f, n, s.mRate);
    if (s.mVib > 0) {
        // Over whole vibrato cycles the rises and falls cancel out, so a looping tone still ends
        // on a whole period.
        const f64 vib = s.mLoop ? WholeCycles(s.mVib, n, s.mRate) : s.mVib;
        f *= 1 + s.mVibDepth * std::sin(2 * M_PI * vib * i / s.mRate);
    }
    return f;
}

// Renders the raw wave, then applies darkening, tremolo, strike, envelope and level, in that
// order. The strike follows the darkening so that it stays bright, and precedes the envelope so
// that an attack softens it. The level comes last because each earlier step can move the peak.
std::vector<s16> RenderSynthSound(const SynthSound& s)
{
    const u32 n = s.SampleCount();
    std::vector<f64> wave;
    switch (s.mKind) {
    case SynthSound::Tone: wave = RenderTone(s, n); break;
    case SynthSound::Noise: wave = RenderNoise(s, n); break;
    case SynthSound::Crowd: wave = RenderCrowd(s, n, NameSeed(s.mName)); break;
    case SynthSound::Whistle: wave = RenderWhistle(s, n, NameSeed(s.mName)); break;
    case SynthSound::Voice: wave = RenderVoice(s, n, NameSeed(s.mName)); break;
    case SynthSound::Bell: wave = RenderBell(s, n); break;
    case SynthSound::Mix: wave = RenderMix(s, n); break;
    }
    // RenderNoise() has already applied mLow ahead of its band-pass, so a noise is left out here
    // or it would be darkened twice.
    if (s.mKind != SynthSound::Noise && s.mLow > 0) {
        f64 y = 0;
        for (f64& v : wave)
            v = y = s.mLow * y + (1 - s.mLow) * v;
    }
    if (s.mTrem > 0) {
        const f64 trem = s.mLoop ? WholeCycles(s.mTrem, n, s.mRate) : s.mTrem;
        // The gain swings between 1 and 1 - mDepth: a depth of 0.5 starts at 0.75 and moves
        // between 0.5 and 1.
        for (u32 i = 0; i < n; ++i)
            wave[i] *= 1 - s.mDepth * (0.5 + 0.5 * std::sin(2 * M_PI * trem * i / s.mRate));
    }
    if ((s.mKind == SynthSound::Tone || s.mKind == SynthSound::Bell) && s.mClick > 0) {
        // A strike: 6 ms of bright noise over the start, as loud as the sound's peak times the click.
        SynthRandom random{NameSeed(s.mName) ^ 0x9E3779B9u};
        // The peak is taken before any noise is added, so the strike follows the sound's own
        // loudness whatever scale the raw wave has.
        f64 peak = 0;
        for (f64 v : wave)
            peak = std::max(peak, std::fabs(v));
        // 96 samples at 16000 Hz, or the whole sound if that is shorter.
        const u32 burst = std::min<u32>(n, s.mRate * 6 / 1000);
        f64 prev = 0;
        for (u32 i = 0; i < burst; ++i) {
            const f64 x = random.Signed();
            wave[i] += peak * s.mClick * (x - prev) * 0.5 * (1.0 - f64(i) / burst);  // differenced: bright
            prev = x;
        }
    }
    // The envelope, then the level: the loudest moment of the enveloped sound peaks at the level.
    const u32 fade = std::min<u32>(n / 2, s.mRate / 200);  // 5 ms at the end, against a click
    f64 peak = 0;
    // A loop skips the envelope entirely, since a fade at its ends would be heard at every repeat.
    for (u32 i = 0; i < n && !s.mLoop; ++i) {
        f64 gain = 1;
        const f64 t = f64(i) / s.mRate;
        // With no attack this test is never true, so there is no division by zero. The decay is
        // counted from the attack's end and brings the gain to about 0.37 after mDecay seconds.
        if (t < s.mAttack)
            gain *= t / s.mAttack;
        else if (s.mDecay > 0)
            gain *= std::exp(-(t - s.mAttack) / s.mDecay);
        // At 16000 Hz the fade covers the last 80 samples, from 80/81 down to 1/81.
        if (i + fade >= n)
            gain *= f64(n - i) / (fade + 1);
        wave[i] *= gain;
    }
    for (f64 v : wave)
        peak = std::max(peak, std::fabs(v));
    // A silent wave has no peak to divide by and stays silent. Otherwise a level of 0.5 puts the
    // loudest sample at about 16384 of 32767.
    const f64 scale = peak > 0 ? s.mLevel / peak : 0;
    std::vector<s16> out(n);
    for (u32 i = 0; i < n; ++i)
        out[i] = static_cast<s16>(std::clamp(std::lround(wave[i] * scale * 32767.0), -32768L, 32767L));
    return out;
}
