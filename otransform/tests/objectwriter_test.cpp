// The object writer driven by the DOM reader: round trips of object trees
// through XML text, filling in place, and hostile documents.
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/javapropertieswriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"
#include "otransform/tests/fixture.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace {

using Fixture::Message;

const Transform::Types& types() {
    return Fixture::types();
}

// Writes the tree under the case-dash names that fromXml() reads back. The options arrive as plain
// bits so that they can be test parameters. An indent of -1 adds no whitespace at all, which lets
// tests look for exact pieces of markup.
QString toXml(const QObject* object, int options) {
    const Transform::CaseDashNamingPolicy policy;
    Transform::DomWriter writer(types(), policy, Transform::DomWriter::Options(QFlag(options)));
    Transform::ObjectReader reader(types(), writer);
    reader.read("message", object);
    return writer.document()->toString(-1);
}

// Fills the given message (or a new one) from XML text; `failed`, when
// given, tells whether the reader refused the document.
std::unique_ptr<Message> fromXml(const QString& xml, std::unique_ptr<Message> target = nullptr,
                                 bool* failed = nullptr) {
    // A caller may hand over a message that already holds values, to see what a read keeps and
    // what it replaces.
    if (!target)
        target = std::make_unique<Message>();
    // The name is known so that a document trying to change it can be caught, as
    // HostileDocumentsAreSkippedWhereTheyDoNotFit does.
    target->setObjectName("message");
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    const Transform::CaseDashNamingPolicy policy;
    // The writer gets a plain pointer, so the target stays owned here and must outlive the read.
    Transform::ObjectWriter writer(types(), target.get());
    Transform::DomReader reader(types(), policy);
    reader.read(document, Fixture::descriptorOf("Fixture::Message"), writer);
    // This holds for refused documents too: a read that stops halfway must still close what it
    // opened.
    EXPECT_TRUE(writer.getStack().isEmpty());
    // A caller that passes no flag expects success, so a refusal then fails the test and prints
    // the reader's reason.
    if (failed)
        *failed = reader.failed();
    else
        EXPECT_FALSE(reader.failed()) << qPrintable(reader.failure());
    return target;
}

// Flattens a tree so that two of them can be compared as lists. A null text and an empty one give
// the same line, so this comparison does not tell them apart.
QStringList lines(const QObject* object) {
    Transform::JavaPropertiesWriter writer(types());
    Transform::ObjectReader reader(types(), writer);
    reader.read("message", object);
    return writer.result();
}

// Fills the message with values that a careless text conversion would damage, along with nested
// children and both kinds of item, held by value and by pointer.
void fill(Message& message) {
    // The ampersand has to be escaped in XML and restored on reading.
    message.setName("run & ride");
    message.setKind(Message::Swim);
    message.setOptions(Message::A | Message::B);
    message.setCount(Transform::Nullable<int>(-3));
    message.setFlag(true);
    message.setLetter(QChar(0x00e9));
    // Above 2147483647, so it would not survive a signed 32-bit conversion.
    message.setUnsignedValue(4000000000u);
    // This is -(2^53 + 1), which a double cannot hold: a detour through floating point would
    // change the last digit.
    message.setBig(-9007199254740993LL);
    // The largest unsigned 64-bit value, which does not fit a signed one.
    message.setHuge(18446744073709551615ULL);
    // 0.1 has no exact binary form, so the text needs enough digits to lead back to the same
    // double.
    message.setRatio(0.1);
    message.setDay(QDate(2024, 2, 29));
    message.setAt(QTime(23, 59, 58, 999));
    message.setWhen(QDateTime(QDate(2023, 12, 31), QTime(8, 0, 1, 20)));
    message.setTags({"one"});
    auto* params = new Fixture::Params();
    params->setWristUnitName("W7");
    Fixture::Version version;
    version.setMajor(2);
    // A zero that is set must stay apart from a release that is absent.
    version.setRelease(Transform::Nullable<int>(0));
    params->setVersion(version);
    auto* authentication = new Fixture::Authentication();
    authentication->setEmail("a@b.example");
    params->setAuthentication(authentication);
    message.setParams(params);
    Fixture::Version own;
    own.setBuild(77);
    message.setVersion(own);
    for (int i = 0; i < 3; ++i) {
        Fixture::Sample sample;
        sample.setOffset(i * 10);
        // The second sample gives 60.333..., another value whose text needs full precision.
        sample.setHeartRate(60 + i / 3.0);
        // The middle sample has no cadence, so an absent value is met between two present ones.
        if (i != 1)
            sample.setCadence(Transform::Nullable<int>(i));
        message.sampleList << sample;
    }
    for (int i = 0; i < 2; ++i) {
        auto* lap = new Fixture::Lap();
        lap->setNumber(i + 1);
        lap->setDistance(1000.5 * (i + 1));
        message.lapList << lap;
    }
}

class RoundTrip : public ::testing::TestWithParam<int> {};

// In zones whose local times are not UTC's too: the local date-time of the
// tree comes back as the same instant.
TEST_P(RoundTrip, GivesTheSameTreeBack) {
    // An ASSERT that fails inside the lambda leaves the lambda alone, not the test body. The zone
    // is traced so that a failure names it.
    Support::inEachLocalZone({"UTC", "Asia/Kolkata", "America/New_York"}, [](const char* zone) {
        SCOPED_TRACE(zone);
        Message original;
        fill(original);
        const QString xml = toXml(&original, GetParam());
        const std::unique_ptr<Message> back = fromXml(xml);
        EXPECT_EQ(lines(back.get()), lines(&original));
        // An empty element reads back as the empty text, so a null text
        // comes back unchanged only where it was skipped.
        if (GetParam() & Transform::DomWriter::SkipNullValues) {
            EXPECT_EQ(toXml(back.get(), GetParam()), xml);
        }

        // The lists above come from the same reader on both sides, so a value it left out would be
        // missing from both. These direct checks do not depend on it.
        EXPECT_EQ(back->kind(), Message::Swim);
        EXPECT_EQ(back->options(), Message::Options(Message::AB));
        EXPECT_EQ(*back->count().value(), -3);
        EXPECT_EQ(back->when(), original.when());
        // The pointers are dereferenced below, so a null one has to stop the checks here.
        ASSERT_NE(back->params(), nullptr);
        ASSERT_NE(back->params()->authentication(), nullptr);
        EXPECT_EQ(back->params()->authentication()->email(), "a@b.example");
        EXPECT_EQ(*back->params()->version().release().value(), 0);
        EXPECT_EQ(back->version().build(), 77);
        ASSERT_EQ(back->sampleList.size(), 3);
        EXPECT_TRUE(back->sampleList.at(1).cadence().isNull());
        EXPECT_EQ(*back->sampleList.at(2).cadence().value(), 2);
        ASSERT_EQ(back->lapList.size(), 2);
        EXPECT_EQ(back->lapList.at(1)->distance(), 2001.0);
    });
}

// Each number is one set of DomWriter option bits. The comparison of the second XML text applies
// to those that include SkipNullValues.
INSTANTIATE_TEST_SUITE_P(Options, RoundTrip, ::testing::Values(0x212, 0x111, 0x2, 0x20));

// An untouched message must not gain anything on the way: the null count may not become 0, nor the
// null params an empty object.
TEST(ObjectWriter, EmptyAndNullableValuesComeBackAsTheyWere) {
    Message original;
    const std::unique_ptr<Message> back = fromXml(toXml(&original, 0x111));
    EXPECT_EQ(lines(back.get()), lines(&original));
    EXPECT_TRUE(back->count().isNull());
    EXPECT_EQ(back->params(), nullptr);
    EXPECT_TRUE(back->sampleList.isEmpty());
}

// Everything a strict reader finds wrong with a text, or nothing.
QString strictReaderError(const QString& xml) {
    // The stream reader judges the text separately from the DOM parser used in fromXml(). atEnd()
    // is also true after an error, so the loop ends on malformed text.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

TEST(ObjectWriter, OutputHoldsOnlyCharactersXmlAllows) {
    // Held by pointer so that the capture can end before the warnings are judged. The texts are
    // copied out first, since reset() destroys the object that holds them.
    auto logged = std::make_unique<Support::Warnings>();
    const QString pair = QString::fromUtf8("\xF0\x9F\x8F\x83"); // U+1F3C3, a surrogate pair
    Message original; // the letter stays unset
    // Five characters are lost here: U+0001, U+FFFE, U+FFFF and the two lone surrogates. Tab,
    // newline and the proper surrogate pair are allowed and must stay.
    original.setName(QString("a") + QChar(0x1) + "b" + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) +
                     "\t\n" + pair + QChar(0xDC00) + "c");
    // The only character of this tag is lost, but the tag itself stays in the list as an empty
    // text.
    original.setTags({QString(QChar(0x1F))});
    auto* params = new Fixture::Params();
    params->setWristUnitName(QString(QChar(0x0)) + QChar(0x8));
    original.setParams(params);
    for (const int options : {0x212, 0x111}) {
        SCOPED_TRACE(options);
        const QString xml = toXml(&original, options);
        EXPECT_EQ(strictReaderError(xml), QString()) << xml.toStdString();
        const std::unique_ptr<Message> back = fromXml(xml);
        // An unset letter is written as an empty element and reads back as unset, not as a
        // character.
        EXPECT_TRUE(back->letter().isNull());
        EXPECT_TRUE(xml.contains("<letter></letter>")) << xml.toStdString();
        EXPECT_EQ(back->name(), "ab\t\n" + pair + "c");
        EXPECT_EQ(back->tags(), QStringList({""}));
        ASSERT_NE(back->params(), nullptr);
        // A text with nothing left is still written, as an empty one.
        EXPECT_TRUE(xml.contains("<wrist-unit-name></wrist-unit-name>")) << xml.toStdString();
    }
    const QStringList warnings = logged->texts;
    logged.reset();
    // One warning per text that lost characters, naming the element but not
    // the text; the unset letter is no loss.
    ASSERT_EQ(warnings.size(), 6) << warnings.join("\n").toStdString();
    EXPECT_TRUE(warnings.at(0).contains("name")) << warnings.at(0).toStdString();
    EXPECT_TRUE(warnings.at(0).contains("5")) << warnings.at(0).toStdString();
    EXPECT_FALSE(warnings.filter("ab").size()) << warnings.join("\n").toStdString();
}

TEST(ObjectWriter, PointerHoldingAnObjectIsFilledInPlace) {
    auto target = std::make_unique<Message>();
    // The plain pointers are kept to compare identity after the message has moved through
    // fromXml(). They stay valid as long as the read does not replace the objects.
    auto* params = new Fixture::Params();
    auto* authentication = new Fixture::Authentication();
    authentication->setEsn("kept");
    params->setAuthentication(authentication);
    target->setParams(params);
    const std::unique_ptr<Message> back = fromXml(
        "<message><params><wrist-unit-name>W</wrist-unit-name><authentication><email>e</email>"
        "</authentication></params></message>",
        std::move(target));
    EXPECT_EQ(back->params(), params);
    EXPECT_EQ(params->authentication(), authentication);
    EXPECT_EQ(params->wristUnitName(), "W");
    EXPECT_EQ(authentication->email(), "e");
    // The document has no such element, so the value set beforehand must survive.
    EXPECT_EQ(authentication->esn(), "kept");
}

TEST(ObjectWriter, NullPointerGetsAFactoryMadeObjectAtOnce) {
    // The empty element is enough to create the object. Nothing in the document names its
    // authentication, so that pointer stays null.
    const std::unique_ptr<Message> back = fromXml("<message><params/></message>");
    ASSERT_NE(back->params(), nullptr);
    EXPECT_EQ(back->params()->authentication(), nullptr);
}

TEST(ObjectWriter, ClassValuedChildHoldsACopyOfTheFilledObject) {
    const std::unique_ptr<Message> back =
        fromXml("<message><version><major>5</major><release>9</release></version></message>");
    EXPECT_EQ(back->version().getMajor(), 5);
    EXPECT_EQ(*back->version().release().value(), 9);
}

TEST(ObjectWriter, ItemsArriveInTheOrderOfTheirIndexesAsTheDeclaredClass) {
    // The indexes 2 and 1 are sorted, so the lap numbered 8 comes first. The element name
    // "auto-lap" does not choose the class: a plain Lap is made, which has no place for the
    // reason.
    const std::unique_ptr<Message> back =
        fromXml("<message><laps><auto-lap index=\"2\"><number>9</number><reason>r</reason>"
                "</auto-lap><lap index=\"1\"><number>8</number></lap></laps>"
                "<samples><sample><offset>1</offset></sample><sample><offset>2</offset></sample>"
                "</samples></message>");
    ASSERT_EQ(back->lapList.size(), 2);
    EXPECT_STREQ(back->lapList.at(1)->metaObject()->className(), "Fixture::Lap");
    EXPECT_EQ(back->lapList.at(0)->number(), 8);
    EXPECT_EQ(back->lapList.at(1)->number(), 9);
    // Without "index" every item keeps its place in the document.
    ASSERT_EQ(back->sampleList.size(), 2);
    EXPECT_EQ(back->sampleList.at(0).offset(), 1);
    EXPECT_EQ(back->sampleList.at(1).offset(), 2);
}

// What the writer fills, written again, reads back whole: each item once,
// in its order, however the first document numbered them.
TEST(ObjectWriter, ItemsReadFromAnyNumberingAreWrittenAndReadBackWhole) {
    // The laps are numbered from 1, then with gaps and out of order, then not at all. In the
    // second text the unnumbered lap keeps its second place while 10 and 30 are sorted around it,
    // giving 1, 2, 3.
    const QString numberings[] = {
        "<lap index=\"1\"><number>1</number></lap><lap index=\"2\"><number>2</number></lap>"
        "<lap index=\"3\"><number>3</number></lap>",
        "<lap index=\"30\"><number>3</number></lap><lap><number>2</number></lap>"
        "<lap index=\"10\"><number>1</number></lap>",
        "<lap><number>1</number></lap><lap><number>2</number></lap><lap><number>3</number></lap>",
    };
    for (const QString& laps : numberings) {
        SCOPED_TRACE(laps.toStdString());
        const std::unique_ptr<Message> first = fromXml("<message><laps>" + laps + "</laps></message>");
        const QString written = toXml(first.get(), 0x212);
        // Written indexes start from 0 again, whatever numbers the first document used.
        EXPECT_TRUE(written.contains("<laps><lap index=\"0\">")) << written.toStdString();
        const std::unique_ptr<Message> back = fromXml(written);
        QList<int> numbers;
        for (const Fixture::Lap* lap : back->lapList)
            numbers << lap->number();
        EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
    }
}

TEST(ObjectWriter, HostileDocumentsAreSkippedWhereTheyDoNotFit) {
    // None of this counts as a failed read, since fromXml() is called without a flag and so
    // expects success.
    const std::unique_ptr<Message> back = fromXml(
        "<message><ratio/><flag>0</flag>"
        "<name><b>bold</b> text</name><objectName>renamed</objectName><unknown>1</unknown>"
        "<params>stray text<params><note>inner</note></params></params>"
        "<laps><lap index=\"5\"><number>1</number></lap><lap index=\"-1\"/>"
        "<lap index=\"99999999999\"><number>3</number></lap></laps>"
        "<samples><sample index=\"2\"/><sample><offset>4</offset></sample>"
        "</samples></message>");
    EXPECT_EQ(back->ratio(), 0.0);
    EXPECT_FALSE(back->flag());
    // Markup inside a text value is dropped and its text kept, joined with what follows.
    EXPECT_EQ(back->name(), "bold text");
    EXPECT_EQ(back->objectName(), "message");
    ASSERT_NE(back->params(), nullptr);
    // Neither the stray text nor the nested element of the same name may reach a property of the
    // params.
    EXPECT_TRUE(back->params()->wristUnitName().isNull());
    ASSERT_EQ(back->lapList.size(), 3);
    // Sorted, the indexes are -1, 5 and 99999999999. The lap at -1 is empty and so has number 0,
    // followed by numbers 1 and 3.
    EXPECT_EQ(back->lapList.at(0)->number(), 0);
    EXPECT_EQ(back->lapList.at(1)->number(), 1);
    EXPECT_EQ(back->lapList.at(2)->number(), 3);
    ASSERT_EQ(back->sampleList.size(), 2);
    // The unnumbered sample keeps its second place, after the empty one with index 2.
    EXPECT_EQ(back->sampleList.at(1).offset(), 4);
}

// An enumeration is read by its keys: spaced, it is the key; empty, it is
// absent and written as nothing; any other text makes the document no
// answer, and the value held stays (it was the first key, Unknown, and the
// read went on).
TEST(ObjectWriter, AnEnumerationIsAKeyAbsentOrNoAnswer) {
    // The value is what the message holds afterwards: -1 stands for an absent kind, and Ride for
    // the one set before the read.
    const struct {
        const char* kind;
        bool failed;
        int value;
    } cases[] = {
        {"<kind> Swim\n</kind>", false, Message::Swim},
        {"<kind/>", false, -1},
        {"<kind>\t</kind>", false, -1},
        {"<kind>swim</kind>", true, Message::Ride},
        {"<kind>Walk</kind>", true, Message::Ride},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto held = std::make_unique<Message>();
        // Ride is not the first key, so a kept value differs from one that fell back to the first.
        held->setKind(Message::Ride);
        // Starts as the opposite of the expected answer, so a flag that was not set would be
        // noticed.
        bool failed = !c.failed;
        const std::unique_ptr<Message> back =
            fromXml(QString("<message><name>n</name>") + c.kind + "<flag>1</flag></message>",
                    std::move(held), &failed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(int(back->kind()), c.value);
        // The flag comes after the kind in the document, so it shows whether the read went on: a
        // bad key stops it and the flag stays false.
        EXPECT_EQ(back->flag(), !c.failed);
        if (c.failed)
            continue;
        const QString written = toXml(back.get(), 0x212);
        // An absent kind gives no element when written, so that it reads back as absent.
        EXPECT_EQ(written.contains("<kind>"), c.value >= 0) << written.toStdString();
    }
}

// Items that cannot be placed make the document no answer: the reader says
// so, nothing is made for the items of that collection, and the writer's
// stacks are left empty.
TEST(ObjectWriter, ItemsThatCannotBePlacedFailTheRead) {
    // Adjacent literals join, so these are two documents: one uses index 0 twice, the other has an
    // index that is no number.
    for (const char* laps : {"<lap index=\"0\"><number>1</number></lap>"
                             "<lap index=\"0\"><number>2</number></lap>",
                             "<lap index=\"1\"/><lap index=\"one\"/>"}) {
        SCOPED_TRACE(laps);
        bool failed = false;
        const std::unique_ptr<Message> back =
            fromXml(QString("<message><name>n</name><laps>") + laps + "</laps></message>",
                    nullptr, &failed);
        EXPECT_TRUE(failed);
        // The first lap is valid in both documents, yet it is not made either: the indexes have to
        // be judged before any item is filled.
        EXPECT_TRUE(back->lapList.isEmpty());
    }
}

TEST(ObjectWriter, IndexesBeyondTheKeyTypeStillPlaceTheirItems) {
    // 2^32 + 1 must not come back as key 1 and overwrite the second item:
    // the index orders the item, and its key is its place.
    const std::unique_ptr<Message> back =
        fromXml("<message><samples><sample index=\"4294967297\"><offset>2</offset></sample>"
                "<sample index=\"1\"><offset>1</offset></sample></samples></message>");
    ASSERT_EQ(back->sampleList.size(), 2);
    // The index 4294967297 sorts after 1, so the sample written first in the document ends up
    // second.
    EXPECT_EQ(back->sampleList.at(0).offset(), 1);
    EXPECT_EQ(back->sampleList.at(1).offset(), 2);
}

TEST(ObjectWriter, DeepDocumentsFillOnlyUpToTheLimit) {
    QString xml = "<node>";
    // Each child is opened inside the one before and carries its depth as its level, from 1 to
    // 500. The second loop closes them all.
    for (int i = 0; i < 500; ++i)
        xml += QString("<child><level>%1</level>").arg(i + 1);
    for (int i = 0; i < 500; ++i)
        xml += "</child>";
    xml += "</node>";
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml));
    Fixture::Node root;
    root.setObjectName("node");
    Transform::ObjectWriter writer(types(), &root);
    // Messages logged during the read are dropped. The lambda captures nothing, as a plain
    // function pointer is required, and the earlier handler goes back in right after the read.
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Transform::DomReader(types()).read(document, Fixture::descriptorOf("Fixture::Node"), writer);
    qInstallMessageHandler(previous);
    int depth = 0;
    // Walks down the chain of children. Each step counts one level and compares it with the level
    // the document gave that node.
    for (const Fixture::Node* node = root.child(); node; node = node->child())
        EXPECT_EQ(node->level(), ++depth);
    // The root uses up one level of the limit, so one child fewer than maxDepth is filled.
    EXPECT_EQ(depth, Transform::DomReader::maxDepth - 1);
}

// Calls the writer by hand, in ways that do not fit the message, to show that it keeps its own
// rules whatever drives it.
class DirectWrites : public ::testing::Test {
protected:
    // Borrows the descriptor of a named property, so that a test can pair a name with a wrong
    // type. The property must exist, as the result of the lookup is used unchecked.
    Transform::Descriptor typeOf(const char* property) {
        return types().metaClass(&message)->property(property)->type();
    }
    Message message;
};

TEST_F(DirectWrites, PropertiesAreWrittenOnlyWhenNameAndTypeMatch) {
    message.setObjectName("target");
    Transform::ObjectWriter writer(types(), &message);
    EXPECT_EQ(writer.getTargetObjectName(), "target");
    ASSERT_TRUE(writer.begin("x", 0));
    EXPECT_EQ(writer.current(), &message);
    writer.property("name", QVariant(QString("ok")), typeOf("name"));
    // The name exists but the type is that of another property, so the write is refused and "ok"
    // stays.
    writer.property("name", QVariant(QString("wrong type")), typeOf("ratio"));
    writer.property("missing", QVariant(1), typeOf("big"));
    // The first call names a child but gives another child's type, while the second names a plain
    // text. The collection calls below repeat both mistakes.
    EXPECT_FALSE(writer.beginChild("params", typeOf("version")));
    EXPECT_FALSE(writer.beginChild("name", typeOf("name")));
    EXPECT_FALSE(writer.beginCollection("samples", typeOf("laps")));
    EXPECT_FALSE(writer.beginCollection("name", typeOf("name")));
    // Items outside a collection are refused and leak nothing.
    EXPECT_FALSE(writer.beginItem("lap", QVariant(0), typeOf("big"),
                                  Fixture::descriptorOf("Fixture::Lap*")));
    // These closings match no accepted opening, so they must leave the stack as it is.
    writer.endItem("lap", QVariant(0), typeOf("big"), Fixture::descriptorOf("Fixture::Lap*"));
    writer.item("x", QVariant(0), typeOf("big"), QVariant(1), typeOf("big"));
    writer.endChild("params", typeOf("params"));
    writer.end("x", 0);
    // The stack is already empty at this second end, which must do nothing.
    writer.end("x", 0);
    EXPECT_EQ(message.name(), "ok");
    EXPECT_TRUE(writer.getStack().isEmpty());
}

} // namespace
