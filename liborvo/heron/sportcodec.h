// The Heron sport slots on the wire: the sport record with its decoders and
// its write, the delete of a user sport, and the sport icon with its
// encoder and decoder. The trainer decides what to send; these classes only
// turn records into values and back.
//
// Sport record offsets 0 to 69 form the part a write sends after the slot
// byte. Icons are stored cut to the columns that hold set pixels, bottom
// row first, each row most significant bit left, and come back centred in
// the 61 x 43 picture.
#pragma once

#include "liborvo/heron/commands.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/sport/icon.h"
#include "liborvo/sport/profile.h"
#include "liborvo/system/duration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Heron {

// Settings byte that holds how many sports the unit keeps.
constexpr std::uint16_t SportCount = 247;

namespace Sport {
namespace Read {
// At least 244 bytes, of which the first 244 are kept.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Length = 244;
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t maximum() const override;

    // At most 14 characters.
    std::u16string name() const;
    ::Orvo::Sport::Type type() const;
    ::Orvo::Sport::Equipment equipment() const;
    bool speedlock() const { return payload_[67] > 0; }
    // In km/h; 0.5 where the word gives no tolerance the unit allows.
    float tolerance() const;
    // Empty when the reminder bytes are all 0.
    std::u16string reminderName() const;
    bool reminderOn() const { return payload_[51] != 0; }
    bool reminderRepeat() const { return payload_[50] != 0; }
    ::Orvo::Reminder::Target::Type reminderType() const;
    // One hour for a duration under one second.
    Duration reminderDuration() const;
    // Calories (not kilocalories); 100 kcal for none.
    unsigned int reminderCalories() const;
    // In tenths of the unit's distance unit (1: miles); 0.1 km for none.
    ::Orvo::Distance::Sample reminderDistance(std::uint32_t unit) const;
    // Between 0.1 and 99.9 km.
    ::Orvo::Distance::Sample autolapDistance() const;
    ::Orvo::Product::Autolap::State autolapState() const;
    // 1.0 for a factor under 0.5.
    float calibration() const;
    unsigned int volume() const { return payload_[179]; }
    ::Orvo::Sport::Show shown() const;
    ::Orvo::Sport::Speed::Unit speedUnit() const;
    ::Orvo::Sport::PulseTap pulsetap() const;
    ::Orvo::Sport::Sensor::State hr() const { return State(payload_[137]); }
    ::Orvo::Sport::Sensor::State gps() const { return State(payload_[167]); }
    ::Orvo::Sport::Sensor::State stride() const { return State(payload_[173]); }
    // View v (0 to 5) shown, and the element type at its position e (0 to 3).
    bool shown(unsigned int view) const;
    ::Orvo::Display::Element::Type element(unsigned int view, unsigned int position) const;
    // Record bytes 70 to 117, as a views write sends them.
    std::vector<unsigned char> views() const;
    // Heart rate 1, GPS 16, stride 32 for each sensor switched on.
    unsigned int sensorFlags() const;
    // The sensor marks of slot `slot` on an icon stored `width` columns wide.
    ::Orvo::Sport::Icon::Sensors sensors(unsigned int slot, unsigned int width) const;

    unsigned char const* record() const { return payload_.data(); }

private:
    static ::Orvo::Sport::Sensor::State State(unsigned char code);
};
} // namespace Read

namespace Write {
// The head of the record of `slot` as `profile` gives it, with what the
// unit's own record `original` (of the slot, or of the preset a new sport
// starts from) keeps. `unit` is the distance unit (1 miles, else km). The
// read-backs re-read the slot and, for a new sport (`slot` equals `count`),
// the sport count.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t slot, std::uint32_t count, Read::Reply const& original,
            ::Orvo::Sport::Profile const& profile, std::uint32_t unit);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write

namespace Delete = ::Orvo::Finch::Sport::Delete;
} // namespace Sport

namespace Icon {
using ::Orvo::Finch::Icon::Height;
using ::Orvo::Finch::Icon::Width;

namespace Read {
using Command = ::Orvo::Finch::Icon::Read::Command;
// The family's icon, whose sizes the Heron checks before it renders it.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Icon::Read::Reply {
public:
    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    // The 61 x 43 picture, row 0 at the top. A width outside 1 to 61 or a
    // height other than 43 is refused with Petrel::Corrupted.
    std::vector<bool> pixels() const;
};
} // namespace Read

namespace Write {
// The icon cut to its set columns. A picture without a set pixel is refused
// with Exception::Argument<Logo::Monochrome &>; one smaller than the
// unit's fails as Monochrome::pixel refuses it. Read-back: the icon.
class ORVO_EXPORT Command : public Followed {
public:
    Command(std::uint8_t slot, ::Orvo::Logo::Monochrome const& icon);
    ~Command() override;
};
using Reply = Acknowledgement;
} // namespace Write
} // namespace Icon

} // namespace Heron
} // namespace Orvo
