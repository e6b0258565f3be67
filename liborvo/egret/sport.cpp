// The sport trainer of the Egret family: which exchanges each operation
// runs, what it keeps of the fixed profiles and what it compares before it
// writes; and the Egret's own record and GPS choice.
#include "liborvo/egret/commands.h"
#include "liborvo/egret/features.h"
#include "liborvo/egret/sporttrainer.h"
#include "liborvo/finch/guard.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/text/con7.h"

#include <memory>
#include <set>

namespace Orvo {
namespace Egret {
namespace Sport {

namespace {

using EgretSportItem = ::Orvo::Gannet::Transaction::Item;
using ::Orvo::Sport::Profile;
namespace EgretModel = ::Orvo::Sport;

// Settings byte of the distance unit, read beside a sport as the unit is
// used to; nothing of it is used.
constexpr std::uint16_t EgretSportUnits = 47;
constexpr std::uint16_t EgretSportFinalize = 232;

// Both ends belong to the set: from 0 to 2 gives 0, 1 and 2. A from above to gives an empty set.
template <typename T>
std::set<T> EgretSportValues(unsigned int from, unsigned int to) {
    std::set<T> values;
    for (unsigned int v = from; v <= to; ++v)
        values.insert(static_cast<T>(v));
    return values;
}

::Orvo::Product::Autolap const& EgretSportAutolap() {
    using Autolap = ::Orvo::Product::Autolap;
    using Km = ::Orvo::Distance::Sample;
    // Built once, on the first call, with autolap off and a distance of 1.0 km. It is const, so
    // the profiles can start from the same object.
    static Autolap const autolap(Enum<Autolap::State>(Autolap::Off, {Autolap::Off, Autolap::On}),
                                 Limited<Km>(Km(1.0), Limit<Km>(Km(0.1), Km(99.941))));
    return autolap;
}

// The bitmap takes the family's fixed icon width, but the sensors are worked out from the record
// with the width the icon reply gives.
EgretModel::Icon EgretSportIcon(Read::Record const& sport, Icon::Read::Reply const& icon,
                                unsigned int index) {
    return EgretModel::Icon(::Orvo::Logo::Monochrome(::Orvo::Finch::Icon::Width, icon.bitmap()),
                            sport.sensors(index, icon.width()));
}

// A sport as the load makes it: the unit's name, type and icon, the rest
// at the family's starting values until the sport is read.
Profile EgretSportLoaded(Read::Record const& sport, Icon::Read::Reply const& icon,
                         unsigned int index, Enum<EgretModel::Sensor::State> const& gps) {
    using State = EgretModel::Sensor::State;
    EgretModel::Type const type = sport.type();
    // Other is also the state the profile write skips. A choice still unread therefore sends
    // nothing if the loaded profile is handed back for writing.
    Enum<State> const unread(EgretModel::Sensor::Other, EgretSportValues<State>(0, 2));
    // Kept: a refused name is the cause of the connection exception.
    Limited<std::u16string> const name(Detail::Keep(sport.name()),
                                       Limited<std::u16string>::Length(1, 14),
                                       Text::Con7().characters());
    // Cycling starts with equipment 1 and the other types with none. Distance, volume, calibration
    // and the like are placeholders within their limits until profile(index) fills them from the
    // unit's record.
    return Profile(
        true, name, Enum<EgretModel::Type>(type, EgretSportValues<EgretModel::Type>(0, 3)),
        Enum<EgretModel::Speed::Unit>(EgretModel::Speed::AsSpeed,
                                      EgretSportValues<EgretModel::Speed::Unit>(0, 1)),
        EgretSportIcon(sport, icon, index), Profile::Reminders(),
        Enum<EgretModel::Equipment>(type == EgretModel::Cycling ? EgretModel::Equipment(1)
                                                                : EgretModel::NoEquipment,
                                    EgretSportValues<EgretModel::Equipment>(0, 3)),
        Enum<EgretModel::Show>(EgretModel::Shown, EgretSportValues<EgretModel::Show>(0, 1)), gps,
        unread, unread,
        Enum<EgretModel::PulseTap>(EgretModel::PulseTap(0), {EgretModel::PulseTap(0)}),
        Optional<EgretModel::SpeedLock>(), EgretSportAutolap(),
        Limited<unsigned int>(2, Limit<unsigned int>(0, 4)),
        Limited<float>(1.0f, Limit<float>(0.5f, 1.5001f)), ::Orvo::Display::Settings());
}

template <typename Command, typename Reply, typename... Arguments>
void EgretSportAdd(std::vector<EgretSportItem>& items, Arguments const&... arguments) {
    // The command comes first because the reply is built from it. Both then move into the item, so
    // the caller keeps no hold on a write's reply and learns of a refusal from the check over the
    // whole list.
    auto command = std::make_unique<Command>(arguments...);
    auto reply = std::make_unique<Reply>(*command);
    items.emplace_back(std::move(command), std::move(reply));
}

std::uint8_t EgretSportFlag(bool on) {
    return on ? 1 : 0;
}

} // namespace

// One empty program list per sport exists from the start, so programs() can index the vector at
// once. The profiles stay empty until capacity() loads them.
Fixed::Fixed(unsigned int count) : count_(count), profiles_(), programs_(count) {}
Fixed::~Fixed() {}

// With the cache full this answers without traffic. Otherwise it loads what is missing and returns
// only when every sport is there, so profiles_ does not grow after the first success and
// references into it hold.
unsigned int Fixed::capacity() {
    if (profiles_.size() >= count_)
        return count_;
    unsigned int const count = profiles();
    // After a load that failed part-way only the missing sports are asked
    // for, each decoded for its own index.
    auto const first = static_cast<unsigned int>(profiles_.size());
    // The items are made from references to these objects while the vectors still grow. Behind a
    // unique_ptr each object keeps its address when a vector reallocates; stored by value they
    // would move away under the items.
    std::vector<std::unique_ptr<Read::Command>> sportCommands;
    std::vector<std::unique_ptr<Read::Record>> sports;
    std::vector<std::unique_ptr<Icon::Read::Command>> iconCommands;
    std::vector<std::unique_ptr<Icon::Read::Reply>> icons;
    std::vector<EgretSportItem> items;
    // Two items go in for each missing sport, the record and then the icon. With four sports and
    // two already kept, k runs over 2 and 3 and the exchange has four items.
    for (unsigned int k = first; k < count; ++k) {
        sportCommands.push_back(std::make_unique<Read::Command>(static_cast<std::uint8_t>(k)));
        // record() is the model's hook, so the reply has the length this unit sends.
        sports.push_back(record(*sportCommands.back()));
        iconCommands.push_back(std::make_unique<Icon::Read::Command>(static_cast<std::uint8_t>(k)));
        icons.push_back(std::make_unique<Icon::Read::Reply>(*iconCommands.back()));
        items.emplace_back(*sportCommands.back(), *sports.back());
        items.emplace_back(*iconCommands.back(), *icons.back());
    }
    ::Orvo::Finch::Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, items);
        ::Orvo::Finch::Run(*this, transaction);
        // A reply the unit marks failed holds no sport to decode.
        ::Orvo::Finch::Answered(items);
        // Here p counts the replies, not the sports: with first at 2, the reply at p = 0 is
        // decoded as sport 2. Each profile is appended as soon as it decodes, which is what a
        // later call resumes from.
        for (std::size_t p = 0; p < sports.size(); ++p)
            profiles_.push_back(EgretSportLoaded(*sports[p], *icons[p],
                                                 first + static_cast<unsigned int>(p), gps()));
    });
    return count_;
}

unsigned int Fixed::profiles() {
    return count_;
}

unsigned int Fixed::presets() {
    return count_;
}

Profile const& Fixed::profile(unsigned int index) {
    // The load comes before the index is judged and before the lock is taken, so even a refused
    // index may cause traffic on the first call. An index equal to the limit is refused.
    unsigned int const limit = capacity();
    if (index >= limit)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, limit));
    ::Orvo::Monitor::Lock const lock(*this);
    // The cached profile is filled in place. If a value is refused half way, the fields set before
    // it already hold the unit's values and the later ones keep their old ones.
    Profile& p = profiles_[index];
    auto const at = static_cast<std::uint8_t>(index);
    TimestampedByte::Read::Command unitCommand(EgretSportUnits);
    TimestampedByte::Read::Reply unitReply(unitCommand);
    Read::Command sportCommand(at);
    std::unique_ptr<Read::Record> const read = record(sportCommand);
    Read::Record const& sport = *read;
    Icon::Read::Command iconCommand(at);
    Icon::Read::Reply icon(iconCommand);
    ::Orvo::Finch::Items const items{EgretSportItem(unitCommand, unitReply),
                                     EgretSportItem(sportCommand, *read),
                                     EgretSportItem(iconCommand, icon)};
    ::Orvo::Finch::Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, items);
        ::Orvo::Finch::Run(*this, transaction);
        ::Orvo::Finch::Answered(items);
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        if (!p.preset()) {
            // Name, type and icon are replaced only in a profile that is not a preset; a preset
            // keeps those already in the cache.
            p.name(Detail::Keep(sport.name()));
            p.type(Detail::Keep(sport.type()));
            // Bitmap and sensors are changed on a copy and put back together, so the profile does
            // not show a new bitmap with old sensor places.
            EgretModel::Icon picture(p.icon());
            picture.bitmap(::Orvo::Logo::Monochrome(::Orvo::Finch::Icon::Width, icon.bitmap()));
            picture.sensors(sport.sensors(index, icon.width()));
            p.icon(Detail::Keep(picture));
        }
        ::Orvo::Product::Autolap autolap(p.autolap());
        // Distance and state go into a copy first. If either is refused, the profile's own autolap
        // stays as it was.
        autolap.distance(Detail::Keep(sport.distance()));
        autolap.state(Detail::Keep(sport.autolap()));
        p.autolap(Detail::Keep(autolap));
        p.speed_unit(Detail::Keep(sport.speed_unit()));
        p.equipment(Detail::Keep(sport.equipment()));
        p.in_start_list(Detail::Keep(sport.in_start_list()));
        // The model's hook turns the record's choice into the one to keep and gets the index
        // because a model may decide by sport.
        p.gps(Detail::Keep(gps(sport.gps(), index)));
        p.hr(Detail::Keep(sport.hr()));
        p.stride(Detail::Keep(sport.stride()));
        p.pulsetap(Detail::Keep(sport.pulsetap()));
        p.volume(Detail::Keep(sport.volume()));
        p.calibration(Detail::Keep(sport.calibration()));
    });
    return p;
}

void Fixed::profile(unsigned int index, Profile const& profile) {
    unsigned int const limit = capacity();
    if (index >= limit)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, limit));
    ::Orvo::Monitor::Lock const lock(*this);
    Profile& p = profiles_[index];
    // From here on p holds the wanted values, and the comparisons below read it. Nothing puts the
    // former profile back.
    p = profile;
    auto const at = static_cast<std::uint8_t>(index);
    TimestampedByte::Read::Command unitCommand(EgretSportUnits);
    TimestampedByte::Read::Reply unitReply(unitCommand);
    Read::Command unitSportCommand(at);
    // The fields are compared with a fresh record and not with the cache, which the assignment
    // above has just overwritten and which would show no difference. No icon is read, since none
    // is written.
    std::unique_ptr<Read::Record> const held = record(unitSportCommand);
    Read::Record const& unit = *held;
    ::Orvo::Finch::Items const reads{EgretSportItem(unitCommand, unitReply),
                                     EgretSportItem(unitSportCommand, *held)};
    ::Orvo::Finch::Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, reads);
        ::Orvo::Finch::Run(*this, transaction);
        ::Orvo::Finch::Answered(reads);
    });

    using Byte = SportByte::Write::Command;
    using Ack = SportByte::Write::Reply;
    // The writes are gathered here and go out together in the last transaction. Name, type and
    // icon are not among them.
    std::vector<EgretSportItem> items;
    EgretModel::Type const type = p.type().value();
    EgretModel::Speed::Unit const speedUnit = p.speed_unit().value();
    // Pace is sent as 1 and speed as 0.
    if (speedUnit != unit.speed_unit())
        EgretSportAdd<Byte, Ack>(items, std::uint16_t(222), at,
                                 EgretSportFlag(speedUnit == EgretModel::Speed::AsPace));
    // The sensors go whenever the profile chooses one, whatever the unit
    // holds; GPS only where the sport can use it, stride only for running.
    auto const sensor = [&](std::uint16_t code, EgretModel::Sensor::State state, bool offered) {
        // Other means no choice and sends nothing; On is sent as 1 and Off as 0. A stride sensor
        // set to On in a cycling profile stays in the cache but is not sent.
        if (state != EgretModel::Sensor::Other && offered)
            EgretSportAdd<Byte, Ack>(items, code, at,
                                     EgretSportFlag(state == EgretModel::Sensor::On));
    };
    sensor(217, p.hr().value(), true);
    sensor(220, p.gps().value(),
           type == EgretModel::Misc || type == EgretModel::Running || type == EgretModel::Cycling);
    sensor(221, p.stride().value(), type == EgretModel::Running);
    EgretModel::Show const shown = p.in_start_list().value();
    if (shown != unit.in_start_list())
        EgretSportAdd<Byte, Ack>(items, std::uint16_t(219), at,
                                 EgretSportFlag(shown == EgretModel::Shown));
    float const factor = p.calibration().value();
    // The floats are compared exactly, so a difference of any size sends the factor. The command
    // takes it twice.
    if (factor != unit.calibration())
        EgretSportAdd<Calibration::Write::Command, Calibration::Write::Reply>(items, at, factor,
                                                                              factor);
    ::Orvo::Product::Autolap const& autolap = p.autolap();
    bool const on = autolap.state().value() == ::Orvo::Product::Autolap::On;
    ::Orvo::Distance::Sample const& distance = autolap.distance().value();
    // State and distance travel as a pair: if only the distance goes from 1.0 to 2.0 km, the state
    // byte is sent again before it.
    if (autolap.state().value() != unit.autolap() || distance != unit.distance()) {
        EgretSportAdd<Byte, Ack>(items, std::uint16_t(122), at, EgretSportFlag(on));
        EgretSportAdd<Autolap::Write::Command, Autolap::Write::Reply>(items, at, distance);
    }
    // The message has one byte for the volume, and the mask keeps the low one. The small values of
    // the starting limits pass unchanged.
    unsigned int const volume = p.volume().value();
    if (volume != unit.volume())
        EgretSportAdd<Byte, Ack>(items, std::uint16_t(156), at,
                                 static_cast<std::uint8_t>(volume & 0xFF));
    EgretModel::Equipment const equipment = p.equipment().value();
    // Equipment that differs in a sport other than cycling is kept in the cache and not sent.
    if (equipment != unit.equipment() && type == EgretModel::Cycling)
        EgretSportAdd<Byte, Ack>(items, std::uint16_t(278), at,
                                 static_cast<std::uint8_t>(equipment & 0xFF));
    // Added without a condition and last, after the fields it finalizes. A profile that equals the
    // unit's therefore still sends this one command, and the list is never empty.
    EgretSportAdd<Finalize::Command, Finalize::Reply>(items, EgretSportFinalize);
    ::Orvo::Finch::Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, items);
        ::Orvo::Finch::Run(*this, transaction);
        // A write the unit refused is not taken for done.
        ::Orvo::Finch::Answered(items);
    });
}

// No index gets past this, and nothing is loaded for it. With five sports the limit reads 5 to 5
// once they are loaded and 5 to 0 before.
void Fixed::erase(unsigned int index) {
    throw Exception::OutOfRange<unsigned int>(
        index, Limit<unsigned int>(count_, static_cast<unsigned int>(profiles_.size())));
}

void Fixed::clear() {
    // Every profile is fixed: with the count always at the fixed ones,
    // nothing is left to remove.
    ::Orvo::Monitor::Lock const lock(*this);
    (void)profiles();
}

EgretModel::Icon const& Fixed::icon(unsigned int index) {
    // The count is known without the unit, so a bad index is refused before any load, unlike in
    // profile(index).
    if (index >= count_)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count_));
    // Called for its loading; the count it returns is not needed. With the sports loaded the icon
    // comes from the cache and is not read again.
    capacity();
    if (index < profiles_.size())
        return profiles_[index].icon();
    return profile(index).icon();
}

std::vector<unsigned int> const& Fixed::programs(unsigned int index) {
    if (index >= count_)
        throw Exception::OutOfRange<unsigned int>(index, Limit<unsigned int>(0, count_));
    // The grouping is handed the lists of all sports, not just this one, so the contents behind a
    // reference returned earlier may change with this call.
    Program::group(*this, programs_);
    return programs_[index];
}

Trainer::Trainer() : Fixed(Profiles) {}
Trainer::~Trainer() {}

std::unique_ptr<Read::Record> Trainer::record(Read::Command const& command) const {
    return std::make_unique<Read::Reply>(command);
}

// Starting at Other means that a sport loaded but not yet read asks for no GPS write.
Enum<EgretModel::Sensor::State> Trainer::gps() const {
    return Enum<EgretModel::Sensor::State>(EgretModel::Sensor::Other,
                                           EgretSportValues<EgretModel::Sensor::State>(0, 2));
}

// The Egret takes the record's choice as it stands, whatever the sport, so the index has no name
// here.
EgretModel::Sensor::State Trainer::gps(EgretModel::Sensor::State read, unsigned int) const {
    return read;
}

} // namespace Sport
} // namespace Egret
} // namespace Orvo
