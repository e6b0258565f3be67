// The DOM reader: led by the model, it finds the target anywhere, reads the
// first matching child only, and ignores what the model does not name.
#include "otransform/domreader.h"
#include "otransform/itemorder.h"
#include "otransform/namingpolicy.h"
#include "otransform/tests/fixture.h"
#include "otransform/tests/recorder.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using Transform::DomReader;

class DomReaderTest : public ::testing::Test {
protected:
    DomReaderTest() : recorder(Fixture::types()) { recorder.target = "message"; }

    QStringList read(const QString& xml, bool namespaces = false,
                     const QString& namespaceUri = QString()) {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(xml, namespaces)) << xml.toStdString();
        recorder.calls.clear();
        DomReader reader(Fixture::types(), policy);
        reader.setNamespace(namespaceUri);
        reader.read(document, Fixture::descriptorOf("Fixture::Message"), recorder);
        failed = reader.failed();
        return recorder.calls;
    }

    Transform::CaseDashNamingPolicy policy;
    Support::Recorder recorder;
    bool failed = false;
};

TEST_F(DomReaderTest, ElementOrderDoesNotMatter) {
    const QStringList declared = read("<message><name>n</name><ratio>2.5</ratio>"
                                      "<params><wrist-unit-name>W</wrist-unit-name></params>"
                                      "</message>");
    const QStringList reversed = read("<message><params><wrist-unit-name>W</wrist-unit-name>"
                                      "</params><ratio>2.5</ratio><name>n</name></message>");
    EXPECT_EQ(declared, reversed);
    EXPECT_EQ(declared,
              QStringList({"begin message Fixture::Message", "property name=n",
                           "property ratio=2.5", "beginChild params Fixture::Params*",
                           "property wristUnitName=W", "endChild params", "end message"}));
}

TEST_F(DomReaderTest, ElementNamesGoThroughThePolicy) {
    EXPECT_TRUE(read("<message><params><wristUnitName>W</wristUnitName></params></message>")
                    .filter("wristUnitName")
                    .isEmpty());
    EXPECT_EQ(read("<message><params><wrist-unit-name>W</wrist-unit-name></params></message>")
                  .filter("wristUnitName"),
              QStringList({"property wristUnitName=W"}));
}

TEST_F(DomReaderTest, OnlyTheFirstMatchingChildCountsAndUnknownOnesAreIgnored) {
    EXPECT_EQ(
        read("<message><bogus><name>x</name></bogus><name>first</name><name>second</name>"
             "</message>"),
        QStringList({"begin message Fixture::Message", "property name=first", "end message"}));
}

TEST_F(DomReaderTest, EmptyObjectElementStillOpensAndClosesTheChild) {
    EXPECT_EQ(read("<message><params/></message>"),
              QStringList({"begin message Fixture::Message", "beginChild params Fixture::Params*",
                           "endChild params", "end message"}));
}

TEST_F(DomReaderTest, TargetIsFoundAtAnyDepthAndMissingTargetGivesNoCall) {
    const QStringList calls =
        read("<?xml version=\"1.0\"?><!-- reply --><soap:Envelope xmlns:soap=\"urn:s\"><soap:Body>"
             "<reply><message><name>deep</name></message></reply></soap:Body></soap:Envelope>");
    EXPECT_EQ(calls,
              QStringList({"begin message Fixture::Message", "property name=deep", "end message"}));
    recorder.sources = 0;
    EXPECT_TRUE(read("<reply><other/></reply>").isEmpty());
    EXPECT_EQ(recorder.sources, 0);
}

TEST_F(DomReaderTest, TargetIsMatchedByItsPrefixedName) {
    recorder.target = "ns:message";
    EXPECT_EQ(
        read("<root xmlns:ns=\"urn:n\"><message><name>plain</name></message>"
             "<ns:message><ns:name>prefixed</ns:name></ns:message></root>",
             true),
        QStringList({"begin message Fixture::Message", "property name=prefixed", "end message"}));
}

TEST_F(DomReaderTest, ChildrenInAnotherNamespaceAreNotFound) {
    const QString xml = "<message xmlns=\"urn:a\"><name xmlns=\"urn:b\">other</name>"
                        "<ratio>1.5</ratio></message>";
    EXPECT_EQ(read(xml, true),
              QStringList({"begin message Fixture::Message", "property ratio=1.5", "end message"}));
    EXPECT_EQ(read(xml, false).filter("property"),
              QStringList({"property name=other", "property ratio=1.5"}));
}

TEST_F(DomReaderTest, ItemsAreEveryChildElementWithTheDeclaredItemClass) {
    const QStringList calls = read("<message><laps>text<!-- note --><lap index=\"0\"><number>4"
                                   "</number></lap><whatever/><auto-lap index=\"1\"/></laps>"
                                   "</message>");
    EXPECT_EQ(calls, QStringList({"begin message Fixture::Message", "beginCollection laps",
                                  "beginItem lap 0 Fixture::Lap*", "property number=4",
                                  "endItem lap 0", "beginItem whatever 1 Fixture::Lap*",
                                  "endItem whatever 1", "beginItem auto-lap 2 Fixture::Lap*",
                                  "endItem auto-lap 2", "endCollection laps", "end message"}));
    EXPECT_FALSE(failed);
}

// Items reach the visitor in the order of their indexes, each keyed by its
// place from 0, however the service numbers, leaves out or qualifies the
// indexes; items without an index keep their place. An index of a foreign
// namespace is none. Indexes that cannot be placed make the read fail.
TEST_F(DomReaderTest, ItemsAreOrderedByTheirIndexes) {
    const struct {
        const char* what;
        QString laps; // the items inside <laps>, each with the number it should come as
        bool namespaces;
        QString namespaceUri;
        QList<int> numbers; // in the order read; empty: the read fails
    } cases[] = {
        {"from 0", "<lap index='0'><number>1</number></lap><lap index='1'><number>2</number>"
                   "</lap><lap index='2'><number>3</number></lap>",
         false, {}, {1, 2, 3}},
        {"from 1", "<lap index='1'><number>1</number></lap><lap index='2'><number>2</number>"
                   "</lap><lap index='3'><number>3</number></lap>",
         false, {}, {1, 2, 3}},
        {"gaps", "<lap index='2'><number>1</number></lap><lap index='7'><number>2</number>"
                 "</lap><lap index='40'><number>3</number></lap>",
         false, {}, {1, 2, 3}},
        {"backwards", "<lap index='3'><number>3</number></lap><lap index='-1'><number>1</number>"
                      "</lap><lap index=' 2 '><number>2</number></lap>",
         false, {}, {1, 2, 3}},
        {"none", "<lap><number>1</number></lap><lap><number>2</number></lap>"
                 "<lap><number>3</number></lap>",
         false, {}, {1, 2, 3}},
        // The indexed items take the places of indexed items, in their order.
        {"mixed", "<lap index='5'><number>3</number></lap><lap><number>2</number></lap>"
                  "<lap index='+1'><number>1</number></lap>",
         false, {}, {1, 2, 3}},
        {"qualified with the reader's namespace",
         "<lap s:index='1' xmlns:s='urn:svc'><number>2</number></lap>"
         "<lap s:index='0' xmlns:s='urn:svc'><number>1</number></lap>",
         false, "urn:svc", {1, 2}},
        {"qualified, declared above",
         "<lap t:index='1'><number>2</number></lap><lap t:index='0'><number>1</number></lap>",
         false, "urn:svc", {1, 2}},
        {"qualified, with namespace processing",
         "<lap t:index='1'><number>2</number></lap><lap t:index='0'><number>1</number></lap>",
         true, "urn:svc", {1, 2}},
        {"qualified with the item's own namespace",
         "<o:lap o:index='1' xmlns:o='urn:own'><number>2</number></o:lap>"
         "<o:lap o:index='0' xmlns:o='urn:own'><number>1</number></o:lap>",
         false, {}, {1, 2}},
        {"a foreign namespace is no index",
         "<lap f:index='0' xmlns:f='urn:foreign'><number>1</number></lap>"
         "<lap f:index='0' xmlns:f='urn:foreign'><number>2</number></lap>",
         false, "urn:svc", {1, 2}},
        {"a foreign namespace with namespace processing",
         "<lap f:index='0' xmlns:f='urn:foreign'><number>1</number></lap>"
         "<lap f:index='0' xmlns:f='urn:foreign'><number>2</number></lap>",
         true, "urn:svc", {1, 2}},
        {"an undeclared prefix is no index",
         "<lap u:index='1'><number>1</number></lap><lap u:index='0'><number>2</number></lap>",
         false, "urn:svc", {1, 2}},
        {"a declaration of the prefix index is no index",
         "<lap xmlns:index='urn:svc'><number>1</number></lap>"
         "<lap xmlns:index='urn:svc'><number>2</number></lap>",
         false, "urn:svc", {1, 2}},
        {"one index twice", "<lap index='0'><number>1</number></lap><lap index='1'/>"
                            "<lap index='0'><number>2</number></lap>",
         false, {}, {}},
        {"one index twice, one of them qualified",
         "<lap index='0'><number>1</number></lap><lap t:index='0'><number>2</number></lap>",
         false, "urn:svc", {}},
        {"an index that is no number", "<lap index='0'/><lap index='x'/>", false, {}, {}},
        {"an empty index", "<lap index=''/>", false, {}, {}},
        {"an index beyond 64 bits", "<lap index='99999999999999999999'/>", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString xml = "<message xmlns:t='urn:svc'><name>n</name><laps>" + c.laps +
                            "</laps><version><build>7</build></version></message>";
        const QStringList calls = read(xml, c.namespaces, c.namespaceUri);
        EXPECT_EQ(failed, c.numbers.isEmpty());
        QList<int> numbers;
        QStringList keys;
        for (const QString& call : calls) {
            if (call.startsWith("property number="))
                numbers << call.section('=', 1).toInt();
            if (call.startsWith("beginItem "))
                keys << call.section(' ', 2, 2);
        }
        EXPECT_EQ(numbers, c.numbers);
        QStringList places;
        for (int i = 0; i < c.numbers.size(); ++i)
            places << QString::number(i);
        EXPECT_EQ(keys, places);
        // A failed read visits no item of the collection and closes it.
        if (c.numbers.isEmpty()) {
            EXPECT_EQ(calls.mid(calls.indexOf("beginCollection laps")),
                      QStringList({"beginCollection laps", "endCollection laps", "end message"}));
        } else {
            EXPECT_EQ(calls.last(), "end message");
            EXPECT_TRUE(calls.contains("property build=7"));
        }
    }
    // The read stops there: what the model lists after it is not visited.
    EXPECT_EQ(read("<message><samples><sample index='1'/><sample index='1'/></samples>"
                   "<laps><lap index='0'/></laps></message>"),
              QStringList({"begin message Fixture::Message", "beginCollection samples",
                           "endCollection samples", "end message"}));
    EXPECT_TRUE(failed);
    // The next read starts afresh.
    read("<message><laps><lap index='0'/></laps></message>");
    EXPECT_FALSE(failed);
}

// Whether a document's items can be placed can be asked before it is read,
// under the same rules, for every element of it.
TEST_F(DomReaderTest, PlaceabilityIsKnownBeforeTheRead) {
    const struct {
        const char* xml;
        bool placeable;
    } cases[] = {
        {"<r><a index='1'/><a index='2'/><b><c index='0'/><c/></b></r>", true},
        {"<r><a/><a/><b><c index='1'/><c index='0'/></b></r>", true},
        {"<r><a/><b><c index='1'/><d/><c index='1'/></b></r>", false},
        {"<r><a index='0'/><b index='0'/></r>", false},
        {"<r><a index='x'/></r>", false},
        {"<r xmlns:s='urn:svc'><a s:index='0'/><a index='0'/></r>", false},
        {"<r xmlns:f='urn:f'><a f:index='0'/><a index='0'/></r>", true},
        {"<r><deep><deeper><deepest><x index='3'/><x index='3'/></deepest></deeper></deep>"
         "<next/></r>",
         false},
    };
    for (const auto& c : cases) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString(c.xml)));
        EXPECT_EQ(Transform::itemsPlaceable(document, "urn:svc"), c.placeable) << c.xml;
        EXPECT_EQ(Transform::itemsPlaceable(document.documentElement(), "urn:svc"), c.placeable)
            << c.xml;
    }
}

TEST_F(DomReaderTest, NestingBeyondTheLimitIsSkipped) {
    const int depth = 2000;
    QString xml;
    xml.reserve(depth * 16);
    xml += "<node>";
    for (int i = 0; i < depth; ++i)
        xml += "<child><level>1</level>";
    for (int i = 0; i < depth; ++i)
        xml += "</child>";
    xml += "</node>";
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml));
    Support::Recorder nodes(Fixture::types());
    nodes.target = "node";
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    DomReader reader(Fixture::types(), policy);
    reader.read(document, Fixture::descriptorOf("Fixture::Node"), nodes);
    qInstallMessageHandler(previous);
    const int children = nodes.calls.filter("beginChild").size();
    EXPECT_EQ(children, DomReader::maxDepth - 1);
    EXPECT_EQ(nodes.calls.filter("endChild").size(), children);
    EXPECT_EQ(nodes.calls.last(), "end node");
}

TEST_F(DomReaderTest, ElementAndDeviceForms) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString("<top><name>t</name></top>")));
    DomReader reader(Fixture::types(), policy);
    reader.read(document.documentElement(), Fixture::descriptorOf("Fixture::Message"), recorder);
    EXPECT_EQ(recorder.calls,
              QStringList({"begin top Fixture::Message", "property name=t", "end top"}));
    EXPECT_EQ(reader.current().tagName(), "name");

    recorder.calls.clear();
    reader.read("renamed", document, Fixture::descriptorOf("Fixture::Message"), recorder);
    EXPECT_EQ(recorder.calls.first(), "begin renamed Fixture::Message");

    recorder.calls.clear();
    QBuffer buffer;
    reader.read(&buffer, Fixture::descriptorOf("Fixture::Message"), recorder);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

} // namespace
