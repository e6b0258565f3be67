// The Heron product settings and sensor addresses.
#include "liborvo/heron/product.h"

#include "liborvo/connection/exception.h"
#include "liborvo/finch/generic.h"
#include "liborvo/heron/exchange.h"
#include "liborvo/heron/features.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/system/error.h"
#include "liborvo/system/restore.h"

#include <algorithm>

namespace Orvo {
namespace Heron {


namespace Product {

namespace {

using ::Orvo::Product::Buttons;
using ::Orvo::Product::Face;
using ::Orvo::Product::Keylock;
using ::Orvo::Product::Settings;
using ::Orvo::Equipment::Sensor;
using Stamped = ::Orvo::Finch::TimestampedByte::Read::Command;
using StampedReply = ::Orvo::Finch::TimestampedByte::Read::Reply;
using Byte = ::Orvo::Finch::Byte::Write::Command;
using ByteReply = ::Orvo::Finch::Byte::Write::Reply;
using Item = ::Orvo::Gannet::Transaction::Item;

constexpr std::uint16_t FaceRead = 149;
constexpr std::uint16_t KeylockRead = 176, KeylockWrite = 175;
constexpr std::uint16_t LanguageRead = 66, LanguageWrite = 67;
constexpr std::uint16_t SoundRead = 147, SoundWrite = 148;
constexpr std::uint16_t UnitsRead = 47, UnitsWrite = 48;

// The sensor kinds in the order of their addresses in the unit's reply.
Sensor::Type const Kinds[] = {static_cast<Sensor::Type>(1), static_cast<Sensor::Type>(32),
                              static_cast<Sensor::Type>(16)};

Settings BuildPrototype() {
    DateTime const never;
    std::vector<std::u16string> const& languages = Monitor::Languages();
    return Settings(
        Enum<Settings::State>(Settings::Unlocked, {Settings::Unlocked}),
        Timestamped<Enum<Settings::Units>>(
            Enum<Settings::Units>(Settings::Metric, {Settings::Imperial, Settings::Metric}), never),
        Timestamped<Enum<std::u16string>>(
            Enum<std::u16string>(std::set<std::u16string>(languages.begin(), languages.end())),
            never),
        Timestamped<Optional<Face>>(
            Optional<Face>(Face(Enum<Face::Mode>(
                Face::ShowDate,
                {Face::ShowDate, Face::ShowLogo, static_cast<Face::Mode>(6)}))),
            never),
        Timestamped<Optional<Keylock>>(
            Optional<Keylock>(Keylock(Enum<Keylock::Type>(Keylock::Manual,
                                                          {Keylock::Manual, Keylock::Automatic}),
                                      Enum<Keylock::State>(Keylock::Enabled, {Keylock::Enabled}))),
            never),
        Timestamped<Optional<Buttons>>(Optional<Buttons>(Buttons(Optional<bool>(false))), never));
}

Monitor::Sensors BuildSensors() {
    Monitor::Sensors sensors;
    for (Sensor::Type const kind : Kinds)
        sensors.emplace(kind, Sensor(Limited<Sensor::Address>(Limit<unsigned int>(3, 4)),
                                     Enum<Sensor::State>(Sensor::Untaught,
                                                         {Sensor::Untaught, Sensor::Enabled}),
                                     Optional<DateTime>()));
    return sensors;
}

// The five bytes as the unit holds them, read in one exchange.
struct Held {
    Stamped face{FaceRead, 0}, keylock{KeylockRead, 0}, language{LanguageRead, 0},
        sound{SoundRead, 0}, units{UnitsRead, 0};
    StampedReply faceReply{face}, keylockReply{keylock}, languageReply{language},
        soundReply{sound}, unitsReply{units};

    void read(::Orvo::Gannet::Monitor& monitor) {
        ::Orvo::Gannet::Transaction transaction(
            &monitor, {Item(face, faceReply), Item(keylock, keylockReply),
                       Item(language, languageReply), Item(sound, soundReply),
                       Item(units, unitsReply)});
        Run(monitor, transaction);
        ::Orvo::Gannet::Answered(faceReply, keylockReply, languageReply, soundReply, unitsReply);
    }
};

// The language the unit's byte stands for; "en" for one beyond the table.
std::u16string const& Language(std::uint8_t byte) {
    std::vector<std::u16string> const& languages = Monitor::Languages();
    return byte < languages.size() ? languages[byte] : languages[1];
}

template <typename Operation>
void Restoring(Settings& settings, Settings const& previous, Operation const& operation) {
    try {
        Guarded(operation);
    } catch (...) {
        Detail::Restore(settings, previous);
        throw;
    }
}

} // namespace

std::vector<std::u16string> const& Monitor::Languages() {
    static std::vector<std::u16string> const languages{u"de", u"en", u"es", u"fr",
                                                       u"it", u"pt", u"fi", u"sv"};
    return languages;
}

Settings const& Monitor::Prototype() {
    static Settings const prototype = BuildPrototype();
    return prototype;
}

Monitor::Monitor() : settings_(Prototype()), sensors_(BuildSensors()) {}
Monitor::~Monitor() {}

Settings const& Monitor::settings() {
    Settings const previous(settings_);
    Held held;
    Restoring(settings_, previous, [&] {
        held.read(*this);
        Optional<Face> const& cachedFace = settings_.face().value();
        Face face = cachedFace.valid() ? cachedFace.value() : Face();
        face.mode(static_cast<Face::Mode>(held.faceReply.faceMode()));
        settings_.face(face, held.faceReply.timestamp());
        Optional<Buttons> const& cachedButtons = settings_.buttons().value();
        Buttons buttons = cachedButtons.valid() ? cachedButtons.value() : Buttons();
        buttons.sound(held.soundReply.enabled());
        settings_.buttons(buttons, held.soundReply.timestamp());
        settings_.language(Language(held.languageReply.value()), held.languageReply.timestamp());
        settings_.units(held.unitsReply.enabled() ? Settings::Imperial : Settings::Metric,
                        held.unitsReply.timestamp());
        Optional<Keylock> const& cachedKeylock = settings_.keylock().value();
        Keylock keylock = cachedKeylock.valid() ? cachedKeylock.value() : Keylock();
        keylock.type(held.keylockReply.keylockType() ? Keylock::Automatic : Keylock::Manual);
        settings_.keylock(keylock, held.keylockReply.timestamp());
    });
    return settings_;
}

void Monitor::settings(Settings const& given) {
    Settings const previous(settings_);
    settings_ = given;
    Held held;
    ::Orvo::Monitor::Lock const lock(*this);
    Restoring(settings_, previous, [&] {
        held.read(*this);
        std::vector<Item> writes;
        Optional<Face> const& face = settings_.face().value();
        std::uint32_t const mode = face.valid() ? std::uint32_t(face.value().mode().value()) : 0u;
        if (mode != held.faceReply.faceMode())
            writes.push_back(Owned<Byte, ByteReply>(::Orvo::Finch::Byte::Write::FaceMode{mode}));
        Optional<Buttons> const& buttons = settings_.buttons().value();
        bool const sound = buttons.valid() && buttons.value().sound().valid() &&
                           buttons.value().sound().value();
        if (sound != held.soundReply.enabled())
            writes.push_back(Owned<Byte, ByteReply>(SoundWrite, std::uint8_t(sound ? 1 : 0),
                                                    SoundRead));
        std::u16string const& language = settings_.language().value().value();
        std::uint8_t const languageByte = held.languageReply.value();
        if (languageByte >= Languages().size() || Languages()[languageByte] != language) {
            auto const found = std::find(Languages().begin(), Languages().end(), language);
            std::uint8_t const index =
                found == Languages().end() ? 1 : static_cast<std::uint8_t>(found - Languages().begin());
            writes.push_back(Owned<Byte, ByteReply>(LanguageWrite, index, LanguageRead));
        }
        Settings::Units const units = settings_.units().value().value();
        if ((units != Settings::Metric) != held.unitsReply.enabled())
            writes.push_back(Owned<Byte, ByteReply>(UnitsWrite, static_cast<std::uint8_t>(units),
                                                    UnitsRead));
        Optional<Keylock> const& keylock = settings_.keylock().value();
        bool const automatic = keylock.valid() && keylock.value().type().value() != Keylock::Manual;
        if (automatic != held.keylockReply.keylockType())
            writes.push_back(Owned<Byte, ByteReply>(KeylockWrite, std::uint8_t(automatic ? 1 : 0),
                                                    KeylockRead));
        // Sent even when empty, so that the unit sees the same two exchanges
        // every time.
        ::Orvo::Gannet::Transaction transaction(this, writes);
        Run(*this, transaction);
    });
}

::Orvo::Product::Monitor::Sensors const& Monitor::sensors() {
    SensorAddresses::Read::Command command;
    SensorAddresses::Read::Reply reply(command);
    ::Orvo::Gannet::Transaction transaction(this, command, reply);
    ::Orvo::Gannet::Monitor::Occupancy const inside(*this);
    // A reply the message layer refuses passes as it is.
    try {
        connection().transact(transaction);
        transaction.wait();
    } catch (::Orvo::System::Canceled const& canceled) {
        handle(transaction.status(), canceled);
    } catch (::Orvo::System::Exception const& failed) {
        throw ::Orvo::Connection::Exception(failed);
    }
    ::Orvo::Gannet::Answered(reply);
    for (unsigned int slot = 0; slot < 3; ++slot) {
        std::vector<unsigned char> const address = reply.address(slot);
        if (std::all_of(address.begin(), address.end(), [](unsigned char b) { return b == 0; }))
            continue;
        Sensor& sensor = sensors_.at(Kinds[slot]);
        sensor.address(address);
        sensor.enabled(true);
    }
    return sensors_;
}

} // namespace Product
} // namespace Heron
} // namespace Orvo
