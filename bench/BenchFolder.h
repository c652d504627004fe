#pragma once
// BenchFolder: a fresh folder of one benchmark run under the temporary directory, removed with what it holds at
// scope end. Benchmarks of several checkouts on one machine never share, clobber or leave each other's files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

class BenchFolder {
public:
    // Under `base` when one is given, else under the temporary directory.
    explicit BenchFolder(const std::string& name, const std::filesystem::path& base = {}) {
        std::error_code ec;
        const std::filesystem::path under = base.empty() ? std::filesystem::temp_directory_path(ec) : base;
        std::string pattern = (under / ("tapblast-bench-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace bench_support
