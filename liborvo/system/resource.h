// Orvo::System::Resource: the base of the library's named system resources
// (the singleton, files and directories, device paths).
#pragma once

#include "liborvo/system/export.h"

#include <string>

namespace Orvo {
namespace System {

class ORVO_EXPORT Resource {
public:
    virtual ~Resource();
    virtual bool exists() const = 0;
    virtual std::u16string const& name() const = 0;

    // Resources are equal when their names are.
    bool operator==(Resource const& other) const { return name() == other.name(); }
};

} // namespace System
} // namespace Orvo
