// The GPX 1.0 file of one exported exercise: the document form and the
// writer that streams the same bytes to the file.
#include "corvid/settings/training/gpxdocumentbuilder.h"
#include "corvid/settings/training/exportpieces.h"
#include "corvid/settings/training/exporttext.h"

#include "corvid/ground/applog.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/tools.h"
#include "corvid/web/soap/common.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/location/recorder.h"

#include <QDateTime>
#include <QIODevice>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QString gpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/0");
// A fixed text of the files this program writes, deliberately not the
// program's version.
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

// The instant of the exercise's start: the unit's clock time read in this
// computer's zone, defined in the hours its daylight saving skips or repeats.
QDateTime gpxStartInstant(const Orvo::Exercise::Abstract& exercise) {
    return Common::instantOfClockTime(Tools::toQDateTime(exercise.start()));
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

// A point a reader takes: both coordinates numbers and on the globe. A
// reader refuses the whole file for one "nan" or a latitude of 91.
bool gpxOnGlobe(const Orvo::Location::Sample& sample) {
    const double lat = sample.latitude();
    const double lon = sample.longitude();
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

qint64 gpxOffsetMs(const Orvo::Duration& offset) {
    return ((qint64(offset.days()) * 24 + offset.hours()) * 3600 + offset.minutes() * 60 +
            offset.seconds()) *
               1000 +
           offset.milliseconds();
}

// The file written as it is made, piece by piece: a day-long route is
// tens of megabytes of text, which the document form held several times
// over. Gives the same bytes as the document's text through fileBytes().
class GpxStream {
public:
    explicit GpxStream(QIODevice& file)
        : m_pieces(
              [&file](const char* bytes, qint64 size) { return file.write(bytes, size) == size; },
              longestPoint) {}

    // A line of text, LF pieces inside it each taken as a line of its own,
    // as fileBytes() splits the text.
    void text(const QString& line) {
        for (const QString& piece : line.split(QLatin1Char('\n')))
            raw(gpxLatFirst(piece).toUtf8());
    }
    // A line as it stands, with its line end.
    void raw(const QByteArray& line) {
        m_pieces.append(line);
        m_pieces.append("\r\n", 2);
    }
    void point(qint64 utcMs, const Orvo::Location::Sample& sample) {
        char* at = m_pieces.room();
        at = literal(at, "      <trkpt lat=\"");
        at = ExportText::coordinate(at, sample.latitude());
        at = literal(at, "\" lon=\"");
        at = ExportText::coordinate(at, sample.longitude());
        at = literal(at, "\">\r\n        <time>");
        at = time(at, utcMs);
        at = literal(at, "</time>\r\n");
        if (sample.fix().valid())
            at = literal(at, "        <fix>2d</fix>\r\n");
        if (sample.satellites().valid()) {
            at = literal(at, "        <sat>");
            at = ExportText::decimal(at, static_cast<unsigned int>(sample.satellites().value()));
            at = literal(at, "</sat>\r\n");
        }
        at = literal(at, "      </trkpt>\r\n");
        m_pieces.done(at);
    }
    bool finish() { return m_pieces.finish(); }

    // The longest point: its two coordinates and fixed text of less than
    // 200 bytes.
    static constexpr int longestPoint = 2 * ExportText::longestCoordinate + 256;

private:
    template <std::size_t N>
    static char* literal(char* at, const char (&text)[N]) {
        std::memcpy(at, text, N - 1);
        return at + N - 1;
    }
    // "yyyy-MM-ddTHH:mm:ssZ" of a UTC moment, as gpxTime() writes it; the
    // date from the days since 1970 by the civil calendar's rule. Points
    // come a second or so apart: the date is worked out once per day.
    char* time(char* at, qint64 utcMs) {
        qint64 seconds = utcMs / 1000;
        if (utcMs % 1000 < 0)
            --seconds;
        qint64 days = seconds / 86400;
        qint64 second = seconds % 86400;
        if (second < 0) {
            second += 86400;
            --days;
        }
        if (!m_dateKnown || days != m_dateDays) {
            civilDate(days);
            m_dateKnown = true;
            m_dateDays = days;
        }
        std::memcpy(at, m_date, sizeof m_date);
        at += sizeof m_date;
        at = ExportText::padded(at, static_cast<unsigned long long>(second / 3600), 2);
        *at++ = ':';
        at = ExportText::padded(at, static_cast<unsigned long long>(second / 60 % 60), 2);
        *at++ = ':';
        at = ExportText::padded(at, static_cast<unsigned long long>(second % 60), 2);
        *at++ = 'Z';
        return at;
    }
    // "yyyy-MM-ddT" of the day `days` after 1 January 1970.
    void civilDate(qint64 days) {
        const qint64 z = days + 719468;
        const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
        const qint64 doe = z - era * 146097;
        const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const qint64 mp = (5 * doy + 2) / 153;
        const qint64 day = doy - (153 * mp + 2) / 5 + 1;
        const qint64 month = mp < 10 ? mp + 3 : mp - 9;
        const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
        char* at = m_date;
        at = ExportText::padded(at, static_cast<unsigned long long>(year), 4);
        *at++ = '-';
        at = ExportText::padded(at, static_cast<unsigned long long>(month), 2);
        *at++ = '-';
        at = ExportText::padded(at, static_cast<unsigned long long>(day), 2);
        *at = 'T';
    }

    ExportPieces m_pieces;
    char m_date[11];
    bool m_dateKnown = false;
    qint64 m_dateDays = 0;
};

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
                                 gpxTime(gpxStartInstant(exercise))));
    QDomElement track = document.createElement(QStringLiteral("trk"));
    track.appendChild(textElement(document, QStringLiteral("name"), trackName(exercise)));
    track.appendChild(document.createElement(QStringLiteral("trkseg")));
    root.appendChild(track);
    return document;
}

int GpxDocumentBuilder::addTrackPoints(QDomDocument& document, Orvo::Monitor::Abstract& monitor,
                                       const Orvo::Exercise::Abstract& exercise) {
    QDomElement segment = document.elementsByTagName(QStringLiteral("trkseg")).item(0).toElement();
    // The offsets are time elapsed since the start: added to the start's
    // UTC, which takes the zone's rules once per file rather than per point.
    const QDateTime start = gpxStartInstant(exercise);
    auto* recorder = dynamic_cast<Orvo::Location::Recorder*>(&monitor);
    if (!recorder || segment.isNull())
        return 0;
    const Orvo::Location::Collection route = recorder->samples(exercise);
    int added = 0;
    for (const auto& entry : route) {
        const Orvo::Duration& offset = entry.first;
        const Orvo::Location::Sample& sample = entry.second;
        if (!gpxOnGlobe(sample))
            continue;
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

QString GpxDocumentBuilder::trackName(const Orvo::Exercise::Abstract& exercise) {
    const auto& name = exercise.name();
    return name.valid() ? xmlSafe(QString::fromStdU16String(name.value()))
                        : QStringLiteral("exercise");
}

bool GpxDocumentBuilder::writeFile(Orvo::Monitor::Abstract& monitor,
                                   const Orvo::Exercise::Abstract& exercise, const QString& path,
                                   AsyncOperation* operation) {
    auto* recorder = dynamic_cast<Orvo::Location::Recorder*>(&monitor);
    if (!recorder)
        return true;
    const Orvo::Location::Collection& route = recorder->samples(exercise);
    const bool anyPoint = std::any_of(route.begin(), route.end(), [](const auto& entry) {
        return gpxOnGlobe(entry.second);
    });
    if (operation && operation->state() == AsyncOperation::StopRequested)
        return true;
    if (!anyPoint)
        return true;
    // Written beside the final name and put in its place only once whole: a
    // failed write (a full disk) leaves no part of a ride that a person
    // would take for all of it, and keeps an earlier file of the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        AppLog::writeTrainingComputer(
            1, QStringLiteral("TrainingExercisesModel saving to HRM: failed to open file for "
                              "writing (%1)")
                   .arg(path));
        return false;
    }
    // The offsets are time elapsed since the start: added to the start's
    // UTC, which takes the zone's rules once per file rather than per point.
    const QDateTime start = gpxStartInstant(exercise);
    const qint64 startMs = start.toMSecsSinceEpoch();
    GpxStream out(file);
    out.raw(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    out.raw(gpxRootTag().toUtf8());
    out.raw("  <time>" + gpxTime(start).toUtf8() + "</time>");
    out.raw(QByteArrayLiteral("  <trk>"));
    // The name through the document writer, for its escapes.
    QDomDocument named;
    named.appendChild(textElement(named, QStringLiteral("name"), trackName(exercise)));
    QString nameLine = named.toString(-1);
    if (nameLine.endsWith(QLatin1Char('\n')))
        nameLine.chop(1);
    out.text(QStringLiteral("    ") + nameLine);
    out.raw(QByteArrayLiteral("    <trkseg>"));
    for (const auto& entry : route)
        if (gpxOnGlobe(entry.second))
            out.point(startMs + gpxOffsetMs(entry.first), entry.second);
    out.raw(QByteArrayLiteral("    </trkseg>"));
    out.raw(QByteArrayLiteral("  </trk>"));
    out.raw(QByteArrayLiteral("</gpx>"));
    out.raw(QByteArray());
    if (!out.finish())
        file.cancelWriting();
    if (!file.commit()) {
        AppLog::writeTrainingComputer(
            1, QStringLiteral("TrainingExercisesModel saving to HRM: failed to write file (%1)")
                   .arg(path));
        return false;
    }
    return true;
}
