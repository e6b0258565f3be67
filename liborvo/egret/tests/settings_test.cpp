// The Egret's user and product settings, logo and fitness tests against the
// simulator's Egret: what each operation sends, what it makes of the
// unit's bytes, and what it keeps when an exchange fails.
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"

#include <algorithm>

namespace {

// Reads back what the unit logged. The log grows until clearLog, so a test clears it between
// steps; the tests that compare it right after attach(0) rely on attaching having left it empty.
class EgretSettings : public EgretMounted {
protected:
    std::vector<unsigned> codes() const {
        std::vector<unsigned> out;
        for (orvodsim::Logged const& l : unit->log())
            out.push_back(l.code);
        return out;
    }
    // Gives the first logged payload of the code, so an earlier write of the same code hides a
    // later one unless the log is cleared between them. Empty means either no such message or one
    // without payload.
    orvodsim::Bytes payloadOf(std::uint16_t code) const {
        for (orvodsim::Logged const& l : unit->log())
            if (l.code == code)
                return l.payload;
        return {};
    }
};

// Has the size and depth of a picture the unit accepts, 64 by 30 at one bit, but is not a
// Monochrome. A refusal can therefore come only from its type.
class EgretPlainBitmap : public O::Bitmap {
public:
    // Not even equal to itself, so it can never pass for a logo already held.
    bool operator==(O::Bitmap const&) const override { return false; }
    bool operator!=(O::Bitmap const&) const override { return true; }
    EgretPlainBitmap* clone() const override { return new EgretPlainBitmap; }
    unsigned int width() const override { return 64; }
    unsigned int height() const override { return 30; }
    unsigned int bpp() const override { return 1; }
};

// Turns the raw kind numbers 1, 16 and 32 into keys of the sensor map.
O::Equipment::Sensor::Type EgretKind(unsigned k) {
    return static_cast<O::Equipment::Sensor::Type>(k);
}

} // namespace

TEST_F(EgretSettings, AUserReadTakesEightValuesWithTheirStampsInOneExchange) {
    O::User::Monitor& user = attach(0);
    unit->setSetting(51, {180});
    unit->setSetting(58, {2});
    // Pounds, low byte first: 0x014B is 331.
    unit->setSetting(49, {0x4B, 0x01});
    // Day, month and years since 1920: 15 March 2011.
    unit->setSetting(56, {15, 3, 91});
    std::uint16_t const reads[] = {51, 49, 56, 58, 53, 54, 64, 226};
    // Each setting gets its own second, 10 to 17, so a stamp stored in the wrong field is noticed.
    for (int i = 0; i < 8; ++i)
        unit->restamp(reads[i], orvodsim::packStamp({2011, 6, 7, 8, 9, 10 + i}));
    unit->restamp(54, orvodsim::Bytes(5, 0)); // never changed
    std::vector<std::size_t> const sent = Sent([&] { user.settings(); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{8}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{51, 49, 56, 58, 53, 54, 64, 226}));
    // Every call without arguments asks the unit again, which is why the log was compared before
    // this one.
    O::User::Settings const& read = user.settings();
    // The inches are worked out from the centimetres: 180 / 2.54 is 70.9, rounded to 71.
    EXPECT_EQ(read.height().value().value(),
              O::Height::Sample(O::Height::Metric(180), O::Height::Imperial(71)));
    EXPECT_EQ(read.weight().value().value().pounds(), 331.0);
    EXPECT_EQ(read.birthday().value().value(), O::Date(2011, 3, 15));
    EXPECT_EQ(read.gender().value().value(), O::Female); // any byte above 0
    EXPECT_EQ(read.hrmax().value().value(), 190);
    EXPECT_EQ(read.vo2max().value().value(), 45);
    // Must stay in the order of `reads`, since the loop below ties each index to its second. Index
    // 5 is the seated heart rate, setting 54, whose stamp is all zeros and reads as the default
    // time.
    O::DateTime const stamps[] = {
        read.height().timestamp(), read.weight().timestamp(), read.birthday().timestamp(),
        read.gender().timestamp(), read.hrmax().timestamp(),  read.hrsit().timestamp(),
        read.vo2max().timestamp(), read.activity().timestamp()};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stamps[i], i == 5 ? O::DateTime()
                                    : O::DateTime(2011, 6, 7, 8, 9, static_cast<unsigned char>(10 + i)))
            << "field " << i;
}

// The write compares with the cache, but only once a read has filled it; before that, equal values
// prove nothing about the unit. Each write takes two exchanges, the VO2max alone in the second.
TEST_F(EgretSettings, AUserWriteBeforeAnyReadSendsEveryFieldAfterOneOnlyWhatChanged) {
    O::User::Monitor& user = attach(0);
    O::User::Settings settings = O::Egret::User::Monitor::Prototype();
    // Equal to the starting values, but the unit holds others.
    std::vector<std::size_t> sent = Sent([&] { user.settings(settings); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{7, 1}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{57, 59, 52, 50, 40, 55, 227, 65}));
    // The starting height and maximum heart rate have replaced what the unit held.
    EXPECT_EQ(unit->setting(51), orvodsim::Bytes{90});
    EXPECT_EQ(unit->setting(53), orvodsim::Bytes{100});
    unit->clearLog();

    // Once the cache holds what the unit holds, an unchanged write sends the
    // activity level, then the VO2max.
    user.settings();
    unit->clearLog();
    O::User::Settings same = user.settings();
    // Drops the messages of the read just made, leaving only the write in the log.
    unit->clearLog();
    sent = Sent([&] { user.settings(same); });
    EXPECT_EQ(sent, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(codes(), (std::vector<unsigned>{227, 65}));
    unit->clearLog();

    // A changed value goes with a fresh stamp; the weight is cut to pounds.
    unit->setClock({2012, 2, 3, 4, 5, 6});
    same.weight(O::Weight::Sample(150.7));
    same.hrmax(175);
    user.settings(same);
    EXPECT_EQ(codes(), (std::vector<unsigned>{50, 40, 227, 65}));
    // 150.7 is cut, not rounded, to 150, which is 0x96, low byte first.
    EXPECT_EQ(payloadOf(50), (orvodsim::Bytes{0x96, 0x00}));
    // The maximum heart rate is written with code 40 but lands in setting 53, where it is read.
    EXPECT_EQ(unit->setting(53), orvodsim::Bytes{175});
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(unit->stamp(53).has_value());
    EXPECT_EQ(unit->stamp(53)->year, 2012);
}

TEST_F(EgretSettings, AUserWriteOutsideTheLimitsSendsNothingAndAFailedOneRestoresTheCache) {
    O::User::Monitor& user = attach(0);
    O::User::Settings const before = user.settings();
    unit->clearLog();
    O::User::Settings settings = before;
    // The setter refuses 241 by the limits its value carries, so the write needs a value with
    // wider limits to be tested at all.
    EXPECT_ANY_THROW(settings.hrmax(241));
    O::Limit<unsigned char> const any(0, 255);
    // Every limited field brings generous limits of its own, so 241 is valid inside this object.
    // The write has to check against the unit's limits instead of those that come with the values.
    O::User::Settings const loose(
        O::Limited<O::Date>(O::Date(1980, 1, 1),
                            O::Limit<O::Date>(O::Date(1900, 1, 1), O::Date(2200, 1, 1))),
        O::Optional<O::Gender>(),
        O::Limited<O::Weight::Sample>(O::Weight::Sample(150.0),
                                      O::Limit<O::Weight::Sample>(O::Weight::Sample(0.0),
                                                                  O::Weight::Sample(1000.0))),
        O::Limited<O::Height::Sample>(
            O::Height::Sample(O::Height::Metric(181), O::Height::Imperial(71)),
            O::Limit<O::Height::Sample>(
                O::Height::Sample(),
                O::Height::Sample(O::Height::Metric(300), O::Height::Imperial(120)))),
        O::Limited<unsigned char>(241, any), O::Limited<unsigned char>(60, any),
        O::Limited<unsigned char>(50, any));
    EXPECT_ANY_THROW(user.settings(loose));
    // The check comes before the first exchange, so none of the other fields went out either.
    EXPECT_TRUE(unit->log().empty());

    // The VO2max write fails after the first exchange reached the unit.
    settings.hrsit(70);
    // Code 65 is the only message of the second exchange; the first one, with the seated heart
    // rate, succeeds.
    unit->failCode(65);
    EXPECT_THROW(user.settings(settings), O::Connection::Exception);
    unit->failCode(65, false);
    // The unit keeps the new value although the call threw: a failed write is undone in the cache
    // only.
    EXPECT_EQ(unit->setting(54), orvodsim::Bytes{70});
    // The cache is as before, so the same write sends hrsit again.
    unit->clearLog();
    user.settings(settings);
    EXPECT_EQ(codes(), (std::vector<unsigned>{55, 227, 65}));
}

// A read stores its fields in the order they are asked for, height first and the seated heart rate
// sixth. A refusal there leaves the new height in the cache beside the old seated rate.
TEST_F(EgretSettings, AUserValueTheLimitsRefuseFailsTheReadAfterTheFieldsBeforeIt) {
    O::User::Monitor& user = attach(0);
    user.settings();
    unit->setSetting(51, {150});
    unit->setSetting(54, {100});
    try {
        user.settings();
        ADD_FAILURE() << "a seated heart rate of 100 was taken";
    } catch (O::Connection::Exception const& failed) {
        // The limit's own exception is wrapped in a connection exception and stays reachable as
        // its cause.
        EXPECT_NE(failed.cause(), nullptr); // the limit's refusal
    }
    // The fields before the refused one were stored: a write of what the
    // cache now holds sends no height.
    unit->clearLog();
    unit->setSetting(54, {60});
    // Rebuilds by hand what the cache should now hold, since another read would fill the cache
    // afresh and hide what the failed one left.
    O::User::Settings settings = O::Egret::User::Monitor::Prototype();
    // The height from the failed read, with 59 inches as 150 / 2.54 rounds.
    settings.height(O::Height::Sample(O::Height::Metric(150), O::Height::Imperial(59)));
    settings.hrmax(190);
    // The cache still has 60 from the first read, not the refused 100, so code 55 is absent below.
    settings.hrsit(60);
    settings.vo2max(45);
    settings.weight(O::Weight::Sample(160.0));
    settings.birthday(O::Date(1980, 1, 1));
    settings.activity(static_cast<O::Activity::Level>(1));
    user.settings(settings);
    EXPECT_EQ(codes(), (std::vector<unsigned>{227, 65}));
}

TEST_F(EgretSettings, ProductSettingsDecodeTheUnitsBytes) {
    O::Product::Monitor& product = attach(0);
    // Face bytes 0, 1 and 2 stand for modes 0, 3 and 6, and byte 3 falls back to mode 0. Language
    // bytes index a list, with 11 and 200 both reading as "en".
    struct Case {
        std::uint8_t face, language;
        O::Product::Face::Mode mode;
        char16_t const* code;
    } const cases[] = {
        {0, 0, static_cast<O::Product::Face::Mode>(0), u"da"},
        {1, 10, static_cast<O::Product::Face::Mode>(3), u"sv"},
        {2, 2, static_cast<O::Product::Face::Mode>(6), u"en"},
        {3, 11, static_cast<O::Product::Face::Mode>(0), u"en"},
        {0, 200, static_cast<O::Product::Face::Mode>(0), u"en"},
    };
    for (Case const& c : cases) {
        unit->setSetting(149, {c.face});
        unit->setSetting(66, {c.language});
        O::Product::Settings const& read = product.settings();
        EXPECT_EQ(read.face().value().value().mode().value(), c.mode) << int(c.face);
        EXPECT_EQ(read.language().value().value(), c.code) << int(c.language);
    }
    // The log is not cleared between cases: five cases of five reads make 25.
    EXPECT_EQ(codes().size(), 5u * 5u);
    std::vector<unsigned> const sent = codes();
    EXPECT_EQ(std::vector<unsigned>(sent.begin(), sent.begin() + 5),
              (std::vector<unsigned>{149, 176, 66, 147, 47}));
}

// A product write first reads all five settings and compares with those fresh bytes, not with the
// cache, so a value changed in the unit meanwhile is noticed. Only the differences go into the
// second exchange.
TEST_F(EgretSettings, AProductWriteComparesWithTheUnitsBytes) {
    O::Product::Monitor& product = attach(0);
    O::Product::Settings settings = product.settings();
    unit->clearLog();

    // What the unit holds already: the reading exchange, then an empty one.
    std::vector<std::size_t> sent = Sent([&] { product.settings(settings); });
    // The second exchange takes place even with nothing in it, and is counted with size 0.
    EXPECT_EQ(sent, (std::vector<std::size_t>{5, 0}));
    unit->clearLog();

    // "sv" is index 10: nothing to send while the unit holds 10, the byte
    // write of 10 when it holds 12.
    settings.language(u"sv");
    unit->setSetting(66, {10});
    product.settings(settings);
    EXPECT_EQ(codes(), (std::vector<unsigned>{149, 176, 66, 147, 47}));
    unit->clearLog();
    unit->setSetting(66, {12});
    product.settings(settings);
    EXPECT_EQ(codes(), (std::vector<unsigned>{149, 176, 66, 147, 47, 67}));
    EXPECT_EQ(payloadOf(67), orvodsim::Bytes{10});
    unit->clearLog();

    // A face byte of 3 is mode 0: writing mode 0 sends nothing for it, 6
    // sends 2.
    unit->setSetting(149, {3});
    // A copy: a new mode reaches the settings only when the face is handed back to them.
    O::Product::Face face = settings.face().value().value();
    face.mode(static_cast<O::Product::Face::Mode>(0));
    settings.face(face);
    product.settings(settings);
    // The language adds nothing either, as the unit still holds the 10 written before.
    EXPECT_EQ(codes().size(), 5u);
    unit->clearLog();
    face.mode(static_cast<O::Product::Face::Mode>(6));
    settings.face(face);
    product.settings(settings);
    // The decoding in reverse: mode 6 is byte 2.
    EXPECT_EQ(payloadOf(150), orvodsim::Bytes{2});
    EXPECT_EQ(unit->setting(149), orvodsim::Bytes{2});
    unit->clearLog();

    // A failed reading exchange writes nothing and keeps the cache.
    unit->failCode(47);
    face.mode(static_cast<O::Product::Face::Mode>(3));
    settings.face(face);
    // Code 47 is the last of the five reads. Even with the face byte already received, the failure
    // keeps the changed face from being sent.
    EXPECT_THROW(product.settings(settings), O::Connection::Exception);
    EXPECT_EQ(unit->count(150), 0u);
}

TEST_F(EgretSettings, LearnedSensorsAreKeptAndZerosLeaveAnEntry) {
    O::Product::Monitor& product = attach(0);
    O::Product::Monitor::Sensors const& none = product.sensors();
    // Each kind has its entry before anything is learned, and the lookups below depend on that.
    ASSERT_EQ(none.size(), 3u);
    for (unsigned kind : {1u, 32u, 16u})
        EXPECT_EQ(none.at(EgretKind(kind)).state().value(), O::Equipment::Sensor::Untaught);
    // The three addresses belong to kinds of their own; the middle one is kind 32.
    unit->setSensors({0, 0, 0}, {1, 2, 3}, {0, 0, 0});
    O::Product::Monitor::Sensors const& one = product.sensors();
    EXPECT_EQ(one.at(EgretKind(32)).state().value(), O::Equipment::Sensor::Enabled);
    EXPECT_EQ(one.at(EgretKind(32)).address().value(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(one.at(EgretKind(1)).state().value(), O::Equipment::Sensor::Untaught);
    EXPECT_EQ(one.at(EgretKind(16)).state().value(), O::Equipment::Sensor::Untaught);
    unit->setSensors({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    // Zeros do not count as forgetting: the sensor learned before stays enabled.
    EXPECT_EQ(product.sensors().at(EgretKind(32)).state().value(), O::Equipment::Sensor::Enabled);
}

TEST_F(EgretSettings, TheLogoIsWrittenOnlyToAnUnlockedUnitAndReadBack) {
    O::Logo::Monitor& logo = attach(0);
    // Refused for its type before the unit is even asked for its lock.
    EXPECT_THROW(logo.logo(EgretPlainBitmap()), O::Exception::Argument<O::Bitmap&>);
    EXPECT_TRUE(unit->log().empty());

    O::Logo::Monochrome picture(64, 30);
    picture.pixel(0, 29, true);
    logo.logo(picture);
    // The lock is asked with 63 before each write, and the picture follows with 9 only if the unit
    // is unlocked.
    EXPECT_EQ(codes(), (std::vector<unsigned>{63, 9}));
    // Width and height take a byte each, then 64 x 30 / 8 = 240 bytes of pixels. Rows go bottom up
    // with the leftmost pixel in the top bit, so pixel (0, 29) is 0x80 in the first pixel byte.
    orvodsim::Bytes expected(242, 0);
    expected[0] = 0x40;
    expected[1] = 0x1E;
    expected[2] = 0x80;
    EXPECT_EQ(payloadOf(9), expected);
    EXPECT_TRUE(logo.logo() == picture);
    unit->clearLog();

    logo.lock(O::Egret::Logo::Monitor::Locked);
    EXPECT_EQ(payloadOf(60), orvodsim::Bytes{1});
    EXPECT_EQ(logo.lock().value(), O::Egret::Logo::Monitor::Locked);
    unit->clearLog();
    // A locked unit gives the same exception type as a wrong bitmap; the lone 63 in the log tells
    // the two apart.
    EXPECT_THROW(logo.logo(O::Logo::Monochrome(64, 30)), O::Exception::Argument<O::Bitmap&>);
    EXPECT_EQ(codes(), (std::vector<unsigned>{63}));
    unit->clearLog();

    logo.lock(static_cast<O::Logo::Monitor::Lock>(5)); // anything else unlocks
    EXPECT_EQ(payloadOf(61), orvodsim::Bytes{0});
    // A lock byte of 2 reads as unlocked, not as an error.
    unit->setSetting(63, {2});
    EXPECT_EQ(logo.lock().value(), O::Egret::Logo::Monitor::Unlocked);
    // The values outlive the call and are the same objects every time.
    EXPECT_EQ(&logo.lock(), &logo.lock());
}

TEST_F(EgretSettings, AnImpossibleLogoLeavesNoCachedLogo) {
    O::Logo::Monitor& logo = attach(0);
    // With every pixel bit set, the test shows where a narrow picture is placed, not how its bits
    // are ordered.
    orvodsim::Bytes record(242, 0xFF);
    record[0] = 48;
    record[1] = 30;
    unit->setSetting(12, record);
    O::Bitmap const& read = logo.logo();
    auto const& picture = dynamic_cast<O::Logo::Monochrome const&>(read);
    // 48 columns are centred in 64: (64 - 48) / 2 leaves 8 blank on each side, so the picture
    // covers columns 8 to 55.
    EXPECT_FALSE(picture.pixel(7, 0));
    EXPECT_TRUE(picture.pixel(8, 0));
    EXPECT_TRUE(picture.pixel(55, 29));
    EXPECT_FALSE(picture.pixel(56, 29));
    // One column more than the 64 that fit, so the read fails instead of cropping.
    record[0] = 65;
    unit->setSetting(12, record);
    EXPECT_THROW(logo.logo(), O::Connection::Exception);
}

TEST_F(EgretSettings, FitnessTestsAreReplacedByEachFetch) {
    O::Aptrix::Tester& tester = attach(0);
    // One count byte, then eight bytes for each test. Bytes 1 and 2 of a record pack the date as
    // in a stamp: 0xB66F is day 15, month 3, 91 years after 1920. Then come the index, 0x34 or 52,
    // and minute and hour as decimal digits, 30 07 for 7:30.
    unit->setTests({0x02, 0x00, 0x6F, 0xB6, 0x34, 0x30, 0x07, 0x00, 0x00, 0x00, 0xA4, 0x14, 0x2D,
                    0x30, 0x18, 0x00, 0x00});
    std::vector<O::Aptrix::Test> const& tests = tester.tests();
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].date(), O::Date(2011, 3, 15));
    EXPECT_EQ(tests[0].time().value(), O::Time(7, 30, 0));
    EXPECT_EQ(tests[0].index(), 52);
    unit->setTests({0x01, 0x00, 0x6F, 0xB6, 0x34, 0x30, 0x07, 0x00, 0x00});
    // One record now, not three: a fetch replaces the list instead of adding to it.
    EXPECT_EQ(tester.tests().size(), 1u);

    // More counted than received: the list stays as it was.
    unit->setTests({0x03, 0x00, 0x6F, 0xB6, 0x34, 0x30, 0x07, 0x00, 0x00});
    // The count says three, but the eight bytes after it hold a single record.
    EXPECT_THROW(tester.tests(), O::Connection::Exception);
    unit->failCode(1);
    EXPECT_THROW(tester.tests(), O::Connection::Exception);
    unit->failCode(1, false);
    unit->setTests({0x00});
    // A count of zero is a valid answer and empties the list.
    EXPECT_TRUE(tester.tests().empty());
}
