#include "platform/sys/Files.h"

#include "platform/sys/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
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

// The syncs that atomic writes hand over: one thread gathers the files written for up to kSyncDelay, then syncs
// each file once (however often it was replaced meanwhile) and then each folder, whose entries the renames
// changed, instead of two syncs per write on the writer's thread. Never destroyed: the thread may outlive static
// objects.
class DeferredSyncs {
public:
    static DeferredSyncs& Get() {
        static const bool made = [] {
            // A forked child inherits this object without its thread, and with the lock and the condition variables
            // as that thread left them: one it was waiting on can never be signalled in the child (the signal waits
            // for a waiter that is not there). So the child starts from an object of its own; the inherited one is
            // left as it is.
            ::pthread_atfork(nullptr, nullptr, [] { s_current.store(new DeferredSyncs()); });
            s_current.store(new DeferredSyncs());
            return true;
        }();
        (void)made;
        return *s_current.load();
    }

    void Add(const std::string& file, const std::string& folder) {
        std::lock_guard<std::mutex> guard(m_lock);
        // The first write of a process starts its thread.
        if (m_owner != ::getpid()) {
            m_owner = ::getpid();
            m_files.clear();
            m_folders.clear();
            m_added = m_finished = 0;
            std::thread([this] { Run(); }).detach();
        }
        m_files.insert(file);
        m_folders.insert(folder);
        ++m_added;
        m_wake.notify_one();
    }

    void Flush() {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_owner != ::getpid()) return;
        const uint64_t target = m_added;
        m_flushNow = true;
        m_wake.notify_one();
        m_done.wait(lock, [&] { return m_finished >= target; });
    }

private:
    void Run() {
        const pid_t self = ::getpid();
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_files.empty(); });
            m_wake.wait_for(lock, kSyncDelay, [&] { return m_flushNow; });
            if (m_owner != self) return;
            m_flushNow = false;
            std::set<std::string> files, folders;
            files.swap(m_files);
            folders.swap(m_folders);
            const uint64_t covered = m_added;
            lock.unlock();
            // Files first, then the folders: a folder's entry must not reach the disk before its file's data.
            for (const auto* list : {&files, &folders}) {
                for (const auto& path : *list) {
                    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
                    if (fd.Get() < 0) continue; // replaced or removed since: its successor is in the list or gone
                    if (::fsync(fd.Get()) != 0 && errno != EINVAL)
                        Log::Error("WriteFileAtomic: " + path +
                                   " could not be synced to the disk: " + ErrnoText(errno));
                }
            }
            lock.lock();
            m_finished = std::max(m_finished, covered);
            m_done.notify_all();
        }
    }

    static constexpr auto kSyncDelay = std::chrono::milliseconds(500);
    static inline std::atomic<DeferredSyncs*> s_current{nullptr};
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    std::set<std::string> m_files, m_folders;
    uint64_t m_added = 0, m_finished = 0;
    bool m_flushNow = false;
    pid_t m_owner = 0;
};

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
    // Opened without blocking, so a pipe or a device named as a data file is refused below instead of holding the
    // caller until some writer turns up; a regular file reads the same either way.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno != ENOENT) Log::Error("ReadFile: cannot open " + path + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        Log::Error("ReadFile: cannot inspect " + path + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Log::Error("ReadFile: " + path + " is not a regular file (" +
                   (S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a pipe" : "a special file") +
                   "); not read");
        return std::nullopt;
    }
    std::string data;
    // The size on disk is a hint only: the file may grow while we read.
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

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileAccess access) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!target.has_filename()) {
        Log::Error("WriteFileAtomic: " + path + " names no file");
        return false;
    }
    if (!EnsureDirectory(folder.string(), access)) {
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
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == FileAccess::Shared ? 0644 : 0600);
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
    if (!fd.Close()) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", errno);
    // From here the new file survives the process being killed; the sync that makes it survive a power cut too
    // is the syncing thread's (see DeferredSyncs), so the caller never waits for the disk.
    DeferredSyncs::Get().Add(path, folder.string());
    return true;
}

std::string AppendToFile(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return "cannot open: " + ErrnoText(errno);
    // A file an earlier version made readable to all becomes the owner's on its next append.
    if (struct stat st{}; ::fstat(fd.Get(), &st) == 0 && (st.st_mode & 0077) != 0) ::fchmod(fd.Get(), 0600);
    std::string error;
    if (!WriteAll(fd.Get(), bytes)) error = "cannot write: " + ErrnoText(errno);
    if (!fd.Close() && error.empty()) error = "cannot close: " + ErrnoText(errno);
    return error;
}

void FlushFileSyncs() {
    DeferredSyncs::Get().Flush();
}

bool EnsureDirectory(const std::string& path, FileAccess access) {
    if (path.empty()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    // Each missing folder is made here, with the mode asked for; folders that exist keep theirs (the data folder
    // may sit in a folder that others share).
    const mode_t mode = access == FileAccess::Shared ? 0755 : 0700;
    std::string prefix;
    const std::filesystem::path whole(path);
    for (const auto& part : whole) {
        if (part.empty()) continue;
        prefix = (prefix.empty() ? part : std::filesystem::path(prefix) / part).string();
        if (std::filesystem::is_directory(prefix, ec)) continue;
        if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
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

std::string StoreFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : ErrnoText(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    // O_NONBLOCK: should the file turn into a FIFO after the check, the open still returns at once.
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return ErrnoText(errno);
    return std::string();
}

bool MoveAsideAsCorrupt(const std::string& path, std::string& movedTo, int keep) {
    if (keep < 1) keep = 1;
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The numbers already held (a companion alone counts too, so a number is never reused).
    std::set<long> held;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = name.substr(prefix.size());
        for (const char* suffix : {"-wal", "-shm"})
            if (rest.size() > 4 && rest.ends_with(suffix)) rest.resize(rest.size() - 4);
        if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos) continue;
        held.insert(std::stol(rest));
    }
    const long n = held.empty() ? 1 : *held.rbegin() + 1;
    const std::string target = path + ".corrupt-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    // A stale log next to a new database would be replayed into it: it moves with its database.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!std::filesystem::exists(path + suffix, ec)) continue;
        std::filesystem::rename(path + suffix, target + suffix, ec);
        if (ec) return false;
    }
    movedTo = target;
    held.insert(n);
    while (static_cast<int>(held.size()) > keep) {
        const std::string old = path + ".corrupt-" + std::to_string(*held.begin());
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(old + suffix, ec);
        held.erase(held.begin());
    }
    return true;
}

bool MakePrivateFile(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.Get() < 0) return false;
    return ::fchmod(fd.Get(), 0600) == 0;
}

} // namespace plat
