#include "corvid/settings/training/gpxdocumentbuilder.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/tools.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/location/recorder.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {

const QString gpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/0");
const QString gpxCreator = QStringLiteral("Orvo Corvid 2.4 - http://www.example.com/");
const QString gpxSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The root's start tag in one fixed order: the XML writer orders
// attributes differently in every process.
QString gpxRootTag() {
    return QStringLiteral("<gpx version=\"1.0\" creator=\"%1\" xmlns:xsi=\"%2\" xmlns=\"%3\" "
                          "xsi:schemaLocation=\"%3 %3/gpx.xsd\">")
        .arg(gpxCreator, gpxSchemaInstance, gpxNamespace);
}

// The device keeps wall-clock time; the file's times are UTC.
QString gpxTime(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// The line with its `lat` attribute moved before its `lon` attribute.
QString gpxLatFirst(const QString& line) {
    const QString latMarker = QStringLiteral("lat=\"");
    const QString lonMarker = QStringLiteral("lon=\"");
    const int lat = line.indexOf(latMarker);
    const int lon = line.indexOf(lonMarker);
    if (lat < 0 || lon < 0 || lon > lat)
        return line;
    const int lonEnd = line.indexOf(QLatin1Char('"'), lon + lonMarker.size());
    const int latEnd = line.indexOf(QLatin1Char('"'), lat + latMarker.size());
    if (lonEnd < 0 || latEnd < 0 || lonEnd > lat)
        return line;
    const QString lonText = line.mid(lon, lonEnd + 1 - lon);
    const QString latText = line.mid(lat, latEnd + 1 - lat);
    return line.left(lon) + latText + line.mid(lonEnd + 1, lat - lonEnd - 1) + lonText +
           line.mid(latEnd + 1);
}

} // namespace

QString GpxDocumentBuilder::xmlSafe(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
            continue;
        }
        const ushort u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            kept += c;
    }
    return kept;
}

QDomElement GpxDocumentBuilder::textElement(QDomDocument& document, const QString& name,
                                            const QString& text) {
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    return element;
}

QDomDocument GpxDocumentBuilder::createDocument(const Orvo::Exercise::Abstract& exercise) {
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("gpx"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    root.setAttribute(QStringLiteral("creator"), gpxCreator);
    root.setAttribute(QStringLiteral("xmlns:xsi"), gpxSchemaInstance);
    root.setAttribute(QStringLiteral("xmlns"), gpxNamespace);
    root.setAttribute(QStringLiteral("xsi:schemaLocation"),
                      gpxNamespace + QLatin1Char(' ') + gpxNamespace + QStringLiteral("/gpx.xsd"));
    document.appendChild(root);
    root.appendChild(textElement(document, QStringLiteral("time"),
                                 gpxTime(Tools::toQDateTime(exercise.start()))));
    QDomElement track = document.createElement(QStringLiteral("trk"));
    const auto& name = exercise.name();
    const QString trackName = name.valid() ? xmlSafe(QString::fromStdU16String(name.value()))
                                           : QStringLiteral("exercise");
    track.appendChild(textElement(document, QStringLiteral("name"), trackName));
    track.appendChild(document.createElement(QStringLiteral("trkseg")));
    root.appendChild(track);
    return document;
}

int GpxDocumentBuilder::addTrackPoints(QDomDocument& document, Orvo::Monitor::Abstract& monitor,
                                       const Orvo::Exercise::Abstract& exercise) {
    QDomElement segment = document.elementsByTagName(QStringLiteral("trkseg")).item(0).toElement();
    // The offsets are time elapsed since the start: added to the start's
    // UTC, which takes the zone's rules once per file rather than per point.
    const QDateTime start = Tools::toQDateTime(exercise.start()).toUTC();
    auto* recorder = dynamic_cast<Orvo::Location::Recorder*>(&monitor);
    if (!recorder || segment.isNull())
        return 0;
    const Orvo::Location::Collection route = recorder->samples(exercise);
    int added = 0;
    for (const auto& entry : route) {
        const Orvo::Duration& offset = entry.first;
        const Orvo::Location::Sample& sample = entry.second;
        const QDateTime at =
            start.addDays(offset.days())
                .addSecs(qint64(offset.hours()) * 3600 + offset.minutes() * 60 + offset.seconds())
                .addMSecs(offset.milliseconds());
        QDomElement point = document.createElement(QStringLiteral("trkpt"));
        point.appendChild(textElement(document, QStringLiteral("time"), gpxTime(at)));
        point.setAttribute(QStringLiteral("lat"), QString::number(sample.latitude(), 'f', 9));
        point.setAttribute(QStringLiteral("lon"), QString::number(sample.longitude(), 'f', 9));
        if (sample.fix().valid())
            point.appendChild(textElement(document, QStringLiteral("fix"), QStringLiteral("2d")));
        if (sample.satellites().valid())
            point.appendChild(textElement(document, QStringLiteral("sat"),
                                          QString::number(sample.satellites().value())));
        segment.appendChild(point);
        ++added;
    }
    return added;
}

QString GpxDocumentBuilder::documentText(Orvo::Monitor::Abstract& monitor,
                                         const Orvo::Exercise::Abstract& exercise) {
    QDomDocument document = createDocument(exercise);
    if (addTrackPoints(document, monitor, exercise) == 0)
        return QString();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toString(2);
}

QByteArray GpxDocumentBuilder::fileBytes(const QString& text) {
    if (text.isEmpty())
        return QByteArray();
    QString out;
    bool rootSeen = false;
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        if (!rootSeen && piece.startsWith(QStringLiteral("<gpx "))) {
            rootSeen = true;
            out += gpxRootTag();
        } else {
            out += gpxLatFirst(piece);
        }
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

bool GpxDocumentBuilder::writeFile(Orvo::Monitor::Abstract& monitor,
                                   const Orvo::Exercise::Abstract& exercise, const QString& path,
                                   AsyncOperation* operation) {
    const QString text = documentText(monitor, exercise);
    if (operation && operation->state() == AsyncOperation::StopRequested)
        return true;
    if (text.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AppLog::writeTrainingComputer(
            1, QStringLiteral("TrainingExercisesModel saving to HRM: failed to open file for "
                              "writing (%1)")
                   .arg(path));
        return false;
    }
    const QByteArray bytes = fileBytes(text);
    const bool complete = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!complete || file.error() != QFileDevice::NoError) {
        AppLog::writeTrainingComputer(
            1, QStringLiteral("TrainingExercisesModel saving to HRM: failed to write file (%1)")
                   .arg(path));
        return false;
    }
    return true;
}
