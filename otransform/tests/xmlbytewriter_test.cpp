// The byte writer against the DOM writer: for every arrangement of values,
// nulls, empty children and collections, items with and without names, and
// for each option it takes, its bytes are those of the DOM writer's
// document saved with indentation 1.
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/tests/fixture.h"
#include "otransform/xmlbytewriter.h"

#include <gtest/gtest.h>

namespace {

using Transform::DomWriter;

DomWriter::Options writerOptions(int bits) {
    return DomWriter::Options(QFlag(bits));
}

QByteArray savedDom(const QString& name, const QObject* object, int bits) {
    const Transform::CaseDashNamingPolicy policy{};
    DomWriter writer(Fixture::types(), policy, writerOptions(bits));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read(name, object);
    return writer.document() ? writer.document()->toByteArray(1) : QByteArray();
}

QByteArray writtenDirect(const QString& name, const QObject* object, int bits) {
    const Transform::CaseDashNamingPolicy policy{};
    Transform::XmlByteWriter writer(Fixture::types(), policy, writerOptions(bits));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read(name, object);
    return writer.take();
}

// Every character class the escapes, the UTF-8 and the filter of XML's
// characters treat apart, with a pair of surrogates and lone ones.
QString awkwardValue() {
    return QStringLiteral("a<b>&c\"d'e]]>f\r\ng\th") + QChar(0x1) + QChar(0x7f) + QChar(0xe9) +
           QChar(0x6f22) + QChar(0xfffe) + QChar(0xd83d) + QChar(0xde00) + QChar(0xde00) +
           QStringLiteral("z") + QChar(0xd83d);
}

TEST(XmlByteWriter, WritesTheBytesOfTheDomWritersDocument) {
    Fixture::Message empty;

    // Children present but empty, at two levels, and an empty collection.
    Fixture::Message emptyChildren;
    auto* hollow = new Fixture::Params();
    hollow->setAuthentication(new Fixture::Authentication());
    emptyChildren.setParams(hollow);

    Fixture::Message full;
    full.setName(awkwardValue());
    full.setKind(Fixture::Message::Swim);
    full.setOptions(Fixture::Message::AB);
    full.setCount(Transform::Nullable<int>(-3));
    full.setLetter(QChar(0xd83d));
    full.setRatio(1e-300);
    full.setDay(QDate(2024, 2, 29));
    full.setWhen(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7)));
    full.setTags({QString(), QStringLiteral(""), awkwardValue()});
    auto* params = new Fixture::Params();
    params->setWristUnitName(QStringLiteral(""));
    auto* authentication = new Fixture::Authentication();
    authentication->setEmail(awkwardValue());
    params->setAuthentication(authentication);
    full.setParams(params);
    Fixture::Sample sample;
    sample.setCadence(Transform::Nullable<int>(90));
    full.sampleList << sample << Fixture::Sample();
    auto* lap = new Fixture::AutoLap();
    lap->setReason(awkwardValue());
    full.lapList << lap << nullptr << new Fixture::Lap();

    // The deepest nesting an object chain gives, ending in an empty child.
    Fixture::Node deep;
    Fixture::Node* at = &deep;
    for (int level = 1; level < 6; ++level) {
        at->setChild(new Fixture::Node());
        at = at->child();
        at->setLevel(level);
    }

    const struct {
        const char* what;
        QString name;
        const QObject* object;
    } cases[] = {
        {"nothing set", QStringLiteral("message"), &empty},
        {"empty children", QStringLiteral("message"), &emptyChildren},
        {"every kind of value", QStringLiteral("message"), &full},
        {"nested children", QStringLiteral("topNode"), &deep},
        {"no object", QStringLiteral("message"), nullptr},
    };
    // The request options first, then each option alone and none.
    for (const int bits : {0x212, 0x111, 0x2, 0x200, 0x20, 0x222, 0x0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", options 0x" << std::hex << bits);
            // The characters left out are logged alike.
            Support::Warnings warnings;
            const QByteArray expected = savedDom(c.name, c.object, bits);
            const QStringList logged = warnings.texts;
            warnings.texts.clear();
            EXPECT_EQ(writtenDirect(c.name, c.object, bits), expected);
            EXPECT_EQ(warnings.texts, logged);
        }
    }
}

// Children that end up empty because all they held was left out, nested in
// each other and beside ones that keep something: no registered class nests
// them so, a reader may still report them.
void reportNestedChildren(Transform::ObjectVisitor& writer) {
    const Transform::MetaClass* message =
        Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
    const Transform::Descriptor text = message->property("name")->type();
    const Transform::Descriptor laps = message->property("laps")->type();
    const Transform::Descriptor params = Fixture::descriptorOf("Fixture::Params*");
    const Transform::Descriptor lap = Fixture::descriptorOf("Fixture::Lap");
    writer.begin("message", 0);
    for (const QString& kept : {QString(), QStringLiteral("x")}) {
        writer.beginChild("params", params);
        writer.beginChild("authentication", params);
        writer.beginChild("inner", params);
        writer.property("email", QVariant(QString()), text);
        writer.endChild("inner", params);
        writer.endChild("authentication", params);
        writer.property("wristUnitName", QVariant(kept), text);
        writer.endChild("params", params);
        writer.beginCollection("laps", laps);
        writer.beginItem("lap", QVariant(0), text, lap);
        writer.beginChild("params", params);
        writer.endChild("params", params);
        writer.endItem("lap", QVariant(0), text, lap);
        writer.endCollection("laps", laps);
    }
    writer.end("message", 0);
}

TEST(XmlByteWriter, LeavesOutChildrenThatEndUpEmptyAsTheDomWriterDoes) {
    const Transform::CaseDashNamingPolicy policy{};
    for (const int bits : {0x212, 0x222, 0x200, 0x20, 0x2}) {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << bits);
        DomWriter dom(Fixture::types(), policy, writerOptions(bits));
        reportNestedChildren(dom);
        Transform::XmlByteWriter direct(Fixture::types(), policy, writerOptions(bits));
        reportNestedChildren(direct);
        EXPECT_EQ(direct.take(), dom.document()->toByteArray(1));
    }
}

TEST(XmlByteWriter, SetsTheRootAttributeAndStartsAfreshForEachObject) {
    Fixture::Version version;
    version.setMajor(2);
    Fixture::Message empty;
    const Transform::CaseDashNamingPolicy policy{};
    Transform::XmlByteWriter writer(Fixture::types(), policy, writerOptions(0x212));
    writer.setRootAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:a&b<\"c\"\t>"));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read(QStringLiteral("version"), &version);
    EXPECT_EQ(writer.take(), QByteArray("<version xmlns=\"urn:a&amp;b&lt;&quot;c&quot;&#x9;>\">\n"
                                        " <major>2</major>\n"
                                        " <minor>0</minor>\n"
                                        " <build>0</build>\n"
                                        "</version>\n"));
    // The next object's bytes hold nothing of the first's.
    reader.read(QStringLiteral("message"), &empty);
    DomWriter dom(Fixture::types(), policy, writerOptions(0x212));
    Transform::ObjectReader domReader(Fixture::types(), dom);
    domReader.read(QStringLiteral("message"), &empty);
    dom.document()->documentElement().setAttribute(QStringLiteral("xmlns"),
                                                   QStringLiteral("urn:a&b<\"c\"\t>"));
    EXPECT_EQ(writer.take(), dom.document()->toByteArray(1));
}

} // namespace
