// The export kit's creator and the readers of exported files.
#include "corvid/settings/tests/exportkit.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace ExportKit {

namespace {

// Built during static initialization, so the pair of link type and unit type leads to
// mountKitUnit<Unit> before main starts.
const O::Gannet::Factory::Registration
    exportUnitRegistration({SyncKit::KitLinkType, ExportUnitType}, &SyncKit::mountKitUnit<Unit>);

} // namespace

// Takes the first line that starts with the key and its "=", so "Max" does not match "MaxHR=190".
// A key with nothing after "=" gives an empty string, while an absent key or section gives
// "<missing>".
QString HrmRead::param(const QString& key) const {
    for (const QString& line : sections.value(QStringLiteral("Params")))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

// Works in two passes, bytes to lines and then lines to sections. A break of the layout is added
// to `faults` and reading goes on, so one call can report several.
HrmRead readHrm(const QByteArray& bytes) {
    HrmRead read;
    if (!bytes.endsWith("\r\n\r\n"))
        read.faults << QStringLiteral("the file does not end with a blank line");
    const QList<QByteArray> raw = bytes.split('\n');
    QStringList lines;
    // split() gives one piece more than there are line feeds: "a\r\n\r\n" becomes "a\r", "\r" and
    // "". The last piece must be empty and is not kept as a line.
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray line = raw.at(i);
        if (i == raw.size() - 1) {
            if (!line.isEmpty())
                read.faults << QStringLiteral("text after the last line end");
            break;
        }
        if (!line.endsWith('\r'))
            read.faults << QStringLiteral("line %1 ends without CR").arg(i + 1);
        else
            line.chop(1);
        if (line.contains('\r'))
            read.faults << QStringLiteral("a lone CR in line %1").arg(i + 1);
        lines << QString::fromLocal8Bit(line);
    }
    int i = 0;
    while (i < lines.size()) {
        const QString header = lines.at(i);
        if (!header.startsWith(QLatin1Char('[')) || !header.endsWith(QLatin1Char(']'))) {
            read.faults << QStringLiteral("line %1 outside a section: %2").arg(i + 1).arg(header);
            ++i;
            continue;
        }
        // Drops both brackets: "[Params]" has 8 characters, and the 6 from index 1 are the name.
        const QString name = header.mid(1, header.size() - 2);
        read.order << name;
        QStringList body;
        ++i;
        // The note is one line of its own, which may be empty.
        if (name == QLatin1String("Note") && i < lines.size())
            body << lines.at(i++);
        // Only an empty line ends a body, so a header straight after a body line is taken as body
        // text. An empty note was already taken above, otherwise it would end its section here.
        while (i < lines.size() && !lines.at(i).isEmpty())
            body << lines.at(i++);
        if (i >= lines.size())
            read.faults << QStringLiteral("[%1] has no blank line after it").arg(name);
        ++i;
        // A repeated name replaces the earlier body here, though `order` lists it twice.
        read.sections.insert(name, body);
    }
    return read;
}

// `path` holds the names of the open elements, which tells a time of the file from a time of a
// point. A point is filled from its start tag and children, and stored at its end tag.
GpxRead readGpx(const QByteArray& bytes) {
    GpxRead read;
    QXmlStreamReader xml(bytes);
    GpxPoint point;
    QStringList path;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const QString parent = path.isEmpty() ? QString() : path.last();
            path << name;
            if (name == QLatin1String("gpx") && parent.isEmpty()) {
                read.namespaceUri = xml.namespaceUri().toString();
                read.version = xml.attributes().value(QStringLiteral("version")).toString();
            } else if (name == QLatin1String("time") && parent == QLatin1String("gpx")) {
                read.time = xml.readElementText();
                // readElementText() has consumed the end tag, so the EndElement branch won't see
                // it and the name must come off `path` here.
                path.removeLast();
            } else if (name == QLatin1String("trk")) {
                ++read.tracks;
            } else if (name == QLatin1String("name") && parent == QLatin1String("trk")) {
                read.name = xml.readElementText();
                path.removeLast();
            } else if (name == QLatin1String("trkseg")) {
                ++read.segments;
            } else if (name == QLatin1String("trkpt")) {
                // Starts afresh, so a point without a time or fix does not inherit the previous
                // one's.
                point = GpxPoint();
                const QXmlStreamAttributes attributes = xml.attributes();
                // Coordinates stay text, with their digits as written.
                point.lat = attributes.value(QStringLiteral("lat")).toString();
                point.lon = attributes.value(QStringLiteral("lon")).toString();
                point.latFirst =
                    attributes.size() == 2 && attributes.at(0).name() == QLatin1String("lat");
            } else if (parent == QLatin1String("trkpt") &&
                       (name == QLatin1String("time") || name == QLatin1String("fix") ||
                        name == QLatin1String("sat"))) {
                const QString text = xml.readElementText();
                path.removeLast();
                (name == QLatin1String("time")  ? point.time
                 : name == QLatin1String("fix") ? point.fix
                                                : point.sat) = text;
            } else {
                // The name stays on `path` until its end tag, so its children see it as their
                // parent.
                read.otherElements << name;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("trkpt"))
                read.points.push_back(point);
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // Points read before an XML error stay in the result, so check `valid` first.
    read.valid = !xml.hasError();
    read.error = xml.errorString();
    return read;
}

// Opened without text translation, so the CRs that readHrm checks survive. An unreadable file and
// an empty one both give an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

GpxRead gpsbabelRead(const QString& path, QString* failure) {
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), {QStringLiteral("-t"), QStringLiteral("-i"),
                                             QStringLiteral("gpx"), QStringLiteral("-f"), path,
                                             QStringLiteral("-o"), QStringLiteral("gpx"),
                                             QStringLiteral("-F"), QStringLiteral("-")});
    // The limit is 300000 ms, five minutes. A program that could not start also makes the wait
    // return false.
    if (!babel.waitForFinished(300000) || babel.exitStatus() != QProcess::NormalExit ||
        babel.exitCode() != 0) {
        *failure = QStringLiteral("gpsbabel failed on %1: %2 %3")
                       .arg(path, babel.errorString(),
                            QString::fromUtf8(babel.readAllStandardError()));
        // After a timeout the process still runs, so it is killed and waited for before `babel` is
        // destroyed.
        if (babel.state() != QProcess::NotRunning) {
            babel.kill();
            babel.waitForFinished();
        }
        return GpxRead();
    }
    // Output that is not well-formed shows in `valid` and `error`; `failure` is left untouched.
    return readGpx(babel.readAllStandardOutput());
}

} // namespace ExportKit
