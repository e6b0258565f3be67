// The HRM writer and the GPX builder on their own: the bytes of a filled
// document and of a track, checked against the whole expected file and
// read back by the kit's readers, which know only the file formats.
#include "corvid/settings/tests/exportkit.h"

#include "corvid/ground/tests/localzone.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/training/gpxdocumentbuilder.h"
#include "corvid/settings/training/hrmdocument.h"

#include <QDateTime>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

namespace {

namespace O = Orvo;

// Checks the HRM writer and the GPX builder directly, with no model or export run around them. The
// HRM tests fill an HrmDocument, often starting from one shared sample document, while the GPX
// tests put points into the route of a mounted kit unit that is emptied before each test. Both
// formats can be made in memory and written to a file, and several tests hold the two forms
// against each other byte for byte. Expected files are lists of lines joined with CR LF by the
// helper here. The tests of failed writes compare listings of the folder taken before and after,
// under a temporary limit on file size.
QByteArray exportFilesCrlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A limit on the size of the files the process writes, as a disk that
// fills up sets one: a write past it fails (SIGXFSZ, which would end the
// process, is ignored meanwhile). Held only around the one write under
// test, so that the test's own output goes on.
class ExportFilesSizeLimit {
public:
    // Reads the old limit, ignores the signal and then lowers the limit, in that order, so that
    // the limit is never low while the signal could still end the process. What it replaced is
    // kept for the destructor.
    explicit ExportFilesSizeLimit(rlim_t bytes) {
        // The word struct is needed, since sigaction is also the name of the function called
        // below.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // The signal's action is changed only once the old limit has been read, for without that
        // limit there would be nothing to put back.
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0 && sigaction(SIGXFSZ, &ignore, &m_oldAction) == 0;
        // Starting from the old values keeps the hard limit as it is. Only the soft one is
        // lowered, because a process without privileges could not raise a lowered hard limit
        // again.
        rlimit limit = m_old;
        // A soft limit may not lie above the hard one, or setrlimit refuses it. With a hard limit
        // of 50,000 a request for 100,000 becomes 50,000; with none it is taken as it is.
        limit.rlim_cur = m_old.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, m_old.rlim_max);
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ExportFilesSizeLimit() {
        // The limit goes back first and the signal's action second, the reverse of the
        // constructor, so that no write between the two calls can meet the low limit with the
        // signal active.
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    // A copy would put the old limit back a second time, possibly while the other object still
    // needs the low one.
    ExportFilesSizeLimit(const ExportFilesSizeLimit&) = delete;
    ExportFilesSizeLimit& operator=(const ExportFilesSizeLimit&) = delete;
    // To be asserted before the write under test: if the limit was not set, the write would simply
    // succeed.
    bool ok() const { return m_ok; }

private:
    rlimit m_old = {};
    struct sigaction m_oldAction = {};
    bool m_ok = false;
};

// A file as the checks below print it: its name, size and digest.
std::string exportFilesEntry(const QString& name, const QByteArray& bytes) {
    return QStringLiteral("%1, %2 bytes, SHA-1 %3")
        .arg(name)
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()))
        .toStdString();
}

// What a folder holds, file by file in the order of their names.
std::vector<std::string> exportFilesHeld(const QString& folder) {
    std::vector<std::string> held;
    // Hidden and system files are listed too, so that a temporary file left behind by a failed
    // write shows up as a difference.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        held.push_back(exportFilesEntry(name, ExportKit::readFile(QDir(folder).filePath(name))));
    return held;
}

// A document with its main fields set, one lap and two rows, which other tests copy and change.
// The byte-for-byte test spells out its text, so a new value here needs a new line there.
HrmDocument exportFilesRun() {
    HrmDocument d;
    d.sMode = QStringLiteral("11000000");
    d.date = QDate(2012, 3, 5);
    d.startTime = QTime(9, 5, 3, 50);
    // One hour, 2 minutes, 3 seconds and 456 milliseconds, expected as 01:02:03.4: tenths are cut,
    // not rounded.
    d.length = TimeSpan(0, 0, 1, 2, 3, 456);
    d.interval = 5;
    d.maxHr = 190;
    d.restHr = 60;
    d.vo2max = 45;
    d.weight = 70;
    d.note = QStringLiteral("Evening run");
    HrmLap lap;
    // More than a day, and 999 milliseconds: expected as 25:10:00.9, so the hours run on past 24
    // and the fraction is not rounded up to the next second.
    lap.time = TimeSpan(0, 0, 25, 10, 0, 999);
    lap.heartRate = 150;
    lap.minimum = 120;
    lap.average = 140;
    lap.maximum = 160;
    d.laps << lap;
    HrmSampleRow row;
    row.heartRate = 72;
    row.speed = 123;
    row.cadence = 85;
    row.power = 300; // not selected
    d.rows << row;
    // The same row object is changed and added again; the list holds copies, so the first row
    // keeps its values, and the unselected power of 300 is carried into the second.
    row.heartRate = 75;
    row.speed = 130;
    row.cadence = 86;
    d.rows << row;
    return d;
}

// The last four heart rate figures of the lap, the two rows without their power and the closing
// blank line all come from the sample document. Besides the bytes, the test holds the writer to
// returning the path it was given and to setting its flag.
TEST(HrmFile, AFilledDocumentIsWrittenByteForByte) {
    const QStringList expected = {"[Params]",
                                  "Version=106",
                                  "Monitor=0",
                                  "SMode=11000000",
                                  "Date=20120305",
                                  "StartTime=09:05:03.50",
                                  "Length=01:02:03.4",
                                  "Interval=5",
                                  "Upper1=0",
                                  "Lower1=0",
                                  "Upper2=0",
                                  "Lower2=0",
                                  "Upper3=0",
                                  "Lower3=0",
                                  "Timer1=00:00:00.0",
                                  "Timer2=00:00:00.0",
                                  "Timer3=00:00:00.0",
                                  "ActiveLimit=0",
                                  "MaxHR=190",
                                  "RestHR=60",
                                  "StartDelay=0",
                                  "VO2max=45",
                                  "Weight=70",
                                  "",
                                  "[Note]",
                                  "Evening run",
                                  "",
                                  "[HRZones]",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "",
                                  "[IntTimes]",
                                  "25:10:00.9\t150\t120\t140\t160",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0\t0",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0\t0\t0",
                                  "",
                                  "[IntNotes]",
                                  "1\t",
                                  "",
                                  "[Summary-123]",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0",
                                  "",
                                  "[Summary-TH]",
                                  "0\t0\t0\t0\t0\t0",
                                  "0\t0\t0\t0",
                                  "",
                                  "[HRData]",
                                  "72\t123\t85",
                                  "75\t130\t86",
                                  ""};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.hrm"));
    // Starts as false, so a true afterwards can only have come from the writer.
    bool written = false;
    EXPECT_EQ(HrmFileWriter::write(path, exportFilesRun(), &written), path);
    EXPECT_TRUE(written);
    const QByteArray bytes = ExportKit::readFile(path);
    EXPECT_EQ(bytes.toStdString(), exportFilesCrlf(expected).toStdString());
    const ExportKit::HrmRead read = ExportKit::readHrm(bytes);
    EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join(QLatin1Char('\n')).toStdString();
}

// A reader of the format looks for the sections by name, so a document with no laps, rows or note
// must still list the same eight in the same order, with defaults in place of values.
TEST(HrmFile, AnEmptyDocumentStillHasEverySectionAndItsBlankLine) {
    const ExportKit::HrmRead read = ExportKit::readHrm(HrmFileWriter::text(HrmDocument()));
    EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(read.order, (QStringList{"Params", "Note", "HRZones", "IntTimes", "IntNotes",
                                       "Summary-123", "Summary-TH", "HRData"}));
    // Eleven lines of 0, the same number that a filled document gets.
    EXPECT_EQ(read.sections.value("HRZones"), QStringList(QVector<QString>(11, "0").toList()));
    EXPECT_TRUE(read.sections.value("IntTimes").isEmpty());
    EXPECT_TRUE(read.sections.value("IntNotes").isEmpty());
    EXPECT_TRUE(read.sections.value("HRData").isEmpty());
    // An empty note is still one line, if an empty one, while laps and rows that do not exist
    // leave no line at all.
    EXPECT_EQ(read.sections.value("Note"), QStringList{""});
    EXPECT_EQ(read.sections.value("Summary-123").size(), 6);
    EXPECT_EQ(read.sections.value("Summary-TH").size(), 2);
    // A document whose date was not set carries today's.
    EXPECT_EQ(read.param("Date"), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(read.param("StartTime"), "00:00:00.0");
    EXPECT_EQ(read.param("Length"), "00:00:00.0");
}

TEST(HrmFile, ClockFieldsHaveTheirWidths) {
    // Milliseconds and the clock text expected for them. 3723456 is 3600000 + 120000 + 3000 + 456,
    // so 01:02:03.4. 59999 stays 00:00:59.9 and does not become a full minute, and a hundred hours
    // simply take a third digit.
    struct Case {
        qint64 ms;
        const char* clock;
    } const cases[] = {
        {0, "00:00:00.0"},
        {3723456, "01:02:03.4"},
        {100LL * 3600000, "100:00:00.0"},
        {59999, "00:00:59.9"},
        {9LL * 3600000 + 59 * 60000, "09:59:00.0"},
    };
    for (const Case& c : cases) {
        HrmDocument d;
        d.length = TimeSpan(c.ms);
        HrmLap lap;
        lap.time = TimeSpan(c.ms);
        d.laps << lap;
        const ExportKit::HrmRead read = ExportKit::readHrm(HrmFileWriter::text(d));
        EXPECT_EQ(read.param("Length"), c.clock) << c.ms;
        // The same span goes through the lap's time as through the length, so both must give the
        // same text. The four zeros are the heart rates of a lap that has none set. Taking the
        // line with value(0) gives an empty text and a plain failure if the section is empty.
        EXPECT_EQ(read.sections.value("IntTimes").value(0), QString(c.clock) + "\t0\t0\t0\t0")
            << c.ms;
    }
    // A start time, unlike a length, keeps its milliseconds, written as a plain number without
    // leading zeros: 789 gives .789, 5 gives .5 and none gives .0.
    struct Start {
        QTime time;
        const char* text;
    } const starts[] = {{QTime(0, 0, 0), "00:00:00.0"},
                        {QTime(12, 34, 56, 789), "12:34:56.789"},
                        {QTime(23, 0, 1, 5), "23:00:01.5"}};
    for (const Start& s : starts) {
        HrmDocument d;
        d.startTime = s.time;
        EXPECT_EQ(ExportKit::readHrm(HrmFileWriter::text(d)).param("StartTime"), s.text);
    }
}

// The limit holds for the whole line. The exercise's note has its line to itself and keeps 250
// characters; a lap's note shares the line with its number and a tab, so 2 + 248 make the same
// 250.
TEST(HrmFile, NotesAreCutAt250Characters) {
    HrmDocument d;
    d.note = QString(300, QLatin1Char('n'));
    HrmLap lap;
    lap.note = QString(300, QLatin1Char('x'));
    d.laps << lap << lap;
    const ExportKit::HrmRead read = ExportKit::readHrm(HrmFileWriter::text(d));
    EXPECT_EQ(read.sections.value("Note"), QStringList{QString(250, QLatin1Char('n'))});
    EXPECT_EQ(read.sections.value("IntNotes"),
              (QStringList{"1\t" + QString(248, QLatin1Char('x')),
                           "2\t" + QString(248, QLatin1Char('x'))}));
    // Two laps of five lines each: cutting the notes must not disturb the laps' own section.
    EXPECT_EQ(read.sections.value("IntTimes").size(), 10);
}

// A line break in the exercise's name or a lap's note would start a line,
// or a whole section, of its own in the file: each is written as a space.
TEST(HrmFile, LineBreaksInNotesKeepTheSections) {
    const HrmDocument plain = exportFilesRun();
    // The section names of the unchanged document, in order, which the documents with line breaks
    // must show as well.
    const QStringList sections = ExportKit::readHrm(HrmFileWriter::text(plain)).order;
    // Each character is replaced by one space, so CR LF leaves two. The notes hold real section
    // names and a number that would pass for a row, so a break let through would change the
    // sections or the rows read back.
    const struct {
        const char* what;
        QString note;
        QString kept;
    } cases[] = {
        {"CR LF", "Ride\r\n[HRData]\r\n999", "Ride  [HRData]  999"},
        {"LF", "Ride\n[Summary-TH]", "Ride [Summary-TH]"},
        {"CR", "Ride\r[IntNotes]\r", "Ride [IntNotes] "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HrmDocument d = exportFilesRun();
        d.note = c.note;
        // The same text goes into the lap's note, which is written by its own section and has to
        // be treated the same way.
        d.laps[0].note = c.note;
        const ExportKit::HrmRead read = ExportKit::readHrm(HrmFileWriter::text(d));
        EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join('\n').toStdString();
        EXPECT_EQ(read.order, sections);
        EXPECT_EQ(read.sections.value("Note"), QStringList{c.kept});
        EXPECT_EQ(read.sections.value("IntNotes"), QStringList{"1\t" + c.kept});
        // A false [HRData] from the note would add to or replace these rows.
        EXPECT_EQ(read.sections.value("HRData"),
                  ExportKit::readHrm(HrmFileWriter::text(plain)).sections.value("HRData"));
    }
}

// The file is written in pieces: a long one is the same bytes as the
// text, also where its rows cross the pieces.
TEST(HrmFile, ALongFileIsTheSameBytesAsItsText) {
    HrmDocument d = exportFilesRun();
    // Brings in every column but extra2, which needs a ninth digit.
    d.sMode = QStringLiteral("11111110");
    d.rows.clear();
    for (int i = 0; i < 20000; ++i) {
        HrmSampleRow row;
        row.heartRate = 60 + i % 140;
        row.speed = i * 7 % 600;
        row.cadence = i % 120;
        row.altitude = i % 3000 - 400;
        row.power = i % 1500;
        // Differs in each row, so a row lost or doubled where two pieces meet cannot go unseen
        // although the other columns repeat.
        row.extra1 = -i;
        row.extra3 = 2147483647 - i;
        d.rows << row;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.hrm"));
    bool written = false;
    HrmFileWriter::write(path, d, &written);
    ASSERT_TRUE(written);
    const QByteArray bytes = ExportKit::readFile(path);
    EXPECT_EQ(bytes, HrmFileWriter::text(d));
    const QStringList rows = ExportKit::readHrm(bytes).sections.value("HRData");
    // Must hold before the last row is fetched by its index.
    ASSERT_EQ(rows.size(), 20000);
    // Row 19999 worked out: 60 + 119, 139993 % 600 = 193, 19999 % 120 = 79, 1999 - 400 = 1599,
    // 19999 % 1500 = 499, then extra3 as 2147483647 - 19999 and extra1 as -19999. extra3 stands
    // before extra1.
    EXPECT_EQ(rows.at(19999), "179\t193\t79\t1599\t499\t2147463648\t-19999");
}

// A day's rows with every column, numbers of every length and sign: each
// row is Qt's decimal text of its numbers joined by tabs, as the lines of
// the file always were, and the file holds the same bytes.
TEST(HrmFile, ADayOfRowsIsTheDecimalTextOfEveryNumber) {
    HrmDocument d = exportFilesRun();
    // Nine digits, the last of which brings in extra2; the seventh and eighth select no column.
    d.sMode = QStringLiteral("111111001");
    d.rows.clear();
    // Steps in the number of digits, both signs and the ends of int. INT_MIN is the hard one: it
    // has no positive counterpart in an int, so a conversion that just negates its value would
    // overflow.
    const int edges[] = {0, -1, 9, 10, -99, 100, 99999, -100000, INT_MAX, INT_MIN};
    QByteArray expected = "[HRData]\r\n";
    for (int i = 0; i < 86400; ++i) {
        HrmSampleRow row;
        row.heartRate = 40 + i % 180;
        row.speed = i % 3000;
        row.cadence = i % 130;
        row.altitude = i % 9000 - 500;
        row.power = edges[i % 10];
        row.extra1 = -i;
        // The largest product, 86399 * 7919 = 684193681, still fits an int.
        row.extra2 = i * 7919;
        // Steps on once in ten rows while power steps on in each, so any hundred rows in a run
        // from a multiple of a hundred pair every edge value with every other.
        row.extra3 = edges[(i / 10) % 10];
        d.rows << row;
        // In the order of the file's columns, which is not that of the fields: extra3 comes before
        // extra1 and extra2.
        const int values[] = {row.heartRate, row.speed,  row.cadence, row.altitude,
                              row.power,     row.extra3, row.extra1,  row.extra2};
        QStringList texts;
        for (int value : values)
            texts << QString::number(value);
        expected += texts.join(QLatin1Char('\t')).toLatin1() + "\r\n";
    }
    // The blank line that closes the section and with it the file.
    expected += "\r\n";
    const QByteArray text = HrmFileWriter::text(d);
    // Compares the end of the text, from the [HRData] line on; the sections before it are checked
    // by other tests. The function in the message runs only on failure and counts the bytes that
    // still agree, since printing both texts would fill megabytes.
    ASSERT_TRUE(text.endsWith(expected)) << "the rows differ from byte " << [&] {
        const QByteArray tail = text.right(expected.size());
        int at = 0;
        while (at < tail.size() && tail.at(at) == expected.at(at))
            ++at;
        return at;
    }();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.hrm"));
    bool written = false;
    HrmFileWriter::write(path, d, &written);
    ASSERT_TRUE(written);
    // Written as a truth check and not as EXPECT_EQ, which would print both contents in full on
    // failure.
    EXPECT_TRUE(ExportKit::readFile(path) == text);
}

// The row holds the numbers 1 to 8, so the expected line itself shows which fields were written
// and in what order.
TEST(HrmFile, TheModeSelectsTheDataColumns) {
    HrmSampleRow row;
    row.heartRate = 1;
    row.speed = 2;
    row.cadence = 3;
    row.altitude = 4;
    row.power = 5;
    row.extra1 = 6;
    row.extra2 = 7;
    row.extra3 = 8;
    // Heart rate is written under every mode. The first four digits add speed, cadence, altitude
    // and power, the fifth and sixth together extra3 and extra1 in that order, and the ninth
    // extra2. The seventh and eighth add no column: 00000011 gives the heart rate alone.
    struct Case {
        const char* mode;
        const char* line;
    } const cases[] = {
        {"00000000", "1"}, {"00011100", "1\t5\t8\t6"}, {"11110000", "1\t2\t3\t4\t5"},
        {"00000011", "1"}, {"000000001", "1\t7"},      {"111111111", "1\t2\t3\t4\t5\t8\t6\t7"},
    };
    for (const Case& c : cases) {
        HrmDocument d;
        d.sMode = c.mode;
        d.rows << row;
        const ExportKit::HrmRead read = ExportKit::readHrm(HrmFileWriter::text(d));
        EXPECT_EQ(read.sections.value("HRData"), QStringList{c.line}) << c.mode;
        EXPECT_EQ(read.param("SMode"), c.mode);
    }
}

TEST(HrmFile, AnExistingFileIsReplacedAndAnUnwritablePathIsReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.hrm"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the text of an empty document, so if the old file were overwritten without
        // being cut, its tail would remain and the comparison below would fail.
        old.write(QByteArray(20000, 'z'));
    }
    bool written = false;
    HrmFileWriter::write(path, HrmDocument(), &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(ExportKit::readFile(path), HrmFileWriter::text(HrmDocument()));

    const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.hrm"));
    // The path comes back on failure too, so the flag is the only sign of it. The flag still holds
    // true from the write before, which means the writer has to clear it itself.
    EXPECT_EQ(HrmFileWriter::write(missing, HrmDocument(), &written), missing);
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFile::exists(missing));
}

// A write cut short (the disk full after 100,000 bytes) leaves nothing
// under the file's name that a person could take for the whole exercise,
// and an earlier file of that name as it was; with room the same document
// is written whole.
TEST(HrmFile, AWriteCutShortLeavesNoFileAndKeepsAnEarlierOne) {
    HrmDocument day = exportFilesRun();
    // The first row is 11 bytes with its line end, so the rows alone come to 950,400 bytes.
    day.rows = QVector<HrmSampleRow>(86400, day.rows.first());
    const QByteArray whole = HrmFileWriter::text(day);
    // Makes sure that the limit of 100,000 falls in the middle of the file; a smaller document
    // would be written whole and show nothing.
    ASSERT_GT(whole.size(), 500000);
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "no earlier file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.hrm"));
        if (earlier) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier export\r\n");
        }
        // Empty in the first round, the earlier file's entry in the second. Size and digest are
        // part of an entry, so a changed content is noticed as well as a new name.
        const std::vector<std::string> before = exportFilesHeld(dir.path());
        // Starts as true, so that the false expected below must come from the writer.
        bool written = true;
        {
            // Lives in a block of its own, so the limit is lifted before the folder is read and
            // the second write begins, and also when the assertion below leaves the test.
            ExportFilesSizeLimit full(100000);
            ASSERT_TRUE(full.ok());
            HrmFileWriter::write(path, day, &written);
        }
        EXPECT_FALSE(written);
        // Neither part of the new file nor a temporary one may be left, and the earlier file must
        // be untouched.
        EXPECT_EQ(exportFilesHeld(dir.path()), before);

        HrmFileWriter::write(path, day, &written);
        EXPECT_TRUE(written);
        // The listing is the one finished file, so the failed attempt did not stand in the way and
        // the successful one leaves nothing beside it.
        EXPECT_EQ(exportFilesHeld(dir.path()),
                  std::vector<std::string>{exportFilesEntry(QStringLiteral("run.hrm"), whole)});
    }
}

// A mounted kit unit whose route the builder reads.
class GpxFile : public SyncKit::KitUnitSuite<GpxFile, ExportKit::Unit> {
public:
    static orvodsim::Mount kitUnitMount() {
        return SyncKit::kitMount(0x61, 0x61,
                                 static_cast<SyncKit::KitMonitorType>(ExportKit::ExportUnitType),
                                 "Gpx", orvodsim::Bytes{0x6a, 0x61});
    }

protected:
    // The base's SetUp has to come first, as it provides the unit. A fatal failure in it returns
    // only from that function, so it is asked for here before the unit is used.
    void SetUp() override {
        KitUnitSuite::SetUp();
        if (HasFatalFailure())
            return;
        // Routes are found by the address of their exercise, and the tests keep their exercises on
        // the stack. A new exercise may get the address of an earlier test's, and would then
        // inherit its points.
        unit->route_.clear();
    }
    // The file as the export writes it, streamed.
    QByteArray bytesOf(const ExportKit::Exercise& exercise) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("track.gpx"));
        EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, exercise, path, nullptr));
        // A route without points counts as success but makes no file, so the file's absence gives
        // an empty array here. The folder is removed on return, after the bytes have been read.
        return QFile::exists(path) ? ExportKit::readFile(path) : QByteArray();
    }
    // The same file from the document form.
    QByteArray documentBytes(const ExportKit::Exercise& exercise) {
        // Takes the other way to the bytes: the whole text is built first and then turned into the
        // file's bytes, with nothing written to disk.
        return GpxDocumentBuilder::fileBytes(GpxDocumentBuilder::documentText(*unit, exercise));
    }

    CorvidTests::LocalZone zone{"UTC"};
    // Late in the evening, so that even short offsets carry a point past midnight into the next
    // date.
    const O::DateTime start{O::Date(2012, 3, 5), O::Time(23, 30, 0)};
};

TEST_F(GpxFile, ATrackIsWrittenByteForByte) {
    ExportKit::Exercise ride(start, O::Duration(3600u * 1000u), std::u16string(u"Morning ride"));
    // The second point first: the file orders the points by offset.
    ExportKit::putPoint(unit->route_[&ride], O::Duration(1, 2, 3, 4, 500),
                        O::Location::Sample(24.9, 60.5));
    // A sample takes longitude first, then latitude, satellites and fix: this point is at 33.8
    // south and 151.2 east with seven satellites. Its fix value of 3 is written as 2d all the
    // same.
    ExportKit::putPoint(unit->route_[&ride], O::Duration(0u),
                        O::Location::Sample(151.2, -33.8, 7u, 3u));
    const QString ns = "http://www.topografix.com/GPX/1/0";
    // The point at offset 0 leads although it was added last. The other is 1 day, 2:03:04.5 after
    // 23:30 on 5 March, so 01:33:04 on the 7th with the half second cut, and as it has no
    // satellites or fix, those two elements are left out and not written empty. The last entry
    // stands for the blank line after the closing tag.
    const QStringList expected = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<gpx version="1.0" creator="Orvo Corvid 2.4 - http://www.example.com/" )"
        R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns=")" +
            ns + R"(" xsi:schemaLocation=")" + ns + " " + ns + R"(/gpx.xsd">)",
        "  <time>2012-03-05T23:30:00Z</time>",
        "  <trk>",
        "    <name>Morning ride</name>",
        "    <trkseg>",
        R"(      <trkpt lat="-33.800000000" lon="151.200000000">)",
        "        <time>2012-03-05T23:30:00Z</time>",
        "        <fix>2d</fix>",
        "        <sat>7</sat>",
        "      </trkpt>",
        R"(      <trkpt lat="60.500000000" lon="24.900000000">)",
        "        <time>2012-03-07T01:33:04Z</time>",
        "      </trkpt>",
        "    </trkseg>",
        "  </trk>",
        "</gpx>",
        ""};
    QTemporaryDir dir;
    const QString path = dir.filePath("ride.gpx");
    EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, ride, path, nullptr));
    const QByteArray bytes = ExportKit::readFile(path);
    EXPECT_EQ(bytes.toStdString(), exportFilesCrlf(expected).toStdString());

    const ExportKit::GpxRead read = ExportKit::readGpx(bytes);
    ASSERT_TRUE(read.valid) << read.error.toStdString();
    EXPECT_EQ(read.namespaceUri, ns);
    EXPECT_EQ(read.version, "1.0");
    EXPECT_EQ(read.name, "Morning ride");
    EXPECT_EQ(read.tracks, 1);
    EXPECT_EQ(read.segments, 1);
    // Elements the reader did not expect in such a file are gathered here, so nothing extra may
    // have been written.
    EXPECT_TRUE(read.otherElements.isEmpty()) << read.otherElements.join(',').toStdString();
    ASSERT_EQ(read.points.size(), 2u);
    EXPECT_TRUE(read.points[0].latFirst);
    EXPECT_TRUE(read.points[1].latFirst);
    // Empty means that the element was absent.
    EXPECT_EQ(read.points[1].fix, "");
    EXPECT_EQ(read.points[1].sat, "");
}

TEST_F(GpxFile, LatitudeComesFirstInEveryPointOfEveryRun) {
    ExportKit::Exercise ride(start, O::Duration(0u));
    // The longitude moves by one unit of the ninth decimal from point to point, so the last digit
    // written counts; the latitude falls by a whole degree. The fix takes each value from 0 to 49.
    for (unsigned i = 0; i < 50; ++i)
        ExportKit::putPoint(
            unit->route_[&ride], O::Duration(i * 1000u),
            O::Location::Sample(-0.000000001 * i - 179.5, 89.123456789 - i, i % 13, i));
    const ExportKit::GpxRead read = ExportKit::readGpx(bytesOf(ride));
    ASSERT_TRUE(read.valid);
    ASSERT_EQ(read.points.size(), 50u);
    for (unsigned i = 0; i < 50; ++i) {
        EXPECT_TRUE(read.points[i].latFirst) << i;
        EXPECT_EQ(read.points[i].lat, QString::number(89.123456789 - i, 'f', 9));
        EXPECT_EQ(read.points[i].lon, QString::number(-0.000000001 * i - 179.5, 'f', 9));
        EXPECT_EQ(read.points[i].fix, "2d") << "every fix value gives 2d";
        // A count of zero, as in points 0, 13, 26 and 39, is written as 0 and not left out.
        EXPECT_EQ(read.points[i].sat, QString::number(i % 13));
    }
}

TEST_F(GpxFile, NamesAreKeptInUtf8WithoutWhatXmlForbids) {
    // A missing name becomes the word exercise. Control characters such as U+0001 and U+001F are
    // dropped while the tab, which XML allows, stays. Half a surrogate pair is dropped, and a
    // complete pair is kept as one character.
    struct Case {
        O::Optional<std::u16string> name;
        QString track;
    } const cases[] = {
        {O::Optional<std::u16string>(), "exercise"},
        {std::u16string(u"Lauf \u00fcber den Berg \u2603"),
         QString::fromUtf8("Lauf über den Berg ☃")},
        {std::u16string(u"a\u0001b\u001fc\td"), "abc\td"},
        {std::u16string(u"<&>\"'"), "<&>\"'"},
        {std::u16string(u"x\xd800y\U0001F600"), QString::fromUtf8("xy😀")},
    };
    for (const Case& c : cases) {
        ExportKit::Exercise ride(start, O::Duration(0u), c.name);
        ExportKit::putPoint(unit->route_[&ride], O::Duration(0u), O::Location::Sample(1.0, 2.0));
        const QByteArray bytes = bytesOf(ride);
        const ExportKit::GpxRead read = ExportKit::readGpx(bytes);
        ASSERT_TRUE(read.valid) << read.error.toStdString();
        EXPECT_EQ(read.name, c.track);
        // Markup characters are escaped in the file, so the name with them cannot be found there
        // as it stands. The others must appear as plain UTF-8.
        if (!c.track.contains(QLatin1Char('<'))) {
            EXPECT_TRUE(bytes.contains(c.track.toUtf8())) << c.track.toStdString();
        }
    }
}

TEST_F(GpxFile, NoPointGivesNoFileAndOnePointAFileOfOne) {
    QTemporaryDir dir;
    ExportKit::Exercise empty(start, O::Duration(0u));
    const QString none = dir.filePath("none.gpx");
    // Having nothing to write is no failure: the call returns true and leaves no file, and the
    // document form is empty in the same case.
    EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, empty, none, nullptr));
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_TRUE(GpxDocumentBuilder::documentText(*unit, empty).isEmpty());

    ExportKit::Exercise one(start, O::Duration(0u));
    ExportKit::putPoint(unit->route_[&one], O::Duration(0u), O::Location::Sample(1.0, 2.0));
    const QString single = dir.filePath("one.gpx");
    EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, one, single, nullptr));
    EXPECT_EQ(ExportKit::readGpx(ExportKit::readFile(single)).points.size(), 1u);
    // The file ends with a blank line after the closing tag.
    EXPECT_TRUE(ExportKit::readFile(single).endsWith("</gpx>\r\n\r\n"));

    const QString blocked = dir.filePath("missing/one.gpx");
    // The folder does not exist, so the file cannot be made; this is the case that returns false,
    // unlike the exercise without points.
    EXPECT_FALSE(GpxDocumentBuilder::writeFile(*unit, one, blocked, nullptr));

    AsyncOperation stop;
    // The stop is asked for before the writing starts. What the call returns then is left open
    // here; what counts is that no file appears.
    stop.state(AsyncOperation::StopRequested);
    const QString stopped = dir.filePath("stopped.gpx");
    GpxDocumentBuilder::writeFile(*unit, one, stopped, &stop);
    EXPECT_FALSE(QFile::exists(stopped));
}

// A write cut short (the disk full after 100,000 bytes) fails the file and
// leaves nothing under its name that a person could take for the whole
// ride, and an earlier file of that name as it was; with room the same
// ride is written whole.
TEST_F(GpxFile, AWriteCutShortLeavesNoFileAndKeepsAnEarlierOne) {
    ExportKit::Exercise ride(start, O::Duration(5000u * 1000u), std::u16string(u"Ride"));
    for (unsigned s = 0; s < 5000; ++s)
        ExportKit::putPoint(unit->route_[&ride], O::Duration(s * 1000u),
                            O::Location::Sample(24.9 + s * 1e-5, 60.1 + s * 1e-5, 7u, 1u));
    // Taken from the document form, so the reference owes nothing to the streaming that is being
    // tested.
    const QByteArray whole = documentBytes(ride);
    // At least three times the limit set below, so the write is sure to be cut.
    ASSERT_GT(whole.size(), 300000);
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "no earlier file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ride.gpx"));
        if (earlier) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("<gpx>an earlier export</gpx>\r\n");
        }
        const std::vector<std::string> before = exportFilesHeld(dir.path());
        bool written = true;
        {
            ExportFilesSizeLimit full(100000);
            ASSERT_TRUE(full.ok());
            // Called inside the block and checked outside it, after the limit is lifted. The
            // builder reports through its return value, where the HRM writer uses a flag.
            written = GpxDocumentBuilder::writeFile(*unit, ride, path, nullptr);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(exportFilesHeld(dir.path()), before);

        EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, ride, path, nullptr));
        EXPECT_EQ(exportFilesHeld(dir.path()),
                  std::vector<std::string>{exportFilesEntry(QStringLiteral("ride.gpx"), whole)});
    }
}

// The streamed file is the document's text, byte for byte, whatever the
// name holds and wherever the points lie.
TEST_F(GpxFile, TheStreamedFileIsTheDocumentsBytes) {
    // Names that could trip a writer which escapes or searches text: an entity already escaped,
    // the end mark of a CDATA section, line breaks of all three kinds, and text that looks like a
    // point's own attributes.
    const struct {
        const char* what;
        O::Optional<std::u16string> name;
    } cases[] = {
        {"no name", O::Optional<std::u16string>()},
        {"empty name", std::u16string()},
        {"markup", std::u16string(u"<&>\"' ]]> a&amp;b")},
        {"line breaks", std::u16string(u"one\ntwo\r\nthree\rfour")},
        {"attribute markers", std::u16string(u"lon=\"1\" lat=\"2\"")},
        {"non-ASCII", std::u16string(u"Lauf \u00fcber den Berg \u2603 \U0001F600")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportKit::Exercise ride(start, O::Duration(0u), c.name);
        auto& route = unit->route_[&ride];
        // Zeros with a minus sign, for which both forms have to agree on whether the sign is
        // written.
        ExportKit::putPoint(route, O::Duration(0u), O::Location::Sample(-0.0, -0.0));
        // The corner of the allowed range, less than a second after the start, with satellites and
        // fix given as 0 rather than absent.
        ExportKit::putPoint(route, O::Duration(0, 0, 0, 0, 999),
                            O::Location::Sample(180.0, -90.0, 0u, 0u));
        ExportKit::putPoint(route, O::Duration(0, 23, 59, 59, 1),
                            O::Location::Sample(-180.0, 90.0, 255u, 7u));
        // Values around half a unit of the ninth decimal, where rounding decides between a last
        // digit of 0 and 1. The offset of 400 days passes the end of the year.
        ExportKit::putPoint(route, O::Duration(400, 1, 2, 3, 4),
                            O::Location::Sample(0.0000000005, -0.0000000005));
        // Both round to zero at nine decimals but are negative, the second just short of the half.
        ExportKit::putPoint(route, O::Duration(401, 0, 0, 0, 0),
                            O::Location::Sample(-0.0000000001, -0.0000000004999));
        // More digits than are written, and an offset of some 54 years, far beyond what 32 bits of
        // milliseconds could hold.
        ExportKit::putPoint(route, O::Duration(20000, 0, 0, 0, 0),
                            O::Location::Sample(12.3456789012345, 45.6789012345678, 12u, 1u));
        const QByteArray streamed = bytesOf(ride);
        EXPECT_EQ(streamed.toStdString(), documentBytes(ride).toStdString());
        EXPECT_TRUE(ExportKit::readGpx(streamed).valid);
    }
}

// A day recorded every second from noon of the year's last day, with
// points in every quarter of the globe and coordinates that are exact
// halves of their ninth decimal: the streamed file's points are Qt's
// texts of every coordinate and time, in order.
// The unit's clock time of the start is read in this computer's zone: in
// an hour the zone skips with the offset before the gap, in an hour it
// passes twice at its first occurrence; the file and its points agree.
TEST_F(GpxFile, AStartInAnHourTheZoneSkipsOrRepeatsHasOneInstant) {
    // Worked out: 02:30 on 30 March is skipped in Berlin and read with the winter offset of one
    // hour, so 01:30 UTC; on 26 October it comes twice and the first is summer time, two hours
    // ahead, so 00:30 UTC. New York goes the same way with five hours behind in March and four in
    // November.
    const struct {
        const char* zone;
        O::DateTime start;
        const char* time;
    } cases[] = {
        {"Europe/Berlin", O::DateTime(2025, 3, 30, 2, 30, 0), "2025-03-30T01:30:00Z"},
        {"Europe/Berlin", O::DateTime(2025, 10, 26, 2, 30, 0), "2025-10-26T00:30:00Z"},
        {"America/New_York", O::DateTime(2025, 3, 9, 2, 30, 0), "2025-03-09T07:30:00Z"},
        {"America/New_York", O::DateTime(2025, 11, 2, 1, 30, 0), "2025-11-02T05:30:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.time);
        // Replaces the fixture's UTC for this round and ends with it, so the next case starts from
        // the fixture's zone again.
        const CorvidTests::LocalZone local(c.zone);
        ExportKit::Exercise ride(c.start, O::Duration(0u), std::u16string(u"Ride"));
        ExportKit::putPoint(unit->route_[&ride], O::Duration(0u), O::Location::Sample(24.9, 60.1));
        const QByteArray time = QByteArray("<time>") + c.time + "</time>";
        // Two times are expected, the file's own and that of its single point at offset 0, and
        // they must be the same instant. Both the streamed and the document form are looked at.
        for (const QByteArray& bytes : {bytesOf(ride), documentBytes(ride)})
            EXPECT_EQ(bytes.count(time), 2) << bytes.toStdString();
    }
}

TEST_F(GpxFile, ADayLongTrackHasQtsTextOfEveryPoint) {
    // The same start as the exercise's, held by Qt in UTC, from which the expected times are
    // counted without the builder.
    const QDateTime begin(QDate(2012, 12, 31), QTime(12, 0, 0), Qt::UTC);
    ExportKit::Exercise day(O::DateTime(O::Date(2012, 12, 31), O::Time(12, 0, 0)),
                            O::Duration(86400u * 1000u), std::u16string(u"Day"));
    auto& route = unit->route_[&day];
    QByteArray expected;
    for (unsigned s = 0; s < 86400; ++s) {
        double lon = 24.9 + s * 1e-6;
        double lat = 60.1 + s * 1e-6;
        // Together with the latitude's sign below, four successive seconds run through the four
        // combinations of east, west, north and south.
        if (s % 4 == 1 || s % 4 == 3)
            lon = -lon;
        if (s % 4 >= 2)
            lat = -lat;
        // An odd number over 1024 is exact in a double and has ten decimals, the last a 5, so at
        // nine decimals it lies exactly halfway between two results. A shortcut that rounds such
        // halves differently from Qt is found here. The values go up to 8191 / 1024 and so stay on
        // the globe.
        if (s % 7 == 0) // 0.0009765625 and its kin
            lat = std::ldexp(double(2 * (s % 4096) + 1), -10) * (s % 2 ? -1 : 1);
        // The same halves next to the 180th degree, from -178.9990234375 upwards, with three
        // digits before the point.
        if (s % 11 == 0)
            lon = -179.0 + std::ldexp(double(2 * (s % 500) + 1), -10);
        // Adds up to 900 milliseconds, which must not move a point to the next second: s = 9 gives
        // 9900 and is still written as second 9. The largest offset, 86399900, fits an unsigned.
        const unsigned offset = s * 1000u + (s % 10) * 100u;
        // Two points out of three have no satellites and no fix, so the shorter form of a point
        // alternates with the longer one.
        const bool extras = s % 3 == 0;
        ExportKit::putPoint(route, O::Duration(offset),
                            extras ? O::Location::Sample(lon, lat, s % 20, 1u)
                                   : O::Location::Sample(lon, lat));
        expected +=
            "      <trkpt lat=\"" + QString::number(lat, 'f', 9).toLatin1() + "\" lon=\"" +
            QString::number(lon, 'f', 9).toLatin1() + "\">\r\n        <time>" +
            begin.addMSecs(offset).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toLatin1() +
            "</time>\r\n";
        if (extras)
            expected += "        <fix>2d</fix>\r\n        <sat>" + QByteArray::number(s % 20) +
                        "</sat>\r\n";
        expected += "      </trkpt>\r\n";
    }
    expected += "    </trkseg>\r\n  </trk>\r\n</gpx>\r\n\r\n";
    const QByteArray bytes = bytesOf(day);
    const QByteArray segment = "    <trkseg>\r\n";
    // An offset in bytes, which hides the fixture's start time of the same name from here on.
    const int start = bytes.indexOf(segment);
    // indexOf gives -1 when the segment is missing, and the cut below would then begin at a wrong
    // place.
    ASSERT_GT(start, 0);
    const QByteArray points = bytes.mid(start + segment.size());
    int same = 0;
    // Counts the bytes that agree, so that a failure can show the surroundings of the first
    // difference instead of megabytes of points.
    while (same < points.size() && same < expected.size() && points.at(same) == expected.at(same))
        ++same;
    EXPECT_TRUE(points == expected)
        << "differs from byte " << same << ": " << points.mid(same - 60, 120).toStdString();
}

// A point off the globe (a coordinate not a number, |lat| > 90, |lon| >
// 180) is left out, which a reader would refuse with the whole file;
// every other point is kept in its order.
TEST_F(GpxFile, PointsOffTheGlobeAreLeftOutAndTheRestRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Longitude first, as a sample takes them. The limits themselves belong to the globe: 90.0 and
    // 180.0 are kept, 90.0001 and 180.0001 are not. Five of the thirteen points remain.
    const struct {
        double lon, lat;
        bool kept;
    } points[] = {
        {24.9, 60.1, true},   {nan, 60.1, false},    {24.9, nan, false},
        {24.9, 90.0, true},   {24.9, 90.0001, false}, {24.9, -90.5, false},
        {180.0, 1.0, true},   {180.0001, 1.0, false}, {-181.0, 1.0, false},
        {-180.0, -90.0, true}, {inf, 1.0, false},     {1.0, -inf, false},
        {25.1, 60.3, true},
    };
    ExportKit::Exercise ride(start, O::Duration(0u), std::u16string(u"Ride"));
    QStringList kept;
    unsigned second = 0;
    for (const auto& p : points) {
        ExportKit::putPoint(unit->route_[&ride], O::Duration(second * 1000u),
                            O::Location::Sample(p.lon, p.lat, 6u, 1u));
        // Latitude first here, to match the texts made from gpsbabel's points below.
        if (p.kept)
            kept << QString::number(p.lat, 'f', 9) + " " + QString::number(p.lon, 'f', 9);
        // Counts the dropped points as well, so the kept ones have gaps between their times but
        // stay in order.
        ++second;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ride.gpx"));
    ASSERT_TRUE(GpxDocumentBuilder::writeFile(*unit, ride, path, nullptr));
    const QByteArray bytes = ExportKit::readFile(path);
    EXPECT_FALSE(bytes.contains("nan")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("inf")) << bytes.toStdString();
    // The document form must leave out the same points.
    EXPECT_EQ(bytes, documentBytes(ride));

    QString failure;
    const ExportKit::GpxRead theirs = ExportKit::gpsbabelRead(path, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(theirs.valid) << theirs.error.toStdString();
    QStringList read;
    // The coordinates are printed again at nine decimals, so the number of digits gpsbabel writes
    // does not matter.
    for (const ExportKit::GpxPoint& point : theirs.points)
        read << QString::number(point.lat.toDouble(), 'f', 9) + " " +
                    QString::number(point.lon.toDouble(), 'f', 9);
    EXPECT_EQ(read, kept);

    // A route with no point on the globe gives no file, as an empty one.
    ExportKit::Exercise lost(start, O::Duration(0u));
    ExportKit::putPoint(unit->route_[&lost], O::Duration(0u), O::Location::Sample(nan, nan));
    const QString none = dir.filePath(QStringLiteral("lost.gpx"));
    EXPECT_TRUE(GpxDocumentBuilder::writeFile(*unit, lost, none, nullptr));
    EXPECT_FALSE(QFile::exists(none));
}

// The unit's clock is wall-clock time; the file says UTC.
TEST_F(GpxFile, TimesAreConvertedFromTheComputersZoneToUtc) {
    // Takes the place of the fixture's UTC until the test ends; it must stand before the times are
    // converted.
    CorvidTests::LocalZone berlin("Europe/Berlin");
    ExportKit::Exercise ride(start, O::Duration(0u));
    ExportKit::putPoint(unit->route_[&ride], O::Duration(1, 2, 3, 4, 500),
                        O::Location::Sample(1.0, 2.0));
    // From 5 March, 140 days lead to 23 July, when Berlin is on summer time. Its clocks then show
    // 00:30 on the 24th, not the 23:30 of the start, and the UTC time stays at 22:30.
    ExportKit::putPoint(unit->route_[&ride], O::Duration(140, 0, 0, 0, 0),
                        O::Location::Sample(1.0, 2.0));
    const ExportKit::GpxRead read = ExportKit::readGpx(bytesOf(ride));
    // 23:30 in Berlin's winter time is one hour ahead of UTC.
    EXPECT_EQ(read.time, "2012-03-05T22:30:00Z");
    ASSERT_EQ(read.points.size(), 2u);
    EXPECT_EQ(read.points[0].time, "2012-03-07T00:33:04Z");
    // Offsets are elapsed time: 140 days after the start, whatever the
    // clocks of the zone did meanwhile.
    EXPECT_EQ(read.points[1].time, "2012-07-23T22:30:00Z");
}

} // namespace
