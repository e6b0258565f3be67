// The Heron sport trainer: which exchanges each operation runs and what it
// keeps.
#include "liborvo/heron/sport.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/heron/features.h"
#include "liborvo/heron/programs.h"
#include "liborvo/heron/sportcodec.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/measure.h"
#include "liborvo/text/con7.h"

#include <algorithm>
#include <array>

namespace Orvo {
namespace Heron {
namespace Sport {

namespace {

using Item = ::Orvo::Gannet::Transaction::Item;
using ::Orvo::Sport::Profile;
namespace Model = ::Orvo::Sport;
namespace Stamped = ::Orvo::Finch::TimestampedByte::Read;

// Settings byte of the distance unit (0 km, else miles).
constexpr std::uint16_t DistanceUnit = 47;
// Each transaction below that writes or deletes sports ends with a Finalize command built from
// this code.
constexpr std::uint16_t Finalizing = 232;

// The range is half open: low is accepted and high refused, so Check(slot, 0, Slots) lets through
// 0 to Slots - 1.
void Check(unsigned int slot, unsigned int low, unsigned int high) {
    if (slot < low || slot >= high)
        throw Exception::OutOfRange<unsigned int>(slot, Limit<unsigned int>(low, high));
}

// These limits repeat those of the name in Trainer::Default(), so a preset's name obeys the same
// rule as a plain profile's. The two have to change together.
Limited<std::u16string> Named(std::u16string const& name) {
    return Limited<std::u16string>(name, Limited<std::u16string>::Length(1, 14),
                                   Text::Con7().characters());
}

// Both ends are included: Range<Model::Type>(0, 3) holds four values. Each number between them is
// cast without a check, so the range must not span a gap in the enumeration.
template <typename T>
std::set<T> Range(unsigned int from, unsigned int to) {
    std::set<T> values;
    for (unsigned int v = from; v <= to; ++v)
        values.insert(static_cast<T>(v));
    return values;
}

Model::SpeedLock const& DefaultSpeedLock() {
    static Model::SpeedLock const lock(
        false, Limited<::Orvo::Speed::Sample>(
                   ::Orvo::Speed::Sample(0.5f),
                   Limit<::Orvo::Speed::Sample>(::Orvo::Speed::Sample(0.2f),
                                                ::Orvo::Speed::Sample(3.01f))));
    return lock;
}

::Orvo::Reminder::Target const& DefaultReminder() {
    using ::Orvo::Consumption::Calories2Joules;
    using Energy = ::Orvo::Consumption::Sample;
    using Km = ::Orvo::Distance::Sample;
    // Each of the three goals has its own limits and default: one hour, one kilometre, and 100000
    // calories converted to joules. A sport's reminder type selects one goal when it is read, and
    // the other two keep what they had.
    static ::Orvo::Reminder::Target const reminder(
        Limited<std::u16string>(Limited<std::u16string>::Length(0, 10), Text::Con7().characters()),
        Optional<DateTime>(),
        Limited<Duration>(Duration(1, 0, 0, 0),
                          Limit<Duration>(Duration(0, 0, 1, 0), Duration(99, 59, 59, 1))),
        Limited<Km>(Km(1.0), Limit<Km>(Km(0.1), Km(999.91))),
        Limited<Energy>(Energy(Calories2Joules(100000)),
                        Limit<Energy>(Energy(Calories2Joules(1000)),
                                      Energy(Calories2Joules(1000000)))));
    return reminder;
}

::Orvo::Display::Settings const& DefaultViews() {
    using ::Orvo::Display::Element;
    static ::Orvo::Display::Settings const views = [] {
        // Row 0 may show types 0 to 22 except 8, which makes 22 of them; the rows below also lose
        // 5 and 13, leaving 20. The types listed in SetDefaultViews have to stay within these
        // sets.
        std::set<Element::Type> first = Range<Element::Type>(0, 22);
        first.erase(static_cast<Element::Type>(8));
        std::set<Element::Type> others = first;
        others.erase(static_cast<Element::Type>(5));
        others.erase(static_cast<Element::Type>(13));
        std::vector<Element> elements;
        for (unsigned int row = 0; row < 4; ++row)
            elements.emplace_back(Point2D<unsigned int>(0, row), Size2D<unsigned int>(1, 1),
                                  Enum<Element::Type>(static_cast<Element::Type>(0),
                                                      row == 0 ? first : others));
        ::Orvo::Display::View const view(Enum<bool>(false, {false, true}), elements);
        return ::Orvo::Display::Settings(Size2D<unsigned int>(1, 4), Limit<unsigned int>(6, 6),
                                         view);
    }();
    return views;
}

// Other is the starting state and is more than a placeholder: when a profile is written, a sensor
// left at Other is not sent at all.
Enum<Model::Sensor::State> State() {
    return Enum<Model::Sensor::State>(Model::Sensor::Other, Range<Model::Sensor::State>(0, 2));
}

// The Heron's profile with every field but the preset flag, name, type,
// icon and equipment at its default.
Profile Build(bool preset, Limited<std::u16string> const& name, Model::Type type,
              Model::Icon const& icon, Model::Equipment equipment) {
    return Profile(preset, name, Enum<Model::Type>(type, Range<Model::Type>(0, 3)),
                   Enum<Model::Speed::Unit>(Model::Speed::AsSpeed, Range<Model::Speed::Unit>(0, 1)),
                   icon, Profile::Reminders{DefaultReminder()},
                   Enum<Model::Equipment>(equipment, Range<Model::Equipment>(0, 3)),
                   Enum<Model::Show>(Model::Shown, Range<Model::Show>(0, 1)), State(), State(),
                   State(), Enum<Model::PulseTap>(Model::PulseTap(0), Range<Model::PulseTap>(0, 5)),
                   Optional<Model::SpeedLock>(DefaultSpeedLock()),
                   ::Orvo::Product::Autolap(
                       Enum<::Orvo::Product::Autolap::State>(
                           ::Orvo::Product::Autolap::Off,
                           {::Orvo::Product::Autolap::On, ::Orvo::Product::Autolap::Off}),
                       Limited<::Orvo::Distance::Sample>(
                           ::Orvo::Distance::Sample(1.0),
                           Limit<::Orvo::Distance::Sample>(::Orvo::Distance::Sample(0.1),
                                                           ::Orvo::Distance::Sample(99.91)))),
                   Limited<unsigned int>(2, Limit<unsigned int>(0, 4)),
                   Limited<float>(1.0f, Limit<float>(0.5f, 1.5001f)), DefaultViews());
}

// The views a new sport gets for the sensors its preset has switched on.
void SetDefaultViews(::Orvo::Display::Settings& views, unsigned int flags) {
    using Types = std::array<unsigned int, 4>;
    // One row for each view, holding the element types from the top row down.
    static Types const all[] = {{6, 7, 4, 1}, {9, 10, 14, 17}, {14, 15, 7, 6},
                                {3, 19, 11, 18}, {20, 21, 14, 1}};
    static Types const plain[] = {{6, 7, 4, 1}, {9, 10, 11, 3}};
    static Types const hidden{1, 2, 3, 4};
    // The count also picks the table, and must not exceed its length: plain has two rows, all has
    // five. Flags 17 enable views 0 to 3 from all, flags 33 or 49 enable 0 to 4, and other flags
    // enable 0 and 1 from plain.
    unsigned int const shown = flags == 17 ? 4 : flags == 33 || flags == 49 ? 5 : 2;
    Types const* const lists = shown == 2 ? plain : all;
    for (unsigned int v = 0; v < views.views(); ++v) {
        ::Orvo::Display::View view(views.view(v));
        // A view past the count is switched off but still gets types, 1 to 4, so its rows hold
        // definite values if it is enabled later.
        view.enable(v < shown);
        Types const& types = v < shown ? lists[v] : hidden;
        for (unsigned int e = 0; e < view.elements() && e < 4; ++e) {
            ::Orvo::Display::Element element(view.element(e));
            element.type(static_cast<::Orvo::Display::Element::Type>(types[e]));
            view.element(e, element);
        }
        views.view(v, view);
    }
}

// The picture of an icon reply.
::Orvo::Logo::Monochrome Picture(Icon::Read::Reply const& icon) {
    return ::Orvo::Logo::Monochrome(Icon::Width, icon.pixels());
}

// Gives the slot whose record is the pattern for a new sport of this type. Types without a case of
// their own share slot 4, which profile() also reads for a slot that holds no sport.
unsigned int TemplateOf(Model::Type type) {
    switch (type) {
    case Model::Running:
        return 0;
    case Model::Cycling:
        return 1;
    case Model::Swimming:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// One program list for each slot from the start, so links_ can be indexed by a slot that has
// passed its range check.
Trainer::Trainer() : links_(Slots) {}
Trainer::~Trainer() {}

Profile const& Trainer::Default() {
    // The name is given only its limits and no text, and the preset flag is false, which is how
    // loaded() tells padding from a preset.
    static Profile const profile =
        Build(false,
              Limited<std::u16string>(Limited<std::u16string>::Length(1, 14),
                                      Text::Con7().characters()),
              Model::Misc, Model::Icon(::Orvo::Logo::Monochrome(Icon::Width, Icon::Height)),
              Model::NoEquipment);
    return profile;
}

// Pads the cache up to the slot: with two profiles kept, entry(4) appends three. The profiles are
// held by pointer, so references handed out earlier survive the growth of the vector.
Profile& Trainer::entry(unsigned int slot) {
    while (profiles_.size() <= slot)
        profiles_.push_back(std::make_unique<Profile>(Default()));
    return *profiles_[slot];
}

bool Trainer::loaded() const {
    // The size is tested first because the iterator to Presets below would otherwise run past the
    // end.
    if (profiles_.size() < Presets)
        return false;
    return std::all_of(profiles_.begin(), profiles_.begin() + Presets,
                       [](std::unique_ptr<Profile> const& p) { return p->preset(); });
}

unsigned int Trainer::capacity() {
    // A read or write of any slot pads the cache with plain profiles; those
    // in the preset slots are replaced by the unit's presets here, whatever
    // was kept before.
    if (loaded())
        return Slots;
    // The result is Slots on either path; the work from here on only fills the preset entries. A
    // unit that reports fewer sports than Presets cannot fill them, which counts as a connection
    // failure.
    unsigned int const count = profiles();
    if (count < Presets)
        throw ::Orvo::Connection::Exception();
    // The items refer to these commands and replies, and each reply to its command, so each object
    // is allocated on its own and keeps its address while the vectors grow. All of them must
    // outlive the transaction.
    std::vector<std::unique_ptr<Heron::Sport::Read::Command>> sportCommands;
    std::vector<std::unique_ptr<Heron::Sport::Read::Reply>> sports;
    std::vector<std::unique_ptr<Icon::Read::Command>> iconCommands;
    std::vector<std::unique_ptr<Icon::Read::Reply>> icons;
    std::vector<Item> items;
    for (unsigned int k = 0; k < count; ++k) {
        sportCommands.push_back(
            std::make_unique<Heron::Sport::Read::Command>(static_cast<std::uint8_t>(k)));
        sports.push_back(std::make_unique<Heron::Sport::Read::Reply>(*sportCommands.back()));
        iconCommands.push_back(std::make_unique<Icon::Read::Command>(static_cast<std::uint8_t>(k)));
        icons.push_back(std::make_unique<Icon::Read::Reply>(*iconCommands.back()));
        items.emplace_back(*sportCommands.back(), *sports.back());
        items.emplace_back(*iconCommands.back(), *icons.back());
    }
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, items);
        Run(*this, transaction);
        // The presets are built aside, so a failed exchange or a refused value leaves the cache as
        // it was. Decoding stays inside Guarded so that a refusal is reported in the same way as a
        // failed exchange.
        std::vector<std::unique_ptr<Profile>> presets;
        for (unsigned int slot = 0; slot < Presets; ++slot) {
            Heron::Sport::Read::Reply const& sport = *sports[slot];
            Icon::Read::Reply const& icon = *icons[slot];
            Model::Type const type = sport.type();
            presets.push_back(std::make_unique<Profile>(Build(
                true, Named(sport.name()), type,
                Model::Icon(Picture(icon), sport.sensors(slot, icon.width())),
                type == Model::Cycling ? Model::Equipment(1) : Model::NoEquipment)));
        }
        // A short cache gets null entries here, and the move below fills them at once. Sports
        // cached beyond the presets stay as they are.
        if (profiles_.size() < Presets)
            profiles_.resize(Presets);
        std::move(presets.begin(), presets.end(), profiles_.begin());
    });
    return Slots;
}

// The count is not cached: each caller asks the unit again before it decides whether a slot
// exists.
unsigned int Trainer::profiles() {
    ::Orvo::Finch::Byte::Read::Command command(SportCount);
    ::Orvo::Finch::Byte::Read::Reply reply(command);
    Guarded([&] { Run(*this, command, reply); });
    return reply.value();
}

unsigned int Trainer::presets() {
    return Presets;
}

Profile const& Trainer::profile(unsigned int slot) {
    Check(slot, 0, Slots);
    ::Orvo::Monitor::Lock const lock(*this);
    // Read after the lock is taken, so that the count and the exchange that depends on it belong
    // to one locked operation.
    unsigned int const count = profiles();
    Profile& p = entry(slot);
    bool const exists = slot < count;
    // A slot without a sport is filled from sport 4: with a count of 6, slot 5 reads its own
    // record while slot 7 reads that of 4.
    auto const from = static_cast<std::uint8_t>(exists ? slot : 4);
    // The distance unit travels in the same transaction because the reminder distance cannot be
    // decoded without it.
    Stamped::Command unitCommand(DistanceUnit, 0);
    Stamped::Reply unitReply(unitCommand);
    Heron::Sport::Read::Command sportCommand(from);
    Heron::Sport::Read::Reply sport(sportCommand);
    Icon::Read::Command iconCommand(from);
    Icon::Read::Reply icon(iconCommand);
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(
            this, {Item(unitCommand, unitReply), Item(sportCommand, sport), Item(iconCommand, icon)});
        Run(*this, transaction);
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        if (!p.preset()) {
            // The name is taken only from a sport that exists, so an empty slot gets the type and
            // picture of sport 4 but not its name. Profiles flagged as presets skip this block and
            // keep what capacity() gave them.
            if (exists)
                p.name(Detail::Keep(sport.name()));
            p.type(sport.type());
            Model::Icon picture(p.icon());
            picture.bitmap(Picture(icon));
            picture.sensors(sport.sensors(slot, icon.width()));
            p.icon(picture);
        }
        if (!exists) {
            ::Orvo::Display::Settings views(p.display());
            // The flags are those of sport 4, since this slot has no record of its own. The return
            // below leaves only the lambda, and the profile is still handed to the caller.
            SetDefaultViews(views, sport.sensorFlags());
            p.display(views);
            return;
        }
        ::Orvo::Product::Autolap autolap(p.autolap());
        autolap.state(sport.autolapState());
        autolap.distance(sport.autolapDistance());
        p.autolap(autolap);

        ::Orvo::Reminder::Target reminder(p.reminder(0));
        reminder.name(Detail::Keep(sport.reminderName()));
        reminder.active(sport.reminderOn());
        reminder.repeat(sport.reminderRepeat());
        // Only the goal of the stored type is replaced. With an unknown type none is, and the
        // name, state and repeat set above still apply.
        switch (sport.reminderType()) {
        case ::Orvo::Reminder::Target::ByDuration:
            reminder.duration(Detail::Keep(sport.reminderDuration()));
            break;
        case ::Orvo::Reminder::Target::ByConsumption:
            reminder.consumption(Detail::Keep(::Orvo::Consumption::Sample(
                ::Orvo::Consumption::Calories2Joules(sport.reminderCalories()))));
            break;
        case ::Orvo::Reminder::Target::ByDistance:
            reminder.distance(Detail::Keep(sport.reminderDistance(unitReply.enabled() ? 1 : 0)));
            break;
        default:
            break;
        }
        p.reminder(0, reminder);

        p.speed_unit(sport.speedUnit());
        p.equipment(sport.equipment());
        p.in_start_list(sport.shown());
        p.gps(sport.gps());
        p.hr(sport.hr());
        p.stride(sport.stride());
        p.pulsetap(sport.pulsetap());
        Model::SpeedLock speedlock(p.speedlock().value());
        speedlock.enabled(sport.speedlock());
        speedlock.tolerance(::Orvo::Speed::Sample(sport.tolerance()));
        p.speedlock(speedlock);
        p.volume(Detail::Keep(sport.volume()));
        p.calibration(Detail::Keep(sport.calibration()));

        ::Orvo::Display::Settings views(p.display());
        // The limits 6 and 4 bound what is asked of the reply, whatever the size of the cached
        // settings. Views and elements are copies, so each has to be put back after its change.
        for (unsigned int v = 0; v < views.views() && v < 6; ++v) {
            ::Orvo::Display::View view(views.view(v));
            view.enable(sport.shown(v));
            for (unsigned int e = 0; e < view.elements() && e < 4; ++e) {
                ::Orvo::Display::Element element(view.element(e));
                element.type(Detail::Keep(sport.element(v, e)));
                view.element(e, element);
            }
            views.view(v, view);
        }
        p.display(views);
    });
    return p;
}

void Trainer::profile(unsigned int slot, Profile const& profile) {
    Check(slot, 0, Slots);
    ::Orvo::Monitor::Lock const lock(*this);
    unsigned int const count = profiles();
    // Slot `count` adds a sport; the limit names the sports that exist.
    if (slot > count)
        throw Exception::OutOfRange<unsigned int>(slot, Limit<unsigned int>(0, count));
    entry(slot);
    // The copy is made before the old entry is destroyed, so a caller may pass the very reference
    // that profile(slot) returned. That reference is dead after this line, which is why the rest
    // of the method uses p.
    profiles_[slot] = std::make_unique<Profile>(profile);
    Profile const& p = *profiles_[slot];
    bool const added = slot == count;

    // A new sport starts from a preset's record: a Cycling profile written to slot 6 when the
    // count is 6 reads sport 1. A change to slot 3 reads sport 3 itself.
    unsigned int const from = added ? TemplateOf(p.type().value()) : slot;
    Stamped::Command unitCommand(DistanceUnit, 0);
    Stamped::Reply unitReply(unitCommand);
    Heron::Sport::Read::Command originalCommand(static_cast<std::uint8_t>(from));
    Heron::Sport::Read::Reply original(originalCommand);
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(
            this, {Item(unitCommand, unitReply), Item(originalCommand, original)});
        Run(*this, transaction);
    });
    std::uint32_t const unit = unitReply.enabled() ? 1 : 0;
    auto const at = static_cast<std::uint8_t>(slot);
    using Byte = SportByte::Write::Command;
    using Ack = ::Orvo::Finch::Acknowledgement;

    // The writes are only collected here and go out together at the end, so an exception before
    // that sends none of them. Owned items carry their command and reply, which therefore outlive
    // the blocks that create them.
    std::vector<Item> items;
    items.push_back(
        Owned<Heron::Sport::Write::Command, Ack>(at, count, original, p, unit));
    if (!p.preset()) {
        // A preset's picture is not written. For other sports the pixels are needed, so a bitmap
        // of another class is refused here.
        auto const* const bitmap = dynamic_cast<::Orvo::Logo::Monochrome const*>(p.icon().bitmap());
        if (!bitmap)
            throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(*p.icon().bitmap()));
        bool same = false;
        if (!added && original.failed()) {
            Icon::Read::Command iconCommand(at);
            Icon::Read::Reply icon(iconCommand);
            Guarded([&] { Run(*this, iconCommand, icon); });
            same = icon.pixels() == bitmap->pixels();
        }
        if (!same)
            items.push_back(Owned<Icon::Write::Command, Ack>(at, *bitmap));
    }
    Model::Speed::Unit const speedUnit = p.speed_unit().value();
    // This pattern repeats below: an existing sport sends a setting only if it differs from the
    // record just read. For an added sport that record belongs to the template, so equality proves
    // nothing and the setting is sent regardless.
    if (added || speedUnit != original.speedUnit())
        items.push_back(Owned<Byte, Ack>(std::uint16_t(222), at,
                                         std::uint8_t(speedUnit == Model::Speed::AsPace ? 1 : 0)));
    Model::Type const type = p.type().value();
    // Sensors are not compared with the record. Other sends nothing and leaves the unit's value
    // alone, as does a sensor the type does not offer. A Running profile with heart rate On, GPS
    // Other and stride Off sends two bytes: 1 for code 217 and 0 for code 221.
    auto const sensor = [&](std::uint16_t code, Model::Sensor::State state, bool offered) {
        if (state != Model::Sensor::Other && offered)
            items.push_back(Owned<Byte, Ack>(code, at,
                                             std::uint8_t(state == Model::Sensor::On ? 1 : 0)));
    };
    sensor(217, p.hr().value(), true);
    sensor(220, p.gps().value(), type == Model::Misc || type == Model::Running || type == Model::Cycling);
    sensor(221, p.stride().value(), type == Model::Running);
    Model::Show const shown = p.in_start_list().value();
    if (added || shown != original.shown())
        items.push_back(Owned<Byte, Ack>(std::uint16_t(219), at,
                                         std::uint8_t(shown == Model::Shown ? 1 : 0)));
    float const factor = p.calibration().value();
    // The comparison is exact, so even the smallest change of the factor is sent.
    if (added || factor != original.calibration())
        items.push_back(Owned<Calibration::Write::Command, Ack>(at, factor, factor));
    ::Orvo::Product::Autolap const& autolap = p.autolap();
    // State and distance go as a pair: changing only the distance from 1.0 to 0.4 also sends the
    // state again.
    if (added || autolap.state().value() != original.autolapState() ||
        autolap.distance().value().kilometers() != original.autolapDistance().kilometers()) {
        items.push_back(Owned<Byte, Ack>(
            std::uint16_t(122), at,
            std::uint8_t(autolap.state().value() == ::Orvo::Product::Autolap::On ? 1 : 0)));
        items.push_back(Owned<Autolap::Write::Command, Ack>(at, autolap.distance().value()));
    }
    unsigned int const volume = p.volume().value();
    if (added || volume != original.volume())
        items.push_back(Owned<Byte, Ack>(std::uint16_t(156), at, std::uint8_t(volume & 0xFF)));
    unsigned int const pulsetap = p.pulsetap().value();
    // A value above 5 is sent as 0, which keeps the byte within the range the profile's set
    // allows.
    if (added || pulsetap != static_cast<unsigned int>(original.pulsetap()))
        items.push_back(Owned<Byte, Ack>(std::uint16_t(154), at,
                                         std::uint8_t(pulsetap <= 5 ? pulsetap : 0)));
    // The command is built before it is known to be needed, because its encoded views are what is
    // compared with the record.
    auto views = std::make_unique<Display::Write::Command>(at, p.display());
    if (added || !views->same(original.views())) {
        // The reply is made before the command is moved, since views is null afterwards. Moving
        // the pointer does not move the command, so the reply's reference stays good.
        auto reply = std::make_unique<Ack>(*views);
        items.emplace_back(std::move(views), std::move(reply));
    }
    // Has to stay the last item, after every write it closes.
    items.push_back(Owned<Finalize::Command, Ack>(Finalizing));
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(this, items);
        Run(*this, transaction);
    });
}

void Trainer::erase(unsigned int slot) {
    // Presets is the lower bound, so a preset slot is refused with the out-of-range exception
    // before anything is sent.
    Check(slot, Presets, Slots);
    ::Orvo::Monitor::Lock const lock(*this);
    unsigned int const count = profiles();
    // Deleting a sport the unit does not have is no error, and the cache is left alone.
    if (slot >= count)
        return;
    // Taken as a copy, because programs() returns a reference into links_, and fetched first
    // because the delete command needs the list.
    std::vector<unsigned int> const linked = programs(slot);
    using Ack = ::Orvo::Finch::Acknowledgement;
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(
            this, {Owned<Heron::Sport::Delete::Command, Ack>(static_cast<std::uint8_t>(slot),
                                                             std::uint32_t(Slots), linked),
                   Owned<Finalize::Command, Ack>(Finalizing)});
        Run(*this, transaction);
    });
    // Done only after the exchange has succeeded. Later profiles move down one slot, so the one
    // cached at slot + 1 is now found at slot, and references to the erased profile end here.
    if (slot < profiles_.size())
        profiles_.erase(profiles_.begin() + slot);
}

void Trainer::clear() {
    ::Orvo::Monitor::Lock const lock(*this);
    unsigned int const count = profiles();
    if (count > Presets) {
        // One refresh before the loop serves all the deletions.
        links();
        using Ack = ::Orvo::Finch::Acknowledgement;
        std::vector<Item> items;
        // Deletes from the highest slot down, so no removal shifts a sport still to be deleted.
        // With Presets + 2 sports the slots are Presets + 1, then Presets. Only the first command
        // carries Slots, the others 0, and a slot beyond the table gets an empty program list.
        for (unsigned int k = count; k > Presets; --k)
            items.push_back(Owned<Heron::Sport::Delete::Command, Ack>(
                static_cast<std::uint8_t>(k - 1), std::uint32_t(k == count ? Slots : 0),
                k - 1 < Slots ? links_[k - 1] : std::vector<unsigned int>()));
        items.push_back(Owned<Finalize::Command, Ack>(Finalizing));
        Guarded([&] {
            ::Orvo::Gannet::Transaction transaction(this, items);
            Run(*this, transaction);
        });
    }
    // Runs even when nothing was deleted, since reading an empty slot also leaves a profile in the
    // cache.
    if (profiles_.size() > Presets)
        profiles_.resize(Presets);
}

Model::Icon const& Trainer::icon(unsigned int slot) {
    Check(slot, 0, Slots);
    // A cached slot answers without an exchange; only a slot past the end of the cache is read
    // from the unit. The reference lasts as long as the cached profile it belongs to.
    if (slot < profiles_.size())
        return profiles_[slot]->icon();
    return profile(slot).icon();
}

std::vector<unsigned int> const& Trainer::programs(unsigned int slot) {
    Check(slot, 0, Slots);
    // The lists are regrouped on each call, so a reference from an earlier call may show new
    // contents; copy the list to keep it.
    links();
    return links_[slot];
}

void Trainer::links() {
    Program::group(*this, links_);
}

} // namespace Sport
} // namespace Heron
} // namespace Orvo
