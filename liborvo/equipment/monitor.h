// Orvo::Equipment::Monitor: the capability of a training computer that keeps
// equipment profiles (bikes, shoes). A sport profile's equipment value n
// names the profile at index n - 1 here.
#pragma once

#include "liborvo/equipment/profile.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/system/export.h"
#include "liborvo/system/optional.h"

#include <string>

namespace Orvo {
namespace Equipment {

class ORVO_EXPORT Monitor : public virtual ::Orvo::Monitor::Abstract {
public:
    // How many profile slots the device has.
    virtual unsigned int capacity() = 0;
    // The largest number of profiles; the same as capacity().
    virtual unsigned int limit() = 0;
    // How many profiles the device holds.
    virtual unsigned int profiles() = 0;
    // An index at or beyond the count is refused with
    // Exception::OutOfRange<unsigned int>.
    virtual void profile(unsigned int index, Profile const& profile) = 0;
    virtual Profile const& profile(unsigned int index) = 0;
    // Whether the device keeps a choice of the equipment in use; where it
    // does not, both current() operations throw Exception::Unsupported<>.
    virtual bool selectable() = 0;
    virtual unsigned int current() = 0;
    virtual void current(unsigned int index) = 0;
    // The name of the equipment used in a recorded exercise of this monitor.
    virtual Optional<std::u16string> const& equipment(Exercise::Abstract const& exercise) = 0;
};

} // namespace Equipment
} // namespace Orvo
