// A temporary folder that an environment variable names for as long as the
// object lives: the lock folder or the registry root of a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class Scratch {
public:
    explicit Scratch(char const* variable) : variable_(variable) {
        std::string pattern = std::filesystem::temp_directory_path() / "orvo-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        setenv(variable, pattern.c_str(), 1);
    }
    Scratch(Scratch const&) = delete;
    ~Scratch() {
        unsetenv(variable_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path const& folder() const { return folder_; }

private:
    char const* variable_;
    std::filesystem::path folder_;
};
