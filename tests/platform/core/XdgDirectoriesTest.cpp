// The desktop's places follow the XDG base directory rules: a variable with an absolute path wins,
// a relative or empty one is ignored for the home's default, and what the game creates there is
// open to its owner only.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/BuildCache.h"
#include "platform/core/XdgDirectories.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Sets (or, with nothing, unsets) an environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(XdgDirectories, TakeAbsoluteVariablesAndFallBackToTheHomeForRelativeOrEmptyOnes) {
    using K = XdgDirectories::Kind;
    struct Case {
        K kind;
        const char* variable;
        std::optional<std::string> value;
        std::string want;  // below the test's home when it starts with '~'
    };
    const std::vector<Case> cases = {
        {K::Data, "XDG_DATA_HOME", "/srv/data", "/srv/data/spindle-crash"},
        {K::Data, "XDG_DATA_HOME", "relative/data", "~/.local/share/spindle-crash"},
        {K::Data, "XDG_DATA_HOME", "", "~/.local/share/spindle-crash"},
        {K::Cache, "XDG_CACHE_HOME", "/var/tmp/c", "/var/tmp/c/spindle-crash"},
        {K::Cache, "XDG_CACHE_HOME", "./c", "~/.cache/spindle-crash"},
        {K::Cache, "XDG_CACHE_HOME", std::nullopt, "~/.cache/spindle-crash"},
        {K::State, "XDG_STATE_HOME", "/run/s", "/run/s/spindle-crash"},
        {K::State, "XDG_STATE_HOME", "s", "~/.local/state/spindle-crash"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("(unset)"));
        ScopedEnv variable(c.variable, c.value);
        const std::string want = c.want[0] == '~' ? "/home/player" + c.want.substr(1) : c.want;
        EXPECT_EQ(XdgDirectories::Game(c.kind), want);
    }
    // The painted pictures' cache is the cache home's.
    ScopedEnv cache("XDG_CACHE_HOME", "/var/tmp/c");
    EXPECT_EQ(BuildCache::UserDirectory(), "/var/tmp/c/spindle-crash");
}

TEST(XdgDirectories, WithARelativeHomeTheAccountsOwnHomeIsUsed) {
    ScopedEnv home("HOME", "not/absolute");
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    const std::optional<std::string> dir = XdgDirectories::Game(XdgDirectories::Kind::Data);
    // Whatever the account's home is, it is absolute and not the working directory's.
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->front(), '/');
    EXPECT_EQ(dir->find("not/absolute"), std::string::npos);
}

TEST(XdgDirectories, MakesMissingDirectoriesForTheOwnerOnlyAndSaysWhyOneCannotBe) {
    testsupport::TempDir dir;
    const std::filesystem::path deep = dir.path() / "a" / "b" / "spindle-crash";
    EXPECT_FALSE(XdgDirectories::MakePrivate(deep.string()));
    for (const auto& made : {dir.path() / "a", dir.path() / "a" / "b", deep}) {
        ASSERT_TRUE(std::filesystem::is_directory(made)) << made;
        EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << made;
    }
    EXPECT_FALSE(XdgDirectories::MakePrivate(deep.string()));  // already there

    std::ofstream(dir.file("file")) << "x";
    EXPECT_EQ(XdgDirectories::MakePrivate(dir.file("file")), std::errc::not_a_directory);
    EXPECT_EQ(XdgDirectories::MakePrivate(dir.file("file") + "/below"), std::errc::not_a_directory);
}

}  // namespace
