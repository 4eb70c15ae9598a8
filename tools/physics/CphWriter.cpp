/*
 * Turns character physics elements from their text source into the chunked binary. ParseCphText
 * appends one element per accepted line to a vector, and WriteCharacterPhysicsFile lays that
 * vector out as a count chunk and a record chunk inside one container.
 */
#include "tools/physics/CphWriter.h"

#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <sstream>

namespace {

// At most 31 characters are copied into the zeroed 32 bytes, so the field always ends in a zero
// byte.
void Name(ChunkWriter& w, const std::string& name)
{
    char bytes[32] = {};
    std::copy_n(name.data(), std::min<size_t>(name.size(), 31), bytes);
    w.Bytes(bytes, sizeof(bytes));
}

} // namespace

void WriteCharacterPhysicsFile(ChunkWriter& w, const std::vector<CphElement>& elements)
{
    w.Begin(kCphContainerType);
    w.Begin(0x1D001u);
    w.U32(static_cast<u32>(elements.size()));
    w.End();
    w.Begin(0x1D002u);
    // Each record is 64 bytes of matrix, 72 of names and hashes and 24 of type, sizes and a
    // closing zero word: 160 in all.
    for (const CphElement& e : elements) {
        for (f32 f : e.mMatrix)
            w.F32(f);
        Name(w, e.mName);
        // Hashed from the whole name, even when the field before it was cut.
        w.U32(zkStringHash(e.mName.c_str()));
        Name(w, e.mParentName);
        w.U32(zkStringLowerHash(e.mParentName.c_str()));
        w.U32(e.mPrimitiveType);
        w.F32(e.mWidth);
        w.F32(e.mLength);
        w.F32(e.mHeight);
        w.F32(e.mRadius);
        w.U32(0);
    }
    w.End();
    w.End();
}

bool ParseCphText(const std::string& text, std::vector<CphElement>* pOut, std::string* pError)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        CphElement e;
        std::string type;
        if (!(fields >> e.mName >> e.mParentName >> type >> e.mRadius >> e.mHeight) ||
            (type != "sphere" && type != "capsule")) {
            *pError = "line " + std::to_string(number) + ": want name parent sphere|capsule radius height [x y z]";
            return false;
        }
        e.mPrimitiveType = type == "sphere" ? 1 : 2;
        // Names with spaces are written with '_' for ' '.
        std::replace(e.mParentName.begin(), e.mParentName.end(), '_', ' ');
        f32 x = 0, y = 0, z = 0;
        // The placement counts only when all three numbers read; otherwise the translation stays
        // zero.
        if (fields >> x >> y >> z) {
            e.mMatrix[12] = x;
            e.mMatrix[13] = y;
            e.mMatrix[14] = z;
        }
        pOut->push_back(e);
    }
    return true;
}
