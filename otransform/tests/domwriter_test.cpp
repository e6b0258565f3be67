// The DOM writer: element names and order, the option bits, item elements
// and their "index" attribute, writing into a parent, detaching.
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

using Transform::DomWriter;

// Checks the XML that DomWriter builds, either while an ObjectReader walks a fixture object or
// from calls a test makes on the writer itself. The render helper joins model, policy, writer and
// reader and returns the finished text, which tests compare as a whole string. Option sets are raw
// bit values, and several of them are tried on the same object so that their effects can be told
// apart. The tests at the end look at the document itself: one given from outside, one detached
// and one reached through a copied writer.
DomWriter::Options options(int bits) {
    // QFlags does not convert from a plain int by itself. Going through QFlag lets a test pass any
    // combination of bits by number.
    return DomWriter::Options(QFlag(bits));
}

// An indent of -1 makes toString add no line breaks or spaces, so expected strings match exactly.
// The text is taken while the local writer still exists.
QString render(const QString& name, const QObject* object, int bits) {
    const Transform::CaseDashNamingPolicy policy{};
    DomWriter writer(Fixture::types(), policy, options(bits));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read(name, object);
    return writer.document()->toString(-1);
}

// Leaves release unset on purpose: it is the null value that the option tests look for between
// minor and build.
Fixture::Version version(int major, int minor, int build) {
    Fixture::Version v;
    v.setMajor(major);
    v.setMinor(minor);
    v.setBuild(build);
    return v;
}

TEST(DomWriter, SkipsNullValuesWithTheProgramOptions) {
    const Fixture::Version v = version(2, 1, 7);
    // 0x212 is 0x200 + 0x10 + 0x2. The 0x2 bit leaves null values out, so build follows minor
    // directly.
    EXPECT_EQ(render("version", &v, 0x212),
              "<version><major>2</major><minor>1</minor><build>7</build></version>");
}

TEST(DomWriter, DefaultOptionsKeepAnEmptyElementForNull) {
    const Fixture::Version v = version(2, 1, 7);
    EXPECT_EQ(render("version", &v, 0x111),
              "<version><major>2</major><minor>1</minor><release/><build>7</build></version>");
    const Transform::CaseDashNamingPolicy policy{};
    // No options are passed here. The text must equal that of 0x111, which ties the constructor's
    // default to that value.
    DomWriter writer(Fixture::types(), policy);
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read("version", &v);
    EXPECT_EQ(writer.document()->toString(-1), render("version", &v, 0x111));
}

TEST(DomWriter, MarksNullValuesWithTheSchemaNilAttribute) {
    const Fixture::Version v = version(2, 1, 7);
    const Transform::CaseDashNamingPolicy policy{};
    DomWriter writer(Fixture::types(), policy, options(0x4));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read("version", &v);
    const QDomElement release = writer.document()->documentElement().firstChildElement("release");
    // Stops the test if release was not written, because a null QDomElement also reports no child
    // nodes and would pass the last check.
    ASSERT_FALSE(release.isNull());
    // Looks the attribute up by namespace and local name, so the prefix chosen by the writer does
    // not matter.
    EXPECT_TRUE(release.hasAttributeNS("http://www.w3.org/2001/XMLSchema-instance", "nil"));
    EXPECT_FALSE(release.hasChildNodes());
    // Skipping wins over marking.
    EXPECT_EQ(render("version", &v, 0x6),
              "<version><major>2</major><minor>1</minor><build>7</build></version>");
}

TEST(DomWriter, EmptyTextIsWrittenEvenWhenNullsAreSkipped) {
    Fixture::Authentication authentication;
    // An empty string is not a null one: email gets an element, while esn, never set, is null and
    // is skipped by 0x2. The empty text node is why email has separate start and end tags.
    authentication.setEmail("");
    EXPECT_EQ(render("authentication", &authentication, 0x2),
              "<authentication><email></email></authentication>");
}

TEST(DomWriter, EmptyChildObjectsAndCollectionsByOption) {
    Fixture::Message message;
    auto* params = new Fixture::Params();
    // Both strings of this Authentication stay null, which makes it the empty child object. The
    // message owns params and params owns the authentication, so nothing is deleted here.
    params->setAuthentication(new Fixture::Authentication());
    message.setParams(params);
    const auto structure = [&](int bits) {
        const QString xml = render("message", &message, bits);
        // The tag is matched without its closing bracket, so self-closed and filled elements both
        // count. An absent one leaves an empty string in its place.
        return QStringList{xml.contains("<authentication") ? "authentication" : "",
                           xml.contains("<samples") ? "samples" : ""};
    };
    EXPECT_EQ(structure(0x111), QStringList({"authentication", "samples"}));
    EXPECT_EQ(structure(0x2), QStringList({"authentication", "samples"}));
    // Skipping nulls alone (0x2, above) keeps the authentication element although nothing is left
    // inside it. 0x212 drops that element too, but keeps the empty list.
    EXPECT_EQ(structure(0x212), QStringList({"", "samples"}));
    // The reverse case: 0x20 drops the empty list and keeps the empty child object.
    EXPECT_EQ(structure(0x20), QStringList({"authentication", ""}));
    EXPECT_TRUE(render("message", &message, 0x212).contains("<samples/>"));
}

TEST(DomWriter, WritesTheWholeSchemaInDeclarationOrder) {
    Fixture::Message message;
    message.setName("run & <ride>");
    message.setKind(Fixture::Message::Ride);
    // The value 1 shares a bit with A (1) and AB (3) but not with B (2), hence the expected text
    // "A,AB".
    message.setOptions(Fixture::Message::A);
    message.setCount(Transform::Nullable<int>(4));
    message.setFlag(true);
    message.setLetter('L');
    // Above the largest 32-bit signed int, so a writer that went through int would show a negative
    // number.
    message.setUnsignedValue(4000000000u);
    message.setBig(-5);
    message.setHuge(6);
    // One third has no exact decimal form, so this pins how many digits are written.
    message.setRatio(1.0 / 3);
    message.setDay(QDate(2024, 2, 29));
    message.setAt(QTime(1, 2, 3, 4));
    message.setWhen(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 16, 7), Qt::UTC));
    message.setTags({"solo"});
    auto* params = new Fixture::Params();
    params->setWristUnitName("W1");
    message.setParams(params);
    Fixture::Sample sample;
    sample.setOffset(3);
    sample.setHeartRate(72.5);
    message.sampleList << sample;
    auto* lap = new Fixture::AutoLap();
    lap->setNumber(1);
    lap->setDistance(1000);
    // The message takes over the lap and deletes it. The null entry must keep its place: it is
    // written as an empty element named after the list's item class with index 1, while the first
    // is named after its real class, AutoLap.
    message.lapList << lap << nullptr;

    // Values never set (each release, cadence, reason, the authentication pointer) are null and
    // have no element under 0x212. Zeros in the two versions are real values and are written.
    EXPECT_EQ(render("message", &message, 0x212),
              "<message><name>run &amp; &lt;ride></name><kind>Ride</kind><options>A,AB</options>"
              "<count>4</count><flag>true</flag><letter>L</letter>"
              "<unsigned-value>4000000000</unsigned-value><big>-5</big><huge>6</huge>"
              "<ratio>0.333333333333333</ratio><day>2024-02-29</day><at>01:02:03.004</at>"
              "<when>2024-03-05T14:15:16.007Z</when><tags>solo</tags>"
              "<params><wrist-unit-name>W1</wrist-unit-name>"
              "<version><major>0</major><minor>0</minor><build>0</build></version></params>"
              "<version><major>0</major><minor>0</minor><build>0</build></version>"
              "<samples><sample index=\"0\"><offset>3</offset><heart-rate>72.5</heart-rate>"
              "</sample></samples>"
              "<laps><auto-lap index=\"0\"><number>1</number><distance>1000</distance>"
              "</auto-lap><lap index=\"1\"/></laps></message>");
}

// Lets tests call the writer's methods without a reader, to reach names, keys and call orders that
// a walk over the fixture classes would not give.
class DirectCalls : public ::testing::Test {
protected:
    // Borrows the type descriptor of a Message property, so a key or value can be given any type
    // that Message declares.
    Transform::Descriptor value(const char* property) {
        const Transform::MetaClass* entry =
            Fixture::types().metaClass(Fixture::descriptorOf("Fixture::Message"));
        return entry->property(property)->type();
    }
    const Transform::CaseDashNamingPolicy policy{};
};

TEST_F(DirectCalls, ItemNamesBypassThePolicyAndIndexIsTheKeyText) {
    DomWriter writer(Fixture::types(), policy, options(0x212));
    writer.begin("root", 0);
    writer.beginCollection("heartSamples", value("samples"));
    // The collection name goes through the policy and becomes heart-samples, but an item name is
    // written as given. The key 3 becomes the index text whatever the item's position.
    writer.item("heartSample", QVariant(3), value("unsignedValue"), QVariant(2.5), value("ratio"));
    // A null string still gets its item element under 0x212, unlike a null property, so key 4
    // stays visible.
    writer.item("heartSample", QVariant(4), value("unsignedValue"), QVariant(QString()),
                value("name"));
    writer.beginItem("heartLap", QVariant(-1), value("big"), Fixture::descriptorOf("Fixture::Lap"));
    writer.endItem("heartLap", QVariant(-1), value("big"), Fixture::descriptorOf("Fixture::Lap"));
    // With an empty item name the element is named after the class, and then the policy does
    // apply: auto-lap.
    writer.beginItem("", QVariant(2), value("ratio"), Fixture::descriptorOf("Fixture::AutoLap"));
    writer.endItem("", QVariant(2), value("ratio"), Fixture::descriptorOf("Fixture::AutoLap"));
    writer.endCollection("heartSamples", value("samples"));
    writer.end("root", 0);
    EXPECT_EQ(writer.document()->toString(-1),
              "<root><heart-samples><heartSample index=\"3\">2.5</heartSample>"
              "<heartSample index=\"4\"></heartSample><heartLap index=\"-1\"/>"
              "<auto-lap index=\"2\"/></heart-samples></root>");
}

TEST_F(DirectCalls, CallsOutsideAnOpenElementAreIgnored) {
    DomWriter writer(Fixture::types(), policy);
    writer.property("name", QVariant(QString("x")), value("name"));
    // With no begin call before it there is no element to write into, so both begin methods return
    // false and the unmatched end does nothing.
    EXPECT_FALSE(writer.beginChild("params", Fixture::descriptorOf("Fixture::Params*")));
    EXPECT_FALSE(writer.beginCollection("laps", value("laps")));
    writer.end("root", 0);
    EXPECT_EQ(writer.document(), nullptr);
}

TEST(DomWriter, WritesIntoAGivenParentElement) {
    QDomDocument document;
    QDomElement body = document.createElement("body");
    document.appendChild(body);
    const Fixture::Version v = version(3, 0, 1);
    const Transform::CaseDashNamingPolicy policy{};
    {
        // The given element stands in for the root: the name "version" is not written and the
        // properties go straight into body. The inner block destroys the writer first, showing
        // that the document does not depend on it.
        DomWriter writer(Fixture::types(), policy, body, options(0x212));
        Transform::ObjectReader reader(Fixture::types(), writer);
        reader.read("version", &v);
    }
    EXPECT_EQ(document.toString(-1),
              "<body><major>3</major><minor>0</minor><build>1</build></body>");

    auto* adopted = new QDomDocument();
    QDomElement envelope = adopted->createElement("envelope");
    adopted->appendChild(envelope);
    // This constructor also takes the document, which document() must then return. No options are
    // given, so the null release is kept as an empty element.
    DomWriter writer(Fixture::types(), policy, adopted, envelope);
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read("version", &v);
    EXPECT_EQ(writer.document(), adopted);
    EXPECT_EQ(adopted->toString(-1),
              "<envelope><major>3</major><minor>0</minor><release/><build>1</build></envelope>");
}

TEST(DomWriter, DetachHandsOverTheDocument) {
    const Fixture::Version v = version(1, 2, 3);
    DomWriter writer(Fixture::types());
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read("first", &v);
    reader.read("version", &v); // a second walk replaces the first document
    // After detach the caller has to delete the document, hence the unique_ptr, and the writer
    // holds none.
    std::unique_ptr<QDomDocument> document(writer.detach());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(writer.document(), nullptr);
    EXPECT_EQ(document->documentElement().tagName(), "version");
    // Major, minor, release and build: the default options count the null release as a fourth
    // child.
    EXPECT_EQ(document->documentElement().childNodes().size(), 4);
}

TEST(DomWriter, CopiesShareTheDocumentWithoutSharingItsOwnership) {
    const Fixture::Version v = version(1, 2, 3);
    auto writer = std::make_unique<DomWriter>(Fixture::types());
    Transform::ObjectReader reader(Fixture::types(), *writer);
    reader.read("version", &v);
    DomWriter copy(*writer);
    // Destroys the original writer, so the checks below pass only if the copy keeps the document
    // reachable. The reader was built on that writer and must not be used from here on.
    writer.reset();
    ASSERT_NE(copy.document(), nullptr);
    EXPECT_EQ(copy.document()->documentElement().tagName(), "version");
}

} // namespace
