// Named resources of the file system: Orvo::IO::File (a file or device path
// whose existence can be asked), Orvo::IO::Entry (a named directory entry),
// Orvo::IO::Directory (a named directory, with the platform's path
// separator) and the exception Orvo::IO::Exception<void> for clients that
// report file errors.
#pragma once

#include "liborvo/system/exception.h"
#include "liborvo/system/export.h"
#include "liborvo/system/resource.h"

#include <string>

namespace Orvo {
namespace IO {

class ORVO_EXPORT File : public System::Resource {
public:
    File() {}
    // Any text is a name, the empty one included.
    explicit File(std::u16string const& name) : name_(name) {}
    File(File const& other) : Resource(), name_(other.name_) {}
    File& operator=(File const& other) {
        name_ = other.name_;
        return *this;
    }
    ~File() override;

    // Whether the file system has an object of this name, a directory
    // included. The name is a pattern: "*" and "?" in its last part match
    // any object that fits, and "folder/*" matches whenever the folder
    // exists. Every failure reads as false.
    bool exists() const override;
    std::u16string const& name() const override { return name_; }
    void name(std::u16string const& name) { name_ = name; }

    // By name, 16-bit unit by unit, case-sensitive.
    bool operator==(File const& other) const { return name_ == other.name(); }
    bool operator!=(File const& other) const { return name_ != other.name(); }
    bool operator<(File const& other) const { return name_ < other.name(); }
    bool operator<=(File const& other) const { return name_ <= other.name(); }
    bool operator>(File const& other) const { return name_ > other.name(); }
    bool operator>=(File const& other) const { return name_ >= other.name(); }

private:
    std::u16string name_;
};

class ORVO_EXPORT Entry : public System::Resource {
public:
    Entry() {}
    explicit Entry(std::u16string const& name) : name_(name) {}
    Entry(Entry const& other) : Resource(), name_(other.name_) {}
    Entry& operator=(Entry const& other) {
        name_ = other.name_;
        return *this;
    }
    ~Entry() override;

    // An entry names nothing that could be looked up on its own.
    bool exists() const override { return false; }
    std::u16string const& name() const override { return name_; }
    void name(std::u16string const& name) { name_ = name; }

    bool operator==(Entry const& other) const { return name_ == other.name_; }
    bool operator!=(Entry const& other) const { return name_ != other.name_; }
    bool operator<(Entry const& other) const { return name_ < other.name_; }
    bool operator<=(Entry const& other) const { return name_ <= other.name_; }
    bool operator>(Entry const& other) const { return name_ > other.name_; }
    bool operator>=(Entry const& other) const { return name_ >= other.name_; }

private:
    std::u16string name_;
};

// Only a derived class that knows how to look itself up can exist.
class ORVO_EXPORT Directory : public System::Resource {
public:
    Directory() {}
    explicit Directory(std::u16string const& name) : name_(name) {}
    Directory(Directory const& other) : Resource(), name_(other.name_) {}
    Directory& operator=(Directory const& other) {
        name_ = other.name_;
        return *this;
    }
    ~Directory() override;

    bool exists() const override = 0;
    std::u16string const& name() const override { return name_; }
    virtual void name(std::u16string const& name) { name_ = name; }

    // The separator of the components of a path on this platform.
    static unsigned short Separator() noexcept;
    static unsigned short UnicodeSeparator() noexcept;
    static char AsciiSeparator() noexcept;

private:
    std::u16string name_;
};

template <typename T = void>
class Exception;

// A file error; the library itself throws none.
template <>
class ORVO_EXPORT Exception<void> : public ::Orvo::Exception::Abstract {
    ORVO_EXCEPTION_PLAIN_KIND(Exception, ::Orvo::Exception::Abstract)
};

} // namespace IO
} // namespace Orvo
