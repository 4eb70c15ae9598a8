// Slot folders read with the card file header's own decoder.
#include "tools/card/CardFolderReader.h"

#include "platform/card/CARDFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

void ReadEntry(const std::string& path, CardFolderEntry& entry, bool withImages)
{
    // The same rules as the library: links and special files are damaged and never followed or waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // Set once the handle proves to be a regular file; only then does st_size decide the damaged
    // length, otherwise one sector is reported.
    bool sized = false;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        sized = true;
        u8 header[CARD_FILE_HEADER_SIZE];
        const ssize_t got = pread(fd, header, sizeof(header), 0);
        // A failed read is caught before the cast, which would turn -1 into a huge size. A short
        // file passes its smaller count on to the decoder. If the open failed, `damaged` keeps its
        // initial true.
        entry.damaged = got < 0 || !CARDDecodeHeader(header, size_t(got), u64(st.st_size), &entry.stat);
        if (!entry.damaged && withImages) {
            entry.image.resize(entry.stat.length);
            // Fewer bytes than the header promised also count as damage.
            entry.damaged = pread(fd, entry.image.data(), entry.image.size(), CARD_FILE_HEADER_SIZE) !=
                            ssize_t(entry.image.size());
        }
    }
    if (fd >= 0)
        close(fd);
    // Every failure above ends here, so nothing half decoded or half read stays in the entry, and
    // a requested image always has stat.length bytes.
    if (entry.damaged) {
        entry.stat = CARDStat{};
        entry.stat.length = sized ? CARDDamagedLength(u64(st.st_size)) : CARD_SECTOR_SIZE;
        entry.image.assign(withImages ? entry.stat.length : 0, 0);
    }
    // The name comes from the folder entry, so damaged files have one too.
    std::strncpy(entry.stat.fileName, entry.name.c_str(), CARD_MAX_NAME);
}

} // namespace

bool ReadCardFolder(const std::string& dir, std::vector<CardFolderEntry>& entries, bool withImages)
{
    entries.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec)
        return false;
    const std::string suffix = CARD_FILE_SUFFIX;
    for (const auto& e : it) {
        const std::string file = e.path().filename().string();
        // The size test skips a file named just like the suffix and keeps the subtraction after it
        // from wrapping.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        CardFolderEntry entry;
        entry.name = file.substr(0, file.size() - suffix.size());
        ReadEntry(e.path().string(), entry, withImages);
        entries.push_back(std::move(entry));
    }
    // Directory iteration has no set order; sorting makes the listing repeatable.
    std::sort(entries.begin(), entries.end(),
        [](const CardFolderEntry& a, const CardFolderEntry& b) { return a.name < b.name; });
    return true;
}
