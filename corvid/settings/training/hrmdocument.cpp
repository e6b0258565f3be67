#include "corvid/settings/training/hrmdocument.h"
#include "corvid/settings/training/exportpieces.h"
#include "corvid/settings/training/exporttext.h"

#include <QIODevice>
#include <QSaveFile>
#include <QStringList>
#include <QTextCodec>

#include <utility>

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

// A note as one line of the file: a line break of its own would start a
// new line, or a whole section, in the file.
QString hrmOneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

// The file's lines gathered into pieces of a few kilobytes that go to the
// sink. Text lines pass through the locale's codec; the sample rows,
// digits and tabs only, are put in place directly where the encoding
// writes those as ASCII.
class HrmLines {
public:
    explicit HrmLines(const HrmFileWriter::Sink& sink)
        : m_pieces(sink, mostNumbers * (ExportText::longestDecimal + 1) + 2),
          m_codec(QTextCodec::codecForLocale()) {
        const QByteArray probe = m_codec->fromUnicode(QStringLiteral("09\t-\r\n"));
        m_asciiRows = probe == QByteArrayLiteral("09\t-\r\n");
    }
    void add(const QString& line) {
        m_pieces.append(m_codec->fromUnicode(line + hrmLineEnd));
    }
    void blank() { add(QString()); }
    // One sample row: the numbers joined by tabs.
    void addNumbers(const int* values, int count) {
        if (!m_asciiRows) {
            QStringList parts;
            for (int i = 0; i < count; ++i)
                parts << QString::number(values[i]);
            add(parts.join(QLatin1Char('\t')));
            return;
        }
        char* at = m_pieces.room();
        for (int i = 0; i < count; ++i) {
            if (i)
                *at++ = '\t';
            at = ExportText::decimal(at, values[i]);
        }
        *at++ = '\r';
        *at++ = '\n';
        m_pieces.done(at);
    }
    bool finish() { return m_pieces.finish(); }

    // The longest row addNumbers() takes.
    static constexpr int mostNumbers = 8;

private:
    ExportPieces m_pieces;
    QTextCodec* m_codec;
    bool m_asciiRows = true;
};

} // namespace

HrmDocument::HrmDocument() : date(QDate::currentDate()) {}

QByteArray HrmFileWriter::text(const HrmDocument& document) {
    QByteArray bytes;
    write(document, [&bytes](const char* piece, qint64 size) {
        bytes.append(piece, int(size));
        return true;
    });
    return bytes;
}

bool HrmFileWriter::write(const HrmDocument& d, const Sink& sink) {
    HrmLines out(sink);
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
    out.add(hrmOneLine(d.note.left(hrmCut)));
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
        out.add(hrmOneLine(
            (QString::number(i + 1) + QLatin1Char('\t') + d.laps.at(i).note).left(hrmCut)));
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
    // The columns the mode selects, in their order, looked up once.
    int HrmSampleRow::*chosen[7];
    int columns = 0;
    const std::pair<int, int HrmSampleRow::*> optional[7] = {
        {1, &HrmSampleRow::speed}, {2, &HrmSampleRow::cadence}, {3, &HrmSampleRow::altitude},
        {4, &HrmSampleRow::power}, {5, &HrmSampleRow::extra3},  {6, &HrmSampleRow::extra1},
        {9, &HrmSampleRow::extra2}};
    for (const auto& column : optional)
        if (selected(column.first))
            chosen[columns++] = column.second;
    for (const HrmSampleRow& row : d.rows) {
        int values[8];
        values[0] = row.heartRate;
        for (int c = 0; c < columns; ++c)
            values[c + 1] = row.*chosen[c];
        out.addNumbers(values, columns + 1);
    }
    out.blank();
    return out.finish();
}

QString HrmFileWriter::write(const QString& path, const HrmDocument& document, bool* written) {
    if (written)
        *written = false;
    // Written beside the final name and put in its place only once whole:
    // a failed write leaves no cut-off file under the name, and an earlier
    // file of the name stays as it was. Unbuffered: the pieces are large
    // already, and each reaches the file in one call.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return path;
    const bool complete = write(document, [&file](const char* piece, qint64 size) {
        return file.write(piece, size) == size;
    });
    if (!complete)
        file.cancelWriting();
    const bool committed = file.commit();
    if (written)
        *written = committed;
    return path;
}
