// Orvo::Exercise::Scheduler: the training programs a training computer keeps
// in numbered slots. The caller copies a slot's setup, changes the copy
// through its setters and writes it back; writes, erases and links reach the
// device at once.
#pragma once

#include "liborvo/exercise/setup.h"
#include "liborvo/monitor/abstract.h"

#include <vector>

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT Scheduler : public virtual ::Orvo::Monitor::Abstract {
public:
    // The number of program slots.
    virtual unsigned int capacity() = 0;
    // The number of programs held now, read from the device.
    virtual unsigned int programs() = 0;
    // The held programs whose header carries the device's mark.
    virtual std::vector<unsigned int> const& marked() = 0;
    virtual void program(unsigned int index, Setup const& setup) = 0;
    // The setup in the slot, with the device's limits and members.
    virtual Setup const& program(unsigned int index) = 0;
    virtual void erase(unsigned int index) = 0;
    // Deletes every program, the last one first.
    virtual void clear() = 0;
    // Links the program with a sport profile of the same monitor's sport
    // trainer. Throws Exception::OutOfRange<unsigned int> for a program at or
    // beyond `programs` or a sport at or beyond the profile count; then
    // nothing is sent.
    virtual void link(unsigned int program, unsigned int sport) = 0;
    // The sport profile linked with the program; throws OutOfRange<unsigned int>
    // at or beyond `capacity`. An empty slot gives the model's "no sport".
    virtual unsigned int linked(unsigned int program) = 0;
};

} // namespace Exercise
} // namespace Orvo
