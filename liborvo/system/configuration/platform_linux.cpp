// The registry on Linux: a file-backed typed store under ORVO_REGISTRY_ROOT
// (default /var/lib/orvo/registry). A key is a folder, a value a file that
// holds the 4-byte little-endian registry type followed by the data exactly
// as the registry keeps it. Writes go to a temporary file that is renamed
// over the value, so a reader sees the old or the new value whole; the store
// is readable and writable by its owner only.
#include "liborvo/system/configuration/configuration.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/platform_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Orvo {
namespace System {

namespace {

constexpr std::uint32_t Text = 1;    // REG_SZ
constexpr std::uint32_t Number = 11; // REG_QWORD

// No value of the registry is larger; a bigger file is not a value.
constexpr std::size_t Largest = 1 << 20;

// A name becomes one folder or file name, so it may not name another place.
bool acceptable(std::u16string const& name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(std::u16string(u"/\\\0", 3)) == std::u16string::npos;
}

// Opening a key: a missing one is unsupported, a denied one inaccessible.
[[noreturn]] void refuseKey(int errnum) {
    if (errnum == ENOENT || errnum == ENOTDIR)
        throw Unsupported();
    if (errnum == EACCES || errnum == EPERM)
        throw Inaccessible();
    Linux::Fail(errnum);
}

// Reading or writing a value.
[[noreturn]] void refuseValue(int errnum) {
    if (errnum == EACCES || errnum == EPERM)
        throw Inaccessible();
    Linux::Fail(errnum);
}

void openKey(std::string const& folder, bool create) {
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        refuseKey(errno);
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0)
        refuseKey(errno);
    if (!S_ISDIR(info.st_mode))
        refuseKey(ENOTDIR);
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

class Configuration::Platform {
public:
    Platform(Access access, Lifespan lifespan, std::u16string const& company,
             std::u16string const& application, std::u16string const& key)
        : writable(access != Read) {
        std::u16string const* names[] = {&company, &application, &key};
        for (unsigned int i = 0; i < 3; ++i)
            if (!acceptable(*names[i]))
                throw ::Orvo::Exception::Argument<std::u16string>(*names[i], i + 2);

        char const* root = std::getenv("ORVO_REGISTRY_ROOT");
        directory = root && *root ? root : "/var/lib/orvo/registry";
        if (writable)
            openKey(directory, true);
        // Reading opens the application key and the lifespan key below it;
        // writing creates every level that is missing.
        std::string const parts[] = {"HKEY_LOCAL_MACHINE", "SOFTWARE", Linux::Utf8(company),
                                     Linux::Utf8(application),
                                     lifespan == Permanent ? "Permanent" : "Volatile"};
        for (std::size_t i = 0; i < 5; ++i) {
            directory += "/" + parts[i];
            if (writable || i >= 3)
                openKey(directory, writable);
        }
        file = directory + "/" + Linux::Utf8(key);
    }

    // The data of the value, which must have the given type; false when the
    // value does not exist.
    bool read(std::uint32_t type, std::string& data) const {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT)
                return false;
            refuseValue(errno);
        }
        std::string bytes;
        char chunk[4096];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                int error = errno;
                ::close(fd);
                refuseValue(error);
            }
            if (n == 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > Largest + 4) {
                ::close(fd);
                throw Unsupported();
            }
        }
        ::close(fd);
        if (bytes.size() < 4)
            throw Unsupported();
        std::uint32_t stored = 0;
        for (int i = 3; i >= 0; --i)
            stored = (stored << 8) | static_cast<unsigned char>(bytes[i]);
        if (stored != type)
            throw Unsupported();
        data = bytes.substr(4);
        return true;
    }

    // The low 32 bits of a REG_QWORD; shorter data (only another program
    // can store it) is taken as far as it goes.
    bool readNumber(std::uint32_t& value) const {
        std::string data;
        if (!read(Number, data))
            return false;
        value = 0;
        for (std::size_t i = std::min<std::size_t>(data.size(), 4); i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(data[i]);
        return true;
    }

    void write(std::uint32_t type, std::string const& data) const {
        if (!writable)
            throw Inaccessible();
        std::string content;
        put32(content, type);
        content += data;
        std::string temporary = directory + "/.~" + file.substr(directory.size() + 1) + ".XXXXXX";
        int fd = ::mkstemp(&temporary[0]);
        if (fd < 0)
            refuseValue(errno);
        std::size_t done = 0;
        int error = 0;
        while (done < content.size() && error == 0) {
            ssize_t n = ::write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno != EINTR)
                error = errno;
            else if (n > 0)
                done += static_cast<std::size_t>(n);
        }
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
            error = errno;
        if (error != 0) {
            ::unlink(temporary.c_str());
            refuseValue(error);
        }
    }

    std::atomic<std::int32_t> references{1};
    bool const writable;
    std::string directory;
    std::string file;
    Nullable<int> integer;
    Nullable<unsigned int> natural;
    Nullable<std::string> ascii;
    Nullable<std::u16string> unicode;
};

Configuration::Configuration(Access access, Lifespan lifespan, std::u16string const& company,
                             std::u16string const& application, std::u16string const& key)
    : platform_(new Platform(access, lifespan, company, application, key)) {}
Configuration::Configuration(Configuration const& other) = default;
Configuration& Configuration::operator=(Configuration const& other) = default;
Configuration::~Configuration() = default;

Nullable<unsigned int> const& Configuration::natural() const {
    std::uint32_t value;
    if (platform_->readNumber(value))
        platform_->natural = value;
    else
        platform_->natural.reset();
    return platform_->natural;
}

Nullable<int> const& Configuration::integer() const {
    std::uint32_t value;
    if (platform_->readNumber(value))
        platform_->integer = static_cast<int>(value);
    else
        platform_->integer.reset();
    return platform_->integer;
}

Nullable<std::u16string> const& Configuration::unicode() const {
    std::string data;
    if (platform_->read(Text, data)) {
        std::u16string text(data.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                            static_cast<unsigned char>(data[2 * i + 1]) << 8);
        platform_->unicode = text;
    } else {
        platform_->unicode.reset();
    }
    return platform_->unicode;
}

Nullable<std::string> const& Configuration::ascii() const {
    Nullable<std::u16string> const& text = unicode();
    if (!text.valid()) {
        platform_->ascii.reset();
    } else {
        std::string narrow;
        for (char16_t unit : *text)
            narrow += unit > 0xFF ? '?' : static_cast<char>(unit);
        platform_->ascii = narrow;
    }
    return platform_->ascii;
}

void Configuration::natural(unsigned int value) {
    std::string data;
    put32(data, value);
    put32(data, 0);
    platform_->write(Number, data);
}

void Configuration::integer(int value) {
    std::string data;
    put32(data, static_cast<std::uint32_t>(value));
    put32(data, value < 0 ? 0xFFFFFFFFu : 0u);
    platform_->write(Number, data);
}

void Configuration::unicode(std::u16string const& value) {
    std::string data;
    for (char16_t unit : value) {
        data += static_cast<char>(unit & 0xFF);
        data += static_cast<char>(unit >> 8);
    }
    platform_->write(Text, data);
}

void Configuration::ascii(std::string const& value) {
    std::u16string wide;
    for (char c : value)
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    unicode(wide);
}

} // namespace System
} // namespace Orvo
