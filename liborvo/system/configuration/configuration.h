// Orvo::System::Configuration: one named value of the machine-wide registry
// (HKEY_LOCAL_MACHINE\SOFTWARE\<company>\<application>\<lifespan>), read
// and written through typed accessors. Numbers are REG_QWORD values, texts
// REG_SZ values. Copies share the open key and the read caches.
#pragma once

#include "liborvo/system/counted.h"
#include "liborvo/system/export.h"
#include "liborvo/system/nullable.h"

#include <string>

namespace Orvo {
namespace System {

class ORVO_EXPORT Configuration {
public:
    enum Access { Read = 0, Write = 1 };
    enum Lifespan { Volatile = 0, Permanent = 1 };

    // Read opens existing keys only: a missing one throws
    // Orvo::System::Unsupported. Write creates what is missing. A name that
    // would lead out of the registry (a separator, "." or "..", a NUL) is
    // refused with Orvo::Exception::Argument<std::u16string> at its position.
    Configuration(Access access, Lifespan lifespan, std::u16string const& company,
                  std::u16string const& application, std::u16string const& key);
    Configuration(Configuration const& other);
    Configuration& operator=(Configuration const& other);
    ~Configuration();

    // Reads return the cache of their kind, refreshed by every call: empty
    // when the value does not exist, Orvo::System::Unsupported when it has
    // another type. Numbers are the low 32 bits of the 64-bit value.
    Nullable<unsigned int> const& natural() const;
    Nullable<int> const& integer() const;
    Nullable<std::u16string> const& unicode() const;
    Nullable<std::u16string> const& string() const { return unicode(); }
    // The text narrowed one code unit at a time; units above 255 become '?'.
    Nullable<std::string> const& ascii() const;

    // Each write stores at once; through a Read configuration it throws
    // Orvo::System::Inaccessible.
    void natural(unsigned int value);
    void integer(int value);
    void unicode(std::u16string const& value);
    void string(std::u16string const& value) { unicode(value); }
    // Each byte is widened to one code unit.
    void ascii(std::string const& value);

private:
    class Platform;
    Counted<Platform> platform_;
};

} // namespace System
} // namespace Orvo
