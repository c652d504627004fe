#include "platform/sys/Files.h"

#include "platform/sys/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// A file descriptor closed at scope end (unless released).
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (a deferred write error can surface here).
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// fsync, where a file system that cannot sync (EINVAL) counts as done: there is nothing more we could do.
bool Sync(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL;
}

std::atomic<unsigned> g_tempCounter{0};

constexpr std::string_view kTempMark = ".tmp-";

// When this process started, as the file system's clock tells it: a temporary under our own process id that is
// older than this was left by an earlier process that had the same id.
const std::filesystem::file_time_type g_processStart = std::filesystem::file_time_type::clock::now();

// Folders whose stale temporaries this process has swept.
std::mutex g_sweptLock;
std::set<std::string> g_swept;

// The process id in a temporary's name ".<file>.tmp-<pid>-<n>"; 0 when the name is not one of ours.
pid_t TempOwner(const std::string& name) {
    if (name.empty() || name[0] != '.') return 0;
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos) return 0;
    const size_t dash = name.find('-', mark + kTempMark.size());
    if (dash == std::string::npos || dash == mark + kTempMark.size() || dash + 1 == name.size()) return 0;
    for (size_t i = mark + kTempMark.size(); i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    if (dash - (mark + kTempMark.size()) > 9) return 0;
    return static_cast<pid_t>(std::stol(name.substr(mark + kTempMark.size(), dash - mark - kTempMark.size())));
}

bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno != ENOENT) Log::Error("ReadFile: cannot open " + path + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        Log::Error("ReadFile: " + path + " is not a readable file");
        return std::nullopt;
    }
    std::string data;
    // The size on disk is a hint only: the file may grow while we read, and special files report 0.
    if (st.st_size > 0) data.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("ReadFile: cannot read " + path + ": " + ErrnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        if (static_cast<size_t>(n) > maxBytes - data.size()) {
            Log::Error("ReadFile: " + path + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!target.has_filename()) {
        Log::Error("WriteFileAtomic: " + path + " names no file");
        return false;
    }
    if (!EnsureDirectory(folder.string())) {
        Log::Error("WriteFileAtomic: cannot create the folder of " + path);
        return false;
    }

    // The first write into a folder also clears what killed writers left there.
    {
        std::lock_guard guard(g_sweptLock);
        if (g_swept.insert(folder.string()).second) SweepStaleTemporaries(folder.string());
    }

    // The temporary file sits next to the target, so the rename stays within one file system and is atomic.
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(g_tempCounter.fetch_add(1))))
                   .string();
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        Log::Error("WriteFileAtomic: cannot create a temporary file for " + path + ": " + ErrnoText(errno));
        return false;
    }
    Fd fd(raw);
    auto fail = [&](const char* what, int err) {
        ::unlink(temp.c_str());
        Log::Error(std::string("WriteFileAtomic: cannot ") + what + " " + path + ": " + ErrnoText(err));
        return false;
    };
    if (!WriteAll(fd.Get(), bytes)) return fail("write", errno);
    if (!Sync(fd.Get())) return fail("flush", errno);
    if (!fd.Close()) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", errno);

    // The rename is durable only once the folder's entry is on disk too.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || !Sync(dir.Get())) {
        Log::Error("WriteFileAtomic: wrote " + path + " but could not flush its folder: " + ErrnoText(errno));
        return false;
    }
    return true;
}

std::string AppendToFile(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.Get() < 0) return "cannot open: " + ErrnoText(errno);
    std::string error;
    if (!WriteAll(fd.Get(), bytes)) error = "cannot write: " + ErrnoText(errno);
    if (!fd.Close() && error.empty()) error = "cannot close: " + ErrnoText(errno);
    return error;
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

size_t SweepStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    size_t removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = TempOwner(it->path().filename().string());
        if (owner <= 0) continue;
        std::error_code statEc;
        if (!it->is_regular_file(statEc)) continue;
        bool stale = owner == ::getpid() ? it->last_write_time(statEc) < g_processStart && !statEc
                                         : ProcessIsGone(owner);
        if (stale && std::filesystem::remove(it->path(), statEc)) ++removed;
    }
    if (removed > 0)
        Log::Warning("WriteFileAtomic: removed " + std::to_string(removed) + " temporary files that interrupted " +
                     "writes left in " + folder);
    return removed;
}

bool MoveAsideNumbered(const std::string& path, const std::string& suffix, int keep) {
    if (keep < 1) keep = 1;
    std::error_code ec;
    auto numbered = [&](int n) { return path + suffix + "." + std::to_string(n); };
    std::filesystem::remove(numbered(keep), ec);
    for (int n = keep - 1; n >= 1; --n) {
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    }
    std::filesystem::rename(path, numbered(1), ec);
    return !ec;
}

bool MakePrivateFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.Get() < 0) return false;
    return ::fchmod(fd.Get(), 0600) == 0;
}

} // namespace plat
