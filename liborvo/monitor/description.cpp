// The description types' constructors and the original rule.
#include "liborvo/monitor/description.h"

namespace Orvo {
namespace Monitor {

Channel::Channel() : session_(0) {}

Channel::Channel(std::uint64_t session, std::u16string const& trademark,
                 std::u16string const& resource)
    : session_(session), trademark_(trademark), resource_(resource) {}

// Even an empty description allocates its fields, because the inline accessors dereference fields_
// without a check.
Description::Description() : fields_(std::make_unique<Fields>()), original_(this) {}

Description::Description(Schema authentication, Optional<std::u16string> const& model,
                         std::vector<unsigned char> const& address, std::uint64_t session,
                         std::u16string const& identifier, Limit<unsigned int> const& display,
                         std::set<unsigned short> const& charset, std::u16string const& prefix,
                         Optional<DateTime> const& touched, float signal)
    : fields_(new Fields{model, authentication, address, session, identifier, display, charset,
                         prefix, touched, Modification::Modified, signal}),
      original_(this) {}

// Every constructor that starts from another description goes through here. A null original makes
// the new object its own original; touched comes separately, so a later report can replace it,
// while modification and signal are carried over until the caller's body overwrites them.
Description::Description(Fields const& fields, Optional<DateTime> const& touched,
                         Description const* original)
    : fields_(new Fields{fields.model, fields.authentication, fields.address, fields.session,
                         fields.identifier, fields.display, fields.charset, fields.prefix, touched,
                         fields.modification, fields.signal}),
      original_(original ? original : this) {}

// Stores the address of the argument itself, not of the argument's own original, so pass the
// unit's first description and keep it alive as long as original() may be used.
Description::Description(Description& original, Optional<DateTime> const& touched,
                         Modification modification)
    : Description(*original.fields_, touched, &original) {
    fields_->modification = modification;
    fields_->signal = 0.0f;
}

Description::Description(Description& original, std::u16string const& identifier,
                         Optional<DateTime> const& touched, Modification modification, float signal)
    : Description(*original.fields_, touched, &original) {
    fields_->identifier = identifier;
    fields_->modification = modification;
    fields_->signal = signal;
}

// A self-reference is turned into null, so the copy refers to itself and not to a source that may
// die first.
Description::Description(Description const& other)
    : Description(*other.fields_, other.fields_->touched,
                  other.original_ == &other ? nullptr : other.original_) {}

Description& Description::operator=(Description const& other) {
    if (this == &other)
        return *this;
    // Allocates before anything here changes, so an exception leaves this object as it was.
    Description copy(other);
    // The old fields die with the local copy, and references taken earlier from the accessors end
    // with them.
    fields_.swap(copy.fields_);
    // A first description's copy names the local, which is about to be destroyed, so that case is
    // redirected to this object.
    original_ = copy.original_ == &copy ? this : copy.original_;
    return *this;
}

Description::~Description() {}

bool Description::touched(DateTime const& time) const {
    Optional<DateTime> const& touched = fields_->touched;
    return !touched.valid() || *touched >= time;
}

// The three colours stay empty.
Info::Info(std::u16string const& model, std::u16string const& name, std::u16string const& serial,
           std::uint32_t release)
    : release_(release), model_(model), name_(name), serial_(serial) {}

Info::Info(std::u16string const& model, std::u16string const& name, std::u16string const& serial,
           std::uint32_t release, Color const& cover, Color const& band, Color const& stripe)
    : release_(release), model_(model), name_(name), serial_(serial), cover_(cover), band_(band),
      stripe_(stripe) {}

} // namespace Monitor
} // namespace Orvo
