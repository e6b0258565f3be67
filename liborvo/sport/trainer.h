// Orvo::Sport::Trainer: the capability of a training computer that keeps a
// list of sport profiles, of which the leading ones may be the device's
// presets, which cannot be deleted. Slots count from 0; an index at or
// beyond the count is refused with Exception::OutOfRange<unsigned int>.
#pragma once

#include "liborvo/monitor/abstract.h"
#include "liborvo/sport/icon.h"
#include "liborvo/sport/profile.h"
#include "liborvo/system/export.h"

namespace Orvo {
namespace Sport {

class ORVO_EXPORT Trainer : public virtual ::Orvo::Monitor::Abstract {
public:
    // How many profiles the device can hold. The first call also reads the
    // profiles and icons the device holds into the monitor's cache.
    virtual unsigned int capacity() = 0;
    // How many profiles the device holds now.
    virtual unsigned int profiles() = 0;
    // How many leading profiles are presets.
    virtual unsigned int presets() = 0;
    virtual void profile(unsigned int index, Profile const& profile) = 0;
    virtual Profile const& profile(unsigned int index) = 0;
    // Only from presets() up to below capacity(); on a device whose
    // profiles are all presets, every index is refused.
    virtual void erase(unsigned int index) = 0;
    // Every profile above the presets, from the last one down.
    virtual void clear() = 0;
    // The icon of the slot, read on first use; an index at or beyond
    // capacity() is refused.
    virtual Icon const& icon(unsigned int index) = 0;
};

} // namespace Sport
} // namespace Orvo
