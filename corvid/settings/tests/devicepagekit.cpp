// The general and training pages' mounted units and their creators.
#include "corvid/settings/tests/devicepagekit.h"

#include "corvid/presence/hrmlocal.h"
#include "liborvo/gannet/connection.h"
#include "liborvo/gannet/factory.h"
#include "liborvo/gannet/monitor.h"

namespace DevicePageKit {

namespace {

// A mounted monitor that is also each of its Features. Callers hold it as a plain monitor pointer
// and reach a feature by dynamic_cast, so another kind of unit needs only a different feature list
// and its own Registration.
template <typename... Features>
class DevicePageUnit : public O::Gannet::Monitor, public Features... {
public:
    // The connection is kept by reference and must outlive the unit; identity and address are
    // copied. Model "Kit" gives the identifier "KIT-Kit".
    DevicePageUnit(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                   const O::Optional<std::vector<unsigned char>>& address, const std::u16string& model)
        : connection_(connection),
          identity_(identity),
          address_(address),
          identifier_(u"KIT-" + model),
          info_(model, u"Kit " + model, u"", 1) {}

    O::Gannet::Connection& connection() const override { return connection_; }
    const O::Gannet::Identity& identity() const override { return identity_; }
    std::uint64_t session() const override { return O::Gannet::Session(identity_); }
    const O::Monitor::Info& info() const override { return info_; }
    const O::Optional<std::vector<unsigned char>>& address() const override { return address_; }
    const O::Optional<std::u16string>& identifier() const override { return identifier_; }

private:
    O::Gannet::Connection& connection_;
    // This and the members below are stored because their accessors return references, which stay
    // valid only as long as the unit lives.
    const O::Gannet::Identity identity_;
    const O::Optional<std::vector<unsigned char>> address_;
    const O::Optional<std::u16string> identifier_;
    const O::Monitor::Info info_;
};

// Creator handed to a Registration. Each identification byte becomes one UTF-16 unit, which suits
// ASCII model names; a multi-byte character would come out as several. The unit comes from plain
// new and nothing here deletes it.
template <typename Made>
O::Gannet::Monitor* devicePageKitMount(O::Gannet::Connection& connection, const O::Gannet::Identity& identity,
                                       O::Optional<std::vector<unsigned char>> address,
                                       const O::Gannet::Bytes& identification) {
    return new Made(connection, identity, address, std::u16string(identification.begin(), identification.end()));
}

// Namespace-scope objects, so both types are registered before a test can call mountUnit. The
// template arguments decide which feature pointers of Unit are set for each type.
const O::Gannet::Factory::Registration devicePageKitFull(
    {SyncKit::KitLinkType, kProductPowerReminderUnit},
    &devicePageKitMount<DevicePageUnit<ProductFeature, PowerSaveFeature, ReminderFeature>>);
const O::Gannet::Factory::Registration devicePageKitProduct({SyncKit::KitLinkType, kProductOnlyUnit},
                                                            &devicePageKitMount<DevicePageUnit<ProductFeature>>);

// Calories go in through a setter, so this lets a sample stand inside a larger expression; 150000
// calories are 150 kcal.
O::Consumption::Sample devicePageKitCalories(unsigned int calories) {
    O::Consumption::Sample sample;
    sample.calories(calories);
    return sample;
}

} // namespace

O::Product::Settings kitProductSettings() {
    using S = O::Product::Settings;
    const O::Product::Autolap autolap(
        O::Enum<O::Product::Autolap::State>(O::Product::Autolap::On, {O::Product::Autolap::Off, O::Product::Autolap::On}),
        O::Limited<O::Distance::Sample>(O::Distance::Sample(1.0),
                                        O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1), O::Distance::Sample(99.99))));
    const O::Product::Keylock keylock(
        O::Enum<O::Product::Keylock::Type>(O::Product::Keylock::Manual,
                                           {O::Product::Keylock::Manual, O::Product::Keylock::Automatic}),
        O::Enum<O::Product::Keylock::State>(O::Product::Keylock::Enabled, {O::Product::Keylock::Enabled}));
    // The arguments are positional, in the same order as in ProductFields::make. Label and face
    // are left empty, and the state offers Unlocked as its one choice.
    return S(O::Timestamped<O::Enum<S::State>>(O::Enum<S::State>(S::Unlocked, {S::Unlocked})),
             O::Timestamped<O::Limited<std::u16string>>(O::Limited<std::u16string>()),
             O::Timestamped<O::Enum<S::Units>>(O::Enum<S::Units>(S::Metric, {S::Metric, S::Imperial})),
             O::Timestamped<O::Enum<std::u16string>>(O::Enum<std::u16string>(u"en", {u"nl", u"de", u"fi", u"en"})),
             O::Timestamped<O::Limited<unsigned int>>(O::Limited<unsigned int>(2u, O::Limit<unsigned int>(0, 4))),
             O::Timestamped<O::Optional<O::Product::Face>>(O::Optional<O::Product::Face>()),
             O::Timestamped<O::Optional<O::Product::Keylock>>(O::Optional<O::Product::Keylock>(keylock)),
             O::Timestamped<O::Optional<O::Product::Buttons>>(
                 O::Optional<O::Product::Buttons>(O::Product::Buttons(O::Optional<bool>(true)))),
             O::Timestamped<O::Optional<O::Product::Autolap>>(O::Optional<O::Product::Autolap>(autolap)));
}

// The target goes by consumption, yet duration and distance also carry a value within their
// limits, 30 minutes and 5 km, while the date stays empty. A Duration made from one number counts
// milliseconds: 1000u is the 1 s minimum.
O::Reminder::Target kitReminderTarget() {
    const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
    return O::Reminder::Target(
        O::Reminder::Target::ByConsumption, true, false, O::Limited<std::u16string>(u"Drink", 1, 10, letters),
        O::Optional<O::DateTime>(),
        O::Limited<O::Duration>(O::Duration(0u, 30, 0, 0), O::Limit<O::Duration>(O::Duration(1000u), O::Duration(86400000u))),
        O::Limited<O::Distance::Sample>(O::Distance::Sample(5.0), O::Limit<O::Distance::Sample>(O::Distance::Sample(0.1),
                                                                                              O::Distance::Sample(999.9))),
        O::Limited<O::Consumption::Sample>(devicePageKitCalories(150000),
                                           O::Limit<O::Consumption::Sample>(devicePageKitCalories(10000),
                                                                            devicePageKitCalories(239000))));
}

void ProductFeature::settings(const O::Product::Settings& settings) {
    // Noted before it is stored, so if the note throws, the old settings remain.
    productLog.note("settings");
    replace(settings_, settings);
}

void PowerSaveFeature::settings(const O::PowerSave::Settings& settings) {
    powerLog.note("settings");
    settings_ = settings;
}

void ReminderFeature::reminder(unsigned int index, const O::Reminder::Target& target) {
    // Index 0 is the one valid slot, matching reminders(). The check comes before the note, so a
    // refused write leaves neither a log entry nor a changed target.
    if (index >= 1)
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, 1));
    reminderLog.note("reminder");
    replace(target_, target);
}

O::Reminder::Target ReminderFeature::reminder(unsigned int index) {
    if (index >= 1)
        throw O::Exception::OutOfRange<unsigned int>(index, O::Limit<unsigned int>(0, 1));
    // Returns a copy and notes nothing: the log holds writes, not reads.
    return target_;
}

Unit mountUnit(SyncKit::Service& service, std::uint64_t session, std::uint32_t type, const std::string& model) {
    // Besides the full session, its low byte is used twice, so sessions 1 and 257 would share
    // those bytes.
    orvodsim::Mount mount = SyncKit::kitMount(session, static_cast<std::uint8_t>(session),
                                              static_cast<SyncKit::KitMonitorType>(type), model,
                                              {0x0d, static_cast<std::uint8_t>(session)});
    HRMLocal* handle = service.mount(mount);
    Unit unit;
    // A failed mount leaves all four pointers null, so callers must check before using the unit.
    if (!handle)
        return unit;
    unit.monitor = handle->monitor();
    // Each cast gives null when the unit was built without that feature: a kProductOnlyUnit has
    // product set, but powerSave and reminder null.
    unit.product = dynamic_cast<ProductFeature*>(unit.monitor);
    unit.powerSave = dynamic_cast<PowerSaveFeature*>(unit.monitor);
    unit.reminder = dynamic_cast<ReminderFeature*>(unit.monitor);
    return unit;
}

} // namespace DevicePageKit
