// The byte-code assembler: text form to image.
#include "tools/bytecode/ByteCodeAssembler.h"

#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

using namespace ByteCode;

namespace {

// Assembles source text into a ByteCodeImage in one pass over the lines and a final patching step.
// Run feeds each line through Tokenize to Statement, which handles labels and directives and
// passes the rest to Instruction to emit code words. An operand given by name is left as a Fixup,
// so names may be used before they are defined. Resolve fills those in once the whole source has
// been read, then sorts the function table. The first error stops the work and leaves the image
// partly built.
struct Token {
    std::string m_Text;
    bool mbQuoted = false;
};

// Splits one line into tokens; quoted texts are unescaped. False with `error` on a malformed quote.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == ';') {
            // The rest of the line is a comment. A semicolon inside a quoted text never gets here,
            // because the quoted branch consumes its own characters.
            break;
        } else if (c == '"') {
            Token t;
            t.mbQuoted = true;
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "unterminated text";
                    return false;
                }
                char ch = line[i++];
                if (ch == '"')
                    break;
                // The closing quote was tested on the raw character, so a quote produced by an
                // escape stays in the text.
                if (ch == '\\') {
                    if (i >= line.size()) {
                        error = "unterminated text";
                        return false;
                    }
                    const char e = line[i++];
                    if (e == 'n') {
                        ch = '\n';
                    } else if (e == 't') {
                        ch = '\t';
                    } else if (e == '\\' || e == '"') {
                        ch = e;
                    } else if (e == 'x' && i + 2 <= line.size() && std::isxdigit(u8(line[i])) &&
                               std::isxdigit(u8(line[i + 1]))) {
                        // Takes exactly two digits: \x414 gives the character 0x41 followed by a
                        // plain 4.
                        ch = static_cast<char>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16));
                        i += 2;
                    } else {
                        error = "bad escape in text";
                        return false;
                    }
                }
                t.m_Text += ch;
            }
            // Pushed even when empty, so "" counts as an operand.
            tokens.push_back(t);
        } else {
            Token t;
            // A quote does not end a bare word: ab"c" is one unquoted token with the quotes in it.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != ';')
                t.m_Text += line[i++];
            tokens.push_back(t);
        }
    }
    return true;
}

// Decimal or 0x hexadecimal, optionally negative, within [lo, hi].
bool ParseInteger(const std::string& text, s64 lo, s64 hi, s64& value)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    int base = 10;
    // Needs a digit after the prefix. A bare 0x stays in base 10 and fails at the x.
    if (text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses an empty text or a lone minus. Leading zeros count towards the 16 digits.
    if (i >= text.size() || text.size() - i > 16)
        return false;
    u64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the magnitude is at most 2^40 before the next
        // multiplication and cannot overflow 64 bits.
        if (magnitude > (u64(1) << 40))
            return false;
    }
    // Stored before the range check, so the caller's variable changes even when the result is
    // false.
    value = negative ? -s64(magnitude) : s64(magnitude);
    return value >= lo && value <= hi;
}

// Where a name operand waits for the end of the source.
struct Fixup {
    // The kind selects the map that Resolve searches and the way the value is patched in.
    enum eKind { DATA, STRING, CALL, ENTRY_OFFSET } m_Kind;
    size_t m_Index;  // code word or function entry
    std::string m_Name;
    // The line of the use, kept because Resolve reports errors after m_Line has moved on to the
    // end of the source.
    int m_Line;
};

// Holds the state of a single run: Run does not clear the line number, the name maps or the
// fixups, so each source needs a new object. The image belongs to the caller and must outlive the
// run.
class Assembler {
public:
    bool Run(const std::string& source, ByteCodeImage& image, std::string& error);

private:
    bool Statement(std::vector<Token>& t, std::string& error);
    bool Instruction(const std::vector<Token>& t, std::string& error);
    bool Resolve(std::string& error);
    // Data, strings and labels have separate maps, so the same name may appear once in each.
    bool Define(std::map<std::string, u32>& names, const std::string& name, u32 value, std::string& error);
    bool DataValue(const std::string& text, u32& value);
    void Emit(u16 word) { mpImage->m_Code.push_back(word); }

    ByteCodeImage* mpImage = nullptr;
    int m_Line = 0;
    std::map<std::string, u32> m_DataNames;    // name -> word index
    std::map<std::string, u32> m_StringNames;  // name -> byte offset
    std::map<std::string, u32> m_Labels;       // name -> code offset
    std::map<std::string, u32> m_FunctionIds;  // name -> entry number in source order
    std::vector<Fixup> m_Fixups;
};

bool Assembler::Run(const std::string& source, ByteCodeImage& image, std::string& error)
{
    image = ByteCodeImage();
    mpImage = &image;
    size_t start = 0;
    // The <= lets an empty source or a final newline yield one last empty line. Setting start to
    // end + 1 then passes the size and ends the loop.
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        ++m_Line;
        std::vector<Token> tokens;
        std::string what;
        if (!Tokenize(source.substr(start, end - start), tokens, what) ||
            (!tokens.empty() && !Statement(tokens, what))) {
            error = "line " + std::to_string(m_Line) + ": " + what;
            return false;
        }
        start = end + 1;
    }
    return Resolve(error);
}

bool Assembler::Define(std::map<std::string, u32>& names, const std::string& name, u32 value, std::string& error)
{
    // emplace leaves an existing entry alone, so the first definition is kept when a duplicate is
    // reported.
    if (name.empty() || !names.emplace(name, value).second) {
        error = "'" + name + "' is already defined";
        return false;
    }
    return true;
}

// Tries hash:Name, then an integer, then a float, and returns the 32-bit word to store.
bool Assembler::DataValue(const std::string& text, u32& value)
{
    s64 integer = 0;
    if (text.rfind("hash:", 0) == 0 && text.size() > 5) {
        value = zkStringHash(text.c_str() + 5);
        return true;
    }
    // The range covers signed and unsigned words, so -1 and 0xFFFFFFFF give the same value.
    if (ParseInteger(text, -0x80000000LL, 0xFFFFFFFFLL, integer)) {
        value = static_cast<u32>(integer);
        return true;
    }
    // The point is what marks a float: 1.0 is accepted, 1e5 is not.
    if (text.find('.') != std::string::npos) {
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would spoil the test below.
        errno = 0;
        char* pEnd = nullptr;
        const f32 f = std::strtof(text.c_str(), &pEnd);
        if (errno == 0 && pEnd == text.c_str() + text.size() && std::isfinite(f)) {
            // Copies the bits rather than converting the number: 1.0 becomes 0x3F800000.
            std::memcpy(&value, &f, sizeof(value));
            return true;
        }
    }
    return false;
}

bool Assembler::Statement(std::vector<Token>& t, std::string& error)
{
    const std::string& op = t[0].m_Text;
    // The offset of the next instruction to be emitted, scaled from words by INSTRUCTION_SIZE.
    // Labels and functions both record it.
    const u32 here = static_cast<u32>(mpImage->m_Code.size() * INSTRUCTION_SIZE);
    if (t[0].mbQuoted) {
        error = "a line cannot start with a text";
        return false;
    }
    // A label must stand alone on its line, and is stored without its colon.
    if (t.size() == 1 && op.size() > 1 && op.back() == ':')
        return Define(m_Labels, op.substr(0, op.size() - 1), here, error);

    s64 number = 0;
    if (op == "signature") {
        if (t.size() != 2 || !ParseInteger(t[1].m_Text, 0, 0xFFFFFFFFLL, number)) {
            error = "signature takes one 32-bit number";
            return false;
        }
        mpImage->m_Signature = static_cast<u32>(number);
        return true;
    }
    if (op == "data") {
        u32 value = 0;
        if (t.size() != 3 || !DataValue(t[2].m_Text, value)) {
            error = "data takes a name and an integer, float or hash:Name value";
            return false;
        }
        // Uses the size before the push as the index of the new word, so the name must be defined
        // first.
        if (!Define(m_DataNames, t[1].m_Text, static_cast<u32>(mpImage->m_Data.size()), error))
            return false;
        mpImage->m_Data.push_back(value);
        return true;
    }
    if (op == "string") {
        if (t.size() != 3 || !t[2].mbQuoted) {
            error = "string takes a name and a quoted text";
            return false;
        }
        // Names the byte where the text will start. Each text ends in a zero byte, so "ab"
        // followed by "c" gives offsets 0 and 3.
        if (!Define(m_StringNames, t[1].m_Text, static_cast<u32>(mpImage->m_Strings.size()), error))
            return false;
        mpImage->m_Strings.insert(mpImage->m_Strings.end(), t[2].m_Text.begin(), t[2].m_Text.end());
        mpImage->m_Strings.push_back(0);
        return true;
    }
    if (op == "function") {
        if (t.size() != 2) {
            error = "function takes a name";
            return false;
        }
        // The name goes in twice: as a label, so an entry can take its offset, and as a row
        // number, so a call can find its row. A function therefore cannot share a name with a
        // label. Rows added by entry count in the numbering too.
        if (!Define(m_Labels, t[1].m_Text, here, error) ||
            !Define(m_FunctionIds, t[1].m_Text, static_cast<u32>(mpImage->m_Functions.size()), error))
            return false;
        mpImage->m_Functions.push_back({zkStringHash(t[1].m_Text.c_str()), here});
        return true;
    }
    if (op == "entry") {
        ByteCodeFunction f;
        // Refusing a point keeps the bits of a float from being taken as a hash. It also refuses
        // hash:Name where the name contains a point.
        if (t.size() != 3 || !DataValue(t[1].m_Text, f.m_Hash) || t[1].m_Text.find('.') != std::string::npos) {
            error = "entry takes a hash (number or hash:Name) and an offset";
            return false;
        }
        // An offset that does not parse as a number is taken as a label name. The fixup records
        // the row's index before the row is pushed below, so this order matters.
        if (ParseInteger(t[2].m_Text, 0, 0xFFFFFFFFLL, number))
            f.m_Offset = static_cast<u32>(number);
        else
            m_Fixups.push_back({Fixup::ENTRY_OFFSET, mpImage->m_Functions.size(), t[2].m_Text, m_Line});
        mpImage->m_Functions.push_back(f);
        return true;
    }
    return Instruction(t, error);
}

bool Assembler::Instruction(const std::vector<Token>& t, std::string& error)
{
    // One row for each operation with a small numeric argument. The bounds are checked before the
    // argument is packed into its byte.
    struct OperationForm {
        const char* mpName;
        eOperation m_Op;
        s64 m_Min, m_Max;
        bool mbOptional;  // the argument is ignored by the machine and may be left out
    };
    static const OperationForm forms[] = {
        {"enter", OP_ENTER, 0, 255, false},           {"leave", OP_LEAVE, 0, 255, false},
        {"return", OP_RETURN, 0, 255, false},         {"pushslot", OP_PUSH_SLOT, -128, 127, false},
        {"popslot", OP_POP_SLOT, -128, 127, false},   {"popret", OP_POP_RETURN, 0, 255, true},
        {"pushret", OP_PUSH_RETURN, 0, 255, true},    {"storeret", OP_STORE_RETURN, -128, 127, false},
        {"loadret", OP_LOAD_RETURN, -128, 127, false}, {"pushbyte", OP_PUSH_BYTE, 0, 255, false},
    };
    const std::string& op = t[0].m_Text;
    s64 number = 0;
    for (const OperationForm& form : forms) {
        if (op != form.mpName)
            continue;
        if (t.size() == 1 && form.mbOptional) {
            Emit(MakeOperation(form.m_Op, 0));
            return true;
        }
        if (t.size() != 2 || !ParseInteger(t[1].m_Text, form.m_Min, form.m_Max, number)) {
            error = op + " takes a number from " + std::to_string(form.m_Min) + " to " + std::to_string(form.m_Max);
            return false;
        }
        // Keeps the low eight bits, so a negative slot is stored in two's complement: -1 becomes
        // 0xFF and -128 becomes 0x80.
        Emit(MakeOperation(form.m_Op, static_cast<u8>(number & 0xFF)));
        return true;
    }
    if (t.size() != 2) {
        error = "'" + op + "' is not an instruction with one operand";
        return false;
    }
    const std::string& arg = t[1].m_Text;
    // Index of the word about to be emitted, taken before Emit so that a fixup points at it.
    const size_t at = mpImage->m_Code.size();
    if (op == "word") {
        if (!ParseInteger(arg, 0, 0xFFFF, number)) {
            error = "word takes a number from 0 to 0xFFFF";
            return false;
        }
        Emit(static_cast<u16>(number));
        return true;
    }
    // Instructions whose operand is combined with m_Base by OR, which works only while the operand
    // bits of m_Base are zero.
    struct OperandForm {
        const char* mpName;
        u16 m_Base;
        s64 m_Max;
        Fixup::eKind m_Kind;
        // False for native, which takes numbers only, so the kind in its row is never used.
        bool mbNamed;
    };
    static const OperandForm operands[] = {
        {"pushd", CLASS_PUSH_DATA, OPERAND_MASK, Fixup::DATA, true},
        {"pushs", CLASS_PUSH_STRING, OPERAND_MASK, Fixup::STRING, true},
        {"native", CLASS_CALL_NATIVE, OPERAND_MASK, Fixup::DATA, false},
        {"call", MakeOperation(OP_CALL_FUNCTION, 0), 255, Fixup::CALL, true},
    };
    for (const OperandForm& form : operands) {
        if (op != form.mpName)
            continue;
        // A number is used as written. For call that means a position in the sorted table, whereas
        // a name is translated to its sorted position by Resolve.
        if (ParseInteger(arg, 0, form.m_Max, number)) {
            Emit(static_cast<u16>(form.m_Base | number));
            return true;
        }
        // Text that starts with a digit or a minus is treated as a bad number, so it is reported
        // here with the valid range and not later as an undefined name.
        if (!form.mbNamed || (!arg.empty() && (std::isdigit(u8(arg[0])) || arg[0] == '-'))) {
            error = op + " takes a number from 0 to " + std::to_string(form.m_Max) + (form.mbNamed ? " or a name" : "");
            return false;
        }
        // Emitted with a zero operand now, so later offsets are right; Resolve adds the value.
        Emit(form.m_Base);
        m_Fixups.push_back({form.m_Kind, at, arg, m_Line});
        return true;
    }
    error = "unknown instruction '" + op + "'";
    return false;
}

bool Assembler::Resolve(std::string& error)
{
    // Sort the table, remembering where each source entry went so calls by name find their index.
    std::vector<u32> order(mpImage->m_Functions.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts row numbers, not the table, because the entry fixups still refer to rows in source
    // order. Equal hashes keep their source order, and SortByteCodeFunctions must order them the
    // same way for the call indexes to hold.
    std::stable_sort(order.begin(), order.end(), [this](u32 a, u32 b) {
        return mpImage->m_Functions[a].m_Hash < mpImage->m_Functions[b].m_Hash;
    });
    // The inverse of order. Hashes 30, 10, 20 give order 1, 2, 0 and sortedIndex 2, 0, 1, so a
    // call to the first function gets index 2.
    std::vector<u32> sortedIndex(order.size());
    for (u32 i = 0; i < order.size(); ++i)
        sortedIndex[order[i]] = i;

    for (const Fixup& fix : m_Fixups) {
        const std::map<std::string, u32>& names = fix.m_Kind == Fixup::DATA     ? m_DataNames
                                                  : fix.m_Kind == Fixup::STRING ? m_StringNames
                                                  : fix.m_Kind == Fixup::CALL   ? m_FunctionIds
                                                                                : m_Labels;
        const auto it = names.find(fix.m_Name);
        if (it == names.end()) {
            error = "line " + std::to_string(fix.m_Line) + ": '" + fix.m_Name + "' is not defined";
            return false;
        }
        u32 value = it->second;
        // Table offsets are full 32-bit fields, so they skip the operand limit and the code
        // patching below.
        if (fix.m_Kind == Fixup::ENTRY_OFFSET) {
            mpImage->m_Functions[fix.m_Index].m_Offset = value;
            continue;
        }
        u32 limit = OPERAND_MASK;
        if (fix.m_Kind == Fixup::CALL) {
            // Turns the source row into its place in the sorted table, which has to fit the
            // one-byte argument.
            value = sortedIndex[value];
            limit = 255;
        }
        // A larger value would spill into the bits that select the instruction.
        if (value > limit) {
            error = "line " + std::to_string(fix.m_Line) + ": '" + fix.m_Name + "' is at " + std::to_string(value) +
                    ", out of the instruction's reach of " + std::to_string(limit);
            return false;
        }
        mpImage->m_Code[fix.m_Index] = static_cast<u16>(mpImage->m_Code[fix.m_Index] | value);
    }
    // Must come last: the loop above addresses rows by their source position.
    SortByteCodeFunctions(*mpImage);
    return true;
}

}  // namespace

bool AssembleByteCode(const std::string& source, ByteCodeImage& image, std::string& error)
{
    // A fresh object for every call, so no names or fixups carry over from an earlier source.
    Assembler assembler;
    return assembler.Run(source, image, error);
}
