#include "corvid/settings/training/hrmdocument.h"

#include <QFile>
#include <QStringList>
#include <QTextCodec>

namespace {

const QString hrmLineEnd = QStringLiteral("\r\n");
const int hrmCut = 250;

// "H:MM:SS.t" of a span, the hours at least two digits and the tenth of a
// second truncated.
QString hrmClock(const TimeSpan& span) {
    const qint64 ms = span.totalMilliseconds() < 0 ? 0 : span.totalMilliseconds();
    const qint64 hours = ms / TimeSpan::kHourMs;
    const int minutes = int((ms / TimeSpan::kMinuteMs) % 60);
    const int seconds = int((ms / TimeSpan::kSecondMs) % 60);
    const int tenths = int(ms % TimeSpan::kSecondMs) / 100;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(tenths);
}

QString hrmJoined(const int* values, int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(values[i]);
    return parts.join(QLatin1Char('\t'));
}

class HrmLines {
public:
    void add(const QString& line) {
        m_text += line;
        m_text += hrmLineEnd;
    }
    void blank() { m_text += hrmLineEnd; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

HrmDocument::HrmDocument() : date(QDate::currentDate()) {}

QByteArray HrmFileWriter::text(const HrmDocument& d) {
    HrmLines out;
    out.add(QStringLiteral("[Params]"));
    out.add(QStringLiteral("Version=") + d.version);
    out.add(QStringLiteral("Monitor=") + QString::number(d.monitor));
    out.add(QStringLiteral("SMode=") + d.sMode);
    out.add(QStringLiteral("Date=") + d.date.toString(QStringLiteral("yyyyMMdd")));
    // The milliseconds as a plain number: Qt 5's "z" would pad them.
    out.add(QStringLiteral("StartTime=") + d.startTime.toString(QStringLiteral("HH:mm:ss.")) +
            QString::number(d.startTime.msec()));
    out.add(QStringLiteral("Length=") + hrmClock(d.length));
    out.add(QStringLiteral("Interval=") + QString::number(d.interval));
    out.add(QStringLiteral("Upper1=0"));
    out.add(QStringLiteral("Lower1=0"));
    out.add(QStringLiteral("Upper2=0"));
    out.add(QStringLiteral("Lower2=0"));
    out.add(QStringLiteral("Upper3=") + QString::number(d.upper3));
    out.add(QStringLiteral("Lower3=") + QString::number(d.lower3));
    out.add(QStringLiteral("Timer1=00:00:00.0"));
    out.add(QStringLiteral("Timer2=00:00:00.0"));
    out.add(QStringLiteral("Timer3=00:00:00.0"));
    out.add(QStringLiteral("ActiveLimit=0"));
    out.add(QStringLiteral("MaxHR=") + QString::number(d.maxHr));
    out.add(QStringLiteral("RestHR=") + QString::number(d.restHr));
    out.add(QStringLiteral("StartDelay=0"));
    out.add(QStringLiteral("VO2max=") + QString::number(d.vo2max));
    out.add(QStringLiteral("Weight=") + QString::number(d.weight));
    out.blank();

    out.add(QStringLiteral("[Note]"));
    out.add(d.note.left(hrmCut));
    out.blank();

    out.add(QStringLiteral("[HRZones]"));
    for (int zone : d.zones)
        out.add(QString::number(zone));
    out.add(QStringLiteral("0"));
    out.blank();

    out.add(QStringLiteral("[IntTimes]"));
    for (const HrmLap& lap : d.laps) {
        out.add(hrmClock(lap.time) + QStringLiteral("\t%1\t%2\t%3\t%4")
                                         .arg(lap.heartRate)
                                         .arg(lap.minimum)
                                         .arg(lap.average)
                                         .arg(lap.maximum));
        out.add(QStringLiteral("0\t0\t0\t0\t0\t0"));
        out.add(QStringLiteral("0\t0\t0\t0\t0"));
        out.add(QStringLiteral("0\t0\t0\t0\t0\t0"));
        out.add(QStringLiteral("0\t0\t0\t0\t0\t0"));
    }
    out.blank();

    out.add(QStringLiteral("[IntNotes]"));
    for (int i = 0; i < d.laps.size(); ++i)
        out.add((QString::number(i + 1) + QLatin1Char('\t') + d.laps.at(i).note).left(hrmCut));
    out.blank();

    const QString first = hrmJoined(d.summary.data(), 6);
    const QString rest = hrmJoined(d.summary.data() + 6, 4);
    const QString zeros = QStringLiteral("0\t0\t0\t0\t0\t0");
    out.add(QStringLiteral("[Summary-123]"));
    out.add(first);
    out.add(rest);
    out.add(zeros);
    out.add(rest);
    out.add(zeros);
    out.add(rest);
    for (const auto& pair : d.summaryPairs)
        out.add(QStringLiteral("%1\t%2").arg(pair.first).arg(pair.second));
    out.blank();

    out.add(QStringLiteral("[Summary-TH]"));
    out.add(first);
    out.add(rest);
    for (const auto& pair : d.summaryPairs)
        out.add(QStringLiteral("%1\t%2").arg(pair.first).arg(pair.second));
    out.blank();

    out.add(QStringLiteral("[HRData]"));
    auto selected = [&d](int character) {
        return d.sMode.size() >= character && d.sMode.at(character - 1) == QLatin1Char('1');
    };
    for (const HrmSampleRow& row : d.rows) {
        QString line = QString::number(row.heartRate);
        const int columns[7][2] = {{1, row.speed}, {2, row.cadence}, {3, row.altitude},
                                   {4, row.power}, {5, row.extra3},  {6, row.extra1},
                                   {9, row.extra2}};
        for (const auto& column : columns)
            if (selected(column[0]))
                line += QLatin1Char('\t') + QString::number(column[1]);
        out.add(line);
    }
    out.blank();

    return QTextCodec::codecForLocale()->fromUnicode(out.text());
}

QString HrmFileWriter::write(const QString& path, const HrmDocument& document, bool* written) {
    if (written)
        *written = false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    const QByteArray bytes = text(document);
    const bool complete = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written)
        *written = complete && file.error() == QFileDevice::NoError;
    return path;
}
