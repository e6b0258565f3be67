// The DOM reader: led by the model, it finds the target anywhere, reads the
// first matching child only, and ignores what the model does not name.
#include "otransform/domreader.h"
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

    QStringList read(const QString& xml, bool namespaces = false) {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(xml, namespaces)) << xml.toStdString();
        recorder.calls.clear();
        DomReader reader(Fixture::types(), policy);
        reader.read(document, Fixture::descriptorOf("Fixture::Message"), recorder);
        return recorder.calls;
    }

    Transform::CaseDashNamingPolicy policy;
    Support::Recorder recorder;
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
    const QStringList calls = read("<message><laps>text<!-- note --><lap index=\"1\"><number>4"
                                   "</number></lap><whatever/><auto-lap index=\"x\"/></laps>"
                                   "</message>");
    EXPECT_EQ(calls, QStringList({"begin message Fixture::Message", "beginCollection laps",
                                  "beginItem lap 1 Fixture::Lap*", "property number=4",
                                  "endItem lap 1", "beginItem whatever 0 Fixture::Lap*",
                                  "endItem whatever 0", "beginItem auto-lap 0 Fixture::Lap*",
                                  "endItem auto-lap 0", "endCollection laps", "end message"}));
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
