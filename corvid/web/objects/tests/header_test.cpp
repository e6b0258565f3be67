// The header and account objects: their XML under the request options,
// their defaults, object names and copies.
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/tests/schema.h"
#include "corvid/web/objects/usertype.h"
#include "liborvo/system/tests/itself.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvid::Object;

// Nullable is built from a pointer, where null means absent. The address is that of the parameter,
// which ends with this call, so the result has to hold its own copy. The type follows the
// argument: present(72.5) gives a Nullable<double>, present(190) a Nullable<int>.
template <typename T>
Corvid::Nullable<T> present(T value) {
    return Corvid::Nullable<T>(&value);
}

// The release is nullable and so missing from the version, while its plain numbers are written as
// 0. The empty authentication leaves no element at all.
TEST(HeaderObjects, DefaultCorvidParamsWritesOnlyItsNumbers) {
    EXPECT_EQ(Schema::render(CorvidParams()),
              "<corvid-params><version><major>0</major><minor>0</minor><build>0</build>"
              "</version><time-zone-offset>0</time-zone-offset></corvid-params>");
}

TEST(HeaderObjects, VersionWritesItsNumbersInDeclarationOrder) {
    Version version;
    version.setMajor(1);
    version.setMinor(2);
    version.setRelease(present(3));
    version.setBuild(4);
    EXPECT_EQ(Schema::render(version), "<version><major>1</major><minor>2</minor>"
                                       "<release>3</release><build>4</build></version>");
}

// Units and gender too are absent until set: a key the web never gave is
// never sent (a unit without a gender sent MALE over the web's gender).
TEST(HeaderObjects, UserTypeWritesEnumerationKeysAndLeavesAbsentValuesOut) {
    UserType user;
    // -1 matches no enumerator and stands for not set. The cast to int makes that visible, as the
    // enumerations have no name for it.
    EXPECT_EQ(int(user.units()), -1);
    EXPECT_EQ(int(user.gender()), -1);
    EXPECT_EQ(Schema::render(user), "<user-type/>");
    user.setUnits(UserType::METRIC);
    user.setGender(UserType::MALE);
    EXPECT_EQ(Schema::render(user),
              "<user-type><units>METRIC</units><gender>MALE</gender></user-type>");
    user.setUnits(UserType::IMPERIAL);
    user.setGender(UserType::FEMALE);
    user.setActivityLevel(present(UserType::HIGH));
    user.setHrMax(present(190));
    user.setWeight(present(72.5));
    user.setBirthday(QDate(1980, 2, 29));
    // The user name is held by the object but must not appear in the XML compared below.
    user.setUserName(QStringLiteral("never written"));
    EXPECT_EQ(Schema::render(user),
              "<user-type><units>IMPERIAL</units><gender>FEMALE</gender>"
              "<activity-level>HIGH</activity-level><hr-max>190</hr-max>"
              "<weight>72.5</weight><birthday>1980-02-29</birthday></user-type>");
}

TEST(HeaderObjects, ObjectNames) {
    EXPECT_EQ(Version().objectName(), "version");
    EXPECT_EQ(Authentication().objectName(), "authentication");
    EXPECT_EQ(CorvidParams().objectName(), "corvidParams");
    EXPECT_EQ(ClientData().objectName(), "clientData");
    EXPECT_EQ(UserType().objectName(), "userType");
}

TEST(HeaderObjects, CopiesAreDeepAndNamedLikeTheirSource) {
    CorvidParams source;
    source.setObjectName(QStringLiteral("renamed"));
    Authentication authentication;
    authentication.setEmail(QStringLiteral("user@example.org"));
    authentication.setPassword(QStringLiteral("secret"));
    authentication.setEsn(QStringLiteral("A1B2"));
    authentication.setObjectName(QStringLiteral("account"));
    source.setAuthentication(authentication);
    source.setTimeFormat(present(12));
    source.setServerData(QStringLiteral("opaque"));

    CorvidParams assigned;
    assigned = source;
    const CorvidParams copied(source);
    // The cast gives both pointers the same type: one object is const and the other is not, and a
    // braced list in a range loop needs a single element type.
    for (const CorvidParams* copy : {static_cast<const CorvidParams*>(&assigned), &copied}) {
        EXPECT_EQ(copy->objectName(), "renamed");
        EXPECT_EQ(copy->authentication().objectName(), "account");
        EXPECT_EQ(copy->authentication().email(), "user@example.org");
        EXPECT_EQ(copy->authentication().password(), "secret");
        EXPECT_EQ(copy->authentication().esn(), "A1B2");
        EXPECT_EQ(copy->serverData(), "opaque");
        EXPECT_EQ(copy->timeFormat().value(), 12);
    }
    // Separate storage: changing the source leaves the copies alone.
    source.setTimeFormat(present(24));
    // Changing the local object alone would prove nothing about the source, so it is set again.
    // The assigned copy must still show A1B2 and not the new value.
    authentication.setEsn(QStringLiteral("other"));
    source.setAuthentication(authentication);
    EXPECT_EQ(assigned.timeFormat().value(), 12);
    EXPECT_EQ(assigned.authentication().esn(), "A1B2");

    UserType user;
    user.setUserName(QStringLiteral("name"));
    user.setUserId(QStringLiteral("id"));
    user.setActivityLevel(present(UserType::TOP));
    UserType userCopy(user);
    UserType userAssigned;
    userAssigned = user;
    // The user name and the user id are compared through the getters, so the test does not depend
    // on what the XML contains.
    for (const UserType* copy : {&userCopy, &userAssigned}) {
        EXPECT_EQ(copy->userName(), "name");
        EXPECT_EQ(copy->userId(), "id");
        EXPECT_EQ(copy->activityLevel().value(), UserType::TOP);
    }
}

TEST(HeaderObjects, ReplyHeaderReadsBack) {
    CorvidParams header;
    // The version comes without a minor and a build number, and the authentication holds only one
    // of its values. Partial objects like these must be read without an error.
    Schema::read("<corvid-params><version><major>3</major><release>1</release></version>"
                 "<time-zone-offset>-120</time-zone-offset>"
                 "<watch-time>2011-05-06T07:08:09.010Z</watch-time>"
                 "<time-format>12</time-format><authentication><esn>X9</esn></authentication>"
                 "<server-data>keep me</server-data></corvid-params>",
                 header);
    EXPECT_EQ(header.version().major(), 3);
    EXPECT_EQ(header.version().release().value(), 1);
    EXPECT_TRUE(header.version().objectName() == "version");
    EXPECT_EQ(header.timeZoneOffset(), -120);
    // "Z": the clock time written.
    EXPECT_EQ(header.watchTime(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
    // QDateTime compares instants whatever their time spec, so the equality above can't tell how
    // the time was stored. This check does.
    EXPECT_EQ(header.watchTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(header.timeFormat().value(), 12);
    EXPECT_EQ(header.authentication().esn(), "X9");
    EXPECT_EQ(header.serverData(), "keep me");
    EXPECT_TRUE(header.language().isNull());

    // An offset: the instant named, told apart from a clock time.
    CorvidParams instant;
    Schema::read("<corvid-params><watch-time>2011-05-06T09:08:09.010+02:00</watch-time>"
                 "</corvid-params>",
                 instant);
    // 09:08 at two hours ahead of UTC is 07:08 UTC, so this equals the time of the first header
    // although the text differs. Only the time spec checked next keeps the two forms apart.
    EXPECT_EQ(instant.watchTime(), QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
    EXPECT_NE(instant.watchTime().timeSpec(), Qt::UTC);
}

TEST(NullableValue, PresentAbsentAndSeparateStorage) {
    const Corvid::Nullable<int> absent;
    EXPECT_TRUE(absent.isNull());
    // Reading an absent value is allowed and gives the default of the type, so callers must ask
    // isNull() to tell it from a stored 0.
    EXPECT_EQ(absent.value(), 0);
    EXPECT_TRUE(Corvid::Nullable<double>(nullptr).isNull());

    Corvid::Nullable<int> target = present(5);
    // The address is kept to show that assigning over a present value writes into the existing
    // storage: 6 must appear where 5 was.
    const int* storage = &target.value();
    target = present(6);
    EXPECT_EQ(&target.value(), storage); // reused
    EXPECT_EQ(target.value(), 6);

    Corvid::Nullable<int> copy(target);
    EXPECT_NE(&copy.value(), &target.value());
    // Assigning an absent value clears the copy, so the next assignment starts from null and must
    // create storage of its own instead of borrowing the target's.
    copy = absent;
    EXPECT_TRUE(copy.isNull());
    copy = target;
    EXPECT_FALSE(copy.isNull());
    EXPECT_NE(&copy.value(), &target.value());
    // The value must survive; releasing the storage before reading from it would lose the 6.
    OrvoTest::AssignToItself(copy);
    EXPECT_EQ(copy.value(), 6);
    // For an enumeration the default is the enumerator with the value 0, here METRIC, even though
    // nothing was set.
    EXPECT_EQ(Corvid::Nullable<UserType::Units>().value(), UserType::METRIC);
}

} // namespace
