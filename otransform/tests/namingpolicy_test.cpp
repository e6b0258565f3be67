// Naming policies: the case-dash rules in all four directions.
#include "otransform/namingpolicy.h"

#include <gtest/gtest.h>

namespace {

using Transform::CaseDashNamingPolicy;

// Both texts are UTF-8, since some rows hold letters outside ASCII as byte escapes.
struct Case {
    const char* from;
    const char* to;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// row as text instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.from << " -> " << c.to;
}

// Each direction has its own suite class, so that its rows run against one policy method alone.
class PropertyToName : public ::testing::TestWithParam<Case> {};

TEST_P(PropertyToName, GivesDashCase) {
    EXPECT_EQ(CaseDashNamingPolicy().propertyToName(QString::fromUtf8(GetParam().from)),
              QString::fromUtf8(GetParam().to));
}

// Every capital after the first character gets its own dash, so "hrMAX" becomes "hr-m-a-x". Digits
// stay with the letters before them, and dashes or underscores already present are left alone.
INSTANTIATE_TEST_SUITE_P(
    Examples, PropertyToName,
    ::testing::Values(Case{"wristUnitName", "wrist-unit-name"},
                      Case{"timeZoneOffset", "time-zone-offset"},
                      Case{"corvidParams", "corvid-params"},
                      Case{"EquipmentSaveTaskRequest", "equipment-save-task-request"},
                      Case{"hrMAX", "hr-m-a-x"}, Case{"vo2Max", "vo2-max"}, Case{"plain", "plain"},
                      Case{"", ""}, Case{"with_under-dash", "with_under-dash"},
                      Case{"\xc3\x84rger", "\xc3\xa4rger"}, Case{"sch\xc3\x96n", "sch-\xc3\xb6n"}));

class NameToProperty : public ::testing::TestWithParam<Case> {};

TEST_P(NameToProperty, GivesCamelCase) {
    EXPECT_EQ(CaseDashNamingPolicy().nameToProperty(QString::fromUtf8(GetParam().from)),
              QString::fromUtf8(GetParam().to));
}

// A dash is dropped and the character after it raised. In "a--b" that character is the second
// dash, which has no upper case and so stays, giving "a-b".
INSTANTIATE_TEST_SUITE_P(Examples, NameToProperty,
                         ::testing::Values(Case{"wrist-unit-name", "wristUnitName"},
                                           Case{"Capital", "capital"}, Case{"a--b", "a-b"},
                                           Case{"vo2-max", "vo2Max"}, Case{"", ""},
                                           Case{"trailing-", "trailing"}, Case{"x", "x"}));

class ClassToName : public ::testing::TestWithParam<Case> {};

TEST_P(ClassToName, GivesDashCaseOfTheLastPart) {
    EXPECT_EQ(CaseDashNamingPolicy().classToName(QString::fromUtf8(GetParam().from)),
              QString::fromUtf8(GetParam().to));
}

// Qualifiers and the pointer star are dropped, and so is text before the first capital:
// "sportResult" keeps "result" and "lowercase" keeps nothing. Unlike in propertyToName, a run of
// capitals is not split, and a digit starts a new part.
INSTANTIATE_TEST_SUITE_P(
    Examples, ClassToName,
    ::testing::Values(Case{"Corvid::Object::Exercises::ExerciseHeader", "exercise-header"},
                      Case{"SportResult", "sport-result"},
                      Case{"Corvid::Object::Zones::Base*", "base"}, Case{"HRZone", "hRZone"},
                      Case{"Zone2Target", "zone-2Target"}, Case{"lowercase", ""},
                      Case{"sportResult", "result"}, Case{"", ""}));

class NameToClass : public ::testing::TestWithParam<Case> {};

TEST_P(NameToClass, RaisesEachPart) {
    EXPECT_EQ(CaseDashNamingPolicy().nameToClass(QString::fromUtf8(GetParam().from)),
              QString::fromUtf8(GetParam().to));
}

// The odd forms "hRZone" and "zone-2Target" lead back to their class names. Empty parts vanish, so
// "-a--b-" gives "AB", where nameToProperty would keep a dash.
INSTANTIATE_TEST_SUITE_P(Examples, NameToClass,
                         ::testing::Values(Case{"exercise-header", "ExerciseHeader"},
                                           Case{"hRZone", "HRZone"},
                                           Case{"zone-2Target", "Zone2Target"},
                                           Case{"-a--b-", "AB"}, Case{"", ""}));

// This holds for names that start in lower case and have no dash of their own. "Capital" would
// come back as "capital".
TEST(CaseDashNamingPolicy, PropertyNamesOfCamelCaseComeBack) {
    const CaseDashNamingPolicy policy;
    for (const char* name : {"wristUnitName", "corvidParams", "vo2Max", "heartRate", "a"}) {
        const QString property = QString::fromLatin1(name);
        EXPECT_EQ(policy.nameToProperty(policy.propertyToName(property)), property);
    }
}

TEST(NoNamingPolicy, IsTheIdentity) {
    const Transform::NoNamingPolicy& policy = Transform::NoNamingPolicy::instance();
    // The name has both a capital and a dash, so a policy that changed either would be noticed.
    const QString name = QStringLiteral("wristUnit-Name");
    EXPECT_EQ(policy.propertyToName(name), name);
    EXPECT_EQ(policy.nameToProperty(name), name);
    EXPECT_EQ(policy.classToName(name), name);
    EXPECT_EQ(policy.nameToClass(name), name);
}

} // namespace
