// What the device service reports, as an application sees it: a data
// transfer unit (Channel), a training computer that a transfer unit sees
// (Description), and the identity of a mounted training computer (Info).
#pragma once

#include "liborvo/system/calendar.h"
#include "liborvo/system/color.h"
#include "liborvo/system/export.h"
#include "liborvo/system/limit.h"
#include "liborvo/system/optional.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Monitor {

class ORVO_EXPORT Channel {
public:
    Channel();
    Channel(std::uint64_t session, std::u16string const& trademark, std::u16string const& resource);

    // The service's number for the transfer unit; the units it sees and the
    // monitors mounted through it carry the same number.
    std::uint64_t session() const noexcept { return session_; }
    // The transfer unit's product name, by which its kind is told.
    std::u16string const& trademark() const noexcept { return trademark_; }
    std::u16string const& resource() const noexcept { return resource_; }

private:
    std::uint64_t session_;
    std::u16string trademark_;
    std::u16string resource_;
};

// A training computer seen by a transfer unit. The first description of a
// unit is its own original; the descriptions of later reports about the
// same unit are derived from it and name it as their original, and so do
// their copies, so original() is the unit's key from `appeared` to
// `disappeared`.
class ORVO_EXPORT Description {
public:
    // The authentication schema the unit requires, as the service sends it.
    enum class Schema : unsigned char {};
    // 1 for a new description; for a later report, 0 when the unit's data
    // did not change.
    enum class Modification : unsigned char { Unmodified = 0, Modified = 1 };

    Description();
    Description(Schema authentication, Optional<std::u16string> const& model,
                std::vector<unsigned char> const& address, std::uint64_t session,
                std::u16string const& identifier, Limit<unsigned int> const& display,
                std::set<unsigned short> const& charset, std::u16string const& prefix,
                Optional<DateTime> const& touched, float signal);
    // A later report of the unit `original` describes: its members with the
    // given touched time and modification, and no signal.
    Description(Description& original, Optional<DateTime> const& touched,
                Modification modification);
    // The same with a new identifier and signal.
    Description(Description& original, std::u16string const& identifier,
                Optional<DateTime> const& touched, Modification modification, float signal);
    // A copy of a first description is its own original; a copy of a
    // derived one names the same original.
    Description(Description const& other);
    // The copy's rule for the original, also for assignment.
    Description& operator=(Description const& other);
    ~Description();

    Optional<std::u16string> const& model() const noexcept { return fields_->model; }
    Schema authentication() const noexcept { return fields_->authentication; }
    std::vector<unsigned char> const& address() const noexcept { return fields_->address; }
    std::uint64_t session() const noexcept { return fields_->session; }
    std::u16string const& identifier() const noexcept { return fields_->identifier; }
    Limit<unsigned int> const& display() const noexcept { return fields_->display; }
    std::set<unsigned short> const& charset() const noexcept { return fields_->charset; }
    std::u16string const& prefix() const noexcept { return fields_->prefix; }
    Optional<DateTime> const& touched() const noexcept { return fields_->touched; }
    Modification modification() const noexcept { return fields_->modification; }
    float signal() const noexcept { return fields_->signal; }
    Description const& original() const noexcept { return *original_; }

    // True when no touched time was reported, else whether it is not before
    // `time`.
    bool touched(DateTime const& time) const;

private:
    // The fields live apart so that an assignment can build the new ones in
    // full before it gives up the old ones.
    struct Fields {
        Optional<std::u16string> model;
        Schema authentication{};
        std::vector<unsigned char> address;
        std::uint64_t session = 0;
        std::u16string identifier;
        Limit<unsigned int> display;
        std::set<unsigned short> charset;
        std::u16string prefix;
        Optional<DateTime> touched;
        Modification modification = Modification::Modified;
        float signal = 0.0f;
    };
    Description(Fields const& fields, Optional<DateTime> const& touched,
                Description const* original);

    std::unique_ptr<Fields> fields_;
    Description const* original_;
};

// The identity of a mounted training computer.
class ORVO_EXPORT Info {
public:
    Info(std::u16string const& model, std::u16string const& name, std::u16string const& serial,
         std::uint32_t release);
    Info(std::u16string const& model, std::u16string const& name, std::u16string const& serial,
         std::uint32_t release, Color const& cover, Color const& band, Color const& stripe);

    // The firmware release number.
    std::uint32_t release() const noexcept { return release_; }
    std::u16string const& model() const noexcept { return model_; }
    std::u16string const& name() const noexcept { return name_; }
    // Empty for models that report none.
    std::u16string const& serial() const noexcept { return serial_; }
    // The colours of the case parts, for the models that report them.
    Optional<Color> const& cover() const noexcept { return cover_; }
    Optional<Color> const& band() const noexcept { return band_; }
    Optional<Color> const& stripe() const noexcept { return stripe_; }

private:
    std::uint32_t release_;
    std::u16string model_;
    std::u16string name_;
    std::u16string serial_;
    Optional<Color> cover_;
    Optional<Color> band_;
    Optional<Color> stripe_;
};

} // namespace Monitor
} // namespace Orvo
