/*
 * Ties a randomly named directory to the life of one object: the constructor creates it, the
 * destructor deletes it with its contents, and paths from path() and file() are of use only in
 * between.
 */
#pragma once
// A fresh directory under the build tree for one test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::path(SC_TEST_TMP) / ("t" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // With an error code a failed removal does not throw, which in a destructor would end the
        // program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
