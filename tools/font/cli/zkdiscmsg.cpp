// zkdiscmsg SHEET MESSAGES OUT.cpp: draws the disc-error screens' pictures from their texts with the glyph sheet
// and writes them as a source file (see tools/font/DiscMessagePictures.h).
#include "tools/files/ToolFiles.h"
#include "tools/font/DiscMessagePictures.h"

#include <cstdio>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zkdiscmsg SHEET MESSAGES OUT.cpp\n");
        return 2;
    }
    std::string sheetText, messagesText, error;
    GlyphSheet sheet;
    std::vector<DiscMessageText> messages;
    if (!ReadInputFile(argv[1], sheetText, error) || !ReadGlyphSheet(sheetText, argv[1], &sheet, &error))
        return ToolError(error);
    if (!ReadInputFile(argv[2], messagesText, error))
        return ToolError(error);
    if (!ParseDiscMessages(messagesText, &messages, &error))
        return ToolError(std::string(argv[2]) + ": " + error);
    if (!WriteOutputFile(argv[3], WriteDiscMessageSource(messages, sheet), error))
        return ToolError(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
