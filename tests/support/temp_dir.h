#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fw::test {

class TempDir {
public:
    TempDir() {
        // A new folder of a random name: creating it is the test that no one else has it.
        std::random_device seed;
        std::mt19937_64 gen(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto p = std::filesystem::temp_directory_path() / ("flw-test-" + std::to_string(gen() % 100000000));
            std::error_code ec;
            if (std::filesystem::create_directory(p, ec)) path_ = p;
        }
        if (path_.empty()) std::abort();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file below the folder, creating the folders on its way.
    void put(const std::string& rel, const std::string& bytes) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(path_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

}  // namespace fw::test
