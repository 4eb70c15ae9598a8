// The line handling shared by the audio sources (data/src/audio): comments, words, brace lists and patterns.
#pragma once

#include <string>
#include <vector>

// A source line without its comment ('#' to the end), split at white space.
std::vector<std::string> SourceWords(const std::string& line);

// The lines a line stands for: each "{a,b,c}" or "{01..05}" (a range keeps the first number's width) gives one
// line per item; several braces on a line must have as many items (or one) and are taken together, item by item.
// False with the reason in *pError for a brace that is not closed, an empty list or lists of different lengths.
bool ExpandBraces(const std::string& line, std::vector<std::string>* pOut, std::string* pError);

// Whether `text` matches `pattern`, where '*' stands for any text (none included).
bool MatchPattern(const std::string& pattern, const std::string& text);

// A number of the sources: a decimal with an optional fraction. False for anything else.
bool ParseSourceNumber(const std::string& word, double* pOut);

// Gives `why` as the reason in *pError and answers false: the readers' way of ending on a bad line.
bool SourceFail(const std::string& why, std::string* pError);
