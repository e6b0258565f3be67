// The registry value reader: the input is the content of one value file
// (type, then data), as another program may have left it in the store. Every
// typed read gives a value or refuses the type; the numbers and texts it
// gives are the ones the bytes hold.
#include "liborvo/system/configuration/configuration.h"
#include "liborvo/system/error.h"
#include "liborvo/system/exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace System = Orvo::System;

namespace {

std::string Value;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The target's own folder and file can fail for reasons of the machine (a
// full disk, a missing /tmp): no finding, so it is said once and the inputs
// are skipped instead of ending the run.
bool Ready = false;
bool Told = false;

void Report(char const* what) {
    if (!Told)
        std::fprintf(stderr, "registry: set-up failed (%s: %s); inputs are skipped\n", what,
                     std::strerror(errno));
    Told = true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/orvo-fuzz-registry-XXXXXX";
    if (!::mkdtemp(folder)) {
        Report("temporary folder");
        return 0;
    }
    ::setenv("ORVO_REGISTRY_ROOT", folder, 1);
    // Made once through the library, so the folders are laid out as it
    // expects; each input then replaces the value file.
    try {
        System::Configuration(System::Configuration::Write, System::Configuration::Volatile,
                              u"Fuzz", u"Reader", u"Value")
            .natural(1);
    } catch (Orvo::Exception::Abstract const&) {
        Report("first value");
        return 0;
    }
    Value = std::string(folder) + "/HKEY_LOCAL_MACHINE/SOFTWARE/Fuzz/Reader/Volatile/Value";
    Ready = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (!Ready)
        return -1;
    int const fd = ::open(Value.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Report("value file");
        return -1;
    }
    bool const written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written) {
        Report("value file");
        return -1;
    }

    std::uint32_t const type =
        size >= 4 ? data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24 : 0;
    System::Configuration const value(System::Configuration::Read,
                                      System::Configuration::Volatile, u"Fuzz", u"Reader",
                                      u"Value");
    try {
        unsigned int const natural = *value.natural();
        Require(size >= 4 && type == 11);
        std::uint32_t expected = 0;
        for (std::size_t i = std::min<std::size_t>(size, 8); i-- > 4;)
            expected = expected << 8 | data[i];
        Require(natural == expected);
        Require(static_cast<unsigned int>(*value.integer()) == natural);
    } catch (System::Unsupported const&) {
        Require(size < 4 || type != 11);
    }
    try {
        std::u16string const text = *value.unicode();
        Require(size >= 4 && type == 1);
        Require(text.size() == (size - 4) / 2);
        for (std::size_t i = 0; i < text.size(); ++i)
            Require(text[i] == (data[4 + 2 * i] | data[5 + 2 * i] << 8));
        std::string const ascii = *value.ascii();
        Require(ascii.size() == text.size());
    } catch (System::Unsupported const&) {
        Require(size < 4 || type != 1);
    }
    return 0;
}
