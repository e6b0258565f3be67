// Rendering a request body, filling the reply header, parsing with the
// depth guard and finding nodes in document order.
#include "corvid/core/applog.h"
#include "corvid/web/soap/accountrequests.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
