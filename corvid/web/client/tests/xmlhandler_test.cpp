// Rendering a request body, filling the reply header, parsing behind the
// scan that bounds depth and size in the encoding a byte order mark, the
// Content-Type or the document names, reading a reply's answer whole or
// not at all, and finding nodes in document order.
#include "corvid/ground/applog.h"
#include "corvid/web/objects/tests/peakmemory.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/servicerequests.h"
#include "corvid/web/soap/soapprovider.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const Transform::Types& model() {
    const Transform::Types* types = Common::getTransformTypes();
    if (!types)
        throw std::runtime_error("no type model");
    return *types;
}

// The application log of the test's home, read back from where it stood
// when the test began.
class LogFile {
public:
    LogFile()
        : m_path(AppLog::open(QStringLiteral("_corvidlog.txt"), QStringLiteral("distribution"),
                              QStringLiteral("test"))),
          m_start(QFileInfo(m_path).size()) {}
    QString text() const {
        QFile file(m_path);
        file.open(QIODevice::ReadOnly);
        file.seek(m_start);
        return QString::fromUtf8(file.readAll());
    }

private:
    QString m_path;
    qint64 m_start;
};

TEST(XMLhandlerTest, RendersTheRequestUnderItsDashNameWithTheRootAttribute) {
    Corvid::Soap::Requests::ClientCheckTaskRequest request;
    Corvid::Object::ClientData data;
    data.setClientName(QStringLiteral("Corvid"));
    request.setClientData(data);
    const Transform::CaseDashNamingPolicy policy;

    struct Case {
        QString attribute;
        QString expectedName;
        QString expectedValue;
    };
    const Case cases[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("xmlns=http://ns.example/"), QStringLiteral("xmlns"),
         QStringLiteral("http://ns.example/")},
        {QStringLiteral("xmlns=a=b"), QStringLiteral("xmlns"), QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        QDomDocument document;
        XMLhandler().createElementFromObject(&request, document, model(), policy, c.attribute);
        const QDomElement root = document.documentElement();
        ASSERT_EQ(root.tagName(), QStringLiteral("client-check-task-request"));
        EXPECT_EQ(root.attributes().count(), c.expectedName.isEmpty() ? 0 : 1);
        if (!c.expectedName.isEmpty()) {
            EXPECT_EQ(root.attribute(c.expectedName), c.expectedValue);
        }
        EXPECT_EQ(root.firstChildElement(QStringLiteral("client-data"))
                      .firstChildElement(QStringLiteral("client-name"))
                      .text(),
                  QStringLiteral("Corvid"));
        // No declaration of its own: the envelope has one.
        EXPECT_FALSE(document.toByteArray(1).startsWith("<?xml"));
    }
}

TEST(XMLhandlerTest, FillsTheReplyHeaderFromAnywhereInTheReply) {
    QDomDocument document;
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<x-response><corvid-params><server-data>abc</server-data><time-format>12"
        "</time-format></corvid-params></x-response>",
        document));
    Corvid::Object::CorvidParams params;
    const Transform::CaseDashNamingPolicy policy;
    XMLhandler().createObjectFromDom(QStringLiteral("corvid-params"), &params, document, model(),
                                     model().descriptor("Corvid::Object::CorvidParams"), policy);
    EXPECT_EQ(params.serverData(), QStringLiteral("abc"));
    ASSERT_FALSE(params.timeFormat().isNull());
    EXPECT_EQ(params.timeFormat().value(), 12);
}

// The text "Köln-Marathon Straße" as ISO-8859-1 and as UTF-8 bytes.
const QByteArray latin1Name = "K\xf6ln-Marathon Stra\xdf" "e";
const QByteArray utf8Name = "K\xc3\xb6ln-Marathon Stra\xc3\x9f" "e";
const QString nameText = QStringLiteral("K\u00f6ln-Marathon Stra\u00dfe");

// "東京マラソン 大会" as UTF-8 bytes: read in a single-byte encoding, Latin
// letters (or, in windows-1252, no text at all).
const QByteArray utf8Cjk = "\xe6\x9d\xb1\xe4\xba\xac\xe3\x83\x9e\xe3\x83\xa9\xe3\x82\xbd"
                           "\xe3\x83\xb3 \xe5\xa4\xa7\xe4\xbc\x9a";
const QString cjkText = QStringLiteral(u"\u6771\u4eac\u30de\u30e9\u30bd\u30f3 \u5927\u4f1a");

// The bytes are read in the encoding of a byte order mark, else of the
// Content-Type's charset, else the one the document names (its form, its
// declaration), else UTF-8. Where the charset and the declaration (or form)
// name different encodings, the bytes decide: where one of the two is
// UTF-8, valid UTF-8 is read as UTF-8 and anything else in the other; two
// other encodings are read only where both give the same text. A document
// without a byte order mark that names no encoding (no declaration, or one
// without an encoding) names UTF-8 by XML's rule, so under a charset of
// another encoding the bytes decide as well. An unknown charset or
// encoding, or bytes that are no text of theirs, are not read: no text is
// ever read mangled.
TEST(XMLhandlerTest, ReadsBytesInTheirEncodingAndBetweenTwoLabelsAsTheBytesDecide) {
    const QByteArray latin1 = "ISO-8859-1";
    const auto declared = [](const char* encoding, const QByteArray& name) {
        return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?><n>" + name +
               "</n>";
    };
    const auto utf16Le = [](const QString& name) {
        const QString text = QStringLiteral("<n>") + name + QStringLiteral("</n>");
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
    };
    const QString plain = QStringLiteral("Koeln");
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray charset;
        QString read; // null: not read
    } cases[] = {
        {"Latin-1 bytes named in the header only", "<n>" + latin1Name + "</n>", latin1, nameText},
        {"a declaration without an encoding", "<?xml version=\"1.0\"?><n>" + latin1Name + "</n>",
         "iso-8859-1", nameText},
        {"a declaration in single quotes without an encoding",
         "<?xml version='1.0' standalone='yes'?><n>" + latin1Name + "</n>", "latin1", nameText},
        {"UTF-8 named in the header", "<n>" + utf8Name + "</n>", "UTF-8", nameText},
        {"no charset: UTF-8", "<n>" + utf8Name + "</n>", QByteArray(), nameText},
        {"no charset: the declaration's Latin-1", declared("ISO-8859-1", latin1Name), QByteArray(),
         nameText},
        {"header and declaration name one encoding by two names",
         declared("latin1", latin1Name), latin1, nameText},
        {"UTF-8 in the header and the declaration", declared("utf-8", utf8Name), "UTF-8",
         nameText},
        // One of the two labels is UTF-8: valid UTF-8 is read so.
        {"UTF-8 text, ISO-8859-1 in the header, UTF-8 declared", declared("UTF-8", utf8Name),
         latin1, nameText},
        {"UTF-8 text, UTF-8 in the header, ISO-8859-1 declared",
         declared("ISO-8859-1", utf8Name), "utf-8", nameText},
        {"UTF-8 text, windows-1252 in the header, UTF-8 declared",
         declared("utf8", utf8Name), "windows-1252", nameText},
        {"ASCII text, UTF-8 in the header, ISO-8859-1 declared",
         declared("ISO-8859-1", "Koeln"), "utf-8", plain},
        // ... and bytes that are no UTF-8 in the other.
        {"Latin-1 text, UTF-8 in the header, ISO-8859-1 declared",
         declared("ISO-8859-1", latin1Name), "utf-8", nameText},
        {"Latin-1 text, ISO-8859-1 in the header, UTF-8 declared",
         declared("UTF-8", latin1Name), latin1, nameText},
        {"UTF-16 by its form, UTF-8 in the header", utf16Le(nameText), "utf-8", nameText},
        {"ASCII UTF-16 by its form, UTF-8 in the header", utf16Le(plain), "utf-8", plain},
        {"bytes that are neither UTF-8 nor the header's Shift_JIS",
         declared("UTF-8", "\x81\xff"), "Shift_JIS", QString()},
        {"bytes that are neither the header's UTF-8 nor the declared Shift_JIS",
         declared("Shift_JIS", "\x81\xff"), "UTF-8", QString()},
        // Neither label is UTF-8: read only where both give one text.
        {"ISO-8859-1 in the header, windows-1252 declared",
         declared("windows-1252", latin1Name), latin1, nameText},
        {"ISO-8859-1 in the header, ISO-8859-5 declared", declared("ISO-8859-5", latin1Name),
         latin1, QString()},
        {"ASCII text, ISO-8859-1 in the header, ISO-8859-5 declared",
         declared("ISO-8859-5", "Koeln"), latin1, plain},
        {"UTF-16 by its form, ISO-8859-1 in the header", utf16Le(nameText), latin1, QString()},
        {"an encoding nobody knows declared", declared("x-no-such", "Koeln"), "utf-8", QString()},
        {"an encoding nobody knows declared under ISO-8859-1", declared("x-no-such", "Koeln"),
         latin1, QString()},
        // A byte order mark decides before either label.
        {"a UTF-8 byte order mark over the header's ISO-8859-1",
         "\xef\xbb\xbf<n>" + utf8Name + "</n>", latin1, nameText},
        {"a UTF-8 byte order mark over a declared ISO-8859-1",
         "\xef\xbb\xbf" + declared("ISO-8859-1", utf8Name), latin1, nameText},
        {"UTF-16 by its form, named so in the header", utf16Le(nameText), "UTF-16LE", nameText},
        {"an unknown charset", "<n>" + latin1Name + "</n>", "x-no-such", QString()},
        {"an unknown charset, ASCII text", "<n>plain</n>", "x-no-such", QString()},
        {"an unknown charset, the document naming its own",
         declared("UTF-8", utf8Name), "x-no-such", QString()},
        {"Latin-1 bytes without a charset", "<n>" + latin1Name + "</n>", QByteArray(), QString()},
        {"Latin-1 bytes named UTF-8", "<n>" + latin1Name + "</n>", "utf-8", QString()},
        {"bytes that are no text of the charset", "<n>\x81\xff</n>", "Shift_JIS", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDomDocument document;
        EXPECT_EQ(XMLhandler().parseDocument(c.bytes, document, c.charset), !c.read.isNull());
        EXPECT_EQ(document.documentElement().text(), c.read.isNull() ? QString() : c.read);
    }

    // A document that names no encoding, under each single-byte label a
    // container gives by default: UTF-8 reads as UTF-8, Latin-1 named in
    // the header alone as Latin-1.
    const struct {
        const char* what;
        QByteArray bytes;
        QString read;
    } texts[] = {
        {"UTF-8 Latin text", utf8Name, nameText},
        {"UTF-8 CJK text", utf8Cjk, cjkText},
        {"UTF-8 CJK and Latin text", utf8Cjk + " " + utf8Name,
         cjkText + QLatin1Char(' ') + nameText},
        {"Latin-1 text", latin1Name, nameText},
    };
    for (const char* label : {"ISO-8859-1", "windows-1252", "ISO-8859-15"}) {
        for (const char* declaration :
             {"", "<?xml version=\"1.0\"?>", "<?xml version='1.0' standalone='yes'?>\n"}) {
            for (const auto& t : texts) {
                SCOPED_TRACE(testing::Message()
                             << t.what << " under " << label << " after \"" << declaration << "\"");
                QDomDocument document;
                EXPECT_TRUE(XMLhandler().parseDocument(
                    QByteArray(declaration) + "<n>" + t.bytes + "</n>", document, label));
                EXPECT_EQ(document.documentElement().text(), t.read);
            }
        }
    }
}

TEST(XMLhandlerTest, FindsTheCharsetParameterOfAContentType) {
    const struct {
        QByteArray contentType;
        QByteArray charset;
    } cases[] = {
        {"text/xml; charset=utf-8", "utf-8"},
        {"text/xml;charset=\"ISO-8859-1\"", "ISO-8859-1"},
        {"text/xml; action=\"urn:a;b\"; CharSet = latin1 ", "latin1"},
        {"text/xml", QByteArray()},
        {"text/xml; charsets=utf-8", QByteArray()},
        {QByteArray(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLhandler::charsetOf(c.contentType), c.charset) << c.contentType.constData();
}

QByteArray nested(int levels) {
    return QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
}

TEST(XMLhandlerTest, ParsingRefusesEmptyMalformedAndTooDeepReplies) {
    LogFile log;
    QDomDocument document;
    EXPECT_FALSE(XMLhandler().parseDocument(QByteArray(), document));
    EXPECT_TRUE(log.text().isEmpty());

    EXPECT_FALSE(XMLhandler().parseDocument("<a><b></a", document));
    EXPECT_TRUE(document.documentElement().isNull());
    EXPECT_TRUE(log.text().contains(QStringLiteral("  \t\tXMLhandler. Cannot read file. error: ")));

    EXPECT_TRUE(XMLhandler().parseDocument(nested(XMLhandler::maxDepth), document));
    // Far below the depth at which the DOM parser would overflow the stack.
    EXPECT_FALSE(XMLhandler().parseDocument(nested(XMLhandler::maxDepth + 1), document));
    EXPECT_FALSE(XMLhandler().parseDocument(nested(40000), document));
    EXPECT_TRUE(document.documentElement().isNull());
}

// What the depth scan cannot read, the DOM parser must never build: each
// reply hides nesting past the limit behind something the scan stops at.
TEST(XMLhandlerTest, WhatTheScanCannotReadWholeIsRefusedBeforeTheParse) {
    const QByteArray tooDeep = nested(XMLhandler::maxDepth + 1);
    const struct {
        const char* what;
        QByteArray reply;
    } cases[] = {
        {"undeclared entity", "<r>&nosuch;" + tooDeep + "</r>"},
        {"nul character", "<r>&#0;" + tooDeep + "</r>"},
        {"control character", "<r>&#1;" + tooDeep + "</r>"},
        {"attribute given twice", "<r a='1' a='2'>" + tooDeep + "</r>"},
        {"undeclared entity beside a declared one",
         "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;&nosuch;" + tooDeep + "</r>"},
        {"70 KB nested 10,000 deep", "<r>&nosuch;" + nested(10000) + "</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogFile log;
        QDomDocument document;
        EXPECT_FALSE(XMLhandler().parseDocument(c.reply, document));
        EXPECT_TRUE(document.documentElement().isNull());
        EXPECT_TRUE(log.text().contains(QStringLiteral("XMLhandler. Cannot read file. error: ")));
    }

    // What the scan reads whole, the parser builds as before.
    QDomDocument document;
    ASSERT_TRUE(XMLhandler().parseDocument("<r>&amp;&#x41;&lt;</r>", document));
    EXPECT_EQ(document.documentElement().text(), QStringLiteral("&A<"));
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<!DOCTYPE r [<!ENTITY e \"<a>q</a>\">]><r>&e;&e;</r>", document));
    EXPECT_EQ(document.documentElement().elementsByTagName(QStringLiteral("a")).size(), 2);
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e:Envelope><e:Body><x/></e:Body>"
        "</e:Envelope>",
        document));
    // The declaration stays the first node, as the envelope stripping expects.
    EXPECT_TRUE(document.firstChild().isProcessingInstruction());
    EXPECT_EQ(document.childNodes().at(1).nodeName(), QStringLiteral("e:Envelope"));
}

QByteArray rootHolding(const QByteArray& item, int count) {
    return "<r>" + item.repeated(count) + "</r>";
}

TEST(XMLhandlerTest, RepliesThatWouldBuildTooManyNodesAreRefused) {
    const int elements = XMLhandler::maxElements;
    const int nodes = XMLhandler::maxNodes;
    // Each declared entity expands to a thousand elements: 19 KB of reply
    // asks for five million.
    const QByteArray entityBomb = "<!DOCTYPE r [<!ENTITY e \"" +
                                  QByteArray("<x/>").repeated(1000) + "\">]><r>" +
                                  QByteArray("&e;").repeated(5000) + "</r>";
    const struct {
        const char* what;
        QByteArray reply;
        bool built;
    } cases[] = {
        {"elements at the limit", rootHolding("<a/>", elements - 1), true},
        {"one element more", rootHolding("<a/>", elements), false},
        {"attributes count as nodes", rootHolding("<a x='1' y='2'/>", nodes / 3 + 1), false},
        {"texts and instructions count as nodes", rootHolding("t<?p?>", nodes / 2 + 1), false},
        {"entity expansions count", entityBomb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogFile log;
        QDomDocument document;
        EXPECT_EQ(XMLhandler().parseDocument(c.reply, document), c.built);
        EXPECT_EQ(document.documentElement().isNull(), !c.built);
        if (!c.built) {
            EXPECT_TRUE(log.text().contains(QStringLiteral(" nodes")) ||
                        log.text().contains(QStringLiteral(" elements")))
                << log.text().toStdString();
        }
    }
}

TEST(XMLhandlerTest, AReplyOfEmptyElementsAtTheByteCapIsRefusedCheaply) {
    // 60 MB: within the transport's byte cap, fifteen million elements.
    const QByteArray reply = rootHolding("<a/>", 15 * 1000 * 1000);
    LogFile log;
    QDomDocument document;
    bool built = true;
    const long long rise =
        PeakMemory::riseMiB([&] { built = XMLhandler().parseDocument(reply, document); });
    EXPECT_FALSE(built);
    EXPECT_TRUE(document.documentElement().isNull());
    // The scan neither copies the reply nor builds anything (-1 where the
    // system keeps no resettable mark).
    EXPECT_LT(rise, 64);
}

TEST(XMLhandlerTest, SerialisesAsTheDomDoesWithoutHoldingWhatItCounts) {
    const auto parsed = [](const QByteArray& bytes) {
        QDomDocument document;
        EXPECT_TRUE(XMLhandler().parseDocument(bytes, document)) << bytes.constData();
        return document;
    };
    // Characters the DOM must escape or may not write as they are.
    QDomDocument built;
    QDomElement root = built.createElement(QStringLiteral("r"));
    built.appendChild(root);
    root.setAttribute(QStringLiteral("q"), QStringLiteral("a\"b'c<d>e&f\ng\th"));
    const QChar high(0xd83d);
    const QChar low(0xde00);
    root.appendChild(built.createTextNode(QString(low) + QStringLiteral("x") + QString(high)));
    root.appendChild(built.createElement(QStringLiteral("s")))
        .appendChild(built.createTextNode(QString(high) + QString(low) + QStringLiteral("]]>")));
    const struct {
        const char* what;
        QDomDocument document;
    } cases[] = {
        {"empty", QDomDocument()},
        {"nested with text, comment, instruction and CDATA",
         parsed("<r><a x=\"1\"><b>t &amp; &lt;</b><!--c--><?p d?><![CDATA[<z>]]></a><c/></r>")},
        {"non-ASCII text", parsed("<r>\xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x98\x80</r>")},
        {"document type", parsed("<!DOCTYPE r [<!ENTITY e 'v'>]><r>&e;</r>")},
        {"declaration", parsed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xe9</r>")},
        {"escapes and lone surrogates", built},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int indent : {1, 2}) {
            const QByteArray expected = c.document.toByteArray(indent);
            EXPECT_EQ(XMLhandler::serialise(c.document, indent), expected);
            EXPECT_EQ(XMLhandler::serialisedSize(c.document, indent), expected.size());
        }
    }
}

// Request bodies and replies are written by the handler's own writer; it must
// give QDom's bytes for every text and attribute value, however they mix
// escapes, line ends, non-ASCII characters and surrogates, and for every
// arrangement of elements and texts.
TEST(XMLhandlerTest, WritesEveryTextAndAttributeAsTheDomDoes) {
    const ushort alphabet[] = {'a',    ' ',    '<',    '>',    '&',    '"',    '\'',   ']',
                               '\n',   '\r',   '\t',   0xe9,   0x6f22, 0xd83d, 0xde00, 0xfffd,
                               0x7f,   0x80,   0x7ff,  0x800};
    std::uint32_t seed = 12345;
    const auto random = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    const auto randomText = [&] {
        QString text;
        for (std::uint32_t i = 0, size = random(12); i < size; ++i)
            text.append(QChar(alphabet[random(sizeof alphabet / sizeof alphabet[0])]));
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("root"));
        document.appendChild(root);
        root.setAttribute(QStringLiteral("xmlns"), randomText());
        // Children of every kind in a random order: elements empty, with a
        // text or with elements, and texts, adjacent ones too (a surrogate
        // pair may stand across two of them).
        for (std::uint32_t i = 0, count = random(6); i < count; ++i) {
            switch (random(4)) {
            case 0:
                root.appendChild(document.createTextNode(randomText()));
                break;
            case 1: {
                QDomElement item = document.createElement(QStringLiteral("item"));
                item.setAttribute(QStringLiteral("index"), randomText());
                root.appendChild(item);
                break;
            }
            case 2:
                root.appendChild(document.createElement(QStringLiteral("value")))
                    .appendChild(document.createTextNode(randomText()));
                break;
            default: {
                QDomElement outer = document.createElement(QStringLiteral("outer"));
                outer.appendChild(document.createTextNode(randomText()));
                outer.appendChild(document.createElement(QStringLiteral("inner")));
                root.appendChild(outer);
                break;
            }
            }
        }
        for (const int indent : {-1, 0, 1, 3}) {
            const QByteArray expected = document.toByteArray(indent);
            ASSERT_EQ(XMLhandler::serialise(document, indent), expected)
                << "round " << round << ", indent " << indent;
            ASSERT_EQ(XMLhandler::serialisedSize(document, indent), expected.size())
                << "round " << round << ", indent " << indent;
        }
    }
}

// Every character class the escapes, the UTF-8 and the filter of XML's
// characters treat apart, with a pair of surrogates and lone ones.
QString awkwardText() {
    return QStringLiteral("a<b>&c\"d'e]]>f\r\ng\th") + QChar(0x1) + QChar(0x7f) + QChar(0xe9) +
           QChar(0x6f22) + QChar(0xfffe) + QChar(0xd83d) + QChar(0xde00) + QChar(0xde00) +
           QStringLiteral("z") + QChar(0xd83d);
}

// The body bytes written straight from the request are those of the
// document createElementFromObject renders, saved as the transport saves
// it: for awkward texts, empty and null values, empty child objects and
// collections, list items and every form of the root attribute.
TEST(XMLhandlerTest, WritesARequestBodyAsItsDocumentSaves) {
    const QString awkward = awkwardText();
    const int twentyFour = 24;
    const double half = 0.5;
    const double kilometre = 1000;

    Corvid::Soap::Requests::ClientCheckTaskRequest emptyCheck;

    Corvid::Soap::Requests::ClientCheckTaskRequest check;
    Corvid::Object::Authentication authentication;
    authentication.setEmail(awkward);
    authentication.setPassword(QStringLiteral(""));
    Corvid::Object::CorvidParams header;
    header.setAuthentication(authentication);
    header.setWristUnitName(awkward);
    header.setTimeFormat(Corvid::Nullable<int>(&twentyFour));
    header.setWatchTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 5), Qt::UTC));
    check.setCorvidParams(header);
    Corvid::Object::ClientData data;
    data.setClientName(awkward);
    data.setUpdateUrl(QStringLiteral(""));
    check.setClientData(data);

    Corvid::Soap::Requests::ExerciseSaveTaskRequest noExercises;

    Corvid::Soap::Requests::ExerciseSaveTaskRequest save;
    save.setCorvidParams(header);
    Corvid::Object::Samples samples;
    samples.setHeartRate(new QList<quint8>{100, 0, 255});
    samples.setSpeed(new QList<double>{0.1, 1e-7, 12345.678901234567});
    samples.setAltitude(new QList<double>{});
    Corvid::Object::SamplesInfo samplesInfo(samples);
    samplesInfo.setNote(awkward);
    Corvid::Object::Exercises::Exercise exercise;
    exercise.setSamples(samplesInfo);
    exercise.setCalories(-1);
    exercise.setDistance(Corvid::Nullable<double>(&half));
    exercise.setEquipmentShortName(QStringLiteral(""));
    exercise.setSingleSportShortName(awkward);
    Corvid::Object::Lap lap;
    lap.setDistance(Corvid::Nullable<double>(&kilometre));
    exercise.setLaps({lap, Corvid::Object::Lap()});
    auto* sport = new Corvid::Object::Sports::Sport();
    sport->setName(awkward);
    exercise.setSport(sport);
    save.setExercises({exercise, Corvid::Object::Exercises::Exercise()});

    // Each with a piece that shows the object was written, not left out.
    const struct {
        const char* what;
        const QObject* request;
        QByteArray holds;
    } requests[] = {
        {"client check, nothing set", &emptyCheck, "<client-check-task-request"},
        {"client check", &check, "<client-name>a&lt;b>&amp;c\"d'e]]&gt;f&#xd;\ng\th\x7f\xc3\xa9"},
        {"exercise save, no exercises", &noExercises, "<exercises/>"},
        {"exercise save", &save, "index=\"1\""},
    };
    const QString attributes[] = {
        QString(),
        QStringLiteral("xmlns=urn:a&b<\"c\"\t>\r\n"),
        QStringLiteral("xmlns=a=b"),
        QStringLiteral("=unnamed"),
    };
    const Transform::CaseDashNamingPolicy policy;
    for (const auto& r : requests) {
        for (const QString& attribute : attributes) {
            SCOPED_TRACE(testing::Message() << r.what << ", " << attribute.toStdString());
            QDomDocument document;
            XMLhandler().createElementFromObject(r.request, document, model(), policy, attribute);
            const QByteArray saved = XMLhandler::serialise(document, 1);
            EXPECT_EQ(saved, document.toByteArray(1));
            EXPECT_TRUE(saved.contains(r.holds)) << saved.constData();
            EXPECT_EQ(XMLhandler().createBodyFromObject(r.request, model(), policy, attribute),
                      saved);
        }
    }
    EXPECT_TRUE(XMLhandler().createBodyFromObject(nullptr, model(), policy, QString()).isEmpty());
}

// In a stripped reply, another namespace's element stands under its Clark
// name with its content as it came: the service's element of a name is
// never taken from below it, nor from under an undeclared prefix.
TEST(XMLhandlerTest, FindsTheServicesElementOnlyAmongTheServicesElements) {
    const struct {
        const char* what;
        QByteArray reply;
        QString found; // the text of the element found; empty for none
    } cases[] = {
        {"the root's child", "<r><x/><corvid-params>a</corvid-params></r>", "a"},
        {"below a service element", "<r><x><corvid-params>b</corvid-params></x></r>", "b"},
        {"the root itself", "<corvid-params>c</corvid-params>", "c"},
        {"below a fault, whose children lost their prefixes",
         "<soapenv:Fault><detail><corvid-params>d</corvid-params></detail></soapenv:Fault>", "d"},
        {"only below another namespace's element",
         "<r><e xmlns=\"urn:v\"/><corvid-params>e</corvid-params></r>", "e"},
        {"not below another namespace's element, with plain names inside",
         "<r><w><corvid-params>x</corvid-params></w></r>", QString()},
        {"not below an undeclared prefix", "<r><v:w><corvid-params>x</corvid-params></v:w></r>",
         QString()},
        {"not another namespace's element of the name",
         "<r><v:corvid-params>x</v:corvid-params></r>", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(c.reply));
        // What stripEnvelope makes of an element of another namespace.
        for (QDomElement w = XMLhandler().findElement(document, "w").toElement(); !w.isNull();
             w = QDomElement())
            w.setTagName(QStringLiteral("{urn:v}w"));
        const QDomElement found =
            XMLhandler::findServiceElement(document, QStringLiteral("corvid-params"));
        EXPECT_EQ(found.isNull(), c.found.isEmpty());
        EXPECT_EQ(found.text(), c.found);
    }
}

// The answer is read into the object that then holds what the reader made
// (an activity record's sleep indexes, made on the heap for the record to
// own): the leak checker of the test build sees that it is freed with it.
TEST(XMLhandlerTest, TheAnswerIsReadIntoAnObjectThatOwnsWhatItRead) {
    const Transform::CaseDashNamingPolicy policy;
    const auto activities = model().descriptor("Corvid::Soap::Requests::ActivityCheckTaskResponse");
    ASSERT_NE(activities, 0u);
    QDomDocument document;
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<activity-check-task-response><activity-records><activity-record index=\"0\">"
        "<date>2011-02-03</date><sample-markers><sleep-indexes>2760:780,10:20</sleep-indexes>"
        "</sample-markers></activity-record></activity-records></activity-check-task-response>",
        document));
    const XMLhandler::Answer answer =
        XMLhandler::readAnswer(document, model(), activities, policy, QString());
    const auto* read =
        qobject_cast<Corvid::Soap::Requests::ActivityCheckTaskResponse*>(answer.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->activityRecords().size(), 1);
    EXPECT_EQ(read->activityRecords().at(0).date(), QDate(2011, 2, 3));
}

// Clark names are no XML names: the elements written "<{uri}name>" are
// renamed after the parse, as stripEnvelope names another namespace's.
QDomDocument strippedReply(const QByteArray& reply) {
    QByteArray xml = reply;
    QMap<QString, QString> renamed;
    int n = 0;
    for (int at = xml.indexOf("<{"); at >= 0; at = xml.indexOf("<{")) {
        const int end = xml.indexOf('>', at);
        QByteArray clark = xml.mid(at + 1, end - at - 1);
        if (clark.endsWith('/'))
            clark.chop(1);
        const QByteArray stand = "clark" + QByteArray::number(n++);
        renamed.insert(QString::fromLatin1(stand), QString::fromLatin1(clark));
        xml.replace("<" + clark + ">", "<" + stand + ">")
            .replace("</" + clark + ">", "</" + stand + ">")
            .replace("<" + clark + "/>", "<" + stand + "/>");
    }
    QDomDocument document;
    EXPECT_TRUE(XMLhandler().parseDocument(xml, document)) << xml.constData();
    for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
        XMLhandler().findElement(document, it.key()).toElement().setTagName(it.value());
    return document;
}

// A reply's answer is read by the class it is read into, whole or not at
// all; for one without a class, only the placing of list items counts.
TEST(XMLhandlerTest, ReadsAnAnswerByTheClassItIsReadInto) {
    const Transform::CaseDashNamingPolicy policy;
    const auto headers = model().descriptor("Corvid::Soap::Requests::ExerciseCheckTaskResponse");
    ASSERT_NE(headers, 0u);
    const QString ns = QStringLiteral("urn:svc");
    const struct {
        const char* what;
        QByteArray reply;
        bool readable;
    } cases[] = {
        {"plain", "<exe-check-task-response><exercise-headers><exercise-header><id>1</id>"
                  "</exercise-header></exercise-headers></exe-check-task-response>",
         true},
        {"an unknown field in a record and after the list",
         "<exe-check-task-response><exercise-headers><exercise-header><id>1</id><x-revision>2"
         "</x-revision></exercise-header></exercise-headers><x-next>3</x-next>"
         "</exe-check-task-response>",
         true},
        {"two items of one index",
         "<exe-check-task-response><exercise-headers><exercise-header index=\"1\"/>"
         "<exercise-header index=\"1\"/></exercise-headers></exe-check-task-response>",
         false},
        {"the list in another namespace",
         "<exe-check-task-response><{urn:svc:types}exercise-headers><exercise-header><id>1</id>"
         "</exercise-header></{urn:svc:types}exercise-headers></exe-check-task-response>",
         false},
        {"the items in another namespace",
         "<exe-check-task-response><exercise-headers><{urn:svc:types}exercise-header><id>1</id>"
         "</{urn:svc:types}exercise-header></exercise-headers></exe-check-task-response>",
         false},
        {"the list under an undeclared prefix",
         "<exe-check-task-response><t:exercise-headers><t:exercise-header/></t:exercise-headers>"
         "</exe-check-task-response>",
         false},
        {"another namespace's list beside the service's",
         "<exe-check-task-response><{urn:v}exercise-headers/><exercise-headers><exercise-header>"
         "<id>1</id></exercise-header></exercise-headers></exe-check-task-response>",
         true},
        {"an id of no lawful form",
         "<exe-check-task-response><exercise-headers><exercise-header><id>1E3</id>"
         "</exercise-header></exercise-headers></exe-check-task-response>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QDomDocument document = strippedReply(c.reply);
        EXPECT_EQ(XMLhandler::readAnswer(document, model(), headers, policy, ns) != nullptr,
                  c.readable);
        // Without a class, only the items' places count.
        EXPECT_EQ(XMLhandler::itemsPlaceable(document, ns),
                  QByteArray(c.what) != "two items of one index");
    }
}

// A reply read as the service meant it, through the transport's stripping
// and the one read that decides, as every reply is: what a newer service
// adds (a sub-record in the header or in a record, a summary beside a
// list's items, a vendor's element) is passed over, and a member marked
// nil, as a .NET-style service writes every null member, reads as left
// out, record and list alike: each reads exactly as the plain reply. What
// hides the answer's own parts (a wrapper around a list's items, around
// the list or a record the answer lacks), a reference, a part written
// twice, a nil member that holds content or a nil mark of no boolean is no
// answer. So is the answer itself marked nil, for a read as for a save:
// it says nothing, as an answer left out, never that the service holds
// nothing. Beside a list's items, in an empty list too, an element that
// carries what tells the items apart (a start, a time, a date, an id) with
// a value no item carries, or that stands numbered among them holding
// something, is an item under another name: no answer, never an empty or
// a shorter list; so is an element named "item", as SOAP-encoded arrays
// name every member, numbered or not, whatever it carries, in a list whose
// items have a key (the exercise headers' start) or none (the bikes, a
// target's phases). Whatever else stands there reads as nothing.
TEST(XMLhandlerTest, AReplyReadsAsTheServiceMeantItOrNotAtAll) {
    const Transform::CaseDashNamingPolicy policy;
    const QString ns = QStringLiteral("urn:svc/");
    const QByteArray header = "<corvid-params><watch-time>2030-01-02T03:04:05.000Z</watch-time>"
                              "<server-data>s</server-data></corvid-params>";
    const QByteArray event = "<event><id>7</id><date>2030-05-01</date><name>K\xc3\xb6ln</name>";
    const QByteArray first = "<exercise-header index=\"0\"><id>1</id>"
                             "<timestamp>2030-01-01T07:00:00.000Z</timestamp><name>a</name>";
    const QByteArray second = "<exercise-header index=\"1\"><id>2</id>"
                              "<timestamp>2030-01-02T07:00:00.000Z</timestamp><name>b</name>"
                              "</exercise-header>";
    const QByteArray headers =
        "<exercise-headers>" + first + "</exercise-header>" + second + "</exercise-headers>";
    // A header of a class the client does not know, as a newer version
    // writes a manual entry: its id and start, nothing more.
    const QByteArray manual = "<manual-exercise-header><id>3</id>"
                              "<timestamp>2030-01-03T07:00:00.000Z</timestamp>"
                              "</manual-exercise-header>";
    const QByteArray phases =
        "<phase index=\"0\"><short-name>Climb</short-name><limit><heart-rate-limit><lower>120"
        "</lower><upper>150</upper></heart-rate-limit></limit><ending-condition>"
        "<distance-ending-condition><distance>2000</distance></distance-ending-condition>"
        "</ending-condition></phase><phase index=\"1\"><short-name>Down</short-name>"
        "<ending-condition><manual-ending-condition><duration>PT10M</duration>"
        "</manual-ending-condition></ending-condition></phase>";
    const QByteArray nilPhases =
        "<phase index=\"0\"><short-name>Climb</short-name><repetitions i:nil=\"true\"/><limit>"
        "<heart-rate-limit><lower>120</lower><upper>150</upper></heart-rate-limit><speed-limit "
        "i:nil=\"true\"/><sportzone-limit i:nil=\"true\"/></limit><ending-condition>"
        "<duration-ending-condition i:nil=\"true\"/><distance-ending-condition><distance>2000"
        "</distance></distance-ending-condition><manual-ending-condition i:nil=\"true\"/>"
        "</ending-condition></phase><phase index=\"1\"><short-name>Down</short-name><limit "
        "i:nil=\"true\"/><ending-condition><duration-ending-condition i:nil=\"true\"/>"
        "<distance-ending-condition i:nil=\"true\"/><manual-ending-condition><duration>PT10M"
        "</duration></manual-ending-condition></ending-condition></phase>";
    const QByteArray target = "<exercise-target index=\"0\"><id>23</id><name>Hills</name>";
    const QByteArray versionHeader =
        QByteArray(header).replace("</corvid-params>",
                                   "<server-info><version><major>2</major><minor>4</minor>"
                                   "<build>7</build></version></server-info></corvid-params>");
    // Bikes have no key: only their places tell them apart.
    const QByteArray road = "<short-name>Road</short-name><wheel-size>2105</wheel-size>"
                            "<updated>2030-01-05T07:00:00.000Z</updated>";
    const QByteArray gravel = "<short-name>Gravel</short-name><wheel-size>2150</wheel-size>"
                              "<updated>2030-01-06T07:00:00.000Z</updated>";
    const QByteArray bikes = "<equipments><equipment index=\"0\">" + road +
                             "</equipment><equipment index=\"1\">" + gravel +
                             "</equipment></equipments>";
    const QByteArray nilTarget = "<exercise-targets>" + target + "<phases>" + nilPhases +
                                 "</phases><description i:nil=\"true\"/><sport i:nil=\"true\"/>"
                                 "</exercise-target></exercise-targets>";
    const struct {
        const char* what;
        const char* responseClass;
        const char* root;
        QByteArray content;
        QByteArray plain; // what it reads as; null: no answer
        // Attributes of the response element.
        QByteArray rootMark = QByteArray();
    } cases[] = {
        {"a newer service's sub-record in the header", "EventReadTaskResponse",
         "event-read-task-response",
         QByteArray(header).replace("<server-data>",
                                    "<server-info><version>2.4</version></server-info>"
                                    "<server-data>") +
             event + "</event>",
         header + event + "</event>"},
        {"an organizer in the event and a vendor's audit", "EventReadTaskResponse",
         "event-read-task-response",
         header + event +
             "<organizer><name>Club</name><id>3</id></organizer>"
             "<v:audit><v:id>9</v:id><v:name>x</v:name></v:audit></event>",
         header + event + "</event>"},
        {"the event marked nil", "EventReadTaskResponse", "event-read-task-response",
         header + "<event i:nil=\"true\"/>", header},
        {"the event in a wrapper", "EventReadTaskResponse", "event-read-task-response",
         header + "<result>" + event + "</event></result>", QByteArray()},
        {"the header in a wrapper", "EventReadTaskResponse", "event-read-task-response",
         "<result>" + header + "</result>" + event + "</event>", QByteArray()},
        {"the event twice, once nil", "EventReadTaskResponse", "event-read-task-response",
         header + "<event i:nil=\"true\"/>" + event + "</event>", QByteArray()},
        {"the event marked nil, holding it", "EventReadTaskResponse", "event-read-task-response",
         header + QByteArray(event).replace("<event>", "<event i:nil=\"true\">") + "</event>",
         QByteArray()},
        {"the event a reference", "EventReadTaskResponse", "event-read-task-response",
         header + "<event href=\"#id0\"/>", QByteArray()},
        {"a category in records and a summary beside the items", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers>" + first +
             "<category><id>7</id><name>Running</name></category>"
             "</exercise-header><summary><duration>PT1H</duration></summary>" +
             second + "</exercise-headers>",
         "<exercise-headers>" + first + "</exercise-header>" + second + "</exercise-headers>"},
        {"the items in a vendor's wrapper", "ExerciseCheckTaskResponse", "exe-check-task-response",
         "<exercise-headers><v:page>" + first + "</exercise-header>" + second +
             "</v:page></exercise-headers>",
         QByteArray()},
        {"the items in an unknown wrapper", "ExerciseCheckTaskResponse", "exe-check-task-response",
         "<exercise-headers><page>" + first + "</exercise-header></page>" + second +
             "</exercise-headers>",
         QByteArray()},
        {"the list in a wrapper", "ExerciseCheckTaskResponse", "exe-check-task-response",
         "<result><exercise-headers>" + first + "</exercise-header></exercise-headers></result>",
         QByteArray()},
        {"the list marked nil", "ExerciseCheckTaskResponse", "exe-check-task-response",
         header + "<exercise-headers i:nil=\"true\"/>", header},
        {"a phase's limit and unused ending conditions marked nil",
         "ExerciseTargetReadTaskResponse", "exercise-target-read-task-response", nilTarget,
         "<exercise-targets>" + target + "<phases>" + phases +
             "</phases></exercise-target></exercise-targets>"},
        {"a limit marked nil, holding one", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<phases>" +
             QByteArray(phases).replace("<limit>", "<limit i:nil=\"true\">") +
             "</phases></exercise-target></exercise-targets>",
         QByteArray()},
        {"a nil mark of no boolean", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target +
             "<sport i:nil=\"yes\"/></exercise-target>"
             "</exercise-targets>",
         QByteArray()},
        {"the exercise check's answer marked nil", "ExerciseCheckTaskResponse",
         "exe-check-task-response", QByteArray(), QByteArray(), " i:nil=\"true\""},
        {"the target read's answer marked nil by 1 under its own prefix",
         "ExerciseTargetReadTaskResponse", "exercise-target-read-task-response", QByteArray(),
         QByteArray(), " xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" x:nil=\" 1 \""},
        {"an exercise save's answer marked nil", "ExerciseSaveTaskResponse",
         "exe-save-task-response", QByteArray(), QByteArray(), " i:nil=\"true \""},
        {"the event read's answer marked nil, holding its header", "EventReadTaskResponse",
         "event-read-task-response", header, QByteArray(), " i:nil=\"true\""},
        {"the answer marked not nil", "EventReadTaskResponse", "event-read-task-response",
         header + event + "</event>", header + event + "</event>", " i:nil=\"false\""},
        // The service's version as a record in the header, which never
        // carries the client's version or credentials; a record lacked for
        // a real reason, hidden in one of another name, stays no answer.
        {"the service's version record in the header", "EventReadTaskResponse",
         "event-read-task-response", versionHeader + event + "</event>",
         header + event + "</event>"},
        {"the same in the exercise check's header", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         versionHeader + "<exercise-headers>" + first + "</exercise-header>" + second +
             "</exercise-headers>",
         header + "<exercise-headers>" + first + "</exercise-header>" + second +
             "</exercise-headers>"},
        {"no event held and one inside an upcoming, beside the version record",
         "EventReadTaskResponse", "event-read-task-response",
         versionHeader + "<upcoming>" + event + "</event></upcoming>", QByteArray()},
        {"a target without phases holding a template's", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<template><phases>" + phases +
             "</phases></template></exercise-target></exercise-targets>",
         QByteArray()},
        // Items under a name the client does not give them: no answer,
        // never an empty or a shorter list.
        {"the exercise headers named item, numbered", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers>" +
             QByteArray(first + "</exercise-header>" + second).replace("exercise-header", "item") +
             "</exercise-headers>",
         QByteArray()},
        {"the exercise headers named item, unnumbered, beside a summary and a count",
         "ExerciseCheckTaskResponse", "exe-check-task-response",
         "<exercise-headers><item><id>1</id><timestamp>2030-01-01T07:00:00.000Z</timestamp>"
         "</item><summary><duration>PT1H</duration></summary><total>1</total>"
         "</exercise-headers>",
         QByteArray()},
        {"the exercise headers named item inside a page", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers><page>" +
             QByteArray(first + "</exercise-header>" + second).replace("exercise-header", "item") +
             "</page></exercise-headers>",
         QByteArray()},
        {"a newer version's derived header beside the items", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers>" + first +
             "</exercise-header><interval-exercise-header><id>3</id>"
             "<timestamp>2030-01-03T07:00:00.000Z</timestamp><name>c</name>"
             "<intervals>4</intervals></interval-exercise-header>" +
             second + "</exercise-headers>",
         QByteArray()},
        {"the targets named item", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets><item><id>23</id><name>Hills</name></item></exercise-targets>",
         QByteArray()},
        {"a phase without a limit named item, beside one with", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<phases>" +
             QByteArray(phases).replace("<phase index=\"1\">", "<item>").replace(
                 "</manual-ending-condition></ending-condition></phase>",
                 "</manual-ending-condition></ending-condition></item>") +
             "</phases></exercise-target></exercise-targets>",
         QByteArray()},
        {"a phase without a limit named item, numbered, beside one with",
         "ExerciseTargetReadTaskResponse", "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<phases>" +
             QByteArray(phases)
                 .replace("<phase index=\"1\">", "<item index=\"1\">")
                 .replace("</manual-ending-condition></ending-condition></phase>",
                          "</manual-ending-condition></ending-condition></item>") +
             "</phases></exercise-target></exercise-targets>",
         QByteArray()},
        {"a target's phases named item, unnumbered", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<phases>" +
             QByteArray(phases)
                 .replace("<phase index=\"0\">", "<item>")
                 .replace("<phase index=\"1\">", "<item>")
                 .replace("</phase>", "</item>") +
             "</phases></exercise-target></exercise-targets>",
         QByteArray()},
        {"the bikes named item, numbered", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         "<equipments><item index=\"0\">" + road + "</item><item index=\"1\">" + gravel +
             "</item></equipments>",
         QByteArray()},
        {"the bikes named item, unnumbered", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         "<equipments><item>" + road + "</item><item>" + gravel + "</item></equipments>",
         QByteArray()},
        {"a bike named item, unnumbered, beside one of its own name", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         "<equipments><equipment index=\"0\">" + road + "</equipment><item>" + gravel +
             "</item></equipments>",
         QByteArray()},
        {"an exercise header named item without a start, beside the items",
         "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace("</exercise-headers>",
                                     "<item><id>3</id><name>c</name></item></exercise-headers>"),
         QByteArray()},
        {"the same, numbered", "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace(
             "</exercise-headers>",
             "<item index=\"2\"><id>3</id><name>c</name></item></exercise-headers>"),
         QByteArray()},
        {"an exercise header named item restating a header's start", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         QByteArray(headers).replace("</exercise-headers>",
                                     "<item><id>3</id><timestamp>2030-01-02T07:00:00.000Z"
                                     "</timestamp></item></exercise-headers>"),
         QByteArray()},
        {"the exercise headers named item without a start, alone", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers><item><id>1</id><name>a</name></item><item><id>2</id></item>"
         "</exercise-headers>",
         QByteArray()},
        {"a member named item marked nil beside the bikes", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         QByteArray(bikes).replace("</equipments>", "<item i:nil=\"true\"/></equipments>"),
         bikes},
        {"a vendor's item beside the bikes", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         QByteArray(bikes).replace("</equipments>",
                                   "<v:item><v:short-name>V</v:short-name></v:item>"
                                   "</equipments>"),
         bikes},
        // What tells a list's items apart (an exercise header's start, a
        // test result's time, a day's date, a target's id) decides: beside
        // the items, in an empty list too, an element that carries one no
        // item carries is an item under another name; whatever else stands
        // there (a summary, a count, paging that holds nothing but an
        // index, a "newest" that restates an item) says nothing of them.
        {"an empty exercise list beside a newer version's summary", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         "<exercise-headers><summary><duration>PT0S</duration></summary></exercise-headers>",
         "<exercise-headers></exercise-headers>"},
        {"an empty exercise list beside a count", "ExerciseCheckTaskResponse",
         "exe-check-task-response", "<exercise-headers><count>0</count></exercise-headers>",
         "<exercise-headers></exercise-headers>"},
        {"an empty target list beside a newer version's summary", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets><summary><duration>PT0S</duration></summary></exercise-targets>",
         "<exercise-targets></exercise-targets>"},
        {"numbered items beside paging that holds nothing but an index",
         "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace("</exercise-headers>",
                                     "<page index=\"1\" of=\"1\"/></exercise-headers>"),
         headers},
        {"items beside a summary by sport", "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace(
             "</exercise-headers>",
             "<summary><by-sport><sport index=\"0\"><name>Running</name><duration>PT2H"
             "</duration></sport></by-sport></summary></exercise-headers>"),
         headers},
        {"items beside a newest restating the last one's id and start in another form",
         "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace("</exercise-headers>",
                                     "<newest><id>2</id><timestamp>2030-01-02T08:00:00+01:00"
                                     "</timestamp></newest></exercise-headers>"),
         headers},
        {"bikes beside a newer version's summary and count", "EquipmentReadTaskResponse",
         "equipment-read-task-response",
         QByteArray(bikes).replace("</equipments>",
                                   "<summary><wheel-size>2105</wheel-size></summary><count>2"
                                   "</count></equipments>"),
         bikes},
        {"an empty bike list beside a count", "EquipmentReadTaskResponse",
         "equipment-read-task-response", "<equipments><count>0</count></equipments>",
         "<equipments></equipments>"},
        {"phases beside a summary of their fields", "ExerciseTargetReadTaskResponse",
         "exercise-target-read-task-response",
         "<exercise-targets>" + target + "<phases>" + phases +
             "<summary><short-name>All</short-name><repetitions>2</repetitions></summary>"
             "</phases></exercise-target></exercise-targets>",
         "<exercise-targets>" + target + "<phases>" + phases +
             "</phases></exercise-target></exercise-targets>"},
        {"a derived header of its own name holding a start no item holds, beside the items",
         "ExerciseCheckTaskResponse", "exe-check-task-response",
         QByteArray(headers).replace("</exercise-header><exercise-header index=\"1\">",
                                     "</exercise-header>" + manual +
                                         "<exercise-header index=\"1\">"),
         QByteArray()},
        {"the same alone in an otherwise empty list", "ExerciseCheckTaskResponse",
         "exe-check-task-response", "<exercise-headers>" + manual + "</exercise-headers>",
         QByteArray()},
        {"the same, its start of no lawful form", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         QByteArray(headers).replace(
             "</exercise-headers>",
             QByteArray(manual).replace("2030-01-03T07:00:00.000Z", "yesterday") +
                 "</exercise-headers>"),
         QByteArray()},
        {"a newest naming a start no item holds", "ExerciseCheckTaskResponse",
         "exe-check-task-response",
         QByteArray(headers).replace("</exercise-headers>",
                                     "<newest><id>3</id><timestamp>2030-01-03T07:00:00.000Z"
                                     "</timestamp></newest></exercise-headers>"),
         QByteArray()},
        {"a test result of a class the client does not know, at a time no result holds",
         "TestCheckTaskResponse", "test-check-task-response",
         "<tests><aptrix index=\"0\"><id>5</id><timestamp>2030-01-01T07:00:00.000Z</timestamp>"
         "<vo2max>50</vo2max></aptrix><orthostatic><id>6</id><timestamp>"
         "2030-01-02T07:00:00.000Z</timestamp><value>3</value></orthostatic></tests>",
         QByteArray()},
        {"a day of activity beside a summary of the days", "ActivityCheckTaskResponse",
         "activity-check-task-response",
         "<activity-records><activity-record index=\"0\"><id>4</id><date>2030-01-01</date>"
         "</activity-record><summary><days>1</days><duration>PT1H</duration></summary>"
         "</activity-records>",
         "<activity-records><activity-record index=\"0\"><id>4</id><date>2030-01-01</date>"
         "</activity-record></activity-records>"},
        {"a day of another name, at a date no day holds", "ActivityCheckTaskResponse",
         "activity-check-task-response",
         "<activity-records><activity-record index=\"0\"><id>4</id><date>2030-01-01</date>"
         "</activity-record><rest-day><date>2030-01-02</date></rest-day></activity-records>",
         QByteArray()},
    };
    // The reply as a .NET-style service writes it, the schema instance
    // declared on the envelope.
    const auto envelope = [](const char* root, const QByteArray& content,
                             const QByteArray& rootMark) {
        return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:v=\"urn:vendor\"><s:Body><" +
               QByteArray(root) + " xmlns=\"urn:svc/\"" + rootMark + ">" + content + "</" + root +
               "></s:Body></s:Envelope>";
    };
    const auto answer = [&](const char* responseClass, const char* root, const QByteArray& content,
                            const QByteArray& rootMark = QByteArray()) -> XMLhandler::Answer {
        QDomDocument document;
        EXPECT_EQ(SoapProvider::readReply(envelope(root, content, rootMark), QNetworkReply::NoError,
                                          document),
                  QNetworkReply::NoError);
        const auto type = model().descriptor(
            (QByteArrayLiteral("Corvid::Soap::Requests::") + responseClass).constData());
        EXPECT_NE(type, 0u) << responseClass;
        return XMLhandler::readAnswer(document, model(), type, policy, ns);
    };
    // All an answer holds, an empty object told from none.
    const auto whole = [&](const QObject* read) {
        Transform::DomWriter writer(model(), policy, Transform::DomWriter::Options(QFlag(0x111)));
        Transform::ObjectReader reader(model(), writer);
        reader.read(QStringLiteral("answer"), read);
        return writer.document()->toString(-1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const XMLhandler::Answer read = answer(c.responseClass, c.root, c.content, c.rootMark);
        ASSERT_EQ(read != nullptr, !c.plain.isNull());
        if (!read)
            continue;
        const XMLhandler::Answer plain = answer(c.responseClass, c.root, c.plain);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(whole(read.get()), whole(plain.get()));
    }
    // The nil members are no limit and no ending condition: "Down" is
    // unguided, ended by hand, "Climb" ends after its distance alone.
    const XMLhandler::Answer read =
        answer("ExerciseTargetReadTaskResponse", "exercise-target-read-task-response", nilTarget);
    const auto* targets =
        qobject_cast<const Corvid::Soap::Requests::ExerciseTargetReadTaskResponse*>(read.get());
    ASSERT_NE(targets, nullptr);
    ASSERT_EQ(targets->exerciseTargets().size(), 1);
    const QList<Corvid::Object::Phases::Phase>& held = targets->exerciseTargets().at(0).phaseList();
    ASSERT_EQ(held.size(), 2);
    ASSERT_NE(held.at(0).endingCondition(), nullptr);
    EXPECT_EQ(held.at(0).endingCondition()->durationEndingCondition(), nullptr);
    EXPECT_EQ(held.at(0).endingCondition()->manualEndingCondition(), nullptr);
    ASSERT_NE(held.at(0).limit(), nullptr);
    EXPECT_EQ(held.at(0).limit()->sportzoneLimit(), nullptr);
    EXPECT_TRUE(held.at(0).repetitions().isNull());
    EXPECT_EQ(held.at(1).limit(), nullptr);
    ASSERT_NE(held.at(1).endingCondition(), nullptr);
    EXPECT_EQ(held.at(1).endingCondition()->durationEndingCondition(), nullptr);
    EXPECT_NE(held.at(1).endingCondition()->manualEndingCondition(), nullptr);
    EXPECT_EQ(targets->exerciseTargets().at(0).sport(), nullptr);
}

// The answer is the reply's own element, whatever name it came under: the
// Ibis's activity answers and the reservation cancellation's come under
// "vexa" names and read, and fail, exactly as the plain ones. A boolean is
// "true", "false", "1" or "0", nothing else.
TEST(XMLhandlerTest, AnAnswerReadsAndFailsAlikeUnderADialectsName) {
    const Transform::CaseDashNamingPolicy policy;
    const QString ns = QStringLiteral("urn:svc");
    const struct {
        const char* what;
        const char* responseClass;
        const char* root; // the plain name; each case runs under "vexa-" + it too
        QByteArray content;
        bool readable;
    } cases[] = {
        {"an activity check's records", "ActivityCheckTaskResponse", "activity-check-task-response",
         "<activity-records><activity-record index=\"0\"><calories>70</calories>"
         "</activity-record></activity-records>",
         true},
        {"an activity check's list in the types' namespace", "ActivityCheckTaskResponse",
         "activity-check-task-response",
         "<{urn:svc/types/}activity-records><{urn:svc/types/}activity-record>"
         "<calories>70</calories></{urn:svc/types/}activity-record>"
         "</{urn:svc/types/}activity-records>",
         false},
        {"an activity save's calories 7E1", "ActivitySaveTaskResponse",
         "activity-save-task-response",
         "<activity-records><activity-record index=\"0\"><calories>7E1</calories>"
         "</activity-record></activity-records>",
         false},
        {"a cancellation read's true", "CancellationReadTaskResponse",
         "cancellation-read-task-response", "<reservation-cancelled>true</reservation-cancelled>",
         true},
        {"a cancellation read's TRUE", "CancellationReadTaskResponse",
         "cancellation-read-task-response", "<reservation-cancelled>TRUE</reservation-cancelled>",
         false},
        {"a cancellation save's yes", "CancellationSaveTaskResponse",
         "cancellation-save-task-response", "<reservation-cancelled>yes</reservation-cancelled>",
         false},
        {"a teaching read's flag of no form", "TeachingReadTaskResponse",
         "teaching-read-task-response", "<teached>T</teached>", false},
    };
    for (const auto& c : cases) {
        const auto type = model().descriptor(
            (QByteArrayLiteral("Corvid::Soap::Requests::") + c.responseClass).constData());
        ASSERT_NE(type, 0u) << c.responseClass;
        for (const char* prefix : {"", "vexa-"}) {
            SCOPED_TRACE(std::string(c.what) + " under " + prefix + c.root);
            const QByteArray root = QByteArray(prefix) + c.root;
            const XMLhandler::Answer answer = XMLhandler::readAnswer(
                strippedReply("<" + root + ">" + c.content + "</" + root + ">"), model(), type,
                policy, ns);
            ASSERT_EQ(answer != nullptr, c.readable);
            if (!answer)
                continue;
            if (auto* check = qobject_cast<Corvid::Soap::Requests::ActivityCheckTaskResponse*>(
                    answer.get())) {
                ASSERT_EQ(check->activityRecords().size(), 1);
                EXPECT_EQ(check->activityRecords().at(0).calories(), 70);
            }
            if (auto* cancellation =
                    qobject_cast<Corvid::Soap::Requests::CancellationReadTaskResponse*>(
                        answer.get())) {
                EXPECT_TRUE(cancellation->reservationCancelled());
            }
        }
    }
}

TEST(XMLhandlerTest, FindsTheFirstNodeOfANameInDocumentOrder) {
    QDomDocument fault;
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<soapenv:Fault><faultcode>c</faultcode><faultstring>user not found</faultstring>"
        "<detail><faultstring>second</faultstring></detail></soapenv:Fault>",
        fault));
    const QDomNode found = XMLhandler().findElement(fault, QStringLiteral("faultstring"));
    EXPECT_EQ(found.firstChild().nodeValue(), QStringLiteral("user not found"));
    EXPECT_FALSE(XMLhandler().findElement(fault, QStringLiteral("soapenv:Fault")).isNull());
    EXPECT_TRUE(XMLhandler().findElement(fault, QStringLiteral("Fault")).isNull());

    // Several top-level nodes: the walk goes on past the first one.
    QDomDocument several;
    ASSERT_TRUE(XMLhandler().parseDocument(
        "<?xml version=\"1.0\"?><!--c--><root><a/><b><c>t</c></b></root>", several));
    EXPECT_EQ(XMLhandler().findElement(several, QStringLiteral("c")).toElement().text(),
              QStringLiteral("t"));
    EXPECT_TRUE(XMLhandler().findElement(several, QStringLiteral("faultstring")).isNull());
}

} // namespace
