// The files of the data tools. Every input is read whole from a readable regular file (a folder, a FIFO or a device
// is refused, never waited on); every output is written to a temporary file beside it, flushed and renamed over the
// output only once whole, so a failed or killed run never leaves half a file under the output's name. The functions
// that can fail return false with the reason in `error`, to be told in an "Error: " line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Reads the whole file at `path`; false when it is missing, unreadable or not a regular file.
bool ReadInputFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);

// Writes `size` bytes as the file `path`, through "<path>.<process id>.tmp". A link at `path` is replaced, never
// followed; a new file gets the usual mode of new files. False when a step fails: the temporary file is then removed
// and whatever was at `path` is left as it was.
bool WriteOutputFile(const std::string& path, const void* pData, size_t size, std::string& error);
inline bool WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return WriteOutputFile(path, bytes.data(), bytes.size(), error);
}
inline bool WriteOutputFile(const std::string& path, const std::string& text, std::string& error)
{
    return WriteOutputFile(path, text.data(), text.size(), error);
}

// Walks a readable source text line by line: a '#' starts a comment, blank lines are skipped, and `parse` gets each
// other line's first word and a stream of the rest. False, with "line N: cannot read \"<line>\"" in `error`, at the
// first line `parse` refuses.
bool ForEachSourceLine(const std::string& text,
                       const std::function<bool(const std::string& kind, std::istringstream& rest)>& parse,
                       std::string& error);

// Walks a readable source text line by line as words: a '#' starts a comment, blank lines are skipped, and `parse`
// gets each other line's words and returns what is wrong with it ("" for nothing). False, with "N: <what>" in
// `error` (N the line's number), at the first line `parse` refuses.
bool ForEachSourceWords(const std::string& text,
                        const std::function<std::string(const std::vector<std::string>& words)>& parse,
                        std::string& error);

// Prints "Error: <why>" on stderr and returns 1, the exit code of a failed run.
int ToolError(const std::string& why);

// The whole of a tool's main: returns what `run` returns, except that an exception escaping it, or a listing on
// stdout that could not be written (a full disc), is a failure told in an "Error: " line (exit code 1).
int RunTool(int argc, char** argv, int (*run)(int argc, char** argv));
