// Where a test finds, at run time, what it starts and reads: the programs
// that the build puts beside the test program, and the files of the
// checkout the build was configured from (named in the file
// orvo-source-folder beside the programs, which the build writes). No path
// is compiled in, so that a test compiles the same in every checkout and
// build folder, and the compiler cache serves a clone in another folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace OrvoTest {

// The folder of the running program.
inline std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The whole path of a program built beside the running one.
inline std::string ProgramBeside(char const* name) {
    return (ProgramFolder() / name).string();
}

// The whole path of a file or folder of the checkout, given relative to it.
inline std::string SourcePath(std::string const& relative) {
    std::filesystem::path const record = ProgramFolder() / "orvo-source-folder";
    std::ifstream in(record);
    std::string folder;
    if (!std::getline(in, folder) || folder.empty())
        throw std::runtime_error("no checkout named in " + record.string());
    return (std::filesystem::path(folder) / relative).string();
}

} // namespace OrvoTest
