// The header and account objects: their XML under the request options,
// their defaults, object names and copies.
#include "corvid/web/objects/header.h"
#include "corvid/web/objects/tests/schema.h"
#include "corvid/web/objects/usertype.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvid::Object;

template <typename T>
Corvid::Nullable<T> present(T value) {
    return Corvid::Nullable<T>(&value);
}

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

} // namespace
