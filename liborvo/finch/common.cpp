// The settings, logo and fitness-test operations the models after the
// Finch share.
#include "liborvo/finch/common.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/finch/guard.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "liborvo/system/kept.h"
#include "liborvo/system/restore.h"

#include <algorithm>

namespace Orvo {
namespace Finch {
namespace Common {

namespace {

using CommonItem = ::Orvo::Gannet::Transaction::Item;
namespace CommonStamped = ::Orvo::Finch::TimestampedByte::Read;
using CommonByteWrite = ::Orvo::Finch::Byte::Write::Command;

::Orvo::Gannet::Monitor* CommonSelf(::Orvo::Gannet::Monitor& monitor) {
    return &monitor;
}

// A command and its reply owned by the item that carries them.
template <typename C, typename R = Acknowledgement, typename... A>
CommonItem CommonOwned(A const&... arguments) {
    // The reply is built while `command` still owns its object, because after the move the pointer
    // would be null. Moving the `unique_ptr` leaves the command at its heap address, so a reply
    // that refers to it is unaffected by the handover to the item.
    auto command = std::make_unique<C>(arguments...);
    auto reply = std::make_unique<R>(*command);
    return CommonItem(std::move(command), std::move(reply));
}

// Runs `operation` under the full guard; any failure puts `cache` back to
// `previous` first.
template <typename T, typename Operation>
void CommonRestoring(T& cache, T const& previous, Operation const& operation) {
    // `previous` has to be a copy taken before the first change to `cache`. The catch takes every
    // exception type, so a failed assignment in `operation` is undone just like a failed exchange.
    try {
        Guarded(operation);
    } catch (...) {
        Detail::Restore(cache, previous);
        // The bare `throw` passes on the same exception object, so its dynamic type and any cause
        // it carries reach the caller intact.
        throw;
    }
}

// ---- user settings

::Orvo::User::Settings BuildUserTemplate() {
    using ::Orvo::Height::Imperial;
    using ::Orvo::Height::Metric;
    ::Orvo::Height::Sample const shortest(Metric(90), Imperial(36));
    ::Orvo::Height::Sample const tallest(Metric(212), Imperial(84));
    ::Orvo::Weight::Sample const lightest(44.0);
    // A default `DateTime` marks a setting that has no change time yet; every field below starts
    // with it.
    DateTime const never;
    return ::Orvo::User::Settings(
        Timestamped<Limited<Date>>(
            Limited<Date>(Date(), Limit<Date>(Date(1920, 1, 1), Date(2100, 1, 1))), never),
        // Held, so that a gender read from the unit has somewhere to go.
        Timestamped<Optional<Gender>>(Optional<Gender>(Male), never),
        Timestamped<Limited<::Orvo::Weight::Sample>>(
            Limited<::Orvo::Weight::Sample>(
                lightest, Limit<::Orvo::Weight::Sample>(lightest, ::Orvo::Weight::Sample(439.1))),
            never),
        Timestamped<Limited<::Orvo::Height::Sample>>(
            Limited<::Orvo::Height::Sample>(shortest,
                                            Limit<::Orvo::Height::Sample>(shortest, tallest)),
            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(100, Limit<unsigned char>(100, 241)),
                                            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(15, Limit<unsigned char>(15, 91)),
                                            never),
        Timestamped<Limited<unsigned char>>(Limited<unsigned char>(10, Limit<unsigned char>(10, 96)),
                                            never),
        Timestamped<Enum<::Orvo::Activity::Level>>(
            Enum<::Orvo::Activity::Level>(::Orvo::Activity::Low,
                                          {::Orvo::Activity::Low, ::Orvo::Activity::Moderate,
                                           ::Orvo::Activity::High, ::Orvo::Activity::Top}),
            never));
}

// Gives an unset gender the value-initialised `Gender`, so `WriteUser` can compare and cast
// without testing `valid()`, and two unset genders count as equal.
Gender HeldGender(Optional<Gender> const& gender) {
    return gender.valid() ? gender.value() : Gender();
}

// Joins the two metric parts into whole centimetres: 1 m and 75 cm give 1 * 100 + 75 = 175.
unsigned int HeldCentimeters(::Orvo::Height::Sample const& height) {
    return height.metric().meters() * 100 + height.metric().centimeters();
}

// ---- product settings

using ::Orvo::Equipment::Sensor;
using ::Orvo::Product::Buttons;
using ::Orvo::Product::Face;
using ::Orvo::Product::Keylock;
using ProductSettings = ::Orvo::Product::Settings;

// The face has only a read code here, because its write is built from `Byte::Write::FaceMode`. The
// other settings pair a read code with a write code, and `WriteProduct` passes both to the write
// command.
constexpr std::uint16_t FaceRead = 149;
constexpr std::uint16_t KeylockRead = 176, KeylockWrite = 175;
constexpr std::uint16_t LanguageRead = 66, LanguageWrite = 67;
constexpr std::uint16_t SoundRead = 147, SoundWrite = 148;
constexpr std::uint16_t UnitsRead = 47, UnitsWrite = 48;

// The sensor kinds in the order of their addresses in the unit's reply.
Sensor::Type const SensorKinds[] = {static_cast<Sensor::Type>(1), static_cast<Sensor::Type>(32),
                                    static_cast<Sensor::Type>(16)};

// The five bytes as the unit holds them, read in one exchange.
struct HeldProduct {
    // The commands must stay declared before the replies. Members are initialised in declaration
    // order, and each reply below is constructed from its command.
    CommonStamped::Command face{FaceRead, 0}, keylock{KeylockRead, 0}, language{LanguageRead, 0},
        sound{SoundRead, 0}, units{UnitsRead, 0};
    CommonStamped::Reply faceReply{face}, keylockReply{keylock}, languageReply{language},
        soundReply{sound}, unitsReply{units};

    // Runs the five reads as one transaction and hands every reply to `Answered` before it
    // returns. Callers look at the reply values only after this call.
    void read(::Orvo::Gannet::Monitor& monitor) {
        ::Orvo::Gannet::Transaction transaction(
            &monitor, {CommonItem(face, faceReply), CommonItem(keylock, keylockReply),
                       CommonItem(language, languageReply), CommonItem(sound, soundReply),
                       CommonItem(units, unitsReply)});
        Run(monitor, transaction);
        ::Orvo::Gannet::Answered(faceReply, keylockReply, languageReply, soundReply, unitsReply);
    }
};

// The language the unit's byte stands for; the fallback beyond the table.
std::u16string const& LanguageOf(Languages const& languages, std::uint8_t byte) {
    // Returns a reference into `languages.codes`, not a copy, so the table must outlive the
    // result. `fallback` is used without a range check and must be a valid index. With 5 codes,
    // byte 4 gives the last one and byte 5 gives `codes[fallback]`.
    return byte < languages.codes.size() ? languages.codes[byte]
                                         : languages.codes[languages.fallback];
}

} // namespace

::Orvo::User::Settings const& UserTemplate() {
    // Built on the first call and shared by all later ones; initialisation of a local static is
    // thread-safe in C++11 and later.
    static ::Orvo::User::Settings const settings = BuildUserTemplate();
    return settings;
}

// All eight replies are in and have passed `Answered` before the first setter runs, so a failed
// exchange leaves `cache` as it was. There is no copy to go back to here, unlike in `ReadProduct`,
// so the order of the setters decides which fields are already new when one is refused.
void ReadUser(::Orvo::Gannet::Monitor& monitor, ::Orvo::User::Settings& cache) {
    CommonStamped::Command height(51, 0);
    CommonStamped::Reply heightReply(height);
    Weight::Read::Command weight;
    Weight::Read::Reply weightReply(weight);
    Birthday::Read::Command birthday;
    Birthday::Read::Reply birthdayReply(birthday);
    CommonStamped::Command gender(58, 0);
    CommonStamped::Reply genderReply(gender);
    CommonStamped::Command hrmax(53, 0);
    CommonStamped::Reply hrmaxReply(hrmax);
    CommonStamped::Command hrsit(54, 0);
    CommonStamped::Reply hrsitReply(hrsit);
    Vo2::Read::Command vo2;
    Vo2::Read::Reply vo2Reply(vo2);
    CommonStamped::Command activity(226, 0);
    CommonStamped::Reply activityReply(activity);
    Guarded([&] {
        ::Orvo::Gannet::Transaction transaction(
            CommonSelf(monitor),
            {CommonItem(height, heightReply), CommonItem(weight, weightReply),
             CommonItem(birthday, birthdayReply), CommonItem(gender, genderReply),
             CommonItem(hrmax, hrmaxReply), CommonItem(hrsit, hrsitReply),
             CommonItem(vo2, vo2Reply), CommonItem(activity, activityReply)});
        Run(monitor, transaction);
        ::Orvo::Gannet::Answered(heightReply, weightReply, birthdayReply, genderReply, hrmaxReply,
                                 hrsitReply, vo2Reply, activityReply);
        // What the unit holds goes in as kept copies: a refusal of it is the
        // cause of the connection exception and must still refer to it.
        double const centimeters = heightReply.value();
        // Both forms come from the same centimetre value, and each is cut down to a whole number,
        // not rounded. A reading of 175 cm is about 68.9 inches, so the sample holds 175 cm and 68
        // inches.
        cache.height(
            Detail::Keep(::Orvo::Height::Sample(
                ::Orvo::Height::Metric(static_cast<unsigned int>(centimeters)),
                ::Orvo::Height::Imperial(
                    static_cast<unsigned int>(::Orvo::Height::Centimeters2Inches(centimeters))))),
            heightReply.timestamp());
        cache.weight(Detail::Keep(::Orvo::Weight::Sample(weightReply.weight())),
                     weightReply.timestamp());
        cache.birthday(Detail::Keep(birthdayReply.date()), birthdayReply.timestamp());
        // Any byte other than 0 counts as `Female`, so only the two enumerators can reach the
        // cache.
        cache.gender(genderReply.value() != 0 ? Female : Male, genderReply.timestamp());
        cache.hrmax(Detail::Keep(hrmaxReply.value()), hrmaxReply.timestamp());
        cache.hrsit(Detail::Keep(hrsitReply.value()), hrsitReply.timestamp());
        cache.vo2max(Detail::Keep(vo2Reply.vo2max()), vo2Reply.timestamp());
        // The cast checks nothing. A byte that is not one of the levels listed in the template is
        // left for the setter to refuse.
        cache.activity(Detail::Keep(static_cast<::Orvo::Activity::Level>(activityReply.value())),
                       activityReply.timestamp());
    });
}

void WriteUser(::Orvo::Gannet::Monitor& monitor, ::Orvo::User::Settings& cache,
               ::Orvo::User::Settings const& given, bool everything) {
    ::Orvo::User::Settings const previous(cache);
    // This stands outside the restoring block and before the lock, so a refusal here goes straight
    // to the caller with no exchange begun. `previous` must be copied first, as it serves both the
    // comparisons below and the way back after a failure.
    cache = given;
    ::Orvo::Monitor::Lock const lock(monitor);
    // The lock is declared outside this call, so it is held across both exchanges and, after a
    // failure, until the cache has been put back.
    CommonRestoring(cache, previous, [&] {
        ::Orvo::User::Settings const& now = cache;
        // Which writes are needed is known only at run time, so each item owns its command and
        // reply instead of referring to locals.
        std::vector<CommonItem> items;
        // The two `value()` calls strip the change time and then the limits, so only the setting
        // itself is compared. A new change time with the same birthday sends nothing unless
        // `everything` is set.
        if (everything || now.birthday().value().value() != previous.birthday().value().value())
            items.push_back(CommonOwned<Birthday::Write::Command>(now.birthday().value().value()));
        // In this and the other byte writes below, the first argument is the write code and the
        // last is the code `ReadUser` reads the same setting with, here 59 and 58. The two
        // functions must be kept in step.
        Gender const gender = HeldGender(now.gender().value());
        if (everything || gender != HeldGender(previous.gender().value()))
            items.push_back(CommonOwned<CommonByteWrite>(
                std::uint16_t(59), static_cast<std::uint8_t>(gender), std::uint16_t(58)));
        ::Orvo::Height::Sample const& height = now.height().value().value();
        // Only the metric height is sent, as a single byte. The template's limits of 90 to 212 cm
        // lie below 256, so the modulus changes nothing within them.
        if (everything || height != previous.height().value().value())
            items.push_back(CommonOwned<CommonByteWrite>(
                std::uint16_t(52), static_cast<std::uint8_t>(HeldCentimeters(height) % 256),
                std::uint16_t(51)));
        // The pounds are compared as doubles without a tolerance, so the smallest difference sends
        // the weight again.
        double const pounds = now.weight().value().value().pounds();
        if (everything || pounds != previous.weight().value().value().pounds())
            items.push_back(CommonOwned<Weight::Write::Command>(pounds));
        unsigned char const hrmax = now.hrmax().value().value();
        if (everything || hrmax != previous.hrmax().value().value())
            items.push_back(
                CommonOwned<CommonByteWrite>(std::uint16_t(40), hrmax, std::uint16_t(53)));
        unsigned char const hrsit = now.hrsit().value().value();
        if (everything || hrsit != previous.hrsit().value().value())
            items.push_back(
                CommonOwned<CommonByteWrite>(std::uint16_t(55), hrsit, std::uint16_t(54)));
        // Having no condition, this item also ensures that `items` is never empty when the first
        // transaction is built.
        items.push_back(CommonOwned<CommonByteWrite>(
            std::uint16_t(227), static_cast<std::uint8_t>(now.activity().value().value()),
            std::uint16_t(226)));
        ::Orvo::Gannet::Transaction first(CommonSelf(monitor), items);
        Run(monitor, first);
        // A write the unit marks failed is not done, though its reply of the
        // code alone passes every length check.
        Answered(items);
        // Reached only once the first exchange has run and its replies have passed `Answered`. A
        // failure here still restores the whole cache, including the fields whose writes went out
        // in the first exchange.
        Vo2::Write::Command vo2(now.vo2max().value().value());
        Vo2::Write::Reply vo2Reply(vo2);
        Answer(monitor, vo2, vo2Reply);
    });
}

// The language codes go into a `std::set`, which sorts them and drops duplicates. The allowed
// values therefore say nothing about the index the unit stores; that has to be looked up in
// `languages.codes`, as `LanguageOf` and `WriteProduct` do.
ProductSettings ProductTemplate(Languages const& languages) {
    DateTime const never;
    return ProductSettings(
        Enum<ProductSettings::State>(ProductSettings::Unlocked, {ProductSettings::Unlocked}),
        Timestamped<Enum<ProductSettings::Units>>(
            Enum<ProductSettings::Units>(ProductSettings::Metric,
                                         {ProductSettings::Imperial, ProductSettings::Metric}),
            never),
        Timestamped<Enum<std::u16string>>(
            Enum<std::u16string>(
                std::set<std::u16string>(languages.codes.begin(), languages.codes.end())),
            never),
        Timestamped<Optional<Face>>(
            Optional<Face>(Face(Enum<Face::Mode>(
                Face::ShowDate, {Face::ShowDate, Face::ShowLogo, static_cast<Face::Mode>(6)}))),
            never),
        Timestamped<Optional<Keylock>>(
            Optional<Keylock>(Keylock(Enum<Keylock::Type>(Keylock::Manual,
                                                          {Keylock::Manual, Keylock::Automatic}),
                                      Enum<Keylock::State>(Keylock::Enabled, {Keylock::Enabled}))),
            never),
        Timestamped<Optional<Buttons>>(Optional<Buttons>(Buttons(Optional<bool>(false))), never));
}

::Orvo::Product::Monitor::Sensors SensorTemplate() {
    ::Orvo::Product::Monitor::Sensors sensors;
    // Creates an entry for every kind in `SensorKinds`, which `ReadSensors` relies on when it
    // looks up the reported slots with `at()`.
    for (Sensor::Type const kind : SensorKinds)
        sensors.emplace(kind, Sensor(Limited<Sensor::Address>(Limit<unsigned int>(3, 4)),
                                     Enum<Sensor::State>(Sensor::Untaught,
                                                         {Sensor::Untaught, Sensor::Enabled}),
                                     Optional<DateTime>()));
    return sensors;
}

void ReadProduct(::Orvo::Gannet::Monitor& monitor, ProductSettings& cache,
                 Languages const& languages) {
    // Taken before anything is read, so a setter that refuses a value halfway through does not
    // leave a mixture of old and new settings.
    ProductSettings const previous(cache);
    HeldProduct held;
    CommonRestoring(cache, previous, [&] {
        held.read(monitor);
        // `cachedFace` refers into the cache, so the face is copied, changed and then stored as a
        // whole. Only the mode comes from the unit; whatever else the cached face holds is kept.
        // An unset face starts from a default one.
        Optional<Face> const& cachedFace = cache.face().value();
        Face face = cachedFace.valid() ? cachedFace.value() : Face();
        face.mode(static_cast<Face::Mode>(held.faceReply.faceMode()));
        cache.face(face, held.faceReply.timestamp());
        Optional<Buttons> const& cachedButtons = cache.buttons().value();
        // Works as for the face: only the sound flag is replaced, and the other button settings in
        // the cache survive the refresh.
        Buttons buttons = cachedButtons.valid() ? cachedButtons.value() : Buttons();
        buttons.sound(held.soundReply.enabled());
        cache.buttons(buttons, held.soundReply.timestamp());
        cache.language(LanguageOf(languages, held.languageReply.value()),
                       held.languageReply.timestamp());
        cache.units(held.unitsReply.enabled() ? ProductSettings::Imperial : ProductSettings::Metric,
                    held.unitsReply.timestamp());
        Optional<Keylock> const& cachedKeylock = cache.keylock().value();
        // Only the type is taken from the unit, so the state held in the cache stays as it was.
        Keylock keylock = cachedKeylock.valid() ? cachedKeylock.value() : Keylock();
        keylock.type(held.keylockReply.keylockType() ? Keylock::Automatic : Keylock::Manual);
        cache.keylock(keylock, held.keylockReply.timestamp());
    });
}

void WriteProduct(::Orvo::Gannet::Monitor& monitor, ProductSettings& cache,
                  ProductSettings const& given, Languages const& languages) {
    ProductSettings const previous(cache);
    // Done before the lock and outside the restoring block, so a refused assignment ends the call
    // before any exchange.
    cache = given;
    HeldProduct held;
    ::Orvo::Monitor::Lock const lock(monitor);
    CommonRestoring(cache, previous, [&] {
        // The comparisons below are against what the unit holds now, not against `previous`. A
        // setting altered on the unit itself is therefore written back even if `given` equals the
        // old cache, and one that already matches the unit is not sent.
        held.read(monitor);
        std::vector<CommonItem> writes;
        Optional<Face> const& face = cache.face().value();
        // An unset face counts as mode 0, so it causes a write when the unit holds any other mode.
        std::uint32_t const mode = face.valid() ? std::uint32_t(face.value().mode().value()) : 0u;
        if (mode != held.faceReply.faceMode())
            writes.push_back(CommonOwned<CommonByteWrite>(Byte::Write::FaceMode{mode}));
        Optional<Buttons> const& buttons = cache.buttons().value();
        // Both optionals are tested before their values are taken; unset buttons or an unset sound
        // count as off.
        bool const sound = buttons.valid() && buttons.value().sound().valid() &&
                           buttons.value().sound().value();
        if (sound != held.soundReply.enabled())
            writes.push_back(
                CommonOwned<CommonByteWrite>(SoundWrite, std::uint8_t(sound ? 1 : 0), SoundRead));
        std::u16string const& language = cache.language().value().value();
        std::vector<std::u16string> const& codes = languages.codes;
        std::uint8_t const languageByte = held.languageReply.value();
        // The range test must come first, as it keeps the index inside `codes`. A byte beyond the
        // table always leads to a write, even when the wanted language is the fallback that
        // `ReadProduct` shows for it. With 5 codes and byte 9, the unit is given a real index.
        if (languageByte >= codes.size() || codes[languageByte] != language) {
            // The position in `codes` is the byte the unit stores, so the third code is sent as 2.
            // A language not found is sent as the fallback index. The index is narrowed to one
            // byte, which limits the table to 256 codes.
            auto const found = std::find(codes.begin(), codes.end(), language);
            std::uint8_t const index = static_cast<std::uint8_t>(
                found == codes.end() ? languages.fallback : std::size_t(found - codes.begin()));
            writes.push_back(CommonOwned<CommonByteWrite>(LanguageWrite, index, LanguageRead));
        }
        ProductSettings::Units const units = cache.units().value().value();
        // Both sides are reduced to a flag before they are compared: `Imperial` in the cache and
        // an enabled flag on the unit give true and true, so nothing is sent. The write itself
        // carries the enumerator's value.
        if ((units != ProductSettings::Metric) != held.unitsReply.enabled())
            writes.push_back(CommonOwned<CommonByteWrite>(
                UnitsWrite, static_cast<std::uint8_t>(units), UnitsRead));
        Optional<Keylock> const& keylock = cache.keylock().value();
        // An unset key lock counts as manual, and any type other than `Manual` counts as
        // automatic.
        bool const automatic = keylock.valid() && keylock.value().type().value() != Keylock::Manual;
        if (automatic != held.keylockReply.keylockType())
            writes.push_back(CommonOwned<CommonByteWrite>(
                KeylockWrite, std::uint8_t(automatic ? 1 : 0), KeylockRead));
        // Sent even when empty, so that the unit sees the same two exchanges
        // every time.
        ::Orvo::Gannet::Transaction transaction(CommonSelf(monitor), writes);
        Run(monitor, transaction);
        // Checked inside the restoring block, so a write the unit marks failed puts the cache back
        // just as a broken exchange does.
        Answered(writes);
    });
}

// Changes `sensors` in place and keeps no copy. The exchange comes first, so if it fails the map
// is untouched.
void ReadSensors(::Orvo::Gannet::Monitor& monitor, ::Orvo::Product::Monitor::Sensors& sensors,
                 ThirdSensor third) {
    Addresses::Read::Command command;
    Addresses::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(CommonSelf(monitor), command, reply);
    RunPassingRefusals(monitor, transaction);
    ::Orvo::Gannet::Answered(reply);
    unsigned int const reported = third == ThirdSensor::Reported ? 3 : 2;
    // Slot numbers index both the reply and `SensorKinds`, so the order of that array must match
    // the order of the addresses in the reply.
    for (unsigned int slot = 0; slot < reported; ++slot) {
        std::vector<unsigned char> const address = reply.address(slot);
        // A slot of zeros is skipped, not cleared: the sensor keeps the address and state it had.
        // `std::all_of` is also true for an empty range, so an empty address is skipped too.
        if (std::all_of(address.begin(), address.end(), [](unsigned char b) { return b == 0; }))
            continue;
        // `at()` throws `std::out_of_range` for a missing kind, so the map must already hold the
        // kinds of the reported slots, as one made by `SensorTemplate` does.
        Sensor& sensor = sensors.at(SensorKinds[slot]);
        sensor.address(address);
        sensor.enabled(true);
    }
    if (third == ThirdSensor::Reported)
        return;
    // Unlike the reported slots, this kind may be absent from the map; it is then added from the
    // template, without an address. An existing entry is only enabled.
    auto kept = sensors.find(SensorKinds[2]);
    if (kept == sensors.end())
        kept = sensors.emplace(SensorKinds[2], SensorTemplate().at(SensorKinds[2])).first;
    kept->second.enabled(true);
}

::Orvo::Logo::Monochrome const& Monochrome(Bitmap const& logo) {
    // The pointer form of `dynamic_cast` gives null for another kind of bitmap instead of
    // throwing. The result is `logo` itself, not a copy, so it is valid only as long as `logo` is.
    auto const* const picture = dynamic_cast<::Orvo::Logo::Monochrome const*>(&logo);
    if (!picture)
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0);
    return *picture;
}

void SendLogo(::Orvo::Gannet::Monitor& monitor, Bitmap const& logo,
              ::Orvo::Logo::Monochrome const& picture) {
    // Building the command and reply is inside the try along with the exchange, so a picture
    // refused at any of these steps is reported on the caller's own `logo`. The refusal is passed
    // along as the cause.
    try {
        Picture::Write::Command command(picture);
        Picture::Write::Reply reply(command);
        Answer(monitor, command, reply);
    } catch (Exception::Argument<::Orvo::Logo::Monochrome&> const& refused) {
        throw Exception::Argument<Bitmap&>(const_cast<Bitmap&>(logo), 0, refused);
    }
}

::Orvo::Logo::Monochrome const& ReadLogo(::Orvo::Gannet::Monitor& monitor,
                                         std::unique_ptr<::Orvo::Logo::Monochrome>& cache) {
    Picture::Read::Command command;
    Picture::Read::Reply reply(command);
    Exchange(monitor, command, reply);
    ::Orvo::Gannet::Answered(reply);
    // Cleared only after the exchange has succeeded, so a failed one keeps the logo read before.
    // If decoding then fails, the cache stays empty and does not show an outdated picture.
    cache.reset();
    try {
        cache = std::make_unique<::Orvo::Logo::Monochrome>(reply.picture());
    } catch (::Orvo::Petrel::Exception const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
    // The reference points into `cache` and ends with the next read that gets a reply, since that
    // one resets the pointer.
    return *cache;
}

void FetchTests(::Orvo::Gannet::Monitor& monitor, std::vector<::Orvo::Aptrix::Test>& tests) {
    Aptrix::Command command;
    Aptrix::Reply reply(command);
    Exchange(monitor, command, reply);
    ::Orvo::Gannet::Answered(reply);
    // Only decoding is inside the try, so an exception from the exchange above passes unchanged,
    // while a reply that cannot be decoded becomes a connection exception with the refusal as its
    // cause.
    try {
        reply.tests(tests);
    } catch (::Orvo::Petrel::Exception const& refused) {
        throw ::Orvo::Connection::Exception(refused);
    }
}

} // namespace Common
} // namespace Finch
} // namespace Orvo
