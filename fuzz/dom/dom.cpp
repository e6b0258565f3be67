// XML documents read into a registered object tree: the input is a document
// that the DOM reader maps onto a message with every kind of property (its
// values in any lexical form, its list items numbered and qualified in any
// way, foreign elements among them). The tree it fills, also one the
// reader stopped filling at what it could not read (items it could not
// place, a value of no lawful form, a foreign element where a property or
// item is read), is written out and read into a fresh tree, twice; a
// strict reader must accept every text written, the reader must read all
// of it, and the last two texts must be the same. The first round may still change the tree on purpose: flags are
// written with every key that shares a bit with the value, and the default
// options write an absent text as an empty element, which reads back as an
// empty text. The byte writer, which writes request bodies without the DOM,
// must give the bytes of the DOM writer's document saved, for every tree.
#include "otransform/domreader.h"
#include "otransform/domwriter.h"
#include "otransform/namingpolicy.h"
#include "otransform/objectreader.h"
#include "otransform/objectwriter.h"
#include "otransform/tests/fixture.h"
#include "otransform/xmlbytewriter.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const Transform::CaseDashNamingPolicy& policy() {
    static const Transform::CaseDashNamingPolicy p;
    return p;
}

// `failed`, when given, tells whether the reader refused the document; the
// tree holds what was read up to there.
std::unique_ptr<Fixture::Message> read(const QDomDocument& document, bool* failed = nullptr) {
    auto message = std::make_unique<Fixture::Message>();
    message->setObjectName("message");
    Transform::ObjectWriter writer(Fixture::types(), message.get());
    Transform::DomReader reader(Fixture::types(), policy());
    reader.setNamespace(QStringLiteral("urn:svc"));
    reader.read(document, Fixture::descriptorOf("Fixture::Message"), writer);
    if (failed)
        *failed = reader.failed();
    return message;
}

QString write(const QObject* object, int options) {
    Transform::DomWriter writer(Fixture::types(), policy(),
                                Transform::DomWriter::Options(QFlag(options)));
    Transform::ObjectReader reader(Fixture::types(), writer);
    reader.read("message", object);
    return writer.document()->toString(-1);
}

void fail(const char* what, const QString& first, const QString& second) {
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, qPrintable(first),
                 qPrintable(second));
    std::abort();
}

void expectTheBytesOfTheSavedDocument(const QObject* object, int options) {
    Transform::DomWriter dom(Fixture::types(), policy(),
                             Transform::DomWriter::Options(QFlag(options)));
    Transform::ObjectReader domReader(Fixture::types(), dom);
    domReader.read("message", object);
    const QByteArray saved = dom.document()->toByteArray(1);
    Transform::XmlByteWriter direct(Fixture::types(), policy(),
                                    Transform::DomWriter::Options(QFlag(options)));
    Transform::ObjectReader directReader(Fixture::types(), direct);
    directReader.read("message", object);
    const QByteArray written = direct.take();
    if (written != saved)
        fail("the byte writer differs from the saved document", QString::fromUtf8(saved),
             QString::fromUtf8(written));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings about skipped elements are expected for most inputs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Fixture::types();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QDomDocument document;
    if (!document.setContent(QByteArray(reinterpret_cast<const char*>(data), int(size))))
        return 0;
    const std::unique_ptr<Fixture::Message> first = read(document);
    for (const int options : {0x212, 0x111}) {
        expectTheBytesOfTheSavedDocument(first.get(), options);
        std::unique_ptr<Fixture::Message> tree;
        QString last;
        for (int round = 0; round < 3; ++round) {
            const QString text = write(round == 0 ? first.get() : tree.get(), options);
            QXmlStreamReader strict(text);
            while (!strict.atEnd())
                strict.readNext();
            if (strict.hasError())
                fail(qPrintable("a strict reader refuses the output: " + strict.errorString()),
                     text, QString());
            if (round == 2 && text != last)
                fail("the output changes when read and written again", last, text);
            QDomDocument again;
            if (!again.setContent(text))
                fail("the output does not read back", text, QString());
            bool refused = false;
            tree = read(again, &refused);
            if (refused)
                fail("the reader refuses the output", text, QString());
            last = text;
        }
    }
    return 0;
}
