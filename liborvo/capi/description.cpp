// The C entries over what the mounter's notifications pass: a transfer unit
// (channel) and a training computer one has seen (description). Both are
// the library's and live only during the callback, so the handles read
// here do too; a client copies what it keeps.
#include "liborvo/monitor/description.h"
#include "liborvo/capi/guard.h"
#include "liborvo/system/calendar.h"

#include <new>
#include <set>

namespace {

namespace O = ::Orvo;
namespace Cap = ::Orvo::CAPI;

using DescriptionCharSet = std::set<unsigned short>;

// A reference cannot stand for a missing object, so null has to be ruled out before this is
// called. The getters leave that to DescriptionRead.
O::Monitor::Channel const& ChannelOf(const void* handle) {
    return *static_cast<O::Monitor::Channel const*>(handle);
}

// Carries the same condition as ChannelOf: the handle is tested first, and it must have been a
// Description when it became a void pointer.
O::Monitor::Description const& DescriptionOf(const void* handle) {
    return *static_cast<O::Monitor::Description const*>(handle);
}

// A getter's shape: both pointers or code 1; then `write` fills the output.
template <typename Out, typename Write>
bool DescriptionRead(const void* object, Out* out, Write write) noexcept {
    // This test comes before `write` because the lambdas follow the object handle they have
    // captured without testing it again.
    if (!object || !out)
        return Cap::Fail(Cap::NullOrRefused, false);
    // There is no try around this call and the function is noexcept, so a `write` that throws
    // would end the program. Only plain reads belong here; a getter that can throw needs its own
    // handler, as OrvoGetDescriptionTouched has.
    write(*out);
    return true;
}

} // namespace

extern "C" {

bool OrvoGetChannelSession(const void* channel, uint64_t* session) {
    return DescriptionRead(channel, session,
                           [channel](uint64_t& out) { out = ChannelOf(channel).session(); });
}

// Out is itself a const void pointer here, so the lambda gets the caller's slot by reference and
// stores the address of the channel's own object in it. The getters below that return handles work
// the same way.
bool OrvoGetChannelResource(const void* channel, const void** resource) {
    return DescriptionRead(channel, resource,
                           [channel](const void*& out) { out = &ChannelOf(channel).resource(); });
}

bool OrvoGetChannelTrademark(const void* channel, const void** trademark) {
    return DescriptionRead(channel, trademark,
                           [channel](const void*& out) { out = &ChannelOf(channel).trademark(); });
}

bool OrvoGetDescriptionSession(const void* description, uint64_t* session) {
    return DescriptionRead(description, session, [description](uint64_t& out) {
        out = DescriptionOf(description).session();
    });
}

bool OrvoGetDescriptionAddress(const void* description, const void** address) {
    return DescriptionRead(description, address, [description](const void*& out) {
        out = &DescriptionOf(description).address();
    });
}

bool OrvoGetDescriptionIdentifier(const void* description, const void** identifier) {
    return DescriptionRead(description, identifier, [description](const void*& out) {
        out = &DescriptionOf(description).identifier();
    });
}

bool OrvoGetDescriptionModel(const void* description, const void** model) {
    return DescriptionRead(description, model, [description](const void*& out) {
        out = &DescriptionOf(description).model();
    });
}

bool OrvoGetDescriptionPrefix(const void* description, const void** prefix) {
    return DescriptionRead(description, prefix, [description](const void*& out) {
        out = &DescriptionOf(description).prefix();
    });
}

bool OrvoGetDescriptionDisplay(const void* description, const void** display) {
    return DescriptionRead(description, display, [description](const void*& out) {
        out = &DescriptionOf(description).display();
    });
}

// The number is what authentication() gives, cut to one byte, so only values up to 255 reach the
// client unchanged.
bool OrvoGetDescriptionSchema(const void* description, uint8_t* schema) {
    return DescriptionRead(description, schema, [description](uint8_t& out) {
        out = static_cast<uint8_t>(DescriptionOf(description).authentication());
    });
}

bool OrvoGetDescriptionOriginal(const void* description, const void** original) {
    return DescriptionRead(description, original, [description](const void*& out) {
        out = &DescriptionOf(description).original();
    });
}

// The handle is the address of what touched() returns without an argument. The overload that takes
// a moment answers yes or no, and serves the next entry.
bool OrvoGetDescriptionTimestamp(const void* description, const void** timestamp) {
    return DescriptionRead(description, timestamp, [description](const void*& out) {
        out = &DescriptionOf(description).touched();
    });
}

// This entry cannot go through DescriptionRead: it has a third pointer to test, and building the
// date can throw.
bool OrvoGetDescriptionTouched(const void* description, const OrvoDateTime* moment, bool* touched) {
    if (!description || !moment || !touched)
        return Cap::Fail(Cap::NullOrRefused, false);
    try {
        // The moment is built and compared before the output is assigned, so after a failure the
        // caller's flag still holds its old value.
        O::DateTime const since(moment->year, moment->month, moment->day, moment->hour,
                                moment->minute, moment->second);
        *touched = DescriptionOf(description).touched(since);
        return true;
    } catch (...) {
        // Fields that make no date and time are the caller's to mend.
        return Cap::Fail(Cap::NullOrRefused, false);
    }
}

// Unlike the handles above, the set is a copy that belongs to the client. It may be kept after the
// callback and has to be released with OrvoDeleteDescriptionCharSet.
void* OrvoCopyDescriptionCharSet(const void* description) {
    if (!description)
        return Cap::Fail(Cap::NullOrRefused, static_cast<void*>(nullptr));
    O::Monitor::Description const& held = DescriptionOf(description);
    // Copying the codes allocates too: no failure may leave the entry.
    try {
        // A set allocates a node for each code, so a nothrow new would cover only the set object
        // and not its contents. If a node fails, the language destroys what was already built and
        // frees the object before the handler runs.
        return new DescriptionCharSet(held.charset());
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

// The cast must name the same set type that the copy entry allocated, or the wrong destructor
// would run. Null does nothing.
void OrvoDeleteDescriptionCharSet(void* charset) {
    delete static_cast<DescriptionCharSet*>(charset);
}

} // extern "C"
