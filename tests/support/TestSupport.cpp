/*
 * Guards and helpers that keep one test from disturbing the next. Each guard class changes some
 * state in its constructor and undoes it in its destructor, so nested guards unwind in reverse
 * order. ClosedPort, TempDir and ReadFixture report trouble as non-fatal gtest failures, so the
 * caller keeps running with whatever came back.
 */
#include "support/TestSupport.h"

#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        ADD_FAILURE() << "socket failed";
        return 1;
    }
    // The zeroed port asks the kernel to pick a free one, which getsockname then reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "cannot bind an ephemeral loopback port";
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapblast-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so on success pattern holds the real folder name.
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

ScopedDataFolder::ScopedDataFolder() {
    plat::Paths::SetPersistentDataPath(m_dir.Path());
}

// The body runs before m_dir is destroyed, so the path is switched away before its folder is
// deleted.
ScopedDataFolder::~ScopedDataFolder() {
    plat::Paths::SetPersistentDataPath("");
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : m_name(std::move(name)) {
    // Copied into m_old now, because setenv may invalidate the pointer from getenv; an unset
    // variable leaves m_old empty.
    if (const char* old = std::getenv(m_name.c_str())) m_old = old;
    if (value) {
        setenv(m_name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_old) {
        setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

std::string FixturePath(const std::string& relative) { return std::string(TAPBLAST_FIXTURES_DIR) + "/" + relative; }

std::string ReadFixture(const std::string& relative) {
    std::ifstream in(FixturePath(relative), std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "missing fixture " << relative;
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

LogCapture::LogCapture() {
    plat::Log::SetEcho(false);
    m_id = plat::Log::AddListener([this](const std::string& condition, const std::string& stackTrace,
                                         plat::LogType type) { m_entries.push_back({type, condition, stackTrace}); });
}

// The listener captures this, so it has to go before m_entries does.
LogCapture::~LogCapture() {
    plat::Log::RemoveListener(m_id);
    plat::Log::SetEcho(true);
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts messages, not occurrences, and searches only the condition, so a match in the stack trace
// does not count.
int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& e : m_entries) {
        if (e.condition.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

} // namespace testing_support
