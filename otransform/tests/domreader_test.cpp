// The DOM reader: led by the model, it finds the target anywhere and reads
// the document against the schema the model's classes give: what that
// does not name is passed over only when it holds nothing read there.
#include "otransform/domreader.h"
#include "otransform/itemorder.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectwriter.h"
#include "otransform/tests/fixture.h"
#include "otransform/tests/recorder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Transform::DomReader;

class DomReaderTest : public ::testing::Test {
protected:
    DomReaderTest() : recorder(Fixture::types()) { recorder.target = "message"; }

    QStringList read(const QString& xml, bool namespaces = false,
                     const QString& namespaceUri = QString()) {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(xml, namespaces)) << xml.toStdString();
        renameForeign(document.documentElement());
        recorder.calls.clear();
        DomReader reader(Fixture::types(), policy);
        reader.setNamespace(namespaceUri);
        reader.read(document, Fixture::descriptorOf(type), recorder);
        failed = reader.failed();
        failure = reader.failure();
        return recorder.calls;
    }

    // What the SOAP layer hands on for an element of another namespace:
    // its name in Clark notation, written here as a "clark" attribute; and
    // for the schema instance's nil mark, written here as "nil-mark".
    static void renameForeign(QDomElement element) {
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            renameForeign(child);
        if (element.hasAttribute("clark")) {
            element.setTagName("{" + element.attribute("clark") + "}" + element.tagName());
            element.removeAttribute("clark");
        }
        if (element.hasAttribute("nil-mark")) {
            element.setAttribute("{http://www.w3.org/2001/XMLSchema-instance}nil",
                                 element.attribute("nil-mark"));
            element.removeAttribute("nil-mark");
        }
    }

    // The item elements the last read visited, in order.
    QStringList itemsRead() const {
        QStringList items;
        for (const QString& call : recorder.calls) {
            if (call.startsWith("beginItem "))
                items << call.section(' ', 1, 1);
        }
        return items;
    }

    const char* type = "Fixture::Message";
    Transform::CaseDashNamingPolicy policy;
    Support::Recorder recorder;
    bool failed = false;
    QString failure;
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

// An element the schema does not name where it stands is passed over with
// all it holds (a newer service's field or sub-record, a link, a vendor's
// element), values of names read there included, unless it holds, at any
// depth and in the document's own namespace, the element of an object or
// list property that the record lacks: then it is a wrapper around what is
// read, and the read fails. An element of such a name that holds no
// element (a plain value, an empty one) hides nothing, and neither does
// one of the name of a part that only the documents written carry (the
// params' version), which every document read lacks. So does a property's
// element written twice, and an element read that refers to content
// elsewhere. Whatever the element holds is checked before any of it is
// read.
TEST_F(DomReaderTest, WhatTheSchemaDoesNotNameIsPassedOverUnlessItHidesWhatIsRead) {
    const struct {
        const char* what;
        QString xml; // inside <message>
        QStringList calls; // between "begin" and "end"
        bool fails;
    } cases[] = {
        {"a newer service's field", "<x-revision>2</x-revision><name>n</name>",
         {"property name=n"}, false},
        {"a sub-record of fields of names read there",
         "<category><id>7</id><name>Running</name></category><name>n</name>",
         {"property name=n"}, false},
        {"a sub-record where the record lacks those fields",
         "<organizer><name>o</name><ratio>1</ratio></organizer>", {}, false},
        {"a value of an object's name, where the record lacks the object",
         "<server-info><version>2.4</version></server-info><name>n</name>", {"property name=n"},
         false},
        {"the same inside a child object",
         "<params><server-info><version>2.4</version></server-info>"
         "<wrist-unit-name>W</wrist-unit-name></params>",
         {"beginChild params Fixture::Params*", "property wristUnitName=W", "endChild params"},
         false},
        {"a record of an outgoing part's name, where the record lacks that part",
         "<params><server-info><version><major>2</major><minor>4</minor><build>7</build>"
         "</version></server-info><wrist-unit-name>W</wrist-unit-name></params>",
         {"beginChild params Fixture::Params*", "property wristUnitName=W", "endChild params"},
         false},
        {"an outgoing part a document holds, beside such a record",
         "<params><server-info><version><major>2</major></version></server-info>"
         "<version><major>3</major></version></params>",
         {"beginChild params Fixture::Params*", "beginChild version Fixture::Version",
          "property major=3", "endChild version", "endChild params"},
         false},
        {"a link and structures of values",
         "<links><link rel='next' href='#p2'/></links><name>n</name>"
         "<extra><wrist-unit-name>W</wrist-unit-name><number>1</number></extra>",
         {"property name=n"}, false},
        {"deep around a value", "<a><b><c><ratio>1</ratio></c></b></a>", {}, false},
        {"a vendor's element holding its own of a field's name",
         "<v:audit xmlns:v='urn:v'><v:id>9</v:id><v:name>m</v:name></v:audit><name>n</name>",
         {"property name=n"}, false},
        {"a vendor's wrapper around fields", "<v:result xmlns:v='urn:v'><name>x</name></v:result>"
         "<ratio>1</ratio>",
         {"property ratio=1"}, false},
        {"an object the record holds, again inside another element",
         "<history><params><wrist-unit-name>old</wrist-unit-name></params></history>"
         "<params><wrist-unit-name>W</wrist-unit-name></params>",
         {"beginChild params Fixture::Params*", "property wristUnitName=W", "endChild params"},
         false},
        {"an empty object, an empty list and a nil one",
         "<x><params/><laps/><samples nil-mark='true'><sample/></samples></x><name>n</name>",
         {"property name=n"}, false},
        {"a vendor's object in its own namespace",
         "<v:result xmlns:v='urn:v' xmlns='urn:v'><params><wrist-unit-name>W</wrist-unit-name>"
         "</params></v:result>",
         {}, false},
        {"a reference where nothing is read", "<extra href='#id2'/><name>n</name>",
         {"property name=n"}, false},
        {"an unknown element around an object",
         "<bogus><params><wrist-unit-name>W</wrist-unit-name></params></bogus><name>n</name>", {},
         true},
        {"around a list", "<name>n</name><page><laps><lap index='0'/></laps></page>", {}, true},
        {"deep around an object held by value",
         "<a><b><c><version><major>1</major></version></c></b></a>", {}, true},
        {"a vendor's wrapper around an object",
         "<v:result xmlns:v='urn:v'><name>n</name><params><wrist-unit-name>W</wrist-unit-name>"
         "</params></v:result>",
         {}, true},
        {"a vendor's element around a list",
         "<v:x xmlns:v='urn:v'><laps><lap/></laps></v:x><name>n</name>", {}, true},
        {"inside a child object",
         "<name>n</name><params><wrap><authentication><email>e</email></authentication></wrap>"
         "</params>",
         {"property name=n", "beginChild params Fixture::Params*", "endChild params"}, true},
        {"around a part the child object lacks, beside an outgoing part's record",
         "<params><server-info><version><major>2</major></version></server-info>"
         "<template><authentication><email>e</email></authentication></template></params>",
         {"beginChild params Fixture::Params*", "endChild params"}, true},
        {"a field twice", "<name>first</name><name>second</name>", {}, true},
        {"a field twice, the second of no lawful form", "<ratio>1.5</ratio><ratio>x</ratio>", {},
         true},
        {"a child object twice",
         "<params/><params><wrist-unit-name>W</wrist-unit-name></params>", {}, true},
        {"a list twice", "<laps><lap index='0'/></laps><laps/>", {}, true},
        {"a reference in place of a value", "<name href='#id0'/><ratio>1</ratio>", {}, true},
        {"a reference in place of a child object", "<name>n</name><params href='#id1'/>",
         {"property name=n"}, true},
        {"a reference in place of a list", "<name>n</name><laps href='#id0'/>",
         {"property name=n"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls = read("<message>" + c.xml + "</message>");
        EXPECT_EQ(failed, c.fails) << failure.toStdString();
        EXPECT_EQ(calls, QStringList("begin message Fixture::Message") + c.calls +
                             QStringList("end message"));
    }
    // A list written SOAP-encoded, its items in a multiRef beside the
    // answer: the reference stands where the list is read.
    read("<body><message><name>n</name><laps href='#id0'/></message>"
         "<multiRef id='id0'><lap index='0'><number>1</number></lap></multiRef></body>");
    EXPECT_TRUE(failed);
    EXPECT_TRUE(failure.contains("#id0")) << failure.toStdString();
    EXPECT_TRUE(itemsRead().isEmpty());
    // The answer itself a reference.
    EXPECT_EQ(read("<message href='#id0'><name>n</name></message>"),
              QStringList({"begin message Fixture::Message", "end message"}));
    EXPECT_TRUE(failed);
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

// An element of another namespace where a property is read, and none of
// the document's own of that name, fails the read before any property of
// that element is read, and every open part is closed. One of a name nothing reads, or one
// beside the document's own, is passed over. Without namespace
// processing, an element of another namespace comes renamed to Clark
// notation or with a prefix; with it, its namespace tells.
TEST_F(DomReaderTest, ForeignElementsWhereAPropertyIsReadFailTheRead) {
    const struct {
        const char* what;
        QString xml;
        bool namespaces;
        QStringList calls; // between "begin" and "end"
        bool fails;
    } cases[] = {
        {"a value in another namespace",
         "<message xmlns='urn:a'><name xmlns='urn:b'>other</name><ratio>1.5</ratio></message>",
         true, {}, true},
        {"a value in no namespace below one in a namespace",
         "<message xmlns='urn:a'><ratio xmlns=''>1.5</ratio></message>", true, {}, true},
        {"a value renamed",
         "<message><name clark='urn:b'>other</name><ratio>1.5</ratio></message>", false, {},
         true},
        {"a value of an undeclared prefix", "<message><u:name>other</u:name></message>", false, {},
         true},
        {"a child object", "<message><name>n</name><params clark='urn:b'/></message>", false, {},
         true},
        {"a list", "<message><name>n</name><laps clark='urn:b'><lap index='0'/></laps></message>",
         false, {}, true},
        {"deep down",
         "<message><params><v:wrist-unit-name xmlns:v='urn:v'>W</v:wrist-unit-name></params>"
         "<name>n</name></message>",
         true, {"property name=n", "beginChild params Fixture::Params*", "endChild params"},
         true},
        {"beside the own element, before it",
         "<message><name clark='urn:b'>other</name><name>own</name></message>", false,
         {"property name=own"}, false},
        {"beside the own element, with namespace processing",
         "<message xmlns='urn:a'><name xmlns='urn:b'>other</name><name>own</name></message>",
         true, {"property name=own"}, false},
        {"a duplicate object before the own one",
         "<message><v:params xmlns:v='urn:v'><v:wrist-unit-name>V</v:wrist-unit-name></v:params>"
         "<params><wrist-unit-name>W</wrist-unit-name></params></message>",
         false,
         {"beginChild params Fixture::Params*", "property wristUnitName=W", "endChild params"},
         false},
        {"of a name nothing reads",
         "<message><x-revision clark='urn:v'>2</x-revision><v:extra xmlns:v='urn:v'/>"
         "<name>n</name></message>",
         false, {"property name=n"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls = read(c.xml, c.namespaces);
        EXPECT_EQ(failed, c.fails) << failure.toStdString();
        EXPECT_EQ(calls, QStringList("begin message Fixture::Message") + c.calls +
                             QStringList("end message"));
    }
    // Elements of the reader's target's own namespace, under its prefix.
    recorder.target = "n:message";
    EXPECT_EQ(read("<n:message xmlns:n='urn:a'><n:name>n</n:name></n:message>", true),
              QStringList({"begin message Fixture::Message", "property name=n", "end message"}));
    EXPECT_FALSE(failed);
    // Without namespace processing, where the caller renamed nothing, a
    // declaration alone makes no element foreign.
    recorder.target = "message";
    EXPECT_EQ(read("<message><name xmlns='urn:b'>other</name></message>").filter("property"),
              QStringList({"property name=other"}));
    EXPECT_FALSE(failed);
}

// Every value is read by its type's lexical forms, white space around it
// collapsed; a text of no lawful form fails the read where it stands (the
// calls stop, every open part is closed), and an empty one is the absent
// or default value.
TEST_F(DomReaderTest, ValuesOfNoLawfulFormFailTheRead) {
    const struct {
        const char* element;
        const char* text;
        const char* read; // null: the read fails
    } cases[] = {
        {"flag", " false\n", "property flag=false"},
        {"flag", "\t1 ", "property flag=true"},
        {"flag", "yes", nullptr},
        {"flag", "FALSE", nullptr},
        {"ratio", " 1e3 ", "property ratio=1000"},
        {"ratio", "1,5", nullptr},
        {"ratio", "", "property ratio=0"},
        {"count", " +007 ", "property count=7"},
        {"count", "", "property count="},
        {"count", "12abc", nullptr},
        {"count", "21.0", nullptr},
        {"unsigned-value", "-1", nullptr},
        {"big", "1E3", nullptr},
        {"huge", "18446744073709551616", nullptr},
        {"day", " 2024-02-29 ", "property day=2024-02-29"},
        {"day", "29.2.2024", nullptr},
        {"name", " kept as written ", "property name= kept as written "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " \"" + c.text + "\"");
        const QString value = QString("<%1>%2</%1>").arg(c.element, c.text);
        const QStringList calls = read("<message>" + value +
                                       "<laps><lap index='0'/></laps></message>");
        EXPECT_EQ(failed, !c.read) << failure.toStdString();
        if (c.read) {
            EXPECT_TRUE(calls.contains(c.read)) << calls.join(", ").toStdString();
            EXPECT_TRUE(calls.contains("endCollection laps"));
        } else {
            EXPECT_TRUE(failure.contains(c.element)) << failure.toStdString();
            EXPECT_EQ(calls, QStringList({"begin message Fixture::Message", "end message"}));
        }
    }
    // Nested: the read stops inside the child object and closes it.
    EXPECT_EQ(read("<message><params><version><build>21.0</build><major>1</major></version>"
                   "</params><name>n</name></message>"),
              QStringList({"begin message Fixture::Message", "property name=n",
                           "beginChild params Fixture::Params*",
                           "beginChild version Fixture::Version", "property major=1",
                           "endChild version", "endChild params", "end message"}));
    EXPECT_TRUE(failed);
}

// A list's items are exactly the elements named as the writer names them:
// the collection's item name, or, where it has none, the item class's name
// or that of a class derived from it. Nothing else is read as an item: an
// element of another name (a count, a link, paging, a summary of the items'
// fields, a vendor's element) is passed over with all it holds, in an
// empty list too, and so is an item marked nil. An element that holds
// items of the document's own namespace is a wrapper around them and fails
// the read; so does an item that is a reference, or a nil item that holds
// content, and an element of the document's own namespace that stands for
// a lap the list would otherwise miss: it carries a lap's number (the key
// laps are told apart by) that no lap under its own name carries, read as
// a number (another form of a lap's number is that lap, a text of no
// lawful form is none), there or inside an element of another name; or,
// standing among the laps, it carries an index and holds something. An
// index inside an element of another name numbers a list of that
// element's own. A foreign child is never an item, and fails the read
// where it stands as one.
TEST_F(DomReaderTest, AListsItemsAreTheElementsNamedAsItsItems) {
    const struct {
        const char* what;
        QString laps;
        bool namespaces;
        QStringList items; // the item elements read, in order
        bool fails;
    } cases[] = {
        {"a count after the items",
         "<lap index='0'/><lap index='1'/><total-count>2</total-count>", false, {"lap", "lap"},
         false},
        {"items of the class and a derived one, others between",
         "text<!-- note --><lap index='0'/><whatever/><auto-lap index='1'/><lap/>", false,
         {"lap", "auto-lap", "lap"}, false},
        {"indexed elements of another name that hold nothing",
         "<entry index='0'/><entry/><note/>", false, {}, false},
        {"an indexed element of another name holding text", "<lap/><entry index='1'>x</entry>",
         false, {}, true},
        {"paging holding nothing but an index beside numbered laps",
         "<lap index='0'><number>1</number></lap><lap index='1'><number>2</number></lap>"
         "<page index='1' of='1'/>",
         false, {"lap", "lap"}, false},
        {"a count among unnumbered items", "<lap/><total-count/><lap/>", false, {"lap", "lap"},
         false},
        {"elements of other names that hold nothing", "<run/><ride/>", false, {}, false},
        {"a link beside the items",
         "<lap><number>1</number></lap><link rel='next' href='#p2'/><lap/>", false,
         {"lap", "lap"}, false},
        {"a nil item", "<lap index='0'/><lap index='1' xsi:nil='true'/><lap index='2'/>", false,
         {"lap", "lap"}, false},
        {"a nil item as the SOAP layer hands it on", "<lap/><lap nil-mark=' 1 '/>", false,
         {"lap"}, false},
        {"a nil item with namespace processing", "<lap xsi:nil='true'></lap><lap/>", true,
         {"lap"}, false},
        {"an item marked not nil", "<lap xsi:nil='false'/>", false, {"lap"}, false},
        {"a nil mark of another namespace", "<lap f:nil='true' xmlns:f='urn:f'/>", false,
         {"lap"}, false},
        {"a nil item that holds content", "<lap xsi:nil='true'><number>1</number></lap>", false,
         {}, true},
        {"a nil mark of no lawful form", "<lap/><lap xsi:nil='yes'/>", false, {}, true},
        {"elements of another name holding an item's fields",
         "<item><number>1</number></item><item><number>2</number></item>", false, {}, true},
        {"items of another name, numbered",
         "<item index='0'><number>1</number></item><item index='1'><number>2</number></item>",
         false, {}, true},
        {"items of another name beside a summary and a count",
         "<item><number>1</number><distance>5</distance></item>"
         "<summary><distance>5</distance></summary><total>1</total>",
         false, {}, true},
        {"an item of another name holding what each own item holds, and more",
         "<lap><number>1</number><distance>5</distance></lap>"
         "<sprint-lap><number>2</number><distance>3</distance><reason>x</reason></sprint-lap>"
         "<lap><number>3</number><distance>4</distance></lap>",
         false, {}, true},
        {"the same with namespace processing",
         "<lap><number>1</number></lap><sprint-lap><number>2</number></sprint-lap>", true, {},
         true},
        {"an item of another name holding most of what each own item holds",
         "<auto-lap><number>1</number><distance>5</distance><reason>r</reason></auto-lap>"
         "<sprint-lap><number>2</number><reason>s</reason></sprint-lap>"
         "<auto-lap><number>3</number><distance>4</distance><reason>t</reason></auto-lap>",
         false, {}, true},
        {"a summary restating a total of the items and a name beside them",
         "<auto-lap><number>1</number><reason>r</reason></auto-lap>"
         "<summary><distance>5</distance><reason>all</reason></summary>",
         false, {"auto-lap"}, false},
        {"a summary restating a total of the items beside them",
         "<lap><number>1</number><distance>5</distance></lap>"
         "<lap><number>2</number><distance>3</distance></lap>"
         "<summary><distance>8</distance></summary><total>2</total>",
         false, {"lap", "lap"}, false},
        {"a summary of a total where no item stands", "<summary><distance>0</distance></summary>",
         false, {}, false},
        {"a count where no item stands", "<count>0</count>", false, {}, false},
        {"a summary by kind where no item stands",
         "<summary><by-kind><kind index='0'><reason>r</reason><distance>0</distance></kind>"
         "</by-kind></summary>",
         false, {}, false},
        {"a lap of another name alone, holding its number",
         "<sprint-lap><number>1</number><distance>3</distance></sprint-lap>", false, {}, true},
        {"a newest restating the last lap's number in another form",
         "<lap><number>1</number></lap><lap><number>2</number><distance>3</distance></lap>"
         "<newest><number> +02 </number><distance>3</distance></newest>",
         false, {"lap", "lap"}, false},
        {"a newest naming a lap the list does not hold",
         "<lap><number>1</number></lap><newest><number>2</number></newest>", false, {}, true},
        {"a number of no lawful form beside the laps",
         "<lap><number>1</number></lap><extra><number>one</number></extra>", false, {}, true},
        {"numbers left empty or marked nil beside the laps",
         "<extra><number> </number></extra><more><number nil-mark='true'/></more><lap/>", false,
         {"lap"}, false},
        {"a lap's number in a vendor's element inside an element of another name",
         "<summary><v:x xmlns:v='urn:v'><number>9</number></v:x></summary><lap/>", false,
         {"lap"}, false},
        {"a count and a link where no item stands",
         "<total>0</total><link rel='next' href='#p2'/>", false, {}, false},
        {"an element of another name marked nil", "<item index='0' nil-mark='true'/><lap/>",
         false, {"lap"}, false},
        {"an element of another name holding an item's fields marked nil",
         "<entry><number nil-mark='true'/></entry>", false, {}, false},
        {"a summary restating the lap's number beside it",
         "<lap index='0'><number>3</number></lap>"
         "<summary><number>3</number><distance>9</distance></summary>",
         false, {"lap"}, false},
        {"an element of another name carrying a number no lap carries",
         "<lap index='0'><number>1</number></lap>"
         "<summary><number>3</number><distance>9</distance></summary>",
         false, {}, true},
        {"items of another name inside a page of another name",
         "<page><item><number>1</number><distance>5</distance></item></page>", false, {}, true},
        {"the same beside the items",
         "<lap><number>1</number></lap><page><item><number>2</number></item></page>", false, {},
         true},
        {"a summary holding a numbered list of its own beside the items",
         "<lap index='0'><number>1</number><distance>5</distance></lap>"
         "<summary><splits><split index='0'><distance>5</distance></split></splits></summary>",
         false, {"lap"}, false},
        {"a vendor's element of an item's fields beside the items",
         "<v:page xmlns:v='urn:v'><number>1</number></v:page><lap/>", false, {"lap"}, false},
        {"a vendor's element of an item's fields where no item stands",
         "<v:summary xmlns:v='urn:v'><number>3</number></v:summary>", false, {}, false},
        {"an item marked nil inside another element", "<page><lap nil-mark='true'/></page><lap/>",
         false, {"lap"}, false},
        {"a vendor's items beside the own, holding the vendor's fields of those names",
         "<x:item index='0' xmlns:x='urn:v'><x:number>9</x:number></x:item>"
         "<extension clark='urn:v' xmlns='urn:v' index='0'><number>8</number></extension>"
         "<lap index='0'/>",
         false, {"lap"}, false},
        {"the same with namespace processing",
         "<x:item index='0' xmlns:x='urn:v'><x:number>9</x:number></x:item>"
         "<extension xmlns='urn:v' index='0'><number>8</number></extension><lap index='0'/>",
         true, {"lap"}, false},
        {"a wrapper around the items", "<page><lap index='0'/><lap index='1'/></page>", false, {},
         true},
        {"a vendor's wrapper around the items",
         "<v:page xmlns:v='urn:v'><lap index='0'/></v:page>", false, {}, true},
        {"a vendor's wrapper around items of its own namespace",
         "<v:page xmlns:v='urn:v'><v:lap/><lap xmlns='urn:v'/></v:page>", false, {}, false},
        {"a foreign wrapper around items of its namespace",
         "<page clark='urn:t'><t:auto-lap index='0'/></page>", false, {}, false},
        {"a vendor's wrapper deep around the items",
         "<v:page xmlns:v='urn:v'><v:set><lap/></v:set></v:page><lap/>", false, {}, true},
        {"an item that is a reference", "<lap index='0'/><lap href='#id1'/>", false, {}, true},
        {"a foreign note among them", "<lap index='0'/><v:note xmlns:v='urn:v' index='7'/>",
         false, {"lap"}, false},
        {"a vendor's indexed items of another name beside own ones",
         "<lap index='0'/><v:extra-lap xmlns:v='urn:v' index='0'/>", false, {"lap"}, false},
        {"a foreign child of an item's name", "<lap index='0'/><lap clark='urn:t' index='1'/>",
         false, {}, true},
        {"a foreign child of a derived class's name", "<run/><auto-lap clark='urn:t'/>", false,
         {}, true},
        {"every item under a prefix", "<t:lap index='0'/><t:lap index='1'/>", false, {}, true},
        {"every item under an undeclared prefix", "<u:entry index='0'/>", false, {}, true},
        {"every item renamed, named otherwise", "<entry clark='urn:t' t:index='0'/>", false, {},
         true},
        {"every item in the types namespace",
         "<lap xmlns='urn:t' index='0'/><lap xmlns='urn:t' index='1'/>", true, {}, true},
        {"own items with namespace processing",
         "<lap index='0'/><v:x xmlns:v='urn:v' index='0'/><lap index='1'/>", true, {"lap", "lap"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls =
            read("<message xmlns:t='urn:t' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
                 "<laps>" + c.laps + "</laps><name>n</name></message>",
                 c.namespaces);
        EXPECT_EQ(failed, c.fails) << failure.toStdString();
        EXPECT_EQ(itemsRead(), c.items);
        EXPECT_TRUE(calls.contains("property name=n"));
        EXPECT_EQ(calls.mid(calls.size() - 2),
                  QStringList({"endCollection laps", "end message"}));
        if (c.fails) {
            EXPECT_TRUE(failure.contains("laps")) << failure.toStdString();
        }
    }
    // The keys are the items' places among the items alone.
    EXPECT_EQ(read("<message xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><laps>"
                   "<lap index='0'/><total-count/><lap index='1' xsi:nil='true'/>"
                   "<lap index='2'/></laps></message>")
                  .filter("beginItem"),
              QStringList({"beginItem lap 0 Fixture::Lap*", "beginItem lap 1 Fixture::Lap*"}));
}

// Samples have no key: nothing but an index tells one from the others. An
// element of another name standing among them that carries an index and
// holds something is a sample under another name, and the list is no
// answer; whatever else stands beside them is passed over, however many of
// a sample's fields it holds, and so is an index inside an element of
// another name, or paging that holds nothing but one.
TEST_F(DomReaderTest, WhereItemsHaveNoKeyAnIndexWithContentAloneMarksAnItem) {
    const struct {
        const char* what;
        QString samples;
        int read; // -1: the read fails
    } cases[] = {
        {"a summary of the samples' fields",
         "<sample><offset>1</offset></sample><summary><offset>1</offset><heart-rate>90"
         "</heart-rate><cadence>80</cadence></summary>",
         1},
        {"every field of a sample under another name, unnumbered",
         "<entry><offset>1</offset><heart-rate>90</heart-rate></entry>", 0},
        {"a numbered element of another name holding a field",
         "<sample index='0'/><entry index='1'><offset>1</offset></entry>", -1},
        {"paging holding nothing but an index", "<sample index='0'/><page index='1' of='1'/>", 1},
        {"numbered elements inside an element of another name",
         "<page><entry index='0'><offset>1</offset></entry></page><sample/>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read("<message><samples>" + c.samples + "</samples></message>");
        EXPECT_EQ(failed, c.read < 0) << failure.toStdString();
        EXPECT_EQ(itemsRead().size(), std::max(c.read, 0));
    }
}

// "item" is the name SOAP's encoded arrays give each member, and the stacks
// that write one give it to every member of every list: standing among a
// list's elements it is an item under another name, numbered or not,
// whatever it holds, whether the list's items have a key (laps: their
// number) or none (samples, sessions), whether it carries the key or not,
// beside the items or alone. The list is no answer, never an empty or a
// shorter one. One marked nil is no item, as an item so marked is none; a
// vendor's is the vendor's beside the list's own items and the items in
// another namespace where none stands; one inside an element of another
// name is a member of that element's own list, unless it carries a key no
// item carries. A list that names its items "item" reads them.
TEST_F(DomReaderTest, AnElementNamedItemIsAnItemOfEveryList) {
    const struct {
        const char* what;
        const char* list; // laps and samples of a message, sessions and members of a plan
        QString content;
        int read; // items read; -1: the read fails
        bool namespaces = false;
    } cases[] = {
        {"unnumbered, carrying a number no lap carries", "laps",
         "<lap><number>1</number></lap><item><number>2</number></item>", -1},
        {"unnumbered, restating a lap's number", "laps",
         "<lap><number>1</number></lap><item><number>1</number></item>", -1},
        {"unnumbered, carrying no number", "laps",
         "<lap><number>1</number></lap><item><distance>5</distance></item>", -1},
        {"numbered, carrying no number", "laps",
         "<lap index='0'><number>1</number></lap><item index='1'><distance>5</distance></item>",
         -1},
        {"numbered and empty beside numbered laps", "laps", "<lap index='0'/><item index='1'/>",
         -1},
        {"unnumbered and empty, alone", "laps", "<item/>", -1},
        {"beside a summary and a count, alone", "laps",
         "<item><distance>5</distance></item><summary><distance>5</distance></summary>"
         "<count>1</count>",
         -1},
        {"with namespace processing", "laps", "<lap/><item><distance>5</distance></item>", -1,
         true},
        {"unnumbered, holding a sample's fields", "samples",
         "<item><offset>1</offset><heart-rate>90</heart-rate></item>", -1},
        {"unnumbered, beside the samples", "samples",
         "<sample><offset>1</offset></sample><item><offset>2</offset></item>", -1},
        {"numbered, beside the samples", "samples",
         "<sample index='0'/><item index='1'><offset>2</offset></item>", -1},
        {"empty, in an otherwise empty list", "samples", "<item/>", -1},
        {"unnumbered, among items named like their list", "sessions",
         "<sessions><offset>1</offset></sessions><item><offset>2</offset></item>", -1},
        {"marked nil beside the laps", "laps", "<lap/><item nil-mark='true'/>", 1},
        {"numbered and marked nil beside the samples", "samples",
         "<sample/><item index='1' nil-mark='1'/>", 1},
        {"marked nil, holding content", "samples",
         "<sample/><item nil-mark='true'><offset>2</offset></item>", -1},
        {"with a nil mark of no lawful form", "samples", "<item nil-mark='yes'/>", -1},
        {"a vendor's beside the samples", "samples",
         "<sample/><v:item xmlns:v='urn:v'><v:offset>9</v:offset></v:item>", 1},
        {"a vendor's where no sample stands", "samples",
         "<v:item xmlns:v='urn:v'><v:offset>9</v:offset></v:item>", -1},
        {"the same with namespace processing", "samples",
         "<item xmlns='urn:v'><offset>9</offset></item>", -1, true},
        {"a vendor's marked nil where no sample stands", "samples",
         "<v:item xmlns:v='urn:v' nil-mark='true'/>", 0},
        {"inside a page of another name, beside the samples", "samples",
         "<sample/><page><item><offset>2</offset></item></page>", 1},
        {"inside a summary, carrying a number no lap carries", "laps",
         "<lap><number>1</number></lap><summary><item><number>2</number></item></summary>", -1},
        {"the items of a list that names them so", "members",
         "<item><offset>1</offset></item><item index='1'><offset>2</offset></item>"
         "<total-count>2</total-count>",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString list = QString::fromLatin1(c.list);
        const bool plan = list == "sessions" || list == "members";
        type = plan ? "Fixture::Plan" : "Fixture::Message";
        recorder.target = plan ? "plan" : "message";
        const QString root = recorder.target;
        const QStringList calls = read("<" + root + "><" + list + ">" + c.content + "</" + list +
                                           "><name>n</name></" + root + ">",
                                       c.namespaces);
        EXPECT_EQ(failed, c.read < 0) << failure.toStdString();
        EXPECT_EQ(itemsRead().size(), std::max(c.read, 0));
        EXPECT_TRUE(calls.contains("property name=n"));
        EXPECT_EQ(calls.mid(calls.size() - 2),
                  QStringList({"endCollection " + list, "end " + root}));
        if (c.read < 0) {
            EXPECT_TRUE(failure.contains(list)) << failure.toStdString();
        }
    }
}

// An element marked nil stands for no value: it reads exactly as the
// element left out, whatever the property (a value, an enumeration, an
// object held by value or by pointer, a list), however the mark comes (in
// Clark notation as the SOAP layer hands it on, under a declared prefix,
// with namespace processing). It still stands for its property: another
// element of that name beside it is the property twice. A nil element that
// holds content, or a mark that is no boolean, fails the read; a mark
// "false" and an empty element without a mark read as the element stands.
TEST_F(DomReaderTest, AnElementMarkedNilReadsAsLeftOut) {
    const QStringList params = {"beginChild params Fixture::Params*", "endChild params"};
    const struct {
        const char* what;
        QString xml; // inside <message>
        bool namespaces;
        QStringList calls; // between "begin" and "end"
        bool fails;
    } cases[] = {
        {"a value", "<name xsi:nil='true'/><ratio>1</ratio>", false, {"property ratio=1"}, false},
        {"a nullable value, as handed on", "<count nil-mark='1'/>", false, {}, false},
        {"an enumeration", "<kind xsi:nil='true'/>", false, {}, false},
        {"an object held by value", "<version xsi:nil='true'/>", false, {}, false},
        {"an object held by pointer", "<params nil-mark='true'/>", false, {}, false},
        {"white space and a comment in it", "<params xsi:nil=' true '> <!-- none -->\n</params>",
         false, {}, false},
        {"a list", "<laps xsi:nil='true'/><name>n</name>", false, {"property name=n"}, false},
        {"an object in an object",
         "<params><authentication xsi:nil='true'/><wrist-unit-name>W</wrist-unit-name></params>",
         false,
         {"beginChild params Fixture::Params*", "property wristUnitName=W", "endChild params"},
         false},
        {"with namespace processing", "<params xsi:nil='true'/><laps xsi:nil='1'/>", true, {},
         false},
        {"beside a vendor's element of its name",
         "<v:params xmlns:v='urn:v'><v:wrist-unit-name>V</v:wrist-unit-name></v:params>"
         "<params xsi:nil='true'/>",
         false, {}, false},
        {"marked not nil", "<params xsi:nil='false'/><name xsi:nil='0'>n</name>", false,
         QStringList({"property name=n"}) + params, false},
        {"a nil mark of another namespace", "<params f:nil='true' xmlns:f='urn:f'/>", false, params,
         false},
        {"empty, without a mark", "<params/><laps/><name/>", false,
         QStringList({"property name="}) + params +
             QStringList({"beginCollection laps", "endCollection laps"}),
         false},
        {"an object holding content",
         "<params xsi:nil='true'><wrist-unit-name>W</wrist-unit-name></params>", false, {}, true},
        {"a value holding text", "<name nil-mark='true'>n</name>", false, {}, true},
        {"a list holding an item", "<laps xsi:nil='true'><lap/></laps>", false, {}, true},
        {"a mark that is no boolean", "<laps xsi:nil='yes'/>", false, {}, true},
        {"a mark in capitals on a value", "<ratio nil-mark='TRUE'/>", false, {}, true},
        {"twice, nil before a plain one",
         "<params xsi:nil='true'/><params><wrist-unit-name>W</wrist-unit-name></params>", false,
         {}, true},
        {"twice, a plain one before nil", "<name>n</name><name xsi:nil='true'/>", false, {},
         true},
        {"twice nil", "<laps xsi:nil='true'/><laps xsi:nil='true'/>", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList calls =
            read("<message xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>" + c.xml +
                     "</message>",
                 c.namespaces);
        EXPECT_EQ(failed, c.fails) << failure.toStdString();
        EXPECT_EQ(calls, QStringList("begin message Fixture::Message") + c.calls +
                             QStringList("end message"));
    }
    // The answer itself marked nil is as absent as a missing one: no call.
    recorder.sources = 0;
    EXPECT_TRUE(read("<message nil-mark='true'/>").isEmpty());
    EXPECT_FALSE(failed);
    EXPECT_EQ(recorder.sources, 0);
    EXPECT_TRUE(read("<message nil-mark='true'><name>n</name></message>").isEmpty());
    EXPECT_TRUE(failed);

    // Filled into objects: a nil pointer stays null where an empty element
    // makes an empty object, and a nil value keeps what the object held.
    const auto filled = [this](const QString& fields) {
        auto message = std::make_unique<Fixture::Message>();
        message->setObjectName("message");
        message->setName("kept");
        QDomDocument document;
        EXPECT_TRUE(document.setContent("<message>" + fields + "</message>"));
        renameForeign(document.documentElement());
        Transform::ObjectWriter writer(Fixture::types(), message.get());
        DomReader reader(Fixture::types(), policy);
        reader.read(document, Fixture::descriptorOf(type), writer);
        EXPECT_FALSE(reader.failed()) << reader.failure().toStdString();
        return message;
    };
    const auto nil = filled("<params nil-mark='true'/><name nil-mark='true'/>"
                            "<count nil-mark='true'/><laps nil-mark='true'/>");
    EXPECT_EQ(nil->params(), nullptr);
    EXPECT_EQ(nil->name(), "kept");
    EXPECT_TRUE(nil->count().isNull());
    EXPECT_TRUE(nil->lapList.isEmpty());
    const auto empty = filled("<params/><name/>");
    ASSERT_NE(empty->params(), nullptr);
    EXPECT_TRUE(empty->params()->wristUnitName().isNull());
    EXPECT_TRUE(empty->name().isEmpty());
}

// A list that names its items like itself: its items are the elements of
// that name, not the item class's, and a count after unnumbered items is
// no item. An element of another name numbered as an item reads as an item
// under that name, and the list is no answer.
TEST_F(DomReaderTest, ItemsNamedLikeTheirListAreItsOnlyItems) {
    type = "Fixture::Plan";
    recorder.target = "plan";
    const QString sessions = "<sessions><offset>1</offset></sessions>"
                             "<sessions><offset>2</offset></sessions>";
    EXPECT_EQ(read("<plan><sessions>" + sessions + "<total-count>2</total-count></sessions>"
                   "<name>p</name></plan>")
                  .filter(QRegularExpression("^(beginItem|property)")),
              QStringList({"property name=p", "beginItem sessions 0 Fixture::Sample",
                           "property offset=1", "beginItem sessions 1 Fixture::Sample",
                           "property offset=2"}));
    EXPECT_FALSE(failed) << failure.toStdString();
    // Named after the item class, which is not how the list names them, and
    // numbered as an item: an item under another name, never an empty list.
    // Without an index nothing tells it from an element that is no item
    // (samples have no key), and it is passed over. Inside one of them, the
    // list's own items are hidden, and the read fails too.
    for (const char* other : {"sample", "session"}) {
        SCOPED_TRACE(other);
        read(QString("<plan><sessions><%1 index='0'><offset>1</offset></%1></sessions></plan>")
                 .arg(other));
        EXPECT_TRUE(failed);
        EXPECT_TRUE(itemsRead().isEmpty());
        read(QString("<plan><sessions><%1><offset>1</offset></%1></sessions></plan>").arg(other));
        EXPECT_FALSE(failed) << failure.toStdString();
        EXPECT_TRUE(itemsRead().isEmpty());
        read(QString("<plan><sessions><%1>%2</%1></sessions></plan>").arg(other, sessions));
        EXPECT_TRUE(failed);
        EXPECT_TRUE(itemsRead().isEmpty());
    }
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
         "<lap o:index='1' xmlns='urn:own' xmlns:o='urn:own'><number>2</number></lap>"
         "<lap o:index='0' xmlns='urn:own' xmlns:o='urn:own'><number>1</number></lap>",
         false, {}, {1, 2}},
        {"items under the prefix of another namespace",
         "<o:lap o:index='1' xmlns:o='urn:own'><number>2</number></o:lap>"
         "<o:lap o:index='0' xmlns:o='urn:own'><number>1</number></o:lap>",
         false, {}, {}},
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
        // A vendor's items beside the service's are no duplicates, and what
        // a foreign element holds is passed over with it.
        {"<r xmlns:v='urn:v'><a index='0'/><v:a index='0'/></r>", true},
        {"<r><v:x><c index='1'/><c index='1'/></v:x><y><c index='1'/></y></r>", true},
        {"<r><v:x/><y><c index='1'/><c index='1'/></y></r>", false},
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
