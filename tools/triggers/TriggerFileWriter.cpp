// Writing trigger files.
#include "tools/triggers/TriggerFileWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/script/ByteCode.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "tools/bytecode/ByteCodeAssembler.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// The code offset of function `name` in the image, or false.
bool FunctionOffset(const std::vector<u8>& image, const std::string& name, u32& offset)
{
    // The header must be there in full before the function count inside it is read.
    if (image.size() < ByteCode::HEADER_SIZE)
        return false;
    const u32 count = ReadBE32(image.data() + ByteCode::HEADER_NUM_FUNCTIONS);
    // Names are compared by hash alone, since that is what a table entry is matched on here.
    const u32 hash = zkStringHash(name.c_str());
    for (u32 i = 0; i < count; ++i) {
        const size_t at = ByteCode::HEADER_SIZE + size_t(i) * ByteCode::ENTRY_SIZE;
        // The count comes from the image itself, so each entry is checked against the real size
        // before it is read. A count larger than the table ends the search here with false, and
        // `offset` keeps its old value.
        if (at + ByteCode::ENTRY_SIZE > image.size())
            return false;
        if (ReadBE32(image.data() + at + ByteCode::ENTRY_HASH) == hash) {
            offset = ReadBE32(image.data() + at + ByteCode::ENTRY_OFFSET);
            return true;
        }
    }
    return false;
}

} // namespace

bool WriteTriggerFile(const TriggerFileDesc& desc, std::vector<u8>& out, std::string& error)
{
    using namespace TriggerFile;
    // Pointers are sorted instead of the clips, so the caller's description keeps its order.
    std::vector<const TriggerClipDesc*> clips;
    for (const TriggerClipDesc& c : desc.m_Clips)
        clips.push_back(&c);
    // The stable sort keeps clips with equal hashes in the order given, so the same description
    // gives the same bytes each time.
    std::stable_sort(clips.begin(), clips.end(), [](const TriggerClipDesc* a, const TriggerClipDesc* b) {
        return zkStringHash(a->m_Name.c_str()) < zkStringHash(b->m_Name.c_str());
    });
    size_t triggers = 0;
    for (const TriggerClipDesc* c : clips)
        triggers += c->m_Triggers.size();
    // The layout is header, then all clip records, then all trigger records, then the byte code,
    // so this sum is both the size of the tables and the place where the byte code starts.
    const size_t bytecodeOffset = HEADER_SIZE + clips.size() * ANIM_RECORD_SIZE + triggers * TRIGGER_RECORD_SIZE;
    // This has to come before the casts to u16 below, which would silently drop the high bits.
    // Only the start of the byte code has to fit in 16 bits; its length is not limited here.
    if (clips.size() > 0xFFFF || triggers > 0xFFFF || bytecodeOffset > 0xFFFF) {
        error = "too many clips or triggers for a trigger file";
        return false;
    }
    out.assign(bytecodeOffset, 0);
    WriteBE32(out.data() + HEADER_THUMBPRINT, THUMBPRINT);
    WriteBE16(out.data() + HEADER_VERSION, VERSION);
    WriteBE16(out.data() + HEADER_ANIM_COUNT, static_cast<u16>(clips.size()));
    WriteBE16(out.data() + HEADER_BYTECODE_OFFSET, static_cast<u16>(bytecodeOffset));
    // `next` counts triggers over the whole file, so each clip record stores the index of its
    // first trigger. Clips with 2, 0 and 3 triggers get the start indices 0, 2 and 2.
    u32 next = 0;
    u8* pTrigger = out.data() + HEADER_SIZE + clips.size() * ANIM_RECORD_SIZE;
    for (size_t i = 0; i < clips.size(); ++i) {
        u8* p = out.data() + HEADER_SIZE + i * ANIM_RECORD_SIZE;
        WriteBE32(p, zkStringHash(clips[i]->m_Name.c_str()));
        WriteBE16(p + 4, static_cast<u16>(clips[i]->m_Triggers.size()));
        WriteBE16(p + 6, static_cast<u16>(next));
        for (const TriggerDesc& t : clips[i]->m_Triggers) {
            // The given offset stands unless a function is named; FunctionOffset then replaces it.
            // An unknown name stops the writing with the tables in `out` only partly filled, so
            // `out` is of use only after true.
            u32 offset = t.m_ScriptFuncOffset;
            if (!t.m_Function.empty() && !FunctionOffset(desc.m_Bytecode, t.m_Function, offset)) {
                error = "clip " + clips[i]->m_Name + ": no script function " + t.m_Function;
                return false;
            }
            WriteBEF32(pTrigger, t.m_Frame);
            WriteBE32(pTrigger + 4, t.m_Trigger);
            WriteBE32(pTrigger + 8, offset);
            pTrigger += TRIGGER_RECORD_SIZE;
            ++next;
        }
    }
    // Appending may move the buffer, so `pTrigger` must not be used from here on.
    out.insert(out.end(), desc.m_Bytecode.begin(), desc.m_Bytecode.end());
    return true;
}

bool ParseTriggerSource(const std::string& text, TriggerFileDesc& desc, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (word == "code") {
            std::string source;
            // The code section takes every line that is left, including '#' lines and words such
            // as "clip", so it has to be the last section of a source.
            while (std::getline(in, line))
                source += line + "\n";
            ByteCodeImage image;
            std::string asmError;
            if (!AssembleByteCode(source, image, asmError)) {
                error = "code: " + asmError;
                return false;
            }
            desc.m_Bytecode = WriteByteCode(image);
            // This is the only successful way out: a source that ends without a "code" line fails
            // below, even when its clips are complete.
            return true;
        }
        if (word == "clip") {
            TriggerClipDesc clip;
            if (!(words >> clip.m_Name)) {
                error = where + "clip without a name";
                return false;
            }
            desc.m_Clips.push_back(clip);
            continue;
        }
        if (word != "trigger") {
            error = where + "unknown statement " + word;
            return false;
        }
        TriggerDesc t;
        std::string name;
        // A trigger goes to the clip read last, so one that comes before the first "clip" line is
        // refused.
        if (desc.m_Clips.empty() || !(words >> t.m_Frame >> name)) {
            error = where + "a trigger needs a clip, a frame and a name";
            return false;
        }
        // Only a lower-case "0x" at the very start marks an id: "0x1F" gives 31, while "0X1F" is
        // hashed like a name.
        t.m_Trigger = name.rfind("0x", 0) == 0 ? static_cast<u32>(std::strtoul(name.c_str(), nullptr, 16))
                                               : zkStringHash(name.c_str());
        // The function is optional. When the word is missing the name stays empty, and the default
        // offset 0xFFFFFFFF is written.
        words >> t.m_Function;
        desc.m_Clips.back().m_Triggers.push_back(t);
    }
    error = "no code section";
    return false;
}
