// The value converters of the web values, both ways: nullable values,
// durations, sample lists, sleep markers, images, routes and enumerations;
// and the reply's date-times and dates with the texts they keep.
#include "corvid/web/objects/duration.h"
#include "corvid/web/objects/nullableconverter.h"
#include "corvid/web/objects/replytexts.h"
#include "corvid/web/objects/tests/peakmemory.h"
#include "corvid/web/objects/tests/schema.h"
#include "corvid/web/objects/usertype.h"
#include "corvid/web/objects/valueconverters.h"

#include "otransform/configuration.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace ConvertersCases {

using namespace Corvid::Converters::ValueConverters;
using Corvid::Nullable;
using Corvid::Object::Duration;
using Corvid::Object::SleepIndex;
using Corvid::Object::SleepIndexes;
using Corvid::Object::UserType;

// Reports an unregistered name and goes on with id 0, because the fatal ASSERT macros cannot be
// used in a function that returns a value.
int typeOf(const char* name) {
    const int id = QMetaType::type(name);
    EXPECT_NE(id, 0) << name;
    return id;
}

template <typename T>
Nullable<T> present(T value) {
    // The parameter ends with this call, so the tests rely on Nullable holding the value and not
    // the address it is given.
    return Nullable<T>(&value);
}

// The name and T must belong together: QVariant copies raw memory according to the id, and nothing
// would notice a Nullable<double> passed under the name of a Nullable<int>.
template <typename T>
QVariant variantOf(const char* name, const Nullable<T>& value) {
    return QVariant(typeOf(name), &value);
}

// The reference points into the variant and is valid only as long as that lives. Used on a
// temporary, it has to be read within the same full expression, as the calls with fromString() do.
template <typename T>
const Nullable<T>& nullableIn(const QVariant& variant) {
    return *static_cast<const Nullable<T>*>(variant.constData());
}

TEST(NullableConverters, IntegersBothWays) {
    const Corvid::NullableConverter<int, QMetaType::Int> converter(
        typeOf("Corvid::Nullable<int>"));
    EXPECT_EQ(converter.type(), typeOf("Corvid::Nullable<int>"));
    // An absent value and an invalid variant both give a null string, which differs from the text
    // "0" of a present zero.
    EXPECT_TRUE(converter.toString(variantOf("Corvid::Nullable<int>", Nullable<int>())).isNull());
    EXPECT_TRUE(converter.toString(QVariant()).isNull());
    EXPECT_EQ(converter.toString(variantOf("Corvid::Nullable<int>", present(0))), "0");
    EXPECT_EQ(converter.toString(variantOf("Corvid::Nullable<int>", present(-42))), "-42");

    // xsd:int, white space collapsed; an unlawful text is a present 0.
    struct Case {
        const char* text;
        bool absent;
        int value;
        bool lawful;
    };
    // The large numbers test the range check. 4294967297 is 2^32 + 1 and would become 1 if cut to
    // 32 bits, and 2147483648 is one more than the largest int, while the smallest int is still
    // lawful.
    const Case cases[] = {
        {"", true, 0, true},           {" \n", true, 0, true},        {"0", false, 0, true},
        {" 12\t", false, 12, true},    {"-7", false, -7, true},       {"+007", false, 7, true},
        {"-2147483648", false, std::numeric_limits<int>::min(), true},
        {"12abc", false, 0, false},    {"4294967297", false, 0, false},
        {"2147483648", false, 0, false}, {"1E3", false, 0, false},    {"21.0", false, 0, false},
        {"1 2", false, 0, false},      {"+", false, 0, false},        {"0x10", false, 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a converter that forgets to set the flag
        // fails the case.
        bool lawful = !c.lawful;
        const QVariant read = converter.read(QString::fromLatin1(c.text), &lawful);
        // The type is asserted before the cast in nullableIn(), which would otherwise read memory
        // of another layout.
        ASSERT_EQ(read.userType(), converter.type()) << c.text;
        EXPECT_EQ(lawful, c.lawful) << c.text;
        EXPECT_EQ(nullableIn<int>(read).isNull(), c.absent) << c.text;
        // An absent value still answers value() with 0, which is why isNull() is checked
        // separately.
        EXPECT_EQ(nullableIn<int>(read).value(), c.value) << c.text;
        // fromString() has no flag to report with, yet has to give the same value as read(), for
        // unlawful texts too.
        EXPECT_EQ(nullableIn<int>(converter.fromString(QString::fromLatin1(c.text))).value(),
                  c.value)
            << c.text;
    }
}

TEST(NullableConverters, DoublesUseFifteenSignificantDigits) {
    const Corvid::NullableConverter<double, QMetaType::Double> converter(
        typeOf("Corvid::Nullable<double>"));
    const char* name = "Corvid::Nullable<double>";
    EXPECT_EQ(converter.toString(variantOf(name, present(72.5))), "72.5");
    EXPECT_EQ(converter.toString(variantOf(name, present(0.1))), "0.1");
    EXPECT_EQ(converter.toString(variantOf(name, present(1e20))), "1e+20");
    // Fifteen digits hide the rounding error of the binary form, so 0.1 stays "0.1", while a third
    // is cut after its fifteenth 3.
    EXPECT_EQ(converter.toString(variantOf(name, present(1.0 / 3))), "0.333333333333333");
    EXPECT_TRUE(converter.toString(variantOf(name, Nullable<double>())).isNull());

    // xsd:double, white space collapsed, and finite: every double of the
    // web is a quantity (a weight, a height, a distance), which no infinity,
    // not-a-number or number beyond the double's range can be (they were
    // taken, and became a unit's limit). An unlawful text is a present 0.
    struct Case {
        const char* text;
        bool absent;
        double value;
        bool lawful;
    };
    // The two ends of the range differ: 1e-400 is too small for a double and lawfully becomes 0,
    // while 1E400 is too large and is refused. The "-0" row passes because -0.0 and 0.0 compare
    // equal.
    const Case cases[] = {
        {"", true, 0, true},
        {"72.5", false, 72.5, true},
        {" -1.5e3\n", false, -1500, true},
        {"1E3", false, 1000, true},
        {".5", false, 0.5, true},
        {"-0", false, 0, true},
        {"1e-400", false, 0, true},
        {"1.7976931348623157E308", false, 1.7976931348623157e308, true},
        {"INF", false, 0, false},
        {"+INF", false, 0, false},
        {"-INF", false, 0, false},
        {"NaN", false, 0, false},
        {"inf", false, 0, false},
        {"nan", false, 0, false},
        {"1E400", false, 0, false},
        {"-1e400", false, 0, false},
        {" INF ", false, 0, false},
        {"x", false, 0, false},
        {"1,5", false, 0, false},
        {"inf ity", false, 0, false},
        {"Infinity", false, 0, false},
        {"1e", false, 0, false},
        {"0x1p3", false, 0, false},
    };
    for (const Case& c : cases) {
        bool lawful = !c.lawful;
        const QVariant read = converter.read(QString::fromLatin1(c.text), &lawful);
        EXPECT_EQ(lawful, c.lawful) << c.text;
        EXPECT_EQ(nullableIn<double>(read).isNull(), c.absent) << c.text;
        EXPECT_EQ(nullableIn<double>(read).value(), c.value) << c.text;
        EXPECT_EQ(nullableIn<double>(converter.fromString(QString::fromLatin1(c.text))).value(),
                  c.value)
            << c.text;

        // The plain doubles of the web read by the same rule.
        const QuantityConverter plain;
        // The flag was overwritten by the read above and is turned to the wrong answer again
        // before the second converter gets it.
        lawful = !c.lawful;
        // A plain double has no absent state, so the blank text reads as 0 here and is lawful,
        // where the nullable converter gives an absent value.
        EXPECT_EQ(plain.read(QString::fromLatin1(c.text), &lawful), QVariant(c.value)) << c.text;
        EXPECT_EQ(lawful, c.lawful) << c.text;
    }
    EXPECT_EQ(QuantityConverter().toString(QVariant(1.0 / 3)), "0.333333333333333");
}

// xsd:boolean: "true", "false", "1" and "0" in these letters, white space
// collapsed. Any other text is no boolean: a present false, and unlawful
// (" false " was read as true, "yes" and "FALSE" as true and false).
TEST(NullableConverters, BooleansAreTheSchemaFormsOnly) {
    const Corvid::NullableConverter<bool, QMetaType::Bool> converter(
        typeOf("Corvid::Nullable<bool>"));
    const char* name = "Corvid::Nullable<bool>";
    EXPECT_EQ(converter.toString(variantOf(name, present(true))), "true");
    EXPECT_EQ(converter.toString(variantOf(name, present(false))), "false");
    struct Case {
        const char* text;
        bool value;
        bool lawful;
    };
    // The blank texts are left out of this table because the loop expects a present value in each
    // row; they are checked after it as absent.
    const Case cases[] = {{"0", false, true},      {"false", false, true}, {" false ", false, true},
                          {"\n\t0\r\n", false, true}, {"1", true, true},      {"true", true, true},
                          {" true\n", true, true}, {"FALSE", false, false}, {"True", false, false},
                          {"yes", false, false},   {"no", false, false},   {"f alse", false, false},
                          {"01", false, false},    {"2", false, false}};
    for (const Case& c : cases) {
        bool lawful = !c.lawful;
        const QVariant read = converter.read(QString::fromLatin1(c.text), &lawful);
        EXPECT_EQ(lawful, c.lawful) << c.text;
        // Even an unlawful text gives a present value, so the flag alone tells "yes" from a real
        // "false".
        EXPECT_FALSE(nullableIn<bool>(read).isNull()) << c.text;
        EXPECT_EQ(nullableIn<bool>(read).value(), c.value) << c.text;
    }
    EXPECT_TRUE(nullableIn<bool>(converter.fromString("")).isNull());
    EXPECT_TRUE(nullableIn<bool>(converter.fromString(" ")).isNull());
}

// Keys, white space around them collapsed, read as their values; the
// blank text is absent; any other text (another letter case, a key the
// client does not know) is unlawful and a present -1, written as nothing
// (" LOW " was read as that -1 and so left out of the save).
TEST(NullableConverters, EnumerationsAsKeyNames) {
    const char* name = "Corvid::Nullable<ActivityLevel>";
    // The enumeration converter passed in does the work between key and number, and the nullable
    // one adds the absent state. The second template argument is therefore 0 and not the id of a
    // built-in type, unlike in the tests above.
    const Corvid::NullableConverter<UserType::ActivityLevel, 0> converter(
        new Corvid::CustomEnumConverter(&UserType::staticMetaObject, "ActivityLevel",
                                        QMetaType::Int),
        typeOf(name));
    typedef Nullable<UserType::ActivityLevel> Level;
    EXPECT_EQ(converter.toString(variantOf(name, present(UserType::HIGH))), "HIGH");
    EXPECT_TRUE(converter.toString(variantOf(name, Level())).isNull());
    // -1 is present but belongs to no key, so it is written as a null string, just like an absent
    // level.
    EXPECT_TRUE(converter.toString(variantOf(name, present(UserType::ActivityLevel(-1)))).isNull());

    const struct {
        const char* text;
        bool absent;
        int value;
        bool lawful;
    } cases[] = {
        {"MODERATE", false, UserType::MODERATE, true},
        {" LOW ", false, UserType::LOW, true},
        {"\n\tTOP\r\n", false, UserType::TOP, true},
        {"", true, 0, true},
        {" \t", true, 0, true},
        {"moderate", false, -1, false},
        {"Moderate", false, -1, false},
        {"EXTREME", false, -1, false},
        {"1", false, -1, false},
        {"LOW HIGH", false, -1, false},
        {"UserType::LOW", false, -1, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        bool lawful = !c.lawful;
        // Unlawful rows expect the present value -1, not 0, because 0 could be taken for a real
        // key; in the Units enumeration below, 0 is METRIC.
        const QVariant read = converter.read(text, &lawful);
        EXPECT_EQ(lawful, c.lawful) << c.text;
        // The reference stays valid for the whole pass, since it points into read and not into a
        // temporary.
        const Level& level = nullableIn<UserType::ActivityLevel>(read);
        EXPECT_EQ(level.isNull(), c.absent) << c.text;
        if (!c.absent) {
            EXPECT_EQ(int(level.value()), c.value) << c.text;
        }
        // The values of the two reading functions are compared through their written texts, so -1
        // and an absent level look alike here; the checks above tell them apart.
        EXPECT_EQ(converter.toString(converter.fromString(text)), converter.toString(read))
            << c.text;
        // Nothing is written in two cases, for an absent level and for the -1 of an unknown key.
        // Each known key has to be written.
        EXPECT_EQ(converter.toString(read).isNull(), c.value < 0 || c.absent) << c.text;
    }
}

TEST(CustomEnumConverter, RefusesAClassWithoutTheEnumeration) {
    // Caught by hand and not with EXPECT_THROW, because the message is checked as well: it has to
    // name both the class and the enumeration. FAIL() covers the case that nothing is thrown.
    try {
        CustomEnumConverter converter(&UserType::staticMetaObject, "Volume", QMetaType::Int);
        FAIL() << "no exception";
    } catch (const Transform::ConfigurationException& e) {
        EXPECT_EQ(e.message(),
                  "Class Corvid::Object::UserType does not contain enumeration Volume!");
    }
    // Without the nullable wrapper the converter works on plain integers. The blank text has no
    // absent value to become and reads as -1, yet stays lawful, unlike "metric" or "KELVIN" with
    // the same -1.
    const CustomEnumConverter units(&UserType::staticMetaObject, "Units", QMetaType::Int);
    EXPECT_EQ(units.type(), int(QMetaType::Int));
    EXPECT_EQ(units.toString(QVariant(1)), "IMPERIAL");
    EXPECT_TRUE(units.toString(QVariant(9)).isNull());
    const struct {
        const char* text;
        int value;
        bool lawful;
    } cases[] = {{"METRIC", 0, true},   {" IMPERIAL ", 1, true},
                 {"", -1, true},        {"metric", -1, false},
                 {"KELVIN", -1, false}, {"Corvid::Object::UserType::METRIC", -1, false}};
    for (const auto& c : cases) {
        bool lawful = !c.lawful;
        EXPECT_EQ(units.read(QString::fromLatin1(c.text), &lawful), QVariant(c.value)) << c.text;
        EXPECT_EQ(lawful, c.lawful) << c.text;
        EXPECT_EQ(units.fromString(QString::fromLatin1(c.text)), QVariant(c.value)) << c.text;
    }
}

// xsd:duration, white space collapsed: a text of no lawful form (or one
// holding more than the program keeps) is unlawful and reads as PT0S, as
// does the empty text, which is lawful, and a negative duration, which is
// lawful too (it was read negative, and its magnitude reached the unit).
TEST(DurationConverter, ReadsTheSchemaFormsOrTheZeroDuration) {
    const DurationConverter converter(typeOf("Corvid::Object::Duration"));
    struct Case {
        const char* text;
        const char* written; // null: unlawful, read as PT0S
        quint64 total;
    };
    // The totals count a year as 360 days and a month as 30, so P300M is 300 * 2592000000 ms.
    // Units are kept as they were sent and not carried over: PT0090S is written as PT90S, not as
    // PT1M30S. Digits after the third decimal are cut off, not rounded, so 1.2349 s becomes 1234
    // ms.
    const Case cases[] = {
        {"PT1H30M", "PT1H30M", 5400000},
        {" PT40M\n", "PT40M", 2400000},
        {"\tP1D ", "P1D", 86400000},
        {"P300M", "P300M", 777600000000ull},
        {"PT4.5S", "PT4.500S", 4500},
        {"PT1.009S", "PT1.009S", 1009},
        {"PT1.25S", "PT1.250S", 1250},
        {"PT1.2349S", "PT1.234S", 1234},
        {"PT.5S", "PT0.500S", 500},
        {"PT5.S", "PT5S", 5000},
        {"PT0090S", "PT90S", 90000},
        {"P1DT2H3M4.500S", "P1DT2H3M4.500S", 93784500},
        {"P1Y2M3D", "P1Y2M3D", 31104000000ull + 2 * 2592000000ull + 3 * 86400000ull},
        {"P1YT1S", "P1YT1S", 31104001000ull},
        {"PT0S", "PT0S", 0},
        // No span of the service is negative: zero, never the magnitude.
        {"-PT5S", "PT0S", 0},
        {" -P1DT2H ", "PT0S", 0},
        {"-PT0S", "PT0S", 0},
        {"", "PT0S", 0},
        {"P9999Y", "P9999Y", 9999ull * 31104000000ull},
        {"PT0.5H", nullptr, 0},
        {"P1.5D", nullptr, 0},
        {"PT1,5S", nullptr, 0},
        {"P", nullptr, 0},
        {"PT", nullptr, 0},
        {"P1DT", nullptr, 0},
        {"PT.S", nullptr, 0},
        {"5S", nullptr, 0},
        {"PT5S junk", nullptr, 0},
        {"PT5 S", nullptr, 0},
        {"P1M1Y", nullptr, 0},
        {"PT1S1M", nullptr, 0},
        {"P1Y1Y", nullptr, 0},
        {"P1H", nullptr, 0},
        {"PT1D", nullptr, 0},
        {"+PT5S", nullptr, 0},
        {"--PT5S", nullptr, 0},
        {"-P", nullptr, 0},
        {"- PT5S", nullptr, 0},
        {"P12345Y", nullptr, 0},
        {"PT2147483648S", nullptr, 0},
        {"pt5s", nullptr, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const char* written = c.written ? c.written : "PT0S";
        // The flag starts as true exactly for the rows that expect false, and the other way round.
        bool lawful = !c.written;
        const QVariant read = converter.read(text, &lawful);
        EXPECT_EQ(lawful, c.written != nullptr) << c.text;
        ASSERT_EQ(read.userType(), converter.type()) << c.text;
        const auto& duration = *static_cast<const Duration*>(read.constData());
        // The text and the total are both checked, because different texts can have the same
        // total: PT90S and PT1M30S are both 90000 ms.
        EXPECT_EQ(duration.toString(), written) << c.text;
        EXPECT_EQ(duration.toMilliseconds(), c.total) << c.text;
        EXPECT_EQ(converter.toString(converter.fromString(text)), written) << c.text;
    }
    // A default-made duration has no units set and is written as a null string. It is not the same
    // as the zero duration, which is written as PT0S.
    const Duration none;
    EXPECT_TRUE(converter.toString(QVariant(converter.type(), &none)).isNull());
    const Duration hours = Duration(0, 0, 0, 1, 30, 0, 0);
    // The units named in the text are remembered as flags beside the amounts, and the minutes of
    // PT1H30M must be among them. The temporary variant lives until the end of this statement.
    EXPECT_TRUE(static_cast<const Duration*>(converter.fromString("PT1H30M").constData())->has(
        Duration::Minutes));
    EXPECT_EQ(converter.toString(QVariant(converter.type(), &hours)), "PT1H30M");
}

// The list a sample converter read, owned by the test.
template <typename Sample>
std::unique_ptr<QList<Sample>> samplesRead(const TypedConverter& converter, const char* text) {
    const QVariant read = converter.fromString(QString::fromLatin1(text));
    EXPECT_EQ(read.userType(), converter.type());
    // The variant holds a pointer to the list, so constData() is the address of that pointer and
    // is dereferenced once. Sample has to match the converter's element type, as the cast is
    // unchecked; the unique_ptr then frees the list, which the variant would not do.
    return std::unique_ptr<QList<Sample>>(*static_cast<QList<Sample>* const*>(read.constData()));
}

// The samples are taken by value, so the pointer put into the variant refers to a local list that
// lives until toString() has returned.
template <typename Sample>
QString samplesWritten(const TypedConverter& converter, QList<Sample> samples) {
    QList<Sample>* list = &samples;
    return converter.toString(QVariant(converter.type(), &list));
}

TEST(SamplesConverters, WriteJoinedByCommas) {
    const SpeedSamplesConverter speed(typeOf("SpeedSamples"));
    // Doubles are written with six significant digits, so 12345678 loses its last two and changes
    // to the exponent form.
    EXPECT_EQ(samplesWritten<double>(speed, {1.5, 2, 12345678}), "1.5,2,1.23457e+07");
    const HeartRateSamplesConverter heartRate(typeOf("HeartRateSamples"));
    EXPECT_EQ(samplesWritten<quint8>(heartRate, {120, 121}), "120,121");
    const PowerSamplesConverter power(typeOf("PowerSamples"));
    EXPECT_EQ(samplesWritten<quint16>(power, {0, 65535}), "0,65535");
    const RunCadenceSamplesConverter runCadence(typeOf("RunCadenceSamples"));
    EXPECT_EQ(samplesWritten<int>(runCadence, {-1, 90}), "-1,90");
    const MetSamplesConverter met(typeOf("MetSamples"));
    // A null list pointer and an empty list are both written as a null string, so neither leaves
    // an empty text behind.
    QList<double>* none = nullptr;
    EXPECT_TRUE(met.toString(QVariant(met.type(), &none)).isNull());
    EXPECT_TRUE(samplesWritten<double>(met, {}).isNull());
    // Each name is a type of its own, so a list is not taken for another kind.
    EXPECT_NE(typeOf("SpeedSamples"), typeOf("DistanceSamples"));
    EXPECT_NE(typeOf("HeartRateSamples"), typeOf("CadenceSamples"));
    EXPECT_TRUE(samplesWritten<double>(speed, {1}).isNull() == false);
    QList<double> other{1};
    QList<double>* pointer = &other;
    // Both kinds are lists of doubles in memory, so only the type id can tell them apart. The
    // speed converter has to compare it and write nothing for a list of distances.
    EXPECT_TRUE(speed.toString(QVariant(typeOf("DistanceSamples"), &pointer)).isNull());
}

// The wire text of a sample is Qt's: QString::number with 'g' and six
// digits for doubles, plain decimals for integers.
TEST(SamplesConverters, WriteEachNumberAsQtDoes) {
    // The fixed values sit where the 'g' format changes its form: 1e-4 is still written as 0.0001
    // but 1e-5 as 1e-05, and 999999.5 rounds up to a seventh digit and becomes 1e+06. Signed
    // zeros, the smallest and largest doubles, the infinities and NaN are there as well.
    QList<double> doubles = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1e-4, 1e-5, 0.000123456789,
                             999999.0, 999999.5, 9999995.0, 123456.5, 1234567.0, 1e6, 1e15,
                             1e16, 1e100, 1e-300, 4.9e-324, 2.2250738585072014e-308,
                             1.7976931348623157e308, -1.7976931348623157e308, 12.34565,
                             0.30000000000000004, 100.0, 1e21, 5e-5, 1234565.0, -1234565.0,
                             100000.5, 0.1234565, 2.5, 0.0000123456,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // Every magnitude and bit pattern, from a fixed seed.
    quint64 state = 0x9e3779b97f4a7c15ull;
    // An xorshift generator: each call mixes the state with shifted copies of itself. The same
    // seed gives the same samples in each run, so a failure can be repeated. The state must not
    // start at 0, because it would stay 0.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Each pass adds three samples, so 300000 follow the fixed ones, and they are written as one
    // list by a single call.
    for (int i = 0; i < 100000; ++i) {
        const quint64 bits = next();
        double value = 0;
        // Copies the bits instead of converting the number, so subnormals, infinities and NaNs can
        // turn up too. memcpy is the way to do this without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        doubles.append(value);
        // Ordinary magnitudes with three decimals, from 0 to 9999.999, which random bit patterns
        // would rarely hit.
        doubles.append(double(next() % 10000000) / 1000.0);
        // Halfway cases: seven digits ending in 5, at every scale.
        doubles.append(double(next() % 1000000 * 10 + 5) * std::pow(2.0, int(next() % 40) - 20));
    }
    // The expected text is put together from QString::number, one sample at a time, so Qt itself
    // is the reference for the converter's output.
    QString expected;
    for (int i = 0; i < doubles.size(); ++i)
        expected += (i ? QStringLiteral(",") : QString()) + QString::number(doubles[i], 'g', 6);
    const SpeedSamplesConverter speed(typeOf("SpeedSamples"));
    const QString written = samplesWritten<double>(speed, doubles);
    const QStringList got = written.split(QLatin1Char(','));
    const QStringList want = expected.split(QLatin1Char(','));
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        // ASSERT ends the test at the first difference; otherwise a fault in the format could
        // print hundreds of thousands of messages.
        ASSERT_EQ(got[i], want[i]) << "sample " << i << " = " << doubles[i];
    }

    // The smallest int is included because its magnitude does not fit into an int, so writing it
    // by negating the value first would overflow.
    QList<int> integers = {0, 1, -1, 42, 255, 65535, std::numeric_limits<int>::max(),
                           std::numeric_limits<int>::min()};
    QString integerText;
    for (int i = 0; i < integers.size(); ++i)
        integerText += (i ? QStringLiteral(",") : QString()) + QString::number(integers[i]);
    const RunCadenceSamplesConverter runCadence(typeOf("RunCadenceSamples"));
    EXPECT_EQ(samplesWritten<int>(runCadence, integers), integerText);
}

TEST(SamplesConverters, ReadEveryPieceAndZeroForBadOnes) {
    const AltitudeSamplesConverter altitude(typeOf("AltitudeSamples"));
    // The empty piece between the two commas keeps its place as a 0, so later samples do not move
    // forward in time. By the same rule the empty text is one empty piece and gives one 0, not an
    // empty list.
    EXPECT_EQ(*samplesRead<double>(altitude, "1.5,,2"), (QList<double>{1.5, 0, 2}));
    EXPECT_EQ(*samplesRead<double>(altitude, ""), (QList<double>{0}));
    EXPECT_EQ(*samplesRead<double>(altitude, "1e3,x,-2.25"), (QList<double>{1000, 0, -2.25}));

    const PowerSamplesConverter power(typeOf("PowerSamples"));
    // Power samples are read as decimal numbers and lose their fraction. They then wrap at 16
    // bits: 65536 becomes 0, 65537 becomes 1 and -1 becomes 65535, while 1e30, nan and letters
    // give 0.
    EXPECT_EQ(*samplesRead<quint16>(power, "250.9"), (QList<quint16>{250}));
    EXPECT_EQ(*samplesRead<quint16>(power, "65536,65537,-1,1e30,nan,abc"),
              (QList<quint16>{0, 1, 65535, 0, 0, 0}));

    // Heart rates are read as whole numbers, so 12.5 is a bad piece and gives 0, where a power
    // sample would keep its whole part. The rest wraps at 8 bits: 300 - 256 = 44, and -1 becomes
    // 255.
    const HeartRateSamplesConverter heartRate(typeOf("HeartRateSamples"));
    EXPECT_EQ(*samplesRead<quint8>(heartRate, "120,300,12.5,,-1"),
              (QList<quint8>{120, 44, 0, 0, 255}));
    const CadenceSamplesConverter cadence(typeOf("CadenceSamples"));
    // White space before a number is accepted, so the second piece is 91 and not the 0 of a bad
    // one.
    EXPECT_EQ(*samplesRead<quint8>(cadence, "90, 91"), (QList<quint8>{90, 91}));

    const RunCadenceSamplesConverter runCadence(typeOf("RunCadenceSamples"));
    // Run cadences are kept as int, so 100000 comes back unchanged where the narrower kinds would
    // wrap.
    EXPECT_EQ(*samplesRead<int>(runCadence, "100000,x"), (QList<int>{100000, 0}));
}

// Turns the markers into plain pairs, which can be compared with the expected table in one step.
QList<QPair<int, int>> pairs(const QList<SleepIndex>& list) {
    QList<QPair<int, int>> result;
    for (const SleepIndex& index : list)
        result.append(qMakePair(index.lower(), index.upper()));
    return result;
}

TEST(SleepIndexesConverter, BeginAndEndPairs) {
    const SleepIndexesConverter converter(typeOf("Corvid::Object::SleepIndexes"));
    QList<SleepIndex> list{SleepIndex(12, 340), SleepIndex(400, 410)};
    // SleepIndexes is a pointer to a list, so the variant gets the address of this variable. It is
    // pointed at another list for each check, and a new variant is made each time.
    SleepIndexes pointer = &list;
    EXPECT_EQ(converter.toString(QVariant(converter.type(), &pointer)), "12:340,400:410");
    QList<SleepIndex> missingEnd{SleepIndex(2760, -1)};
    pointer = &missingEnd;
    EXPECT_EQ(converter.toString(QVariant(converter.type(), &pointer)), "2760:-1");
    QList<SleepIndex> empty;
    pointer = &empty;
    EXPECT_TRUE(converter.toString(QVariant(converter.type(), &pointer)).isNull());
    pointer = nullptr;
    EXPECT_TRUE(converter.toString(QVariant(converter.type(), &pointer)).isNull());

    typedef QList<QPair<int, int>> Pairs;
    struct Case {
        const char* text;
        Pairs read;
    };
    // A piece that is not accepted becomes 0:0 and keeps its place, so the six pieces of the
    // fourth row give six pairs and 7:8 stays the last. The empty text counts as one such piece.
    const Case cases[] = {
        {"12:340,400:410", {{12, 340}, {400, 410}}},
        // The writer's own -1 for a missing end reads back as -1.
        {"2760:-1", {{2760, -1}}},
        {"-1:5", {{-1, 5}}},
        {"-2:5,12345:1,1:2:3,a:b,,7:8", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 8}}},
        {"", {{0, 0}}},
    };
    for (const Case& c : cases) {
        const QVariant read = converter.fromString(QString::fromLatin1(c.text));
        ASSERT_EQ(read.userType(), converter.type());
        // The converter allocates the list and the variant carries only the pointer, so the test
        // takes it over to free it at the end of each pass.
        std::unique_ptr<QList<SleepIndex>> list(*static_cast<const SleepIndexes*>(read.constData()));
        EXPECT_EQ(pairs(*list), c.read) << c.text;
    }
}

TEST(PixmapConverter, PngInBase64) {
    const PixmapConverter converter(typeOf("QImage"));
    const QImage none;
    EXPECT_TRUE(converter.toString(QVariant(converter.type(), &none)).isNull());

    QImage image(3, 2, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before single pixels are set; the
    // comparison below covers all six.
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // A half-transparent pixel shows that alpha survives with exact colours. ARGB32 keeps the
    // colours unmultiplied, so 10, 20 and 30 do not suffer from rounding.
    image.setPixel(2, 1, qRgba(10, 20, 30, 128));
    const QString text = converter.toString(QVariant(converter.type(), &image));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(QByteArray::fromBase64(text.toLatin1()).startsWith("\x89PNG"));

    const QVariant read = converter.fromString(text);
    ASSERT_EQ(read.userType(), converter.type());
    // The PNG reader may choose another pixel format than the one that was written, so the image
    // is brought back to ARGB32 before the comparison.
    const QImage back = read.value<QImage>().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
    // Text that holds no image is no error for fromString(); it gives a null image, as the empty
    // text does.
    EXPECT_TRUE(converter.fromString("not an image").value<QImage>().isNull());
    EXPECT_TRUE(converter.fromString("").value<QImage>().isNull());
}

// The converter keeps the texts of the images it wrote last: an image
// changed in place, a copy changed after it, another image with other
// pixels, and images that differ only in their colour table, resolution or
// texts each get the text of their own file, also when written in turn; an
// image made anew with the same content gets the same text.
TEST(PixmapConverter, EachImageGetsTheTextOfItsOwnPixels) {
    const PixmapConverter converter(typeOf("QImage"));
    const auto pixels = [&](const QString& text) {
        const QImage back = converter.fromString(text).value<QImage>().convertToFormat(
            QImage::Format_ARGB32);
        // A text that cannot be decoded gives 0, a fully transparent pixel. The colours expected
        // below are opaque, so it cannot match by accident.
        return back.isNull() ? QRgb(0) : back.pixel(0, 0);
    };
    const auto write = [&](const QImage& image) {
        return converter.toString(QVariant(converter.type(), &image));
    };

    QImage red(1, 1, QImage::Format_ARGB32);
    red.fill(qRgba(255, 0, 0, 255));
    const QString redText = write(red);
    EXPECT_EQ(write(red), redText);
    EXPECT_EQ(pixels(redText), qRgba(255, 0, 0, 255));

    // The copy shares its pixels with red until setPixel() detaches it. From then on the two must
    // get different texts, and red still has to get its first one.
    QImage copy = red;
    copy.setPixel(0, 0, qRgba(0, 255, 0, 255));
    EXPECT_EQ(pixels(write(copy)), qRgba(0, 255, 0, 255));
    EXPECT_EQ(write(red), redText);

    // The object and its address stay the same and only its pixels change, so a text remembered by
    // address would be the old red one.
    red.setPixel(0, 0, qRgba(0, 0, 255, 255));
    EXPECT_EQ(pixels(write(red)), qRgba(0, 0, 255, 255));

    QImage other(1, 1, QImage::Format_ARGB32);
    other.fill(qRgba(9, 9, 9, 255));
    EXPECT_EQ(pixels(write(other)), qRgba(9, 9, 9, 255));
    EXPECT_EQ(pixels(write(copy)), qRgba(0, 255, 0, 255));

    const auto indexed = [](QRgb ink) {
        QImage image(4, 2, QImage::Format_Indexed8);
        // The colour table has to be in place before setPixel(), which refuses an index beyond the
        // table's end. The pixel indexes are the same in each image made here, so black and blue
        // differ in their table alone.
        image.setColorTable({qRgba(255, 255, 255, 0), ink});
        image.fill(0);
        image.setPixel(1, 1, 1);
        return image;
    };
    // Encodes the image directly with Qt, without the converter, to get the text that each image
    // ought to have.
    const auto file = [&](const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "png");
        return QString::fromLatin1(bytes.toBase64());
    };
    const QImage black = indexed(qRgba(0, 0, 0, 255));
    QImage blue = indexed(qRgba(0, 0, 255, 255));
    QImage denser = indexed(qRgba(0, 0, 0, 255));
    // Resolution and texts are stored in a PNG beside the pixels, so denser and titled need files
    // of their own although they look just like black.
    denser.setDotsPerMeterX(black.dotsPerMeterX() * 2);
    QImage titled = indexed(qRgba(0, 0, 0, 255));
    titled.setText(QStringLiteral("Title"), QStringLiteral("run"));
    // The second round asks for each image again after the others were written in between, when a
    // kept text could be mixed up with another. The last image of the list is new each time and
    // has the same content as black, so it has to give the same text.
    for (int round = 0; round < 2; ++round) {
        for (const QImage& image : {black, blue, denser, titled, indexed(qRgba(0, 0, 0, 255))})
            EXPECT_EQ(write(image), file(image)) << round;
    }
}

// Image files made byte by byte, so that a file may declare any size.
QByteArray bigEndian32(quint32 value) {
    // PNG stores its numbers with the highest byte first, whatever the order of the machine
    // running the test.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The CRC-32 that PNG puts after each chunk, computed bit by bit; a wrong one could make the
// reader refuse a file for another reason than the one under test.
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // char may be signed, and without the cast a byte from 0x80 up would be extended with ones
        // and disturb the upper 24 bits.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    // The checksum covers the type and the data but not the length in front of them.
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(pngCrc(type + data));
}

// A valid black-and-white PNG: every row is zero, so even a huge one
// compresses to little.
QByteArray blackPng(quint32 width, quint32 height) {
    // The length 5 is given because the literal contains zero bytes, and a QByteArray made from a
    // plain C string would end at the first of them.
    const QByteArray header = bigEndian32(width) + bigEndian32(height) +
                              QByteArray("\x01\x00\x00\x00\x00", 5);
    // Each row takes one filter byte and one bit per pixel, rounded up to whole bytes. A width of
    // 1025 gives 1 + 129 = 130 bytes, and 16000 x 16000 gives 2001 * 16000, about 32 million bytes
    // before compression.
    const QByteArray rows(int(height * (1 + (width + 7) / 8)), '\0');
    // qCompress puts the length before the zlib stream.
    const QByteArray stream = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", stream) + pngChunk("IEND", QByteArray());
}

// A GIF of one pixel on a screen of the given size, which its decoder
// allocates and fills whole.
QByteArray onePixelGif(quint16 screenWidth, quint16 screenHeight) {
    QByteArray bytes("GIF89a");
    // GIF stores its 16-bit numbers with the low byte first, the opposite of PNG.
    const auto little16 = [&bytes](quint16 value) {
        bytes.append(char(value & 0xff));
        bytes.append(char(value >> 8));
    };
    little16(screenWidth);
    little16(screenHeight);
    // These blocks contain zero bytes, so append() is told their lengths; without them it would
    // stop at the first zero.
    bytes.append("\x80\x00\x00", 3);                     // two colours
    bytes.append("\x00\x00\x00\xff\xff\xff", 6);
    bytes.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // 1 x 1 at 0,0
    bytes.append("\x02\x02\x44\x01\x00", 5);             // clear, 0, end
    bytes.append(';');
    return bytes;
}

TEST(PixmapConverter, ReadsOnlyPngsOfTheSizeOfIconsAndLogos) {
    const PixmapConverter converter(typeOf("QImage"));
    const int side = PixmapConverter::maxImageSide;
    // Fixes the limit as a number, so changing the constant also fails here and the sizes below
    // have to be looked at again.
    ASSERT_EQ(side, 1024);
    struct Case {
        const char* what;
        QByteArray file;
        QSize size; // empty: refused as a null image
    };
    // The PNG cut at 40 bytes still has its signature and whole header (8 + 25 = 33 bytes), so its
    // size passes and the missing pixels have to be noticed. The small GIF is within the limit and
    // is refused for its format alone.
    const Case cases[] = {
        {"png at the limit", blackPng(side, side), QSize(side, side)},
        {"png one pixel too wide", blackPng(side + 1, 1), QSize()},
        {"png one pixel too tall", blackPng(1, side + 1), QSize()},
        {"png without pixels", blackPng(0, 0), QSize()},
        {"png declaring 16000 x 16000", blackPng(16000, 16000), QSize()},
        {"png cut short", blackPng(8, 8).left(40), QSize()},
        {"small gif", onePixelGif(1, 1), QSize()},
        {"gif asking 16432 x 11308", onePixelGif(16432, 11308), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromLatin1(c.file.toBase64());
        QImage image;
        // The text is made before the measurement, so its own memory does not count. The image is
        // assigned through the capture and can still be examined afterwards.
        const long long rise = PeakMemory::riseMiB(
            [&] { image = converter.fromString(text).value<QImage>(); });
        EXPECT_EQ(image.isNull(), c.size.isEmpty());
        if (!c.size.isEmpty()) {
            EXPECT_EQ(image.size(), c.size);
        }
        // Refused before decoding: what a bomb asks for is never filled
        // (-1 where the system keeps no resettable mark).
        EXPECT_LT(rise, 16);
    }
}

TEST(RouteLocationConverter, BigEndianPointsOf21Bytes) {
    const RouteLocationConverter converter(typeOf("Location"));
    RoutePoint point;
    point.latitude = 60.25;
    point.longitude = -24.5;
    // Four different bytes, so that a wrong byte order shows in the hex text; a value such as 0
    // would look the same either way.
    point.timeOffset = 0x01020304;
    point.fixAndSatellites = 0xC7;
    const Location route{point};
    const QString text = converter.toString(QVariant(converter.type(), &route));
    // A point takes 8 + 8 + 4 + 1 = 21 bytes, and base64 turns each three bytes into four
    // characters: 7 * 4 = 28, without padding.
    EXPECT_EQ(text.size(), 28);
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    // The two doubles come first, latitude before longitude, then the time offset and the last
    // byte. The hex text fixes this order and the width of each field, which a round trip alone
    // would not.
    EXPECT_EQ(bytes.toHex(), QByteArray("404e200000000000"
                                        "c038800000000000"
                                        "01020304"
                                        "c7"));

    const Location back = RouteLocationConverter::stringToList(text);
    ASSERT_EQ(back.size(), 1);
    // 60.25 and -24.5 have exact binary forms, and the bytes are carried over unchanged, so the
    // doubles can be compared for equality.
    EXPECT_EQ(back[0].latitude, 60.25);
    EXPECT_EQ(back[0].longitude, -24.5);
    EXPECT_EQ(back[0].timeOffset, 0x01020304);
    EXPECT_EQ(back[0].fixAndSatellites, 0xC7);

    const QVariant read = converter.fromString(text);
    ASSERT_EQ(read.userType(), converter.type());
    EXPECT_EQ(static_cast<const Location*>(read.constData())->size(), 1);

    // 43 bytes: two points and one byte over.
    const QByteArray twoAndABit = bytes + bytes + QByteArray(1, 'x');
    EXPECT_EQ(RouteLocationConverter::stringToList(QString::fromLatin1(twoAndABit.toBase64()))
                  .size(),
              2);

    // The converter writes an empty route as an empty text that is not null, while the static
    // function gives a null one. Callers that leave out null texts would treat the two
    // differently.
    const Location empty;
    const QString emptyText = converter.toString(QVariant(converter.type(), &empty));
    EXPECT_TRUE(emptyText.isEmpty());
    EXPECT_FALSE(emptyText.isNull());
    EXPECT_TRUE(RouteLocationConverter::listToString(empty).isNull());
    EXPECT_EQ(RouteLocationConverter::listToString(route), text);
    EXPECT_TRUE(RouteLocationConverter::stringToList("").isEmpty());
}

// The reply's date-times and dates read as the library reads them, each
// text kept while a reply is read: after the reading too, until the next
// reply's reading begins or forget(); by value and kind (a clock time and
// an instant of one moment apart; a date beside them); the text without
// the white space around it. Nothing is kept outside a reading, for a text
// of no lawful form, or for another thread.
TEST(ReplyDateConverters, KeepTheTextsOfTheReplyLastRead) {
    namespace Texts = Corvid::ReplyTexts;
    const ReplyDateTimeConverter times;
    const ReplyDateConverter dates;
    EXPECT_EQ(times.type(), int(QMetaType::QDateTime));
    EXPECT_EQ(dates.type(), int(QMetaType::QDate));
    // The flag starts as false, so a read that never sets it is reported. The lambda reads through
    // the converter, which is also what keeps the text while a reading is open.
    const auto time = [&times](const char* text) {
        bool lawful = false;
        const QDateTime value = times.read(QLatin1String(text), &lawful).toDateTime();
        EXPECT_TRUE(lawful) << text;
        return value;
    };
    const auto date = [&dates](const char* text) {
        bool lawful = false;
        const QDate value = dates.read(QLatin1String(text), &lawful).toDate();
        EXPECT_TRUE(lawful) << text;
        return value;
    };
    // Kept texts outlast a reading, so anything left from earlier reads in this thread is dropped
    // first.
    Texts::forget();
    const QDateTime yearOne = time("0001-01-01T00:00:00");
    // A date-time without a zone is read as UTC, and the text with a Z further down therefore
    // gives an equal value.
    EXPECT_EQ(yearOne, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(Texts::sent(yearOne).isNull());

    QDateTime instant, clockTime;
    QDate day;
    {
        // The object's lifetime marks the reading: texts are kept from here to the closing brace,
        // and they can still be asked for after it.
        const Texts::Reading reading;
        EXPECT_EQ(time(" 0001-01-01T00:00:00\n"), yearOne);
        // 01:00 at an offset of one hour is midnight UTC, the same moment as the next text. The
        // two must still be told apart, or the second text would replace the first.
        instant = time("1970-01-01T01:00:00+01:00");
        clockTime = time("1970-01-01T00:00:00Z");
        ASSERT_EQ(instant.toMSecsSinceEpoch(), clockTime.toMSecsSinceEpoch());
        day = date("0001-01-01Z");
        bool lawful = true;
        EXPECT_FALSE(times.read(QStringLiteral("0001-13-01T00:00:00"), &lawful).toDateTime()
                         .isValid());
        EXPECT_FALSE(lawful);
    }
    EXPECT_EQ(Texts::sent(yearOne), QStringLiteral("0001-01-01T00:00:00"));
    EXPECT_EQ(Texts::sent(instant), QStringLiteral("1970-01-01T01:00:00+01:00"));
    EXPECT_EQ(Texts::sent(clockTime), QStringLiteral("1970-01-01T00:00:00Z"));
    EXPECT_EQ(Texts::sent(day), QStringLiteral("0001-01-01Z"));
    // These values were never read from the reply, so they have no text; an invalid date-time has
    // none either.
    EXPECT_TRUE(Texts::sent(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC)).isNull());
    EXPECT_TRUE(Texts::sent(QDate(1, 1, 2)).isNull());
    EXPECT_TRUE(Texts::sent(QDateTime()).isNull());
    // The kept texts belong to the thread that read them. The other thread sees none, and its own
    // reading of the same value with another text leaves this thread's text as it was. The join()
    // ends it before the locals it uses are touched again.
    std::thread([&] {
        EXPECT_TRUE(Texts::sent(yearOne).isNull());
        const Texts::Reading elsewhere;
        time("0001-01-01T00:00:00.000Z");
    }).join();
    EXPECT_EQ(Texts::sent(yearOne), QStringLiteral("0001-01-01T00:00:00"));

    // A reading within one is part of it.
    {
        // A new outermost reading drops the texts of the reply before, so the instant and the day
        // read there have none left afterwards.
        const Texts::Reading next;
        EXPECT_EQ(time("0001-01-01T00:00:00Z"), yearOne);
        {
            // Opening the inner reading must not drop the text read just before it, and closing it
            // must not end the outer one: the date-time read after its brace is still kept.
            const Texts::Reading within;
            date("2026-05-04");
        }
        time("2026-05-04T10:00:00Z");
    }
    // The value is equal to the one from the first reply, but the text is now the one with the Z,
    // as the last reply sent it.
    EXPECT_EQ(Texts::sent(yearOne), QStringLiteral("0001-01-01T00:00:00Z"));
    EXPECT_TRUE(Texts::sent(instant).isNull());
    EXPECT_TRUE(Texts::sent(day).isNull());
    EXPECT_EQ(Texts::sent(QDate(2026, 5, 4)), QStringLiteral("2026-05-04"));
    EXPECT_EQ(Texts::sent(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC)),
              QStringLiteral("2026-05-04T10:00:00Z"));
    Texts::forget();
    EXPECT_TRUE(Texts::sent(yearOne).isNull());
}

} // namespace ConvertersCases
