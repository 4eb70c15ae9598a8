// The executor's side of the program cache: entry files read and written in the cache folder, one a shader key,
// named after the key's hash. Nothing here is trusted: an entry is checked whole before the driver sees it, and a
// binary the driver will not link is dropped like a stale one. A folder that cannot be written turns the cache
// off for the run.
#include "platform/gx/gx_executor.h"

#include "platform/gx/gxProgramCache.h"
#include "platform/os/OS.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// An entry file no bigger than this is read.
constexpr long kMaxEntry = 64l << 20;

std::string EntryPath(const std::string& dir, const gxShaderKey& key)
{
    char name[32];
    snprintf(name, sizeof(name), "/%016" PRIx64 ".bin", gxHashShaderKey(key));
    return dir + name;
}

bool ReadFile(const std::string& path, std::vector<u8>* pOut)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? ftell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxEntry && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        pOut->resize(static_cast<size_t>(size));
        ok = fread(pOut->data(), 1, pOut->size(), f) == pOut->size();
    }
    fclose(f);
    return ok;
}

// Makes every missing folder of `dir`.
bool MakeFolders(const std::string& dir)
{
    for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

} // namespace

void gxExecutor::OpenProgramCache(const std::string& dir)
{
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (dir.empty() || formats <= 0)
        return;
    m_programCache = dir;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const char* text = reinterpret_cast<const char*>(glGetString(name));
        if (text != nullptr)
            m_driverHash = gxHashBytes(text, strlen(text), m_driverHash);
    }
}

GLuint gxExecutor::LoadCachedProgram(const gxShaderKey& key, u64 sourceHash)
{
    std::vector<u8> file;
    if (m_programCache.empty() || !ReadFile(EntryPath(m_programCache, key), &file))
        return 0;
    const gxProgramOrigin origin{reinterpret_cast<const u8*>(&key), sizeof(key), sourceHash, m_driverHash};
    gxProgramBinary binary;
    const gxProgramEntry entry = gxDecodeProgramEntry(file.data(), file.size(), origin, &binary);
    if (entry == gxProgramEntry::Damaged)
        OSReport("Warning: the program cache entry %s is damaged; it is made again\n",
                 EntryPath(m_programCache, key).c_str());
    if (entry != gxProgramEntry::Usable)
        return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary.m_format, binary.m_bytes.data(), static_cast<GLsizei>(binary.m_bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!ok) {
        glDeleteProgram(program);  // the driver no longer takes it: made again from source
        return 0;
    }
    ++m_cachedPrograms;
    return program;
}

void gxExecutor::StoreCachedProgram(const gxShaderKey& key, u64 sourceHash, GLuint program)
{
    if (m_programCache.empty())
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    gxProgramBinary binary;
    binary.m_bytes.resize(static_cast<size_t>(std::max(length, 0)));
    GLsizei written = 0;
    GLenum format = 0;
    if (length > 0)
        glGetProgramBinary(program, length, &written, &format, binary.m_bytes.data());
    while (glGetError() != GL_NO_ERROR) {
    }
    if (written <= 0)
        return;
    binary.m_bytes.resize(static_cast<size_t>(written));
    binary.m_format = format;
    const gxProgramOrigin origin{reinterpret_cast<const u8*>(&key), sizeof(key), sourceHash, m_driverHash};
    const std::vector<u8> bytes = gxEncodeProgramEntry(origin, binary);
    // Written whole under a name of its own, then renamed over the entry: a reader never sees half a file.
    const std::string path = EntryPath(m_programCache, key);
    const std::string temp = path + "." + std::to_string(getpid());
    FILE* f = MakeFolders(m_programCache) ? fopen(temp.c_str(), "wb") : nullptr;
    bool ok = f != nullptr && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr)
        ok = fclose(f) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        remove(temp.c_str());
        OSReport("Warning: the program cache folder %s cannot be written; programs are not kept\n",
                 m_programCache.c_str());
        m_programCache.clear();
    }
}
