// Value converters: texts of the built-in types, the optional integer, and
// the enumeration and flags converters that the model makes.
#include "otransform/tests/fixture.h"
#include "otransform/valueconverter.h"

#include <QHash>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>

namespace {

using Transform::Nullable;
using Transform::ValueConverter;

// The converter that a model of the built-in value types holds for a type.
const ValueConverter& builtIn(int type) {
    // The model is built on the first call and kept for the rest of the process, so the converter
    // references handed out stay valid between tests.
    static Support::Schema* schema = [] {
        static Support::Schema s;
        s.build();
        return &s;
    }();
    // A caller knows the Qt type but not the index the model gave it, so indexes 1 to 13 are tried
    // in turn. 0x400 puts kind 4, a plain value, at bit 8, and the type id goes in the upper 32
    // bits. For bool, the match comes at index 1.
    for (quint64 index = 1; index <= 13; ++index) {
        const Transform::Descriptor d = (quint64(quint32(type)) << 32) | (index << 16) | 0x400;
        if (const ValueConverter* c = schema->types->converter(d))
            return *c;
    }
    // The function has to return a reference even when nothing matches. It records a failure and
    // hands back a static int converter, so the calling test fails without a null dereference.
    ADD_FAILURE() << "no built-in converter for " << type;
    static Transform::QVariantConverter<int, QMetaType::Int> none;
    return none;
}

// One value and the text it must be written as. The converter is found from the value's own type,
// so no type is stored here.
struct ToText {
    const char* label;
    QVariant value;
    QString text;
};

void PrintTo(const ToText& c, std::ostream* os) {
    *os << c.label;
}

class BuiltInToString : public ::testing::TestWithParam<ToText> {};

TEST_P(BuiltInToString, WritesTheText) {
    const ToText& c = GetParam();
    const QString text = builtIn(c.value.userType()).toString(c.value);
    EXPECT_EQ(text, c.text) << text.toStdString();
    // A null and an empty QString compare equal, so without this check the "null string" and
    // "empty string" cases would test the same thing.
    EXPECT_EQ(text.isNull(), c.text.isNull());
}

// Doubles keep 15 significant digits, so 123456789.123456789 ends as 123456789.123457. The int64
// case is -(2^53 + 1), which a double cannot hold, so a detour through double would change its
// last digit. The offset case moves 01:00 at +02:00 back two hours to 23:00 of the day before and
// ends in "+00:00", while the UTC value ends in "Z".
INSTANTIATE_TEST_SUITE_P(
    Texts, BuiltInToString,
    ::testing::Values(
        ToText{"bool", QVariant(true), "true"}, ToText{"int", QVariant(-12), "-12"},
        ToText{"uint", QVariant(4000000000u), "4000000000"},
        ToText{"int64", QVariant(qlonglong(-9007199254740993LL)), "-9007199254740993"},
        ToText{"uint64", QVariant(std::numeric_limits<qulonglong>::max()), "18446744073709551615"},
        ToText{"double", QVariant(72.5), "72.5"}, ToText{"double tenth", QVariant(0.1), "0.1"},
        ToText{"double exponent", QVariant(1e20), "1e+20"},
        ToText{"double third", QVariant(1.0 / 3), "0.333333333333333"},
        ToText{"double 15 digits", QVariant(123456789.123456789), "123456789.123457"},
        ToText{"char", QVariant(QChar('x')), "x"},
        ToText{"null string", QVariant(QString()), QString()},
        ToText{"empty string", QVariant(QString("")), QString("")},
        ToText{"string list", QVariant(QStringList{"one"}), "one"},
        ToText{"date", QVariant(QDate(2024, 2, 29)), "2024-02-29"},
        ToText{"time", QVariant(QTime(1, 2, 3, 4)), "01:02:03.004"},
        ToText{"date-time, a clock time",
               QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::UTC)),
               "2024-03-05T14:15:16.007Z"},
        ToText{"date-time, an instant with an offset",
               QVariant(QDateTime(QDate(2024, 3, 5), QTime(1, 0, 0), Qt::OffsetFromUTC, 7200)),
               "2024-03-04T23:00:00.000+00:00"}));

// One text and the value it must be read as. The type is given on its own, because the text "5"
// could be meant for an int, a double or a QChar.
struct FromText {
    const char* label;
    int type;
    QString text;
    QVariant value;
};

void PrintTo(const FromText& c, std::ostream* os) {
    *os << c.label;
}

class BuiltInFromString : public ::testing::TestWithParam<FromText> {};

TEST_P(BuiltInFromString, ReadsTheValue) {
    const FromText& c = GetParam();
    const QVariant value = builtIn(c.type).fromString(c.text);
    // QVariant can convert between types when it compares, so equal values alone would not prove
    // that the converter returned the requested type.
    EXPECT_EQ(value.userType(), c.type);
    EXPECT_EQ(value, c.value) << value.toString().toStdString();
}

// Texts that cannot be read give the default of the type. 4294967297 is 2^32 + 1, which would turn
// into 1 if it were cut to 32 bits, so the expected 0 shows that the range is checked. The
// date-time 16:15:15.5 at +02:00 is compared with 14:15:15.500 in UTC, the same instant.
INSTANTIATE_TEST_SUITE_P(
    Texts, BuiltInFromString,
    ::testing::Values(
        FromText{"bool false", QMetaType::Bool, "false", QVariant(false)},
        FromText{"bool upper", QMetaType::Bool, "TRUE", QVariant(false)},
        FromText{"bool other", QMetaType::Bool, "yes", QVariant(false)},
        FromText{"int", QMetaType::Int, "-12", QVariant(-12)},
        FromText{"int blanks", QMetaType::Int, " 12 ", QVariant(12)},
        FromText{"int junk", QMetaType::Int, "12abc", QVariant(0)},
        FromText{"int out of range", QMetaType::Int, "2147483648", QVariant(0)},
        FromText{"int far out of range", QMetaType::Int, "4294967297", QVariant(0)},
        FromText{"int below range", QMetaType::Int, "-2147483649", QVariant(0)},
        FromText{"uint", QMetaType::UInt, "4000000000", QVariant(4000000000u)},
        FromText{"uint out of range", QMetaType::UInt, "4294967297", QVariant(0u)},
        FromText{"uint negative", QMetaType::UInt, "-1", QVariant(0u)},
        FromText{"int64", QMetaType::LongLong, "-9007199254740993",
                 QVariant(qlonglong(-9007199254740993LL))},
        FromText{"double", QMetaType::Double, "72.5", QVariant(72.5)},
        FromText{"double junk", QMetaType::Double, "abc", QVariant(0.0)},
        FromText{"string", QMetaType::QString, "text", QVariant(QString("text"))},
        FromText{"char", QMetaType::QChar, "\u00e9", QVariant(QChar(0x00e9))},
        FromText{"char digit", QMetaType::QChar, "5", QVariant(QChar('5'))},
        FromText{"char empty", QMetaType::QChar, "", QVariant(QChar())},
        FromText{"date", QMetaType::QDate, "2024-02-29", QVariant(QDate(2024, 2, 29))},
        FromText{"date junk", QMetaType::QDate, "29.2.2024", QVariant(QDate())},
        FromText{"time", QMetaType::QTime, "01:02:03.004", QVariant(QTime(1, 2, 3, 4))},
        FromText{"date-time", QMetaType::QDateTime, "2024-03-05T14:15:16.007Z",
                 QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::UTC))},
        FromText{"date-time without milliseconds", QMetaType::QDateTime, "2024-03-05T14:15:15Z",
                 QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 15), Qt::UTC))},
        FromText{"date-time of another zone", QMetaType::QDateTime,
                 " 2024-03-05T16:15:15.5+02:00\n",
                 QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 15, 500), Qt::UTC))},
        FromText{"date with a zone", QMetaType::QDate, "2024-02-29+02:00",
                 QVariant(QDate(2024, 2, 29))},
        FromText{"date with junk after it", QMetaType::QDate, "2024-02-29junk", QVariant(QDate())},
        FromText{"time without a fraction", QMetaType::QTime, " 01:02:03Z ",
                 QVariant(QTime(1, 2, 3))}));

// Every built-in type with lexical forms of XML Schema reads them with the
// white space around them collapsed, and says which texts are none: those
// read as the default value, as fromString gives them. The empty text is
// lawful (the default), and so is one of white space alone.
TEST(BuiltInRead, TellsTheLawfulFormsOfEachType) {
    // The table pairs each text with its value, or with an invalid QVariant where the text is
    // unlawful. Integers are tested at both ends of their range: 2147483647 is read, while
    // 2147483648 is refused and gives 0. Doubles differ here, as 1e400 is lawful and becomes
    // infinity, and 1e-400 becomes 0.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        int type;
        const char* text;
        QVariant value; // invalid: unlawful, read as the default
    } cases[] = {
        {QMetaType::Bool, "true", true},
        {QMetaType::Bool, " false\n", false},
        {QMetaType::Bool, "\t1\r\n", true},
        {QMetaType::Bool, "0", false},
        {QMetaType::Bool, "", false},
        {QMetaType::Bool, "   ", false},
        {QMetaType::Bool, "FALSE", {}},
        {QMetaType::Bool, "True", {}},
        {QMetaType::Bool, "yes", {}},
        {QMetaType::Bool, "00", {}},
        {QMetaType::Bool, "t rue", {}},
        {QMetaType::Int, " -12 ", -12},
        {QMetaType::Int, "+0042", 42},
        {QMetaType::Int, "-0", 0},
        {QMetaType::Int, "2147483647", 2147483647},
        {QMetaType::Int, "-2147483648", std::numeric_limits<int>::min()},
        {QMetaType::Int, "", 0},
        {QMetaType::Int, "2147483648", {}},
        {QMetaType::Int, "-2147483649", {}},
        {QMetaType::Int, "1E3", {}},
        {QMetaType::Int, "21.0", {}},
        {QMetaType::Int, "12abc", {}},
        {QMetaType::Int, "1 2", {}},
        {QMetaType::Int, "--1", {}},
        {QMetaType::Int, "-", {}},
        {QMetaType::Int, "0x1F", {}},
        {QMetaType::Int, "\u0661", {}}, // an Arabic-Indic one
        {QMetaType::UInt, "4294967295", 4294967295u},
        {QMetaType::UInt, "-0", 0u},
        {QMetaType::UInt, "-1", {}},
        {QMetaType::UInt, "4294967296", {}},
        {QMetaType::LongLong, "-9223372036854775808", std::numeric_limits<qlonglong>::min()},
        {QMetaType::LongLong, "9223372036854775808", {}},
        {QMetaType::LongLong, "1e3", {}},
        {QMetaType::ULongLong, "18446744073709551615", std::numeric_limits<qulonglong>::max()},
        {QMetaType::ULongLong, "18446744073709551616", {}},
        {QMetaType::ULongLong, "+1", 1ull},
        {QMetaType::Double, "1.5", 1.5},
        {QMetaType::Double, " -0 ", -0.0},
        {QMetaType::Double, "1e3", 1000.0},
        {QMetaType::Double, "+1.5E-2", 0.015},
        {QMetaType::Double, ".5", 0.5},
        {QMetaType::Double, "5.", 5.0},
        {QMetaType::Double, "007", 7.0},
        {QMetaType::Double, "INF", infinity},
        {QMetaType::Double, "+INF", infinity},
        {QMetaType::Double, "-INF", -infinity},
        {QMetaType::Double, "1e400", infinity},
        {QMetaType::Double, "-1e400", -infinity},
        {QMetaType::Double, "1e-400", 0.0},
        {QMetaType::Double, "4.9e-324", 4.9e-324},
        {QMetaType::Double, "", 0.0},
        {QMetaType::Double, "1,5", {}},
        {QMetaType::Double, "abc", {}},
        {QMetaType::Double, "1.5.2", {}},
        {QMetaType::Double, "1e", {}},
        {QMetaType::Double, "e3", {}},
        {QMetaType::Double, ".", {}},
        {QMetaType::Double, "1e+", {}},
        {QMetaType::Double, "Infinity", {}},
        {QMetaType::Double, "nan(1)", {}},
        {QMetaType::Double, "0x1p3", {}},
        {QMetaType::Double, "1 000", {}},
        {QMetaType::QDate, " 2024-02-29 ", QDate(2024, 2, 29)},
        {QMetaType::QDate, "", QDate()},
        {QMetaType::QDate, "2023-02-29", {}},
        {QMetaType::QTime, "01:02:03", QTime(1, 2, 3)},
        {QMetaType::QTime, "1:02:03", {}},
        {QMetaType::QDateTime, "junk", {}},
        {QMetaType::QString, " any text ", QString(" any text ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(QMetaType::typeName(c.type)) + " \"" + c.text + "\"");
        // The table holds UTF-8, which matters for the Arabic-Indic digit: it must arrive as that
        // one character to show that it is refused.
        const QString text = QString::fromUtf8(c.text);
        const ValueConverter& converter = builtIn(c.type);
        // Starts as the opposite of the expected answer, so a read() that forgets to set the flag
        // fails in either direction.
        bool lawful = !c.value.isValid();
        const QVariant read = converter.read(text, &lawful);
        EXPECT_EQ(lawful, c.value.isValid());
        EXPECT_EQ(read.userType(), c.type);
        // An unlawful text must still give a value of the requested type. QVariant(type, nullptr)
        // makes the default one, such as 0 for int or a null QDate.
        const QVariant expected = c.value.isValid() ? c.value : QVariant(c.type, nullptr);
        EXPECT_EQ(read, expected) << read.toString().toStdString();
        EXPECT_EQ(converter.fromString(text), read);
        // -0.0 and 0.0 compare equal, so the sign bit is compared separately. It is what tells
        // whether " -0 " kept its minus.
        if (c.type == QMetaType::Double) {
            EXPECT_EQ(std::signbit(read.toDouble()), std::signbit(expected.toDouble()));
        }
    }
    // NaN is not equal even to itself, so it cannot go through the comparison in the table and is
    // checked with isnan.
    bool lawful = false;
    EXPECT_TRUE(std::isnan(builtIn(QMetaType::Double).read(" NaN ", &lawful).toDouble()));
    EXPECT_TRUE(lawful);
    // The texts the program writes for them read back.
    for (const double value : {infinity, -infinity, std::nan("")}) {
        const ValueConverter& converter = builtIn(QMetaType::Double);
        const QString text = converter.toString(QVariant(value));
        const QVariant read = converter.read(text, &lawful);
        EXPECT_TRUE(lawful) << text.toStdString();
        // The second half of the condition is for NaN, for which == is false even when the text
        // was read back correctly.
        EXPECT_TRUE(read.toDouble() == value || (std::isnan(value) && std::isnan(read.toDouble())))
            << text.toStdString();
    }
}

// Doubles are written as QString::number(value, 'g', 15) writes them: the
// quick path must agree with it on every value, the awkward ones first
// (negative zero, both sides of the exponent form, 15 and 16 digits, exact
// halves at the 16th digit, subnormal numbers, the extremes), then a seeded
// sweep over random bit patterns and the short decimals the service gets.
TEST(DoubleText, WritesWhatQtWritesWith15Digits) {
    const double awkward[] = {0.0, -0.0, 1.0, 0.1, 0.3, 2.5, 1e-4, 0.0001234, 1e-5,
                              99999.5, 1e14, 1e15, 1e16, 999999999999999.0,
                              999999999999999.5, 123456789012345.0, 1234567890123455.0,
                              1234567890123445.0, 17284242887701250.0, 0.1 + 0.2,
                              1e21, 1e-300, 5e-324, 4.5745620977513946e-311,
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (const double value : awkward) {
        // Each value is also tried with its sign turned, so the table needs to list just one sign
        // of each magnitude.
        for (const double signedValue : {value, -value})
            EXPECT_EQ(Transform::doubleText(signedValue), QString::number(signedValue, 'g', 15))
                << signedValue;
    }
    // The fixed seed gives the same sequence on each run, so a difference found once can be found
    // again.
    std::mt19937_64 random(121);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    int differences = 0;
    // Up to 200000 rounds with five values each make a million comparisons. The limit is checked
    // between rounds, so a round that starts with 9 differences can still report five more and end
    // with 14.
    for (int i = 0; i < 200000 && differences < 10; ++i) {
        const std::uint64_t bits = random();
        double pattern = 0;
        // Copying the bits turns a random 64-bit number into whatever double has that pattern,
        // which can be a NaN, an infinity or a subnormal number.
        std::memcpy(&pattern, &bits, sizeof pattern);
        // After the raw pattern come a number between -1000 and 1000, one rounded to two decimals,
        // and such a number scaled by a power of ten from -30 to 29. The remainder is cast to int
        // before 30 is taken off, since unsigned arithmetic would wrap below zero. The last value
        // is a 54-bit integer divided by 10, so it reaches about 1.8e15 and crosses 1e15, where
        // 15-digit output changes to the exponent form.
        const double values[] = {pattern, uniform(random), std::round(uniform(random) * 100) / 100,
                                 std::round(uniform(random) * 100) / 100 *
                                     std::pow(10.0, int(random() % 60) - 30),
                                 double(std::int64_t(random() >> 10)) / 10};
        for (const double value : values) {
            const QString expected = QString::number(value, 'g', 15);
            if (Transform::doubleText(value) != expected) {
                ADD_FAILURE() << qPrintable(expected) << " written as "
                              << qPrintable(Transform::doubleText(value));
                ++differences;
            }
        }
    }
}

// Runs `check` with the local zone set to UTC, then to a zone with daylight
// saving, where one clock hour in spring does not exist and one in autumn
// comes twice.
template <typename Check>
void inEachLocalZone(Check check) {
    // UTC has to stay first in the list, because the test of the plain form collects its expected
    // values from Qt during the first run.
    Support::inEachLocalZone({"UTC", "Europe/Berlin"}, [&check](const char* zone) {
        SCOPED_TRACE(zone);
        check();
    });
}

// The program's own form is written as Qt's toString does with the plain
// format, and read as the clock time that Qt's fromString reads where the
// local zone is UTC: in a zone with daylight saving too, where Qt would
// refuse or move the hour the zone skips, and as a UTC-spec value. A value
// of a local time, an offset or a zone is written as the instant it holds,
// and read back as that instant.
TEST(DateTimeText, WritesAndReadsThePlainFormAsQtDoes) {
    // Filled in the first zone, UTC, where Qt reads every clock time.
    QHash<QString, QDateTime> qtRead;
    // The hash is declared outside the lambda and captured by reference, so what the UTC run
    // stores is still there for the Berlin run.
    inEachLocalZone([&qtRead] {
        // In Berlin, 02:30 on 31 March 2024 does not exist and 02:30 on 27 October 2024 comes
        // twice. The texts around them touch the edges of the skipped hour, and the rest are
        // impossible dates or times and small departures from the format.
        const QString texts[] = {
            "2024-03-05T14:15:16.007Z", "1999-12-31T23:59:59.999Z", "2024-02-29T00:00:00.000Z",
            "2023-02-29T00:00:00.000Z", "2024-03-31T02:30:00.000Z", "2024-10-27T02:30:00.000Z",
            "2024-03-31T01:59:59.999Z", "2024-03-31T03:00:00.000Z", "2024-13-01T00:00:00.000Z",
            "2024-01-01T23:60:00.000Z", "0999-01-01T00:00:00.000Z", "2024-01-01 00:00:00.000Z",
            "2024-01-01T00:00:00.000z", "2024-01-01T00:00:00,000Z", "2024-0a-01T00:00:00.000Z",
            ""};
        for (const QString& text : texts) {
            // Each text is read by Qt just once, in UTC. Reading it again in Berlin would replace
            // the expected value with one shaped by daylight saving.
            if (!qtRead.contains(text)) {
                // Qt gives a local time for this format, so its date and time are put into a new
                // value with the UTC spec. A text that Qt refuses is stored as an invalid
                // QDateTime, which dateTimeFromText must match.
                const QDateTime utc = QDateTime::fromString(text, Transform::dateTimeFormat());
                qtRead.insert(text, utc.isValid() ? QDateTime(utc.date(), utc.time(), Qt::UTC)
                                                  : QDateTime());
            }
            const QDateTime expected = qtRead.value(text);
            const QDateTime read = Transform::dateTimeFromText(text);
            EXPECT_EQ(read.isValid(), expected.isValid()) << qPrintable(text);
            EXPECT_EQ(read, expected) << qPrintable(text);
            // Equality of two date-times compares the instants, so the date, the time and the spec
            // are checked one by one as well.
            EXPECT_EQ(read.date(), expected.date()) << qPrintable(text);
            EXPECT_EQ(read.time(), expected.time()) << qPrintable(text);
            EXPECT_EQ(read.timeSpec(), expected.timeSpec()) << qPrintable(text);
            if (expected.isValid()) {
                EXPECT_EQ(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch())
                    << qPrintable(text);
                EXPECT_EQ(Transform::dateTimeText(read), text);
            }
        }
        // Besides the three specs, the list holds the skipped and the repeated hour as local
        // times, years on both sides of the four-digit range, an invalid value, and a date given
        // with an invalid time.
        const QDateTime values[] = {
            QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::LocalTime),
            QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::UTC),
            QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::OffsetFromUTC, 3600),
            QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime),
            QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::LocalTime),
            QDateTime(QDate(999, 1, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
            QDateTime(), QDateTime(QDate(2024, 1, 1), QTime(), Qt::LocalTime)};
        for (const QDateTime& value : values) {
            SCOPED_TRACE(qPrintable(value.toString(Qt::ISODateWithMs)));
            // A value of another spec than UTC names an instant: its time
            // in UTC with an offset.
            const bool instant = value.isValid() && value.timeSpec() != Qt::UTC;
            // The expected text of an instant is its UTC time in the plain format, with the final
            // "Z" cut off by chopped(1) and "+00:00" put in its place. 14:15:16.007 at an offset
            // of 3600 seconds becomes 2024-03-05T13:15:16.007+00:00. Values in UTC and invalid
            // ones take Qt's text as it is.
            const QString text =
                instant ? value.toUTC().toString(Transform::dateTimeFormat()).chopped(1) +
                              QStringLiteral("+00:00")
                        : value.toString(Transform::dateTimeFormat());
            EXPECT_EQ(Transform::dateTimeText(value), text);
            if (!value.isValid())
                continue;
            // Read back, it is what was written, and writes as it did.
            const QDateTime back = Transform::dateTimeFromText(text);
            EXPECT_EQ(back, value);
            // The comparison before this one holds for two equal instants whatever their specs, so
            // this line checks that a clock time comes back as UTC and an instant as something
            // else.
            EXPECT_EQ(back.timeSpec() == Qt::UTC, !instant);
            EXPECT_EQ(Transform::dateTimeText(back), text);
        }
    });
}

// One date-time text with the plain form that means the same. The plain form is itself a text and
// is read by the same function, so the two results can be compared part by part.
struct SchemaForm {
    const char* what;
    const char* text;
    // The library's own form that the text reads as; null: no lawful form.
    const char* plain;
};

// Every lexical form of a date-time reads as the library's own form of the
// same clock time or instant: fractions of any length (cut to
// milliseconds), no zone or "Z" (the clock time written), an offset (the
// instant named, in UTC, across a day, a month or a year where it takes
// the time there), white space around it. What no form allows reads as
// invalid.
TEST(DateTimeText, ReadsEveryLawfulFormAsTheClockTimeOfThePlainForm) {
    // Longer fractions are cut and not rounded, so .99999 becomes .999. An offset is taken off to
    // reach UTC: 08:45:16 at -05:30 becomes 14:15:16, and 01:30 on 1 March at +02:00 becomes 23:30
    // on 29 February. 24:00:00 is midnight of the next day, but only with zero minutes, seconds
    // and fraction. Offsets are lawful up to 14:00 either way, so +14:01 is refused.
    const SchemaForm forms[] = {
        {"plain", "2024-03-05T14:15:16.007Z", "2024-03-05T14:15:16.007Z"},
        {"no fraction", "2024-03-05T14:15:16Z", "2024-03-05T14:15:16.000Z"},
        {"1 digit", "2024-03-05T14:15:16.5Z", "2024-03-05T14:15:16.500Z"},
        {"2 digits", "2024-03-05T14:15:16.25Z", "2024-03-05T14:15:16.250Z"},
        {"4 digits", "2024-03-05T14:15:16.0071Z", "2024-03-05T14:15:16.007Z"},
        {"5 digits", "2024-03-05T14:15:16.99999Z", "2024-03-05T14:15:16.999Z"},
        {"6 digits", "2024-03-05T14:15:16.007000Z", "2024-03-05T14:15:16.007Z"},
        {"7 digits", "2024-03-05T14:15:16.0070000Z", "2024-03-05T14:15:16.007Z"},
        {"8 digits", "2024-03-05T14:15:16.12345678Z", "2024-03-05T14:15:16.123Z"},
        {"9 digits", "2024-03-05T14:15:16.000000001Z", "2024-03-05T14:15:16.000Z"},
        {"no zone", "2024-03-05T14:15:16.007", "2024-03-05T14:15:16.007Z"},
        {"+00:00", "2024-03-05T14:15:16+00:00", "2024-03-05T14:15:16.000+00:00"},
        {"-00:00", "2024-03-05T14:15:16-00:00", "2024-03-05T14:15:16.000+00:00"},
        {"+02:00", "2024-03-05T16:15:16.007+02:00", "2024-03-05T14:15:16.007+00:00"},
        {"-05:30", "2024-03-05T08:45:16-05:30", "2024-03-05T14:15:16.000+00:00"},
        {"+14:00", "2024-03-06T04:15:16+14:00", "2024-03-05T14:15:16.000+00:00"},
        {"-14:00", "2024-03-05T00:15:16-14:00", "2024-03-05T14:15:16.000+00:00"},
        {"back into a leap day", "2024-03-01T01:30:00+02:00", "2024-02-29T23:30:00.000+00:00"},
        {"on into a new year", "2023-12-31T22:30:00.5-03:00", "2024-01-01T01:30:00.500+00:00"},
        {"back out of a year", "2024-01-01T00:00:00+00:01", "2023-12-31T23:59:00.000+00:00"},
        {"the end of a day", "2024-02-28T24:00:00Z", "2024-02-29T00:00:00.000Z"},
        {"the end of a day, zeros after it", "2024-12-31T24:00:00.000000",
         "2025-01-01T00:00:00.000Z"},
        {"the end of a day elsewhere", "2024-03-05T24:00:00+02:00",
         "2024-03-05T22:00:00.000+00:00"},
        {"white space around", " \t\r\n2024-03-05T14:15:16Z\n  ", "2024-03-05T14:15:16.000Z"},
        {"a year before 1000", "0999-01-01T00:00:00Z", "0999-01-01T00:00:00.000Z"},
        {"invalid day", "2023-02-29T00:00:00Z", nullptr},
        {"month 13", "2024-13-01T00:00:00Z", nullptr},
        {"hour 25", "2024-01-01T25:00:00Z", nullptr},
        {"hour 24 with minutes", "2024-01-01T24:01:00Z", nullptr},
        {"hour 24 with a fraction", "2024-01-01T24:00:00.001Z", nullptr},
        {"minute 60", "2024-01-01T23:60:00Z", nullptr},
        {"second 60", "2024-01-01T23:59:60Z", nullptr},
        {"zone beyond 14 hours", "2024-01-01T00:00:00+14:01", nullptr},
        {"zone of 15 hours", "2024-01-01T00:00:00-15:00", nullptr},
        {"zone minute 60", "2024-01-01T00:00:00+01:60", nullptr},
        {"zone without colon", "2024-01-01T00:00:00+0100", nullptr},
        {"zone of one digit", "2024-01-01T00:00:00+1:00", nullptr},
        {"dot without digits", "2024-01-01T00:00:00.Z", nullptr},
        {"comma fraction", "2024-01-01T00:00:00,5Z", nullptr},
        {"no seconds", "2024-01-01T00:00Z", nullptr},
        {"date only", "2024-01-01", nullptr},
        {"small t", "2024-01-01t00:00:00Z", nullptr},
        {"small z", "2024-01-01T00:00:00z", nullptr},
        {"space inside", "2024-01-01T 00:00:00Z", nullptr},
        {"space for T", "2024-01-01 00:00:00Z", nullptr},
        {"two zones", "2024-01-01T00:00:00Z+01:00", nullptr},
        {"junk after", "2024-01-01T00:00:00Zjunk", nullptr},
        {"year of 3 digits", "999-01-01T00:00:00Z", nullptr},
        {"year 0", "0000-01-01T00:00:00Z", nullptr},
        {"a longer year with a leading zero", "02024-01-01T00:00:00Z", nullptr},
        {"a plus before the year", "+2024-01-01T00:00:00Z", nullptr},
        {"month of one digit", "2024-1-01T00:00:00Z", nullptr},
        {"digits of another script", "\u0662024-01-01T00:00:00Z", nullptr},
        {"empty", "", nullptr},
        {"only white space", " \n ", nullptr},
    };
    // All forms are read in both zones, since neither a clock time nor an instant may depend on
    // the local zone of the process.
    inEachLocalZone([&forms] {
        for (const SchemaForm& form : forms) {
            SCOPED_TRACE(form.what);
            const QDateTime read = Transform::dateTimeFromText(QString::fromUtf8(form.text));
            // An unlawful text has to give an invalid value, and there is no plain form to compare
            // it with.
            if (!form.plain) {
                EXPECT_FALSE(read.isValid()) << qPrintable(read.toString(Qt::ISODateWithMs));
                continue;
            }
            const QDateTime plain = Transform::dateTimeFromText(form.plain);
            // Two invalid values would compare equal, so a plain form that cannot be read has to
            // stop the test here and not let the comparisons pass.
            ASSERT_TRUE(plain.isValid());
            EXPECT_EQ(read, plain);
            EXPECT_EQ(read.date(), plain.date());
            EXPECT_EQ(read.time(), plain.time());
            // An offset names an instant, kept as one; "Z" or no zone a
            // clock time.
            const bool instant = QByteArray(form.plain).endsWith("+00:00");
            // The time spec is what keeps the two meanings apart after reading: Qt::TimeZone marks
            // an instant and Qt::UTC a clock time. Both have offset 0, so the offset could not
            // tell them apart.
            EXPECT_EQ(read.timeSpec(), instant ? Qt::TimeZone : Qt::UTC);
            EXPECT_EQ(read.offsetFromUtc(), 0);
            // The library writes its own form, whatever form it read.
            EXPECT_EQ(Transform::dateTimeText(read), form.plain);
        }
        // A year of five digits is lawful too.
        EXPECT_EQ(Transform::dateTimeFromText("12024-05-06T07:08:09Z").date(),
                  QDate(12024, 5, 6));
    });
}

// A zone after the date has to be well formed and within 14 hours, but it does not move the day:
// 2024-02-29+14:00 is still 29 February. With +14:30 the whole text is unlawful.
TEST(DateText, ReadsEveryLawfulFormAsTheDayNamed) {
    const struct {
        const char* what;
        const char* text;
        QDate day; // invalid: no lawful form
    } forms[] = {
        {"plain", "2024-02-29", QDate(2024, 2, 29)},
        {"Z", "2024-02-29Z", QDate(2024, 2, 29)},
        {"ahead", "2024-02-29+14:00", QDate(2024, 2, 29)},
        {"behind", "2024-02-29-11:30", QDate(2024, 2, 29)},
        {"white space around", "\n 2024-02-29Z\t", QDate(2024, 2, 29)},
        {"a year before 1000", "0999-12-31", QDate(999, 12, 31)},
        {"invalid day", "2023-02-29", QDate()},
        {"zone beyond 14 hours", "2024-02-29+14:30", QDate()},
        {"a time after it", "2024-02-29T00:00:00", QDate()},
        {"junk after it", "2024-02-29x", QDate()},
        {"day of one digit", "2024-02-9", QDate()},
        {"other order", "29.02.2024", QDate()},
        {"space inside", "2024-02 -29", QDate()},
        {"empty", "", QDate()},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        EXPECT_EQ(Transform::dateFromText(form.text), form.day);
    }
}

// As with dates, a zone is checked and then left out of the result, so 23:02:03.5+02:00 stays
// 23:02:03.500. The fraction .0049999 is cut to 4 milliseconds. 24:00:00 reads as 00:00, because a
// time alone has no next day to move to, while 24:00:01 is refused.
TEST(TimeText, ReadsEveryLawfulFormAsTheTimeNamed) {
    const struct {
        const char* what;
        const char* text;
        QTime time; // invalid: no lawful form
    } forms[] = {
        {"plain", "01:02:03.004", QTime(1, 2, 3, 4)},
        {"no fraction", "01:02:03", QTime(1, 2, 3)},
        {"7 digits", "01:02:03.0049999", QTime(1, 2, 3, 4)},
        {"Z", "01:02:03Z", QTime(1, 2, 3)},
        {"a zone", "23:02:03.5+02:00", QTime(23, 2, 3, 500)},
        {"the end of a day", "24:00:00", QTime(0, 0)},
        {"white space around", " 01:02:03 ", QTime(1, 2, 3)},
        {"hour 24 with seconds", "24:00:01", QTime()},
        {"no seconds", "01:02", QTime()},
        {"hour of one digit", "1:02:03", QTime()},
        {"zone beyond 14 hours", "01:02:03-14:01", QTime()},
        {"empty", "", QTime()},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        EXPECT_EQ(Transform::timeFromText(form.text), form.time);
    }
}

// Goes through the converter in the model and not through the text functions directly, so it also
// shows that the model's converter uses the same form. The UTC spec and the 250 milliseconds both
// have to survive the way back.
TEST(DateTimeConverter, KeepsTheClockTimeOfAnyTimeSpec) {
    const QDateTime utc(QDate(2024, 7, 1), QTime(6, 30, 0, 250), Qt::UTC);
    EXPECT_EQ(builtIn(QMetaType::QDateTime).toString(utc), "2024-07-01T06:30:00.250Z");
    const QDateTime back =
        builtIn(QMetaType::QDateTime).fromString("2024-07-01T06:30:00.250Z").toDateTime();
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
    EXPECT_EQ(back.time(), QTime(6, 30, 0, 250));
}

// Tests the optional integer, whose absent state is separate from a present 0. SetUp() has to run
// first, because the helpers look the type up by name and the name is known to Qt only once the
// built-in model exists.
class NullableIntConverter : public ::testing::Test {
protected:
    // Registers "Nullable<int>" with the built-in types.
    void SetUp() override { builtIn(QMetaType::Int); }
    const ValueConverter& converter() { return builtIn(QMetaType::type("Nullable<int>")); }
    // The variant is made from the type id and an address. It copies the Nullable, so a temporary
    // can be passed in.
    QVariant nullable(const Nullable<int>& n) {
        return QVariant(QMetaType::type("Nullable<int>"), &n);
    }
};

TEST_F(NullableIntConverter, AbsentIsTheNullText) {
    // The converter reports the type of the value inside, int, and not the id of Nullable<int>
    // under which it is found.
    EXPECT_EQ(converter().type(), QMetaType::Int);
    EXPECT_TRUE(converter().toString(nullable(Nullable<int>())).isNull());
    // An invalid QVariant counts as absent too and gives the same null text as an empty Nullable.
    EXPECT_TRUE(converter().toString(QVariant()).isNull());
    EXPECT_EQ(converter().toString(nullable(Nullable<int>(-7))), "-7");
}

// A text of no lawful form is a present 0, and unlawful.
TEST_F(NullableIntConverter, ReadsEmptyAsAbsentAndJunkAsZero) {
    // Blank text gives an absent value and is lawful. "0" and "abc" both give a present 0, so the
    // lawful flag is what tells them apart. 4294967297 would become 1 if it were cut to 32 bits,
    // but it has to read as 0 and be unlawful.
    const struct {
        const char* text;
        bool present;
        int value;
        bool lawful;
    } cases[] = {{"", false, 0, true},         {" \t", false, 0, true},
                 {" 12 ", true, 12, true},     {"0", true, 0, true},
                 {"abc", true, 0, false},      {"1E3", true, 0, false},
                 {"2147483648", true, 0, false}, {"4294967297", true, 0, false}};
    for (const auto& c : cases) {
        bool lawful = !c.lawful;
        const QVariant v = converter().read(QString::fromLatin1(c.text), &lawful);
        EXPECT_EQ(lawful, c.lawful) << c.text;
        // The results of read() and fromString() are compared through their texts, which tell an
        // absent value (null) from a present 0 ("0").
        EXPECT_EQ(converter().toString(converter().fromString(QString::fromLatin1(c.text))),
                  converter().toString(v))
            << c.text;
        // The cast below is valid only if the variant really holds a Nullable<int>, so another
        // type ends the test here.
        ASSERT_EQ(v.userType(), QMetaType::type("Nullable<int>")) << c.text;
        const auto* n = static_cast<const Nullable<int>*>(v.constData());
        EXPECT_EQ(!n->isNull(), c.present) << c.text;
        // value() is dereferenced for present values alone, since an absent one has no integer to
        // look at.
        if (c.present) {
            EXPECT_EQ(*n->value(), c.value) << c.text;
        }
    }
}

// second starts as a copy of first and is then given another value. first must still read 5, so
// the two cannot share one stored integer.
TEST_F(NullableIntConverter, CopiesOwnTheirValue) {
    QVariant first = nullable(Nullable<int>(5));
    QVariant second = first;
    second = nullable(Nullable<int>(6));
    EXPECT_EQ(converter().toString(first), "5");
    EXPECT_EQ(converter().toString(second), "6");
}

// Takes its converters from properties of Fixture::Message, so these are the ones that the model
// made from the class's enumerations.
class EnumAndFlags : public ::testing::Test {
protected:
    const ValueConverter& converterOf(const char* property) {
        // Follows the path a caller of the library takes: class name to descriptor, descriptor to
        // entry, entry to property, and the property's type to its converter. The name passed in
        // has to be a property of Message.
        const Transform::MetaClass* entry =
            Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
        const Transform::MetaProperty* p = entry->property(QString::fromLatin1(property));
        return *Fixture::types().converter(p->type());
    }
};

// A key, white space around it collapsed, reads as that key; the blank
// text is the absent value -1, written as nothing; any other text (another
// letter case, a key the enumeration lacks, a number) is unlawful and reads
// as -1 too, never as the first key.
TEST_F(EnumAndFlags, EnumerationsReadTheirKeysOnly) {
    const ValueConverter& kind = converterOf("kind");
    EXPECT_EQ(kind.toString(QVariant(int(Fixture::Message::Run))), "Run");
    // No key has the value 3, so the text is null. The absent value gives a null text as well.
    EXPECT_TRUE(kind.toString(QVariant(3)).isNull());
    EXPECT_TRUE(kind.toString(QVariant(Transform::absentEnumValue)).isNull());
    // A lawful blank and an unlawful text both give -1, so a caller needs the flag to tell them
    // apart. Only the ends are trimmed, which is why "Ri de" fails, and the no-break space in the
    // last case does not count as white space to be trimmed.
    const struct {
        const char* text;
        int value;
        bool lawful;
    } cases[] = {
        {"Ride", Fixture::Message::Ride, true},
        {" Ride\n", Fixture::Message::Ride, true},
        {"\tUnknown ", Fixture::Message::Unknown, true},
        {"", -1, true},
        {" \r\n", -1, true},
        {"ride", -1, false},
        {"RIDE", -1, false},
        {"Nope", -1, false},
        {"Ri de", -1, false},
        {"2", -1, false},
        {"Run,Ride", -1, false},
        {"\xc2\xa0Ride", -1, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        bool lawful = !c.lawful;
        EXPECT_EQ(kind.read(text, &lawful), QVariant(c.value)) << c.text;
        EXPECT_EQ(lawful, c.lawful) << c.text;
        // fromString() has no flag to set, but it must give the same value as read(), including -1
        // for unlawful texts.
        EXPECT_EQ(kind.fromString(text), QVariant(c.value)) << c.text;
    }
}

// AB covers the bits of both A (1) and B (2), so the value 1 is written as "A,AB" and the value 2
// as "B,AB". A value with no bits set gives the null text.
TEST_F(EnumAndFlags, FlagsNameEveryKeySharingABit) {
    const ValueConverter& options = converterOf("options");
    EXPECT_EQ(options.toString(QVariant(1)), "A,AB");
    EXPECT_EQ(options.toString(QVariant(2)), "B,AB");
    EXPECT_TRUE(options.toString(QVariant(0)).isNull());
    // The keys are split at the comma and their bits joined, so "A,B" gives 1 | 2 = 3. The parts
    // are not trimmed: in "A, B" the second part is " B", which matches no key and adds nothing,
    // leaving 1.
    EXPECT_EQ(options.fromString("A,B").toInt(), 3);
    EXPECT_EQ(options.fromString("A, B").toInt(), 1);
    EXPECT_EQ(options.fromString("C").toInt(), 0);
}

} // namespace
