// The pad-script reader.
#include "global/src/main/PadScript.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/ai/cGame.h"
#include "global/src/fe/PopupEntries.h"
#include "global/src/fe/SceneFactory.h"

#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <sstream>
#include <strings.h>

namespace {

// One row of a lookup table: a script word and the number it gives. Find takes any table of these,
// so buttons, match states and pop-up kinds share one search.
struct Name {
    const char* mpName;
    s32 mValue;
};

// Each mask is a single bit of its own, so Buttons can combine them: A and START give 0x100 |
// 0x1000 = 0x1100.
const Name kButtons[] = {{"A", 0x100}, {"B", 0x200},    {"X", 0x400},   {"Y", 0x800},  {"START", 0x1000},
                         {"L", 0x40},  {"R", 0x20},     {"Z", 0x10},    {"UP", 0x8},   {"DOWN", 0x4},
                         {"LEFT", 0x1}, {"RIGHT", 0x2}};
// A wait for a state takes these names only; unlike scenes and pop-ups, it accepts no number.
const Name kStates[] = {{"GS_PRE_GAME", cGame::GS_PRE_GAME}, {"GS_KICKOFF", cGame::GS_KICKOFF},
                        {"GS_POST_GOAL", cGame::GS_POST_GOAL}, {"GS_END_GAME", cGame::GS_END_GAME},
                        {"GS_GAMEPLAY", cGame::GS_GAMEPLAY}, {"GS_OVERTIME", cGame::GS_OVERTIME}};

// The pop-up kinds by name (PopupEntries.h).
const Name kPopups[] = {{"POPUP_END_CUP", POPUP_END_CUP}, {"POPUP_FLOWER_CUP_LOCKED", POPUP_FLOWER_CUP_LOCKED},
                         {"POPUP_AEGIS_CUP_LOCKED", POPUP_AEGIS_CUP_LOCKED},
                         {"POPUP_VORGATH_CUP_LOCKED", POPUP_VORGATH_CUP_LOCKED},
                         {"POPUP_SUPER_CUPS_LOCKED", POPUP_SUPER_CUPS_LOCKED},
                         {"POPUP_INGAME_FORFEIT_MATCH", POPUP_INGAME_FORFEIT_MATCH},
                         {"POPUP_INGAME_QUIT_MATCH", POPUP_INGAME_QUIT_MATCH},
                         {"POPUP_INGAME_QUIT_VANTORS_101", POPUP_INGAME_QUIT_VANTORS_101},
                         {"POPUP_NO_SIDES_CHOSEN", POPUP_NO_SIDES_CHOSEN},
                         {"POPUP_NO_HUMAN_TOURNAMENT", POPUP_NO_HUMAN_TOURNAMENT},
                         {"POPUP_START_NEW_CUP", POPUP_START_NEW_CUP},
                         {"POPUP_START_NEW_TOURNAMENT", POPUP_START_NEW_TOURNAMENT},
                         {"POPUP_FILLALLSLOTS", POPUP_FILLALLSLOTS},
                         {"POPUP_REVERT_OPTION_CHANGES", POPUP_REVERT_OPTION_CHANGES},
                         {"POPUP_TOURNEY_OVER", POPUP_TOURNEY_OVER}, {"POPUP_NO_FORFEIT", POPUP_NO_FORFEIT},
                         {"POPUP_NO_MEMCARD", POPUP_NO_MEMCARD}, {"POPUP_MEMCARD_CORRUPTED", POPUP_MEMCARD_CORRUPTED},
                         {"POPUP_MEMCARD_WRONGFORMAT", POPUP_MEMCARD_WRONGFORMAT},
                         {"POPUP_FILE_CORRUPTED", POPUP_FILE_CORRUPTED},
                         {"POPUP_MEMCARD_DAMAGED", POPUP_MEMCARD_DAMAGED}, {"POPUP_WRONG_DEVICE", POPUP_WRONG_DEVICE},
                         {"POPUP_NOT_ENOUGH_SPACE", POPUP_NOT_ENOUGH_SPACE},
                         {"POPUP_NOT_ENOUGH_SPACE_CANMANAGE", POPUP_NOT_ENOUGH_SPACE_CANMANAGE},
                         {"POPUP_ABOUTTOSAVE", POPUP_ABOUTTOSAVE}, {"POPUP_NOTSAMECARD", POPUP_NOTSAMECARD},
                         {"POPUP_MEMCARD_ASK_SAVE_OVERWRITE", POPUP_MEMCARD_ASK_SAVE_OVERWRITE},
                         {"POPUP_MEMCARD_ASK_LOAD_OVERWRITE", POPUP_MEMCARD_ASK_LOAD_OVERWRITE},
                         {"POPUP_MEMCARD_ASK_SAVE_NO_FILE", POPUP_MEMCARD_ASK_SAVE_NO_FILE},
                         {"POPUP_UNLOCKED_FLOWER_CUP", POPUP_UNLOCKED_FLOWER_CUP},
                         {"POPUP_UNLOCKED_AEGIS_CUP", POPUP_UNLOCKED_AEGIS_CUP},
                         {"POPUP_UNLOCKED_VORGATH_CUP", POPUP_UNLOCKED_VORGATH_CUP},
                         {"POPUP_UNLOCKED_SUPER_CUPS", POPUP_UNLOCKED_SUPER_CUPS},
                         {"POPUP_UNLOCKED_CUSTOM_POWERUPS", POPUP_UNLOCKED_CUSTOM_POWERUPS},
                         {"POPUP_UNLOCKED_TAMBO_STADIUM", POPUP_UNLOCKED_TAMBO_STADIUM},
                         {"POPUP_UNLOCKED_JORVEL_STADIUM", POPUP_UNLOCKED_JORVEL_STADIUM},
                         {"POPUP_UNLOCKED_FORBIDDEN_STADIUM", POPUP_UNLOCKED_FORBIDDEN_STADIUM},
                         {"POPUP_UNLOCKED_SUPER_STADIUM", POPUP_UNLOCKED_SUPER_STADIUM},
                         {"POPUP_UNLOCKED_LEGEND_DIFFICULTY", POPUP_UNLOCKED_LEGEND_DIFFICULTY},
                         {"POPUP_UNLOCKED_SUPER_TEAM", POPUP_UNLOCKED_SUPER_TEAM},
                         {"POPUP_UNLOCKED_CHEAT_GOALIE", POPUP_UNLOCKED_CHEAT_GOALIE},
                         {"POPUP_UNLOCKED_CHEAT_INFINITE", POPUP_UNLOCKED_CHEAT_INFINITE},
                         {"POPUP_UNLOCKED_CHEAT_TILT", POPUP_UNLOCKED_CHEAT_TILT},
                         {"POPUP_UNLOCKED_ALL_STS", POPUP_UNLOCKED_ALL_STS}};
// Stops the build when the number of rows and the number of pop-up kinds drift apart. Only the
// counts are compared, so a doubled row hiding an absent one would still pass.
static_assert(std::size(kPopups) == NUM_POPUP_MENUS);

constexpr s64 kMaxNumber = 1000000; // frames, pop-up kinds and scene numbers above this are typing mistakes

// Searches in table order, ignoring case. When nothing matches, the caller's value keeps what it
// held.
bool Find(const Name* table, size_t count, const std::string& word, s32* value)
{
    for (size_t i = 0; i < count; ++i) {
        if (strcasecmp(table[i].mpName, word.c_str()) == 0) {
            *value = table[i].mValue;
            return true;
        }
    }
    return false;
}

// A whole decimal number in [min, max].
bool Number(const std::string& word, s64 min, s64 max, s64* value)
{
    // Nine characters at most keep the result well inside the range of a long long. The empty word
    // has to be refused here, because strtoll would stop at its terminator and it would pass for
    // 0.
    if (word.empty() || word.size() > 9)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(word.c_str(), &end, 10);
    // The parse must reach the end of the word: "12x" stops at the "x" and is refused, and a plain
    // name stops at its first letter. The output is written only after every check has passed.
    if (errno != 0 || *end != '\0' || n < min || n > max)
        return false;
    *value = n;
    return true;
}

// A word that reads as a number in range is settled as an id and is not tried as a name
// afterwards. Both ways accept only scenes that have a create function.
bool Scene(const std::string& word, s32* scene)
{
    s64 n = 0;
    if (Number(word, 0, NUM_SCENES - 1, &n)) {
        *scene = static_cast<s32>(n);
        return GetSceneEntry(*scene) != nullptr && GetSceneEntry(*scene)->mpCreate != nullptr;
    }
    for (s32 id = 0; id < NUM_SCENES; ++id) {
        const SceneEntry* entry = GetSceneEntry(id);
        if (entry->mpCreate != nullptr && strcasecmp(entry->mpName, word.c_str()) == 0) {
            *scene = id;
            return true;
        }
    }
    return false;
}

// Turns one script line into one command. The constructor splits the line into words and Read
// picks the form by the first. The helpers each check their own words, fill their own field and
// report through Bad, so the && chains stop at the first fault with a single message.
class LineReader {
public:
    LineReader(const std::string& line, s32 number) : mIn(line), mNumber(number)
    {
        // Extraction splits at any white space, so repeated blanks, tabs and the carriage return
        // of a CR LF line end vanish.
        for (std::string w; mIn >> w;)
            mWords.push_back(w);
    }

    // Reads the line into `c`; false (reported) when it is bad. An empty line gives true with `empty` set.
    bool Read(PadScriptCommand* c, bool* empty)
    {
        *empty = mWords.empty();
        if (*empty)
            return true;
        c->mLine = mNumber;
        const std::string& verb = mWords[0];
        // No word count is checked because a press takes any number of buttons. Port fails first
        // if the line is just "press", and Buttons reports "press 0" as having no button.
        if (verb == "press")
            return Port(1, c) && Buttons(2, mWords.size(), c) && Kind(PadScriptCommand::PRESS, c);
        // Count comes first so that the fixed positions exist: "hold 1 B 30" has four words, with
        // the port at 1, the one button at 2 and the frames at 3.
        if (verb == "hold")
            return Count(4) && Port(1, c) && Buttons(2, 3, c) && Frames(3, c) && Kind(PadScriptCommand::HOLD, c);
        if (verb == "idle")
            return Count(2) && Frames(1, c) && Kind(PadScriptCommand::IDLE, c);
        if (verb == "plug" || verb == "unplug")
            return Count(2) && Port(1, c) && Kind(verb == "plug" ? PadScriptCommand::PLUG : PadScriptCommand::UNPLUG, c);
        if (verb == "wait")
            return Wait(c);
        if (verb == "shot") {
            if (!Count(2))
                return false;
            // The file name is a single word, so it cannot contain a space, nor a "#", which would
            // already have been cut off as a comment.
            c->mText = mWords[1];
            return Kind(PadScriptCommand::SHOT, c);
        }
        if (verb == "mode") {
            if (!Count(2))
                return false;
            if (mWords[1] != "lesson" && mWords[1] != "friendly")
                return Bad("unknown mode \"" + mWords[1] + "\"");
            c->mText = mWords[1];
            c->mValue = mWords[1] == "lesson" ? 1 : 0;
            return Kind(PadScriptCommand::MODE, c);
        }
        if (verb == "end")
            return Count(1) && Kind(PadScriptCommand::END, c);
        return Bad("unknown command \"" + verb + "\"");
    }

private:
    // The result is always false, so a caller can report and fail in one return statement.
    bool Bad(const std::string& why)
    {
        zkPrintf("Error: pad script line %d: %s\n", static_cast<int>(mNumber), why.c_str());
        return false;
    }
    // The expected number includes the verb itself, while the message leaves it out: Count(4) for
    // "hold" reports that it takes 3 values.
    bool Count(size_t words)
    {
        if (mWords.size() == words)
            return true;
        return Bad("\"" + mWords[0] + "\" takes " + std::to_string(words - 1) + " value(s)");
    }
    // Returns true unconditionally so that it can close a chain of checks; the kind is set only
    // once everything before it has passed.
    static bool Kind(PadScriptCommand::Kind kind, PadScriptCommand* c)
    {
        c->mKind = kind;
        return true;
    }
    bool Port(size_t at, PadScriptCommand* c)
    {
        s64 n = 0;
        if (at >= mWords.size() || !Number(mWords[at], 0, 3, &n))
            return Bad("a port is 0 to 3");
        c->mPort = static_cast<s32>(n);
        return true;
    }
    // Reads the words from `from` up to but not including `to`. The masks are ORed into the
    // command, which must therefore start at zero, and naming a button twice changes nothing.
    bool Buttons(size_t from, size_t to, PadScriptCommand* c)
    {
        if (from >= to || to > mWords.size())
            return Bad("no button");
        for (size_t i = from; i < to; ++i) {
            s32 mask = 0;
            if (!Find(kButtons, std::size(kButtons), mWords[i], &mask))
                return Bad("unknown button \"" + mWords[i] + "\"");
            c->mButtons |= static_cast<u32>(mask);
        }
        return true;
    }
    // Zero is refused, so a hold, an idle or a wait limit is at least one frame.
    bool Frames(size_t at, PadScriptCommand* c)
    {
        s64 n = 0;
        if (at >= mWords.size() || !Number(mWords[at], 1, kMaxNumber, &n))
            return Bad("a frame count is 1 to " + std::to_string(kMaxNumber));
        c->mFrames = static_cast<u32>(n);
        return true;
    }
    bool Wait(PadScriptCommand* c)
    {
        if (mWords.size() < 3 || mWords.size() > 4)
            return Bad("\"wait\" takes a kind, a name and an optional frame count");
        // The default goes in first and is overwritten only when a fourth word gives a limit.
        c->mFrames = kPadScriptWaitFrames;
        if (mWords.size() == 4 && !Frames(3, c))
            return false;
        const std::string& kind = mWords[1];
        // The name is kept as written for the player's message when the wait times out; the
        // comparison itself uses the value.
        c->mText = mWords[2];
        s64 n = 0;
        if (kind == "scene") {
            if (!Scene(mWords[2], &c->mValue))
                return Bad("unknown scene \"" + mWords[2] + "\"");
            return Kind(PadScriptCommand::WAIT_SCENE, c);
        }
        if (kind == "shown") {
            if (!Scene(mWords[2], &c->mValue))
                return Bad("unknown scene \"" + mWords[2] + "\"");
            return Kind(PadScriptCommand::WAIT_SHOWN, c);
        }
        if (kind == "popup") {
            // A number in range is taken as the kind directly; any other word, including a number
            // too large, is looked up as a name and then refused if unknown.
            if (Number(mWords[2], 0, NUM_POPUP_MENUS - 1, &n))
                c->mValue = static_cast<s32>(n);
            else if (!Find(kPopups, std::size(kPopups), mWords[2], &c->mValue))
                return Bad("unknown pop-up \"" + mWords[2] + "\"");
            return Kind(PadScriptCommand::WAIT_POPUP, c);
        }
        if (kind == "state") {
            if (!Find(kStates, std::size(kStates), mWords[2], &c->mValue))
                return Bad("unknown state \"" + mWords[2] + "\"");
            return Kind(PadScriptCommand::WAIT_STATE, c);
        }
        return Bad("unknown wait \"" + kind + "\"");
    }

    std::istringstream mIn;
    s32 mNumber;
    std::vector<std::string> mWords;
};

} // namespace

// Walks the buffer by length, so it needs no terminator. A bad line does not stop the walk: one
// pass reports the first fault of each bad line, and the commands gathered so far are dropped at
// the end.
bool ReadPadScript(const char* text, size_t size, std::vector<PadScriptCommand>* out)
{
    out->clear();
    bool good = true;
    s32 number = 0;
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && text[end] != '\n')
            ++end;
        std::string line(text + at, end - at);
        // Steps over the line feed. On a last line without one this lands past the size and ends
        // the loop, and a final line feed opens no extra line.
        at = end + 1;
        ++number;
        // The comment is cut before the zero-byte check, so only bytes ahead of the "#" can make
        // the line bad.
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // The table searches compare C strings, which end at a zero byte, so a button word "A"
        // followed by a zero and more text would otherwise match "A".
        if (line.find('\0') != std::string::npos) {
            zkPrintf("Error: pad script line %d: a zero byte\n", static_cast<int>(number));
            good = false;
            continue;
        }
        // A new command for each line starts from the defaults, so no port, button or frame count
        // carries over from the line before.
        PadScriptCommand command;
        bool empty = false;
        if (!LineReader(line, number).Read(&command, &empty))
            good = false;
        else if (!empty)
            out->push_back(command);
    }
    if (!good)
        out->clear();
    return good;
}
