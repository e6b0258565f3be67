// The property lines writer: one "path=text" line per value, paths joined
// with "." through children and item keys.
#include "otransform/javapropertieswriter.h"
#include "otransform/objectreader.h"
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

// The reader pushes its calls into the writer it was built with, so the lines are complete once
// read() returns. The name passed in becomes the first part of each path.
QStringList lines(const QString& name, const QObject* object) {
    Transform::JavaPropertiesWriter writer(Fixture::types());
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read(name, object);
    // A copy taken after the read must carry the lines gathered so far.
    const Transform::JavaPropertiesWriter copy(writer);
    EXPECT_EQ(copy.result(), writer.result());
    EXPECT_TRUE(writer.getTargetObjectName().isNull());
    return writer.result();
}

TEST(JavaPropertiesWriter, VersionGivesFourLinesWithTheAbsentOneEmpty) {
    Fixture::Version version;
    version.setMajor(2);
    version.setMinor(1);
    version.setBuild(7);
    // The release was not set, yet its line is kept with nothing after "=".
    EXPECT_EQ(lines("version", &version), QStringList({"version.major=2", "version.minor=1",
                                                       "version.release=", "version.build=7"}));
}

TEST(JavaPropertiesWriter, ChildrenAndItemsAddPathLevels) {
    Fixture::Message message;
    auto* params = new Fixture::Params();
    auto* authentication = new Fixture::Authentication();
    // Values are written unescaped, so a line splits into path and value at its first "=": here
    // the value is "a=b.c".
    authentication->setEmail("a=b.c");
    params->setAuthentication(authentication);
    message.setParams(params);
    auto* lap = new Fixture::Lap();
    lap->setNumber(4);
    message.lapList << lap;
    const QStringList result = lines("message", &message);
    EXPECT_TRUE(result.contains("message.params.authentication.email=a=b.c"));
    EXPECT_TRUE(result.contains("message.laps.0.number=4"));
    EXPECT_TRUE(result.contains("message.laps.0.distance=0"));
}

TEST(JavaPropertiesWriter, EmptyCollectionsAndNullChildrenGiveNoLine) {
    Fixture::Message message;
    const QStringList result = lines("message", &message);
    // filter() matches substrings, so no line below these paths may exist either. The version
    // child is held by value and gives its four lines even when untouched.
    EXPECT_TRUE(result.filter("message.samples").isEmpty());
    EXPECT_TRUE(result.filter("message.laps").isEmpty());
    EXPECT_TRUE(result.filter("message.params").isEmpty());
    EXPECT_EQ(result.filter("message.version.").size(), 4);
}

TEST(JavaPropertiesWriter, ValueItemsUseTheirKey) {
    // With no reader involved, real descriptors are borrowed from two properties of Message.
    const Transform::MetaClass* entry =
        Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
    const Transform::Descriptor number = entry->property("big")->type();
    const Transform::Descriptor text = entry->property("name")->type();
    Transform::JavaPropertiesWriter writer(Fixture::types());
    writer.begin("root", 0);
    writer.beginCollection("values", 0);
    // The item's name is left out of the path and its key is used: key 3 gives "root.values.3". A
    // null text still gives a line.
    writer.item("ignored", QVariant(qlonglong(3)), number, QVariant(QString("x")), text);
    writer.item("ignored", QVariant(qlonglong(4)), number, QVariant(QString()), text);
    writer.endCollection("values", 0);
    writer.end("root", 0);
    EXPECT_EQ(writer.result(), QStringList({"root.values.3=x", "root.values.4="}));
}

} // namespace
