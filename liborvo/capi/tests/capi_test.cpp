// The C interface seen from C++: every translation of a library exception
// into a code, the monitor entries over stand-in monitors (a beeper that
// fails as a link can, a unit with an address and case colours, one with
// neither), and the conversions and strings at their edges.
#include "liborvo/capi/guard.h"
#include "liborvo/connection/exception.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/net/exception.h"
#include "liborvo/orvo.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/petrel/message.h"
#include "liborvo/sound/beeper.h"
#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace O = ::Orvo;
namespace C = ::Orvo::Connection;

// One row of the translation table. The entry under test is reduced to the set of families it
// names: an OR of the With bits, where 0 means it names none.
struct CapiTranslation {
    char const* what;
    // A function instead of a stored exception, so the throw happens inside the try of CapiCodeOf
    // and keeps its exact type.
    std::function<void()> raise;
    unsigned families;
    std::uint16_t code;
};

// CurrentCode is given no exception, so it has to be called while one is being handled, which is
// why the call sits inside the catch. A row whose function returns normally gives 0; no row
// expects 0, so such a row fails its check.
std::uint16_t CapiCodeOf(CapiTranslation const& row) {
    try {
        row.raise();
    } catch (...) {
        return O::CAPI::CurrentCode(row.families);
    }
    return 0;
}

// The widest set used here. Rows that pair it with 65535 show that an exception stays unknown even
// when every one of these families is named.
constexpr unsigned CapiAll = O::CAPI::WithNet | O::CAPI::WithSystem | O::CAPI::WithPetrel;

// The connection rows pass 0 as their families and still expect their own codes, so those need no
// naming. The other families are tried both ways: Busy gives 1002 under WithSystem, but 65535 when
// just WithNet is named.
TEST(CapiTranslation, EveryLibraryExceptionGetsItsCode) {
    CapiTranslation const rows[] = {
        {"denied", [] { throw C::Denied(); }, 0, 3012},
        {"incompatible", [] { throw C::Incompatible(O::System::Canceled()); }, 0, 3001},
        {"time-out", [] { throw C::Timeout(5); }, 0, 3002},
        {"disconnecting", [] { throw C::Disconnecting(); }, 0, 3003},
        {"disconnected", [] { throw C::Disconnected(); }, 0, 3004},
        {"interrupted", [] { throw C::Interrupted(); }, 0, 3005},
        {"tainted session", [] { throw C::Tainted(C::Component::Session); }, 0, 3006},
        {"tainted key", [] { throw C::Tainted(C::Component::Key); }, 0, 3007},
        {"lagging receiving", [] { throw C::Lagging(C::Controller::Receiving); }, 0, 3008},
        {"lagging transmitting", [] { throw C::Lagging(C::Controller::Transmitting); }, 0, 3009},
        {"reset receiving", [] { throw C::Reset(C::Controller::Receiving); }, 0, 3010},
        {"reset transmitting", [] { throw C::Reset(C::Controller::Transmitting); }, 0, 3011},
        // A kind of its own decides before its cause.
        {"tainted over refused", [] { throw C::Tainted(C::Component::Session, O::Net::Refused()); },
         0, 3006},
        // The plain kinds go by their cause, whatever the entry translates.
        {"link over refused", [] { throw C::Exception(O::Net::Refused()); }, 0, 2001},
        {"link over unbound", [] { throw C::Exception(O::Net::Unbound()); }, 0, 2002},
        {"link over network reset", [] { throw C::Exception(O::Net::Reset()); }, 0, 3000},
        {"link over done", [] { throw C::Exception(O::System::Done()); }, 0, 1001},
        {"link over busy", [] { throw C::Exception(O::System::Busy()); }, 0, 1002},
        {"link over canceled", [] { throw C::Blocked(O::System::Canceled()); }, 0, 2000},
        {"link over overflow", [] { throw C::Offline(O::Petrel::Overflow(4, 5)); }, 0, 4001},
        {"link over underflow", [] { throw C::Exception(O::Petrel::Underflow(5, 4)); }, 0, 4002},
        {"link over corrupted", [] { throw C::Connected(O::Petrel::Corrupted(16)); }, 0, 4003},
        {"link over inconsistency", [] { throw C::Exception(O::Petrel::Inconsistency(1, 2)); }, 0,
         5000},
        {"link without cause", [] { throw C::Blocked(); }, 0, 4000},
        {"link over another family", [] { throw C::Exception(O::Exception::Access()); }, 0, 4000},
        // Only the first cause counts.
        {"link over link over refused",
         [] { throw C::Exception(C::Blocked(O::Net::Refused())); }, 0, 4000},
        // The families an entry names itself.
        {"refused", [] { throw O::Net::Refused(); }, O::CAPI::WithNet, 2001},
        {"unreachable", [] { throw O::Net::Unreachable(); }, O::CAPI::WithNet, 3000},
        {"refused, not translated", [] { throw O::Net::Refused(); }, O::CAPI::WithSystem, 65535},
        {"busy", [] { throw O::System::Busy(); }, O::CAPI::WithSystem, 1002},
        {"unsupported configuration", [] { throw O::System::Unsupported(); }, CapiAll, 2000},
        {"busy, not translated", [] { throw O::System::Busy(); }, O::CAPI::WithNet, 65535},
        {"corrupted", [] { throw O::Petrel::Corrupted(3); }, O::CAPI::WithPetrel, 4003},
        {"corrupted, not translated", [] { throw O::Petrel::Corrupted(3); }, 0, 65535},
        {"another library exception", [] { throw O::Exception::Access(); }, CapiAll, 65535},
        {"a standard exception", [] { throw std::runtime_error("x"); }, CapiAll, 65535},
        {"anything else", [] { throw 42; }, CapiAll, 65535},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row, labelled
    // with its text.
    for (CapiTranslation const& row : rows)
        EXPECT_EQ(CapiCodeOf(row), row.code) << row.what;
}

// A monitor with an address and case colours that can beep, and fails its
// beep with whatever `failure` throws.
class CapiBeepingMonitor : public O::Sound::Beeper {
public:
    O::Connection::Abstract& connection() const override { throw C::Disconnected(); }
    long long state() const override { return 5; }
    // Eight different octets, so a session cut to 32 bits or with its octets swapped would not
    // compare equal later on.
    std::uint64_t session() const override { return 0x0102030405060708ull; }
    O::Monitor::Info const& info() const override { return info_; }
    O::Optional<std::vector<unsigned char>> const& address() const override { return address_; }
    O::Optional<std::u16string> const& identifier() const override {
        // An empty std::function tests false and is skipped; calling it would throw
        // bad_function_call. The hook runs before the return, so a failing read hands out no
        // reference.
        if (identifierFailure)
            identifierFailure();
        return identifier_;
    }
    // The failure comes first, so a beep that throws leaves no entry in sounds.
    void beep(unsigned char sound) override {
        if (failure)
            failure();
        sounds.push_back(sound);
    }

    // Empty until a test assigns it. It stays in force for later beeps until it is replaced.
    std::function<void()> failure;
    std::function<void()> identifierFailure;
    // The sounds as they arrive after the entry has narrowed its argument to one octet.
    std::vector<unsigned char> sounds;

private:
    // The three colours differ so that the band colour check can tell which one was read: it
    // expects the second, 0xAABBCCDD. The 7 comes back as the release number.
    O::Monitor::Info info_{u"Model", u"Name", u"", 7, O::Color(0x11223344u),
                           O::Color(0xAABBCCDDu), O::Color(0x55667788u)};
    // Three octets make 2 the last valid index and 3 the first one refused.
    O::Optional<std::vector<unsigned char>> address_{std::vector<unsigned char>{0x0A, 0x1B, 0x2C}};
    // Left without a value on purpose: this unit covers the absent identifier, and CapiBareMonitor
    // the present one.
    O::Optional<std::u16string> identifier_;
};

// A monitor that offers nothing and reports no colours.
class CapiBareMonitor : public O::Monitor::Abstract {
public:
    O::Connection::Abstract& connection() const override { throw C::Disconnected(); }
    long long state() const override { return 0; }
    std::uint64_t session() const override { return 1; }
    O::Monitor::Info const& info() const override { return info_; }
    O::Optional<std::vector<unsigned char>> const& address() const override { return address_; }
    O::Optional<std::u16string> const& identifier() const override { return identifier_; }

private:
    // Built without colours, which is what makes the band colour entry answer with code 3.
    O::Monitor::Info info_{u"Bare", u"Bare unit", u"", 1};
    O::Optional<std::vector<unsigned char>> address_;
    O::Optional<std::u16string> identifier_{std::u16string(u"ID-1")};
};

// The handle a C client is given: the monitor's Abstract.
const void* CapiHandle(O::Monitor::Abstract const& monitor) {
    // The conversion to Abstract happens at the parameter, before the type is lost. A void pointer
    // must be cast back to the very type it was made from; taking the address of the derived
    // object directly could give another address if its base did not sit at the start.
    return &monitor;
}

TEST(CapiMonitor, TheBeepRunsOnBeepersAndTranslatesTheLinksFailures) {
    CapiBeepingMonitor beeper;
    CapiBareMonitor bare;
    OrvoSetLastError(0);
    // 0x103 is 259 and does not fit an octet. Its low octet, 3, is what reaches beep.
    EXPECT_TRUE(OrvoMonitorBeep(CapiHandle(beeper), 0x103));
    EXPECT_EQ(beeper.sounds, std::vector<unsigned char>{0x03});
    EXPECT_EQ(OrvoGetLastError(), 0u);

    struct {
        std::function<void()> failure;
        std::uint16_t code;
    } const failures[] = {
        {[] { throw C::Interrupted(); }, 3005},
        {[] { throw C::Exception(O::Petrel::Underflow(1, 0)); }, 4002},
        // Not translated by this entry: any other library exception.
        {[] { throw O::Petrel::Corrupted(22); }, 65535},
        {[] { throw std::bad_alloc(); }, 65535},
    };
    for (auto const& row : failures) {
        beeper.failure = row.failure;
        // Cleared for each row because the code outlives a call. The last two rows both expect
        // 65535, so without this the second could pass on what the first left behind.
        OrvoSetLastError(0);
        EXPECT_FALSE(OrvoMonitorBeep(CapiHandle(beeper), 1));
        EXPECT_EQ(OrvoGetLastError(), row.code);
    }

    OrvoSetLastError(0);
    // The bare monitor is a valid handle but no Beeper, which gives 3; a null handle gives 1. The
    // two codes differ, so no reset is needed between them.
    EXPECT_FALSE(OrvoMonitorBeep(CapiHandle(bare), 1));
    EXPECT_EQ(OrvoGetLastError(), 3u);
    EXPECT_FALSE(OrvoMonitorBeep(nullptr, 1));
    EXPECT_EQ(OrvoGetLastError(), 1u);
}

TEST(CapiMonitor, FeaturesOfAMonitorThatOffersNoneOfThem) {
    CapiBareMonitor bare;
    // One slot for each of the 22 features that OrvoGetMonitorFeaturesCount reports, the largest
    // list the entry could have to write.
    unsigned features[22] = {};
    EXPECT_EQ(OrvoGetMonitorFeatures(CapiHandle(bare), features), 0u);
    EXPECT_EQ(OrvoGetMonitorFeatureCount(CapiHandle(bare)), 0u);
    EXPECT_EQ(OrvoGetMonitorFeatures(CapiHandle(bare), nullptr), 0u);
    EXPECT_FALSE(OrvoMonitorHasExerciseFeature(nullptr));
    EXPECT_FALSE(OrvoMonitorHasFeature(nullptr, 0));
    unsigned const list[] = {3, 4};
    // The result is not a plain yes or no. The expected values fit a count of the numbers looked
    // at, including the first one missing: feature 3 is already absent, so the answer is 1. An
    // empty list gives 0.
    EXPECT_EQ(OrvoMonitorHasFeatures(CapiHandle(bare), list, 2), 1u);
    EXPECT_EQ(OrvoMonitorHasFeatures(CapiHandle(bare), list, 0), 0u);
}

TEST(CapiMonitor, IdentityReadsWhatTheMonitorHolds) {
    CapiBeepingMonitor beeper;
    CapiBareMonitor bare;
    unsigned rgba = 0;
    EXPECT_TRUE(OrvoGetMonitorBandColor(CapiHandle(beeper), &rgba));
    EXPECT_EQ(rgba, 0xAABBCCDDu);
    OrvoSetLastError(0);
    // A marker value. It must still be 5 after the refused call, which shows that the output is
    // left alone on failure.
    rgba = 5;
    EXPECT_FALSE(OrvoGetMonitorBandColor(CapiHandle(bare), &rgba));
    EXPECT_EQ(OrvoGetLastError(), 3u);
    EXPECT_EQ(rgba, 5u);
    // This monitor has no colours either, yet the code is 1 and not 3: the null output pointer is
    // reported ahead of the missing feature.
    EXPECT_FALSE(OrvoGetMonitorBandColor(CapiHandle(bare), nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1u);

    // An absent identifier is an empty string; a present one is the held one.
    const void* identifier = nullptr;
    // Starts at 99 so that the expected 0 must have been written by the call.
    unsigned length = 99;
    ASSERT_TRUE(OrvoGetMonitorIdentifier(CapiHandle(beeper), &identifier));
    EXPECT_TRUE(OrvoGetStringLength(identifier, &length));
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(OrvoGetMonitorIdentifier(CapiHandle(bare), &identifier));
    // Addresses are compared, not texts. The handle points at the string inside the monitor's own
    // optional, so it is borrowed and must not be deleted or used after the monitor is gone.
    EXPECT_EQ(identifier, &*bare.identifier());

    // The first read may go to the unit: its failure is translated.
    beeper.identifierFailure = [] { throw C::Exception(O::Petrel::Corrupted(16)); };
    // The handle still points at the bare monitor's string from the read above. Setting it to null
    // lets the last check show that the failed call stored nothing.
    identifier = nullptr;
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetMonitorIdentifier(CapiHandle(beeper), &identifier));
    EXPECT_EQ(OrvoGetLastError(), 4003u);
    EXPECT_EQ(identifier, nullptr);

    std::uint64_t session = 0;
    EXPECT_TRUE(OrvoGetMonitorChannelSession(CapiHandle(beeper), &session));
    EXPECT_EQ(session, 0x0102030405060708ull);
    const void* info = nullptr;
    unsigned release = 0;
    // ASSERT rather than EXPECT, because the next call uses the handle this one fills in.
    ASSERT_TRUE(OrvoGetMonitorInfo(CapiHandle(beeper), &info));
    EXPECT_TRUE(OrvoGetMonitorInfoRelease(info, &release));
    EXPECT_EQ(release, 7u);
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetMonitorInfoRelease(nullptr, &release));
    EXPECT_EQ(OrvoGetLastError(), 1u);
}

// Counts its calls in the int behind user. The first call makes it 1 and goes on, the second makes
// it 2 and returns false, which ends the walk.
bool CapiStopAtSecond(unsigned char, void* user) {
    return ++*static_cast<int*>(user) < 2;
}

// Collects the octets in order. Returning true each time lets the walk reach the end of the
// address.
bool CapiCountOctet(unsigned char octet, void* user) {
    static_cast<std::vector<unsigned char>*>(user)->push_back(octet);
    return true;
}

TEST(CapiMonitor, AddressOctetsAreCheckedAndWalked) {
    CapiBeepingMonitor beeper;
    const void* optional = nullptr;
    ASSERT_TRUE(OrvoGetMonitorAddress(CapiHandle(beeper), &optional));
    // The handle is the address of the optional itself, not of the octets in it. The two are
    // different types behind the same void pointer, so they cannot be swapped.
    EXPECT_EQ(optional, &beeper.address());
    // The entries below take the optional's value.
    const void* bytes = &*beeper.address();
    EXPECT_EQ(OrvoGetMonitorAddressSize(bytes), 3u);
    unsigned char octet = 0;
    EXPECT_TRUE(OrvoGetMonitorAddressOctet(bytes, 2, &octet));
    EXPECT_EQ(octet, 0x2C);
    OrvoSetLastError(0);
    octet = 0x77;
    // The index counts from 0, so 3 is one past the end of three octets. It has its own code, 4,
    // apart from the 1 for a null pointer, and octet keeps its marker value.
    EXPECT_FALSE(OrvoGetMonitorAddressOctet(bytes, 3, &octet));
    EXPECT_EQ(OrvoGetLastError(), 4u);
    EXPECT_EQ(octet, 0x77);
    EXPECT_FALSE(OrvoGetMonitorAddressOctet(bytes, 0, nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1u);
    OrvoSetLastError(0);
    // A size of 0 would also fit an address without octets; the code 1 is what marks the null
    // handle. It was already 1 from the call before, hence the reset.
    EXPECT_EQ(OrvoGetMonitorAddressSize(nullptr), 0u);
    EXPECT_EQ(OrvoGetLastError(), 1u);

    std::vector<unsigned char> seen;
    EXPECT_EQ(OrvoIterateMonitorAddress(bytes, CapiCountOctet, &seen), 3u);
    EXPECT_EQ(seen, (std::vector<unsigned char>{0x0A, 0x1B, 0x2C}));
    // The callback that says stop is not counted.
    int calls = 0;
    EXPECT_EQ(OrvoIterateMonitorAddress(
                  bytes, CapiStopAtSecond, &calls),
              1u);
    EXPECT_EQ(calls, 2);
    OrvoSetLastError(0);
    EXPECT_EQ(OrvoIterateMonitorAddress(bytes, nullptr, nullptr), 0u);
    EXPECT_EQ(OrvoGetLastError(), 1u);
}

// The casts cut silently: minutes and seconds must fit 8 bits and milliseconds 16. Days and hours
// stay zero. No range check is made, so a value such as 61 minutes can be built on purpose.
OrvoDuration CapiPace(unsigned minutes, unsigned seconds, unsigned milliseconds) {
    OrvoDuration d{};
    d.minutes = static_cast<std::uint8_t>(minutes);
    d.seconds = static_cast<std::uint8_t>(seconds);
    d.milliseconds = static_cast<std::uint16_t>(milliseconds);
    return d;
}

// Folds a duration into milliseconds so that one comparison covers all its fields. The LL
// constants force 64-bit arithmetic, needed for totals such as 4294487297 in the negative speed
// case below.
long long CapiTotal(OrvoDuration const& d) {
    return d.days * 86400000LL + d.hours * 3600000LL + d.minutes * 60000LL + d.seconds * 1000LL +
           d.milliseconds;
}

TEST(CapiConversion, LowBitsAreKeptAndBrokenInputGivesZero) {
    float const inf = std::numeric_limits<float>::infinity();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // Heart rates: rounded toward zero after adding a half, low byte kept.
    EXPECT_EQ(OrvoReserve2Bpm(60, 190, 0.5f), 192);  // -64
    // 255 * 1.5 is 382.5; the added half makes it 383, and 383 - 256 leaves 127.
    EXPECT_EQ(OrvoReserve2Bpm(255, 0, 1.5f), 127);   // 383
    // 400 - 256 leaves 144: the result wraps and is not clamped to 255.
    EXPECT_EQ(OrvoPercent2Bpm(200, 2.0f), 144);      // 400
    EXPECT_EQ(OrvoPercent2Bpm(200, -0.001f), 0);     // -0.2 + 0.5 truncates to 0
    EXPECT_EQ(OrvoPercent2Bpm(200, -0.01f), 255);    // -2 + 0.5 is -1
    // Infinity and NaN have no integer value, so both are expected as 0.
    EXPECT_EQ(OrvoPercent2Bpm(200, inf), 0);
    EXPECT_EQ(OrvoPercent2Bpm(200, nan), 0);
    EXPECT_EQ(OrvoPercent2Bpm(255, 1e30f), 0);       // beyond 32 bits
    // Equal first and second arguments leave a range of zero, and 60 divided by it is infinite in
    // floating point. Here the infinity is passed on to the caller.
    EXPECT_TRUE(std::isinf(OrvoBpm2Reserve(100, 100, 60)));
    // Energies: 64-bit rounding, low 32 bits kept.
    EXPECT_EQ(OrvoCalories2Joules(0xFFFFFFFFu), 802299887u);  // 17982169071
    // The quotient fits 32 bits, so nothing is cut off here, unlike the product above.
    EXPECT_EQ(OrvoJoules2Calories(0xFFFFFFFFu), 1025835329u);
    // Two joules are about 0.48 calories. Adding a half gives 0.98, which still truncates to 0.
    EXPECT_EQ(OrvoJoules2Calories(2), 0u);
    // Paces: zero, negative and broken speeds or paces.
    EXPECT_EQ(CapiTotal(Mph2PerMile(0.0f)), 0);
    EXPECT_EQ(CapiTotal(Kmh2PerKm(nan)), 0);
    EXPECT_EQ(CapiTotal(Kmh2PerKm(1e-30f)), 0);  // beyond 64 bits
    // -480000 + 0.5 truncates to -479999.
    EXPECT_EQ(CapiTotal(Mph2PerMile(-7.5f)), 4294967296LL - 479999);
    // 3600000 / 12 is 300000 ms, five minutes for each kilometre.
    EXPECT_EQ(CapiTotal(Kmh2PerKm(12.0f)), 300000);
    EXPECT_EQ(CapiTotal(PerMile2PerKm(nullptr)), 0);
    EXPECT_EQ(CapiTotal(PerKm2PerMile(nullptr)), 0);
    // 61 minutes is outside the field's range although it fits the octet. The whole pace is
    // refused and gives zero, instead of being carried over into an hour.
    OrvoDuration invalid = CapiPace(61, 0, 0);
    EXPECT_EQ(CapiTotal(PerKm2PerMile(&invalid)), 0);
    EXPECT_EQ(OrvoPerMile2Mph(&invalid), 0.0f);
    EXPECT_EQ(OrvoPerKm2Kmh(nullptr), 0.0f);
    OrvoDuration const zero{};
    // A zero pace is a valid duration, unlike the one above, so it is divided by and gives
    // infinity. Zero speed in the other direction gave a zero pace.
    EXPECT_TRUE(std::isinf(OrvoPerKm2Kmh(&zero)));
    // A pace of more than a day splits into days.
    OrvoDuration slow{};
    // Two days and three hours are 51 hours, or 183600000 ms. Per mile that becomes about
    // 295475558 ms, roughly 3.42 days, so the days field must read 3.
    slow.days = 2;
    slow.hours = 3;
    OrvoDuration const mile = PerKm2PerMile(&slow);
    EXPECT_EQ(CapiTotal(mile), static_cast<long long>(183600000.0 * 1.609344 + 0.5));
    EXPECT_EQ(mile.days, 3u);
    // The double conversions.
    EXPECT_DOUBLE_EQ(OrvoCentimeters2Inches(180.0), 180.0 * 0.393700787 + 0.5);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so these checks hold the factors to
    // nearly full double precision.
    EXPECT_DOUBLE_EQ(OrvoPounds2Kilograms(100.0), 45.359237);
    EXPECT_DOUBLE_EQ(OrvoKilometers2Miles(10.0), 6.21371192);
    EXPECT_DOUBLE_EQ(OrvoMiles2Kilometers(10.0), 16.09344);
}

TEST(CapiString, TextIsCopiedWrittenAndReadBack) {
    // Copying null makes a new empty string. The caller owns it and gives it back with
    // OrvoDeleteString.
    void* string = OrvoCopyString(nullptr);
    ASSERT_NE(string, nullptr);
    std::u16string const text = u"Zone \U0001F600 2";
    // Copied unit by unit because char16_t and uint16_t are distinct types, and the interface
    // takes the latter.
    std::vector<std::uint16_t> units(text.begin(), text.end());
    // The setter is given no length, so the text must end with a zero unit.
    units.push_back(0);
    ASSERT_TRUE(OrvoSetStringWide(string, units.data()));
    unsigned length = 0;
    EXPECT_TRUE(OrvoGetStringLength(string, &length));
    // Units are counted, not characters: "Zone " is five, the emoji a surrogate pair of two, and "
    // 2" two more.
    EXPECT_EQ(length, 9u);
    // Nine units of text, one for the terminator and one guard. The guard at index 10 must keep
    // 0xFFFF, which shows that writing stops at the terminator.
    std::vector<std::uint16_t> back(length + 2, 0xFFFF);
    EXPECT_TRUE(OrvoGetStringWide(string, back.data()));
    EXPECT_EQ(std::vector<std::uint16_t>(back.begin(), back.begin() + 10), units);
    EXPECT_EQ(back[10], 0xFFFF);

    void* copy = OrvoCopyString(string);
    // The handle is a pointer to a std::u16string, so the test can look at the contents without
    // going through the interface.
    EXPECT_EQ(*static_cast<std::u16string*>(copy), text);

    // In the C locale only plain ASCII converts; the rest is refused and
    // leaves the string and the buffer alone.
    std::setlocale(LC_CTYPE, "C");
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    OrvoSetLastError(0);
    // The emoji in the text has no form in the C locale, so the conversion is refused as a whole:
    // even the leading "Zone", which would convert, is not written.
    EXPECT_FALSE(OrvoGetString(copy, buffer));
    EXPECT_EQ(OrvoGetLastError(), 1u);
    EXPECT_EQ(buffer[0], 'x');
    // The wide setter takes units as they come, so a low surrogate without its partner can be
    // stored.
    std::uint16_t const lone[] = {'a', 0xDC00, 0};
    ASSERT_TRUE(OrvoSetStringWide(copy, lone));
    // setlocale returns null where this locale is not installed, and the checks inside are then
    // skipped.
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        // Half a surrogate pair converts in no locale.
        EXPECT_FALSE(OrvoGetString(copy, buffer));
        // These three octets would decode to U+DC00, the same lone surrogate, which valid UTF-8
        // excludes. The next string ends after the first octet of a two-octet sequence.
        EXPECT_FALSE(OrvoSetString(copy, "\xed\xb0\x80"));
        EXPECT_FALSE(OrvoSetString(copy, "cut \xc3"));
        // Both refused texts must have left the earlier contents in place, so a failed set changes
        // nothing.
        EXPECT_EQ(*static_cast<std::u16string*>(copy), std::u16string(u"a\xDC00"));
        EXPECT_TRUE(OrvoSetString(copy, "\xf0\x9f\x98\x80"));
        EXPECT_EQ(*static_cast<std::u16string*>(copy), std::u16string(u"\U0001F600"));
        // The locale belongs to the whole process, so it is put back for the tests that run after
        // this one.
        std::setlocale(LC_CTYPE, "C");
    }
    OrvoDeleteString(copy);
    OrvoDeleteString(string);

    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoSetString(nullptr, "a"));
    EXPECT_EQ(OrvoGetLastError(), 1u);
    EXPECT_FALSE(OrvoGetStringWide(nullptr, nullptr));
}

TEST(CapiLastError, ASuccessKeepsTheCodeAndThreadsStartClear) {
    OrvoSetLastError(0);
    EXPECT_FALSE(OrvoGetMonitorInfo(nullptr, nullptr));
    EXPECT_EQ(OrvoGetLastError(), 1u);
    EXPECT_EQ(OrvoGetMonitorFeaturesCount(), 22u);
    void* string = OrvoCopyString(nullptr);
    unsigned length = 5;
    // A call that succeeds does not clear the code: the 1 from the refused call above is still
    // there afterwards. Callers must look at the return value first.
    EXPECT_TRUE(OrvoGetStringLength(string, &length));
    EXPECT_EQ(OrvoGetLastError(), 1u);
    OrvoDeleteString(string);
    // Starts at 1 so that the expected 0 must come from the new thread.
    std::uint16_t other = 1;
    // The join comes before other is read, which both orders the accesses and keeps the captured
    // reference valid.
    std::thread([&] { other = OrvoGetLastError(); }).join();
    EXPECT_EQ(other, 0u);
}

TEST(CapiMonitor, AMonitorWithoutTheWatchCalendarOrLinkIsRefusedWithItsCode) {
    CapiBareMonitor bare;
    const void* const monitor = CapiHandle(bare);
    // A real command and reply, so that the refusal of the debug row comes from the monitor and
    // not from a null argument.
    O::Petrel::Debug::Command command(0x0101, O::Gannet::Bytes{1, 2});
    O::Petrel::Debug::Reply reply(command, 0, 16);
    unsigned int value = 0;
    const void* handle = nullptr;
    OrvoDateTime datetime{2026, 1, 1, 0, 0, 0};
    // The lambdas capture the locals above by reference, so the table must not outlive them.
    struct {
        const char* entry;
        std::function<bool()> call;
        std::uint16_t code;
    } const rows[] = {
        {"mode", [&] { return OrvoGetClockWatchMode(monitor, &value); }, 1},
        {"system", [&] { return OrvoSetClockSystem(monitor, 24); }, 1},
        {"dual time", [&] { return OrvoSetClockDualTime(monitor, 0); }, 1},
        {"date", [&] { return OrvoSetClockDateTime(monitor, &datetime); }, 1},
        {"alarms", [&] { return OrvoGetClockAlarmCount(monitor, &value); }, 1},
        {"alarm", [&] { return OrvoGetClockAlarm(monitor, 0, &handle); }, 1},
        {"event count", [&] { return OrvoGetCalendarEventCount(monitor, &value); }, 3},
        {"event", [&] { return OrvoGetCalendarEvent(monitor, 0, &handle); }, 1},
        {"debug",
         [&] { return OrvoPetrelDebugTransaction(monitor, &command, &reply, nullptr, nullptr); },
         1},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.entry);
        // Nearly all rows expect 1. Without the reset a call that failed to set its code would
        // pass on the one left by the row before.
        OrvoSetLastError(0);
        EXPECT_FALSE(row.call());
        EXPECT_EQ(OrvoGetLastError(), row.code);
    }
    // The refused transaction must not have put anything into the caller's reply.
    EXPECT_TRUE(reply.payload().empty());
}

} // namespace
