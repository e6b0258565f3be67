// The text catalogue: which ids have a text and in which translation
// context, the exact texts that others depend on, the connection guidance,
// the fixed texts under a translator, and the translation files.
#include "corvid/ground/tests/printqstring.h"
#include "corvid/ground/uitext.h"
#include "liborvo/system/tests/locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Translates every text it is asked for into "[<context>] <source>" and
// remembers what it was asked.
class RecordingTranslator : public QTranslator {
public:
    // Marks a text with its context instead of translating it, so a test can tell from the result
    // which context was asked. The plural count is ignored.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int) const override {
        // A null disambiguation becomes an empty string, which later equals the text of a missing
        // comment element in a translation file.
        asked.insert(QStringList{QString::fromUtf8(context), QString::fromUtf8(sourceText),
                                 QString::fromUtf8(disambiguation)});
        // The form of arg with two arguments fills both places in one pass. Markers inside a
        // source text, such as the %0 and %1 of id 114, therefore come through unchanged; two
        // chained calls would fill them.
        return QStringLiteral("[%1] %2").arg(QString::fromUtf8(context),
                                             QString::fromUtf8(sourceText));
    }
    // A QTranslator that has loaded no file reports itself empty, but this one answers without a
    // file.
    bool isEmpty() const override { return false; }

    // Context, source and disambiguation of each request. As a set it counts a repeated request
    // once; it is mutable because translate is const.
    mutable QSet<QStringList> asked;
};

// Installed for one scope.
class Installed {
public:
    // Needs a running QCoreApplication. The translator is not owned: declare it before this
    // object, so that it is removed while it still exists.
    explicit Installed(QTranslator* translator) : m_translator(translator) {
        QCoreApplication::installTranslator(translator);
    }
    ~Installed() { QCoreApplication::removeTranslator(m_translator); }

private:
    QTranslator* m_translator;
};

// The context of an id as the catalogue's groups divide them; "fixed" for
// the untranslated texts, empty for ids without text.
QString contextOf(int id) {
    // Both ends of a range belong to it. The ids left out (19, 20, 78, 108, 109, 117, 118 and 218)
    // have no text, and 195 belongs to the transfer texts although its neighbours do not.
    const struct {
        int first, last;
        const char* context;
    } ranges[] = {
        {0, 18, "TranslationErrors"},
        {21, 22, "TranslationErrors"},
        {23, 74, "TranslationGuidances"},
        {75, 77, "QObject"},
        {79, 87, "TranslationWelcome"},
        {88, 94, "TranslationDevices"},
        {95, 101, "TranslationPopup"},
        {102, 107, "TranslationSettings"},
        {110, 115, "TranslationAbout"},
        {116, 116, "TranslationLogin"},
        {119, 125, "TranslationLogin"},
        {126, 157, "TranslationTransfer"},
        {195, 195, "TranslationTransfer"},
        {158, 176, "TranslationButtons"},
        {177, 190, "TranslationMenu"},
        {191, 194, "TranslationSystray"},
        {196, 206, "TranslationUpdate"},
        {207, 217, "fixed"},
        {219, 221, "fixed"},
        {222, 222, "TranslationErrors"},
    };
    // The ranges do not overlap, so their order does not affect the result.
    for (const auto& r : ranges) {
        if (id >= r.first && id <= r.last)
            return QString::fromLatin1(r.context);
    }
    return QString();
}

TEST(TextCatalogue, EveryIdHasItsTextInItsContextOrNone) {
    // Holds ids -5 to 224 at index id + 5, that is 0 to 229, so ids just outside the catalogue at
    // both ends are tried too.
    QString plain[230];
    // This pass has to run before the translator is installed: it records the source texts with
    // which the second pass compares.
    for (int id = -5; id < 225; ++id)
        plain[id + 5] = uiText(id);
    RecordingTranslator translator;
    Installed installed(&translator);
    for (int id = -5; id < 225; ++id) {
        SCOPED_TRACE(id);
        const QString context = contextOf(id);
        const QString text = uiText(id);
        if (context.isEmpty()) {
            EXPECT_TRUE(plain[id + 5].isEmpty());
            EXPECT_TRUE(text.isEmpty());
        } else if (context == QLatin1String("fixed")) {
            EXPECT_FALSE(plain[id + 5].isEmpty());
            // A fixed text must come out the same with a translator installed, without the context
            // mark.
            EXPECT_EQ(text, plain[id + 5]);
        } else {
            EXPECT_FALSE(plain[id + 5].isEmpty());
            EXPECT_EQ(text, QStringLiteral("[%1] %2").arg(context, plain[id + 5]));
        }
    }
    // The SOAP address is the base address and the path, translated or not.
    EXPECT_EQ(uiText(217), uiText(210) + uiText(215));
    // The name is looked up in the QObject context, like id 77, which has the same source text.
    EXPECT_EQ(uiApplicationName(), QStringLiteral("[QObject] Orvo Corvid"));
}

TEST(TextCatalogue, TextsThatCallersDependOnAreExact) {
    // Written out in full, so a change to one of these texts in the catalogue has to be made here
    // as well.
    const struct {
        int id;
        QString text;
    } cases[] = {
        {0, "Corvid error"},
        {10, "Connection to the training computer was lost."},
        {11, "Connection to the wrist unit lost."},
        {13, "Problems reading the sent data.<br>Try again. If the problem persists, contact "
             "support@corvid.example."},
        // The device service is started the Linux way.
        {23, "Start the Orvo Daemon service: in a terminal, run 'sudo systemctl start orvod'.<br>If "
             "Daemon is already running, restart it with 'sudo systemctl restart orvod'."},
        {24, "Corvid could not connect to %0. This can be caused by network outages or incorrect "
             "network configuration in Corvid. Check that you can access %0 with your web "
             "browsers. If you have installed Corvid in a different location than you are "
             "currently in, check that Corvid&apos;s network configuration matches your "
             "browser&apos;s network configuration. Change Corvid&apos;s network configuration "
             "by right-clicking the Corvid icon on the taskbar and selecting Corvid settings "
             "&gt; Network Settings."},
        // The other service mode is chosen with the program's own option.
        {46, "The wrist unit is not supported in this Corvid mode."},
        {48, "Close Corvid and restart it in %0 mode: in a terminal, run 'Corvid -normal'."},
        {49, "Close Corvid and restart it in %0 mode: in a terminal, run 'Corvid -edu'."},
        {55, "Select 'Connect > Start' from your training computer to re-establish connection and "
             "click %0."},
        {77, "Orvo Corvid"},
        {89, "To start synchronization, select your training computer from the list and click "
             "Next.\nTo check the identifier, select 'Connect > Start' from your training "
             "computer."},
        {114, "<a href='%0'>%1</a>"},
        {116, "Enter %0 username and password"},
        {149, "Teaching done"},
        {163, "OK"},
        {190, "&Exit Corvid"},
        {195, "More information"},
        {206, "Could not write to file. Check that the file is not open and try again"},
        {207, "%0/forgot.ftl"},
        {208, "%0/register/"},
        {209, "%0/help/corvid2/%1/Orvo_Corvid_2.x_Help_%2.htm"},
        {213, "/school/orvo"},
        {214, "/?ref=corvid&v="},
        {215, "/Corvid2/services/CorvidSOAP"},
        {221, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
              "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "><soapenv:Body>MESSAGEBODY</soapenv:Body></soapenv:Envelope>"},
        // What the user is told of a service that answered with an error page.
        {222, "The server answered with an error. Please try again later."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uiText(c.id), c.text) << c.id;

    // The pairs that must agree, and the forms of the addresses.
    EXPECT_EQ(uiText(211), uiText(210));
    EXPECT_EQ(uiText(216), uiText(215));
    EXPECT_EQ(uiText(220), uiText(219));
    // The base addresses have no slash at the end because the paths joined to them begin with one,
    // as 215 does when it follows 210 in id 217.
    for (int id : {210, 212}) {
        EXPECT_TRUE(uiText(id).startsWith(QLatin1String("https://"))) << id;
        EXPECT_FALSE(uiText(id).endsWith(QLatin1Char('/'))) << id;
    }
    EXPECT_NE(uiText(210), uiText(212));
    EXPECT_TRUE(uiText(219).startsWith(QLatin1String("http://")));
    // Unlike the base addresses above, this one does end with a slash.
    EXPECT_TRUE(uiText(219).endsWith(QLatin1Char('/')));
    // Exactly one marker, so that replacing it puts a message in once.
    EXPECT_EQ(uiText(221).count(QLatin1String("MESSAGEBODY")), 1);
    EXPECT_FALSE(uiText(221).contains(QLatin1Char('\n')));
}

// No text sends a Linux user to a Windows facility.
TEST(TextCatalogue, NoTextInstructsAWindowsAction) {
    // Both "Start >" and "Start &gt;" are listed because some texts are HTML. Matches are on the
    // whole phrase: 'Connect > Start' in id 55 passes because the sign stands before the word, and
    // "Start the Orvo Daemon service" in id 23 does not contain "Start the service".
    const QStringList windowsActions = {
        "Start >",      "Start &gt;",          "Control Panel", "Administrative Tools", "Start menu",
        "Start the service", "Restart the service", "shortcut", "desktop", "installation wizard",
        "reinstall"};
    // Ids without text give an empty string, which contains none of the phrases.
    for (int id = 0; id <= 222; ++id) {
        for (const QString& action : windowsActions)
            EXPECT_FALSE(uiText(id).contains(action, Qt::CaseInsensitive)) << id << " " << action.toStdString();
    }
}

// Types 2 and 3 get a second text as a paragraph after the first, type 1 gets its text alone, and
// other values, negative ones included, get the general text 34.
TEST(TextCatalogue, ConnectionGuidanceFollowsTheLinkType) {
    const QString p = QStringLiteral("<p>");
    const QString endP = QStringLiteral("</p>");
    const struct {
        int linkType;
        QString expected;
    } cases[] = {
        {1, uiText(26)},
        {2, uiText(27) + p + uiText(55) + endP},
        {3, uiText(28) + p + uiText(56) + endP},
        {0, uiText(34)},
        {4, uiText(34)},
        {-1, uiText(34)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uiConnectionGuidance(c.linkType), c.expected) << c.linkType;
        // The bool on the right counts as 1 or 0. Besides the added paragraph, this shows that the
        // catalogue's own texts bring no paragraph tags into the result.
        EXPECT_EQ(uiConnectionGuidance(c.linkType).count(p), c.linkType == 2 || c.linkType == 3)
            << c.linkType;
        EXPECT_EQ(uiConnectionGuidance(c.linkType).count(endP), c.linkType == 2 || c.linkType == 3)
            << c.linkType;
    }
    // Built from the translated texts.
    RecordingTranslator translator;
    Installed installed(&translator);
    // The expected value is put together while the translator is installed, so both parts carry
    // its mark; guidance kept from an untranslated call would differ.
    EXPECT_EQ(uiConnectionGuidance(2), uiText(27) + p + uiText(55) + endP);
    EXPECT_TRUE(uiConnectionGuidance(1).startsWith(QLatin1String("[TranslationGuidances] ")));
}

// The codes as the file names spell them, with zh_CN but zh_tw: resource names are case-sensitive.
// A new language has to be added here for the tests below to cover it.
const char* const kLanguages[] = {"pt", "sv", "de", "en", "hu", "fr", "es",    "fi",
                                  "it", "ja", "nn", "no", "nb", "nl", "zh_CN", "zh_tw"};

TEST(TranslationFiles, EveryLanguageIsCompiledIn) {
    for (const char* language : kLanguages) {
        QTranslator translator;
        // The path names a resource built into the program. QTranslator adds the .qm ending
        // itself.
        EXPECT_TRUE(
            translator.load(QStringLiteral(":/translations/corvid_") + QLatin1String(language)))
            << language;
    }
    // The lookup falls back from a country to its language.
    QTranslator regional;
    EXPECT_TRUE(regional.load(QStringLiteral(":/translations/corvid_fi_FI")));
}

// Each language's source file lists every text the catalogue asks for, so
// no text goes untranslated for want of an entry (the sources hold the
// other texts of the program too: corvid/translations/tests).
TEST(TranslationFiles, EverySourceFileHoldsEveryTextOfTheCatalogue) {
    RecordingTranslator translator;
    {
        // The inner scope removes the translator once the requests are collected, before the files
        // are read.
        Installed installed(&translator);
        for (int id = 0; id <= 222; ++id)
            uiText(id);
    }
    // The table in contextOf has 201 translated ids, so each of them asks for a different entry.
    // Two ids with the same context, source and disambiguation would lower the count, and a new
    // translated id raises it.
    ASSERT_EQ(translator.asked.size(), 201);

    const QDir sources(QString::fromStdString(OrvoTest::SourcePath("corvid/translations")));
    // As many files as kLanguages has codes, so a source file for a language missing from that
    // list is noticed.
    EXPECT_EQ(sources.entryList({QStringLiteral("*.ts")}).size(), 16);
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        QFile file(sources.filePath(QStringLiteral("corvid_%1.ts").arg(QLatin1String(language))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file));
        // Built in the same form as the translator's records, context name, source and comment, so
        // that the two sets can be compared directly.
        QSet<QStringList> listed;
        for (QDomElement context = document.documentElement().firstChildElement("context");
             !context.isNull(); context = context.nextSiblingElement("context")) {
            const QString name = context.firstChildElement("name").text();
            for (QDomElement message = context.firstChildElement("message"); !message.isNull();
                 message = message.nextSiblingElement("message")) {
                // Without a comment element firstChildElement gives a null element, whose text is
                // empty, and this matches a request without disambiguation.
                listed.insert(QStringList{name, message.firstChildElement("source").text(),
                                          message.firstChildElement("comment").text()});
            }
        }
        // Checks one direction only and looks for the entry, not for whether it has been
        // translated.
        for (const QStringList& asked : translator.asked)
            EXPECT_TRUE(listed.contains(asked)) << asked.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
