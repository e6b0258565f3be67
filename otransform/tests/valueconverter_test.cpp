// Value converters: texts of the built-in types, the optional integer, and
// the enumeration and flags converters that the model makes.
#include "otransform/tests/fixture.h"
#include "otransform/valueconverter.h"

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
    static Support::Schema* schema = [] {
        static Support::Schema s;
        s.build();
        return &s;
    }();
    for (quint64 index = 1; index <= 13; ++index) {
        const Transform::Descriptor d = (quint64(quint32(type)) << 32) | (index << 16) | 0x400;
        if (const ValueConverter* c = schema->types->converter(d))
            return *c;
    }
    ADD_FAILURE() << "no built-in converter for " << type;
    static Transform::QVariantConverter<int, QMetaType::Int> none;
    return none;
}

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
    EXPECT_EQ(text.isNull(), c.text.isNull());
}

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
        ToText{"date-time local",
               QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::LocalTime)),
               "2024-03-05T14:15:16.007Z"},
        ToText{"date-time kept as held",
               QVariant(QDateTime(QDate(2024, 3, 5), QTime(23, 0, 0), Qt::OffsetFromUTC, 7200)),
               "2024-03-05T23:00:00.000Z"}));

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
    EXPECT_EQ(value.userType(), c.type);
    EXPECT_EQ(value, c.value) << value.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BuiltInFromString,
    ::testing::Values(
        FromText{"bool false", QMetaType::Bool, "false", QVariant(false)},
        FromText{"bool upper", QMetaType::Bool, "FALSE", QVariant(false)},
        FromText{"bool other", QMetaType::Bool, "yes", QVariant(true)},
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
                 QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::LocalTime))},
        FromText{"date-time without milliseconds", QMetaType::QDateTime, "2024-03-05T14:15:15Z",
                 QVariant(QDateTime())}));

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
        for (const double signedValue : {value, -value})
            EXPECT_EQ(Transform::doubleText(signedValue), QString::number(signedValue, 'g', 15))
                << signedValue;
    }
    std::mt19937_64 random(121);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    int differences = 0;
    for (int i = 0; i < 200000 && differences < 10; ++i) {
        const std::uint64_t bits = random();
        double pattern = 0;
        std::memcpy(&pattern, &bits, sizeof pattern);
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

// Date-times are written and read as Qt's toString and fromString do with
// the plain format, in UTC and in a zone with daylight saving, where one
// clock hour in spring does not exist and one in autumn comes twice.
TEST(DateTimeText, WritesAndReadsWhatQtDoes) {
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        qputenv("TZ", zone);
        tzset();
        const QString texts[] = {
            "2024-03-05T14:15:16.007Z", "1999-12-31T23:59:59.999Z", "2024-02-29T00:00:00.000Z",
            "2023-02-29T00:00:00.000Z", "2024-03-31T02:30:00.000Z", "2024-10-27T02:30:00.000Z",
            "2024-03-31T01:59:59.999Z", "2024-03-31T03:00:00.000Z", "2024-13-01T00:00:00.000Z",
            "2024-01-01T24:00:00.000Z", "2024-01-01T23:60:00.000Z", "0999-01-01T00:00:00.000Z",
            "2024-01-01 00:00:00.000Z", "2024-01-01T00:00:00.000z", "2024-01-01T00:00:00,000Z",
            "2024-01-01T00:00:00.00Z", "2024-01-01T00:00:00.0000Z", "+024-01-01T00:00:00.000Z",
            "2024-0a-01T00:00:00.000Z", "", "2024-03-05T14:15:16Z"};
        for (const QString& text : texts) {
            const QDateTime expected = QDateTime::fromString(text, Transform::dateTimeFormat());
            const QDateTime read = Transform::dateTimeFromText(text);
            EXPECT_EQ(read.isValid(), expected.isValid()) << zone << " " << qPrintable(text);
            EXPECT_EQ(read, expected) << zone << " " << qPrintable(text);
            EXPECT_EQ(read.date(), expected.date()) << zone << " " << qPrintable(text);
            EXPECT_EQ(read.time(), expected.time()) << zone << " " << qPrintable(text);
            EXPECT_EQ(read.timeSpec(), expected.timeSpec()) << zone << " " << qPrintable(text);
            if (expected.isValid()) {
                EXPECT_EQ(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch())
                    << zone << " " << qPrintable(text);
            }
        }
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
        for (const QDateTime& value : values)
            EXPECT_EQ(Transform::dateTimeText(value), value.toString(Transform::dateTimeFormat()))
                << zone << " " << qPrintable(value.toString(Qt::ISODateWithMs));
    }
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(DateTimeConverter, KeepsTheClockTimeOfAnyTimeSpec) {
    const QDateTime utc(QDate(2024, 7, 1), QTime(6, 30, 0, 250), Qt::UTC);
    EXPECT_EQ(builtIn(QMetaType::QDateTime).toString(utc), "2024-07-01T06:30:00.250Z");
    const QDateTime back =
        builtIn(QMetaType::QDateTime).fromString("2024-07-01T06:30:00.250Z").toDateTime();
    EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.time(), QTime(6, 30, 0, 250));
}

class NullableIntConverter : public ::testing::Test {
protected:
    // Registers "Nullable<int>" with the built-in types.
    void SetUp() override { builtIn(QMetaType::Int); }
    const ValueConverter& converter() { return builtIn(QMetaType::type("Nullable<int>")); }
    QVariant nullable(const Nullable<int>& n) {
        return QVariant(QMetaType::type("Nullable<int>"), &n);
    }
};

TEST_F(NullableIntConverter, AbsentIsTheNullText) {
    EXPECT_EQ(converter().type(), QMetaType::Int);
    EXPECT_TRUE(converter().toString(nullable(Nullable<int>())).isNull());
    EXPECT_TRUE(converter().toString(QVariant()).isNull());
    EXPECT_EQ(converter().toString(nullable(Nullable<int>(-7))), "-7");
}

TEST_F(NullableIntConverter, ReadsEmptyAsAbsentAndJunkAsZero) {
    const struct {
        const char* text;
        bool present;
        int value;
    } cases[] = {{"", false, 0}, {"12", true, 12},        {"abc", true, 0},
                 {"0", true, 0}, {"2147483648", true, 0}, {"4294967297", true, 0}};
    for (const auto& c : cases) {
        const QVariant v = converter().fromString(QString::fromLatin1(c.text));
        ASSERT_EQ(v.userType(), QMetaType::type("Nullable<int>")) << c.text;
        const auto* n = static_cast<const Nullable<int>*>(v.constData());
        EXPECT_EQ(!n->isNull(), c.present) << c.text;
        if (c.present) {
            EXPECT_EQ(*n->value(), c.value) << c.text;
        }
    }
}

TEST_F(NullableIntConverter, CopiesOwnTheirValue) {
    QVariant first = nullable(Nullable<int>(5));
    QVariant second = first;
    second = nullable(Nullable<int>(6));
    EXPECT_EQ(converter().toString(first), "5");
    EXPECT_EQ(converter().toString(second), "6");
}

class EnumAndFlags : public ::testing::Test {
protected:
    const ValueConverter& converterOf(const char* property) {
        const Transform::MetaClass* entry =
            Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
        const Transform::MetaProperty* p = entry->property(QString::fromLatin1(property));
        return *Fixture::types().converter(p->type());
    }
};

TEST_F(EnumAndFlags, EnumerationsWriteKeysAndReadUnknownKeysAsZero) {
    const ValueConverter& kind = converterOf("kind");
    EXPECT_EQ(kind.toString(QVariant(int(Fixture::Message::Run))), "Run");
    EXPECT_TRUE(kind.toString(QVariant(3)).isNull());
    EXPECT_EQ(kind.fromString("Ride"), QVariant(int(Fixture::Message::Ride)));
    EXPECT_EQ(kind.fromString("ride"), QVariant(0));
    EXPECT_EQ(kind.fromString("Nope"), QVariant(0));
}

TEST_F(EnumAndFlags, FlagsNameEveryKeySharingABit) {
    const ValueConverter& options = converterOf("options");
    EXPECT_EQ(options.toString(QVariant(1)), "A,AB");
    EXPECT_EQ(options.toString(QVariant(2)), "B,AB");
    EXPECT_TRUE(options.toString(QVariant(0)).isNull());
    EXPECT_EQ(options.fromString("A,B").toInt(), 3);
    EXPECT_EQ(options.fromString("A, B").toInt(), 1);
    EXPECT_EQ(options.fromString("C").toInt(), 0);
}

} // namespace
