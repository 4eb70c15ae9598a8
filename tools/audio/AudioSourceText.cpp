// Comments, words, brace lists and patterns of the audio sources.
#include "tools/audio/AudioSourceText.h"

#include <cstdlib>
#include <sstream>

namespace {

// Splits and expands the lines of the audio sources and tests names against patterns. Braces are
// handled in two steps: the items of every brace are collected first, then the output lines are
// put together from the text between the braces and one item of each. Readers get false and a
// reason in words, without a line number, when a brace is malformed. Digit strings are held to six
// characters, which keeps their conversion within an int.
bool IsDigits(const std::string& s)
{
    return !s.empty() && s.size() <= 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The items of one brace's inside.
bool BraceItems(const std::string& inside, std::vector<std::string>* pItems, std::string* pError)
{
    const size_t dots = inside.find("..");
    // A comma makes the inside a list even if it also holds "..", so only text without commas is
    // read as a range.
    if (dots != std::string::npos && inside.find(',') == std::string::npos) {
        const std::string from = inside.substr(0, dots), to = inside.substr(dots + 2);
        if (!IsDigits(from) || !IsDigits(to) || std::atoi(to.c_str()) < std::atoi(from.c_str())) {
            *pError = "bad range {" + inside + "}";
            return false;
        }
        for (int i = std::atoi(from.c_str()); i <= std::atoi(to.c_str()); ++i) {
            std::string item = std::to_string(i);
            // Zeros are added up to the width of the first number: "08..10" gives 08, 09, 10,
            // while "8..10" gives 8, 9, 10.
            if (item.size() < from.size())
                item.insert(0, from.size() - item.size(), '0');
            pItems->push_back(item);
        }
        return true;
    }
    std::string item;
    std::istringstream parts(inside);
    while (std::getline(parts, item, ','))
        pItems->push_back(item);
    // getline yields nothing after a final comma, so the empty last item is added by hand: "a,"
    // stands for "a" and an empty text.
    if (!inside.empty() && inside.back() == ',')
        pItems->push_back("");
    if (pItems->size() < 2) {
        *pError = "a brace list needs two items or a range: {" + inside + "}";
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> SourceWords(const std::string& line)
{
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    std::string word;
    while (words >> word)
        out.push_back(word);
    return out;
}

bool ExpandBraces(const std::string& line, std::vector<std::string>* pOut, std::string* pError)
{
    struct Brace {
        size_t mAt, mLength;
        std::vector<std::string> mItems;
    };
    std::vector<Brace> braces;
    size_t count = 1;
    for (size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
        const size_t end = line.find('}', at);
        // A second '{' before the closing brace is refused too, so braces cannot be nested.
        if (end == std::string::npos || line.find('{', at + 1) < end) {
            *pError = "a brace is not closed";
            return false;
        }
        Brace b{at, end - at + 1, {}};
        if (!BraceItems(line.substr(at + 1, end - at - 1), &b.mItems, pError))
            return false;
        if (count > 1 && b.mItems.size() != count) {
            *pError = "brace lists of different lengths";
            return false;
        }
        count = b.mItems.size();
        braces.push_back(std::move(b));
    }
    if (line.find('}') != std::string::npos && braces.empty()) {
        *pError = "a closing brace without an opening one";
        return false;
    }
    // A line without braces passes through once unchanged, since count starts at 1. "a{1,2}b{3,4}"
    // gives "a1b3" and "a2b4", not all four pairs. Results are added to what *pOut already holds.
    for (size_t i = 0; i < count; ++i) {
        std::string out;
        size_t from = 0;
        for (const Brace& b : braces) {
            out += line.substr(from, b.mAt - from) + b.mItems[i];
            from = b.mAt + b.mLength;
        }
        pOut->push_back(out + line.substr(from));
    }
    return true;
}

bool MatchPattern(const std::string& pattern, const std::string& text)
{
    // Greedy matching with one step back to the last star: linear enough for define names.
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; mark remembers where in the text its match
            // begins.
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes in one more character and matching restarts behind
            // it. With "*ab" on "aab" the first try fails at the second 'a', and the retry from
            // there succeeds.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty rest.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool ParseSourceNumber(const std::string& word, double* pOut)
{
    const size_t dot = word.find('.');
    const std::string whole = word.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "0" : word.substr(dot + 1);
    // Both sides of the dot need digits, so "1.", ".5", "-1" and "1e3" are all refused; a number
    // without a dot is given the fraction "0".
    if (!IsDigits(whole) || !IsDigits(fraction))
        return false;
    *pOut = std::strtod(word.c_str(), nullptr);
    return true;
}

bool SourceFail(const std::string& why, std::string* pError)
{
    *pError = why;
    return false;
}
