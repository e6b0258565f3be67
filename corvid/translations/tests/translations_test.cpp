// The translation sources against the code: every text the program passes
// through tr() is in each of the sixteen sources, so that a translator
// finds it there. The sources are refreshed into a temporary copy by the
// same command that refreshes them in the tree, and what the copy holds
// more than the committed file is missing from it.
#include "liborvo/system/tests/locations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <string>

namespace {

// One message as a translator sees it: its context, source text and
// comment (the same source with another comment is another message).
QString translationKey(const QString& context, const QString& source, const QString& comment) {
    return context + QLatin1Char('\x1f') + source + QLatin1Char('\x1f') + comment;
}

// The messages of a .ts file; false when it cannot be read as one.
bool translationMessages(const QString& path, QSet<QString>* messages, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name") && !inMessage)
                context = xml.readElementText();
            else if (name == QLatin1String("message")) {
                inMessage = true;
                source.clear();
                comment.clear();
            } else if (name == QLatin1String("source") && inMessage)
                source = xml.readElementText();
            else if (name == QLatin1String("comment") && inMessage)
                comment = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            messages->insert(translationKey(context, source, comment));
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    return true;
}

// The messages of `refreshed` that `committed` lacks, readable.
QStringList translationMissing(const QSet<QString>& committed, const QSet<QString>& refreshed) {
    QStringList missing;
    for (const QString& key : refreshed) {
        if (!committed.contains(key))
            missing << QString(key).replace(QLatin1Char('\x1f'), QStringLiteral(" | "));
    }
    missing.sort();
    return missing;
}

QString translationFolder() {
    return QString::fromStdString(OrvoTest::SourcePath("corvid/translations"));
}

} // namespace

TEST(TranslationSources, EveryTextOfTheCodeIsInEachSource) {
    const QStringList names =
        QDir(translationFolder()).entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 16) << names.join(QLatin1Char(' ')).toStdString();
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    QStringList arguments{
        QString::fromStdString(OrvoTest::SourcePath("scripts/update-translations.sh"))};
    for (const QString& name : names) {
        ASSERT_TRUE(QFile::copy(translationFolder() + QLatin1Char('/') + name, copies.filePath(name)));
        arguments << copies.filePath(name);
    }
    QProcess refresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(ORVO_LUPDATE));
    refresh.setProcessEnvironment(environment);
    refresh.setProcessChannelMode(QProcess::MergedChannels);
    refresh.start(QStringLiteral("bash"), arguments);
    // Ended by the destructor if it does not end by itself.
    ASSERT_TRUE(refresh.waitForFinished(300000)) << refresh.errorString().toStdString();
    ASSERT_EQ(refresh.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(refresh.exitCode(), 0) << refresh.readAll().toStdString();

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QSet<QString> committed, refreshed;
        QString error;
        ASSERT_TRUE(translationMessages(translationFolder() + QLatin1Char('/') + name, &committed, &error))
            << error.toStdString();
        ASSERT_TRUE(translationMessages(copies.filePath(name), &refreshed, &error)) << error.toStdString();
        // Far more than the catalogue's own texts.
        EXPECT_GT(refreshed.size(), 600);
        const QStringList missing = translationMissing(committed, refreshed);
        EXPECT_TRUE(missing.isEmpty())
            << missing.size() << " texts of the code are missing; scripts/update-translations.sh adds them:\n"
            << missing.mid(0, 40).join(QLatin1Char('\n')).toStdString();
    }
}

// The comparison itself: a message counts as missing when its context,
// source or comment differs.
TEST(TranslationSources, AMessageDifferingInAnyPartIsMissing) {
    const QSet<QString> committed{translationKey(QStringLiteral("Page"), QStringLiteral("Save"), QString())};
    const struct {
        const char* context;
        const char* source;
        const char* comment;
        bool missing;
    } cases[] = {
        {"Page", "Save", "", false},
        {"Other", "Save", "", true},
        {"Page", "Save ", "", true},
        {"Page", "Save", "button", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.context) + "|" + c.source + "|" + c.comment);
        const QSet<QString> refreshed{translationKey(QString::fromLatin1(c.context), QString::fromLatin1(c.source),
                                                     QString::fromLatin1(c.comment))};
        EXPECT_EQ(!translationMissing(committed, refreshed).isEmpty(), c.missing);
    }
}
