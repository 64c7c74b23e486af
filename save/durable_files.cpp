/*
 * Wraps POSIX calls so that new folders and copied files are synced along with the folder that
 * names them. syncFolder is the shared step: makeFolders runs it on the parent of each folder it
 * makes, copyFile on the copy's folder once the bytes are synced. folderTakesNewFiles stands apart
 * and only probes.
 */
#include "save/durable_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace game::durable {

namespace fs = std::filesystem;

bool syncFolder(const std::string& path) {
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool makeFolders(const std::string& path) {
    fs::path p = fs::path(path).lexically_normal();
    std::vector<fs::path> missing;
    std::error_code ec;
    // Climbs to the nearest ancestor that exists: for /a/b/c with only /a there, missing holds
    // /a/b/c, then /a/b.
    for (fs::path q = p; !q.empty() && !fs::exists(q, ec); q = q.parent_path()) {
        missing.push_back(q);
        if (q == q.parent_path()) break;
    }
    // Outermost first, as mkdir needs the parent. EEXIST passes because another process may have
    // made the folder meanwhile.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) return false;
        fs::path parent = it->parent_path();
        syncFolder(parent.empty() ? "." : parent.string());
    }
    if (!fs::is_directory(p, ec)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than asked, so the rest is offered again from done.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (ok) ok = syncFolder(fs::path(to).parent_path().string());
    // O_EXCL made this file, so an older file of that name is never the one removed.
    if (!ok) ::unlink(to.c_str());
    return ok;
}

bool folderTakesNewFiles(const std::string& folder) {
    std::string probe = (fs::path(folder) / ".orrowen-write-check").string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
        // Other errors, such as a full disk, do not count as a refusal.
        if (errno != EEXIST) return errno != EACCES && errno != EPERM && errno != EROFS;
        ::unlink(probe.c_str());  // left by a run that was killed right here
    }
    return true;
}

}  // namespace game::durable
