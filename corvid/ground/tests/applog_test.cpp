// The application log: where it opens, its header and line bytes, the size
// limit at start, a log that cannot open, and entries from several writers.
#include "corvid/ground/applog.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The name openLog passes and the paths the tests expect both come from here. The tests open real
// files below a temporary home and compare the bytes read back, not only the return values.
const QString kLogName = QStringLiteral("_corvidlog.txt");

// Each test gets a home and a data folder of its own, so its log starts
// from nothing; the program's own home comes back afterwards.
class AppLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are saved before the assertion: TearDown runs even when SetUp fails
        // there, and would otherwise restore empty ones.
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder()));
        QDir().mkpath(dataFolder());
    }
    void TearDown() override {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    QString dataFolder() const { return m_home.filePath(QStringLiteral("data")); }
    QString expectedPath() const {
        return dataFolder() + QStringLiteral("/Orvo Corvid/") + kLogName;
    }

    static QString openLog() {
        return AppLog::open(kLogName, QStringLiteral("distribution"), QStringLiteral("2.8.1.2019"));
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    QTemporaryDir m_home;

private:
    QByteArray m_oldHome;
    QByteArray m_oldData;
};

// "<date>T<time>" to the second, without fraction or zone, at the start.
const QRegularExpression kStamp(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)"));

// The entry's text after its time stamp; asserts that the stamp is the
// local time of the write.
QByteArray afterStamp(const QByteArray& entry, const QDateTime& before, const QDateTime& after) {
    const QRegularExpressionMatch match = kStamp.match(QString::fromUtf8(entry));
    EXPECT_TRUE(match.hasMatch()) << entry.constData();
    // ASSERT macros need a void function, so a missing stamp is recorded above and ends the check
    // here with an empty text.
    if (!match.hasMatch())
        return QByteArray();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), Qt::ISODate);
    // The stamp has no fraction: a write at 12:00:00.900 is stamped 12:00:00, earlier than the
    // moment taken before it. The second of slack on each side allows for that.
    EXPECT_GE(stamp, before.addSecs(-1));
    EXPECT_LE(stamp, after.addSecs(1));
    // Ten characters of date, the "T" and eight of time make 19.
    return entry.mid(19);
}

QByteArray expectedHeader() {
    const QByteArray stars(98, '*');
    // The two leading spaces are those of a level-one entry; the header's own text starts with the
    // line break after them. The Qt and system values are asked from the running machine, as no
    // fixed text would fit.
    return "  \n" + stars +
           "\n** Orvo Corvid started (this log file is replaced when file size is over 1 MB)"
           "\n**  CV ver: Running distribution version of Corvid-2.8.1.2019"
           "\n**  Qt ver: " +
           QByteArray(qVersion()) + "\n**  OS ver: " + QSysInfo::prettyProductName().toUtf8() + ", kernel " +
           QSysInfo::kernelVersion().toUtf8() + " " +
           QByteArray::number(QSysInfo::WordSize) + "bit\n" + stars + "\n";
}

TEST_F(AppLogTest, OpensInTheDataFolderOrElseInTheHomeFolder) {
    // With the data folder the log goes below it.
    EXPECT_EQ(openLog(), expectedPath());
    EXPECT_TRUE(QFileInfo::exists(expectedPath()));

    // Without one, "Orvo Corvid" is made in the home folder itself.
    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    const QString inHome = m_home.filePath(QStringLiteral("Orvo Corvid/")) + kLogName;
    // The second open in the same process moves the log: the write below must reach the new file,
    // not the one that went with the data folder.
    EXPECT_EQ(openLog(), inHome);
    EXPECT_TRUE(QFileInfo::exists(inHome));
    EXPECT_TRUE(AppLog::write(1, QStringLiteral("here")));
    EXPECT_TRUE(contents(inHome).endsWith("  here\n"));
}

TEST_F(AppLogTest, TheStartHeaderIsOneLevelOneEntryInExactBytes) {
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_EQ(openLog(), expectedPath());
    const QDateTime after = QDateTime::currentDateTime();
    // The whole file is compared, so opening may write nothing besides this one stamped entry.
    EXPECT_EQ(afterStamp(contents(expectedPath()), before, after), expectedHeader());
}

TEST_F(AppLogTest, LevelsOneToThreeAreIndentedAndOthersWriteNothing) {
    ASSERT_FALSE(openLog().isEmpty());
    const qint64 start = QFileInfo(expectedPath()).size();
    struct Case {
        int level;
        bool trainingComputer;
        QString text;
        QByteArray expected; // after the time stamp; empty: nothing written
    };
    const Case cases[] = {
        {1, false, QStringLiteral("one"), "  one\n"},
        {2, false, QStringLiteral("two"), "  \ttwo\n"},
        {3, false, QStringLiteral("three"), "  \t\tthree\n"},
        {0, false, QStringLiteral("trace"), ""},
        {4, false, QStringLiteral("four"), ""},
        {-1, false, QStringLiteral("minus"), ""},
        {2, true, QStringLiteral("settings"), "  \t[TC] settings\n"},
        {0, true, QStringLiteral("settings"), ""},
        // Line breaks stay as given: the next lines have no stamp.
        {1, false, QStringLiteral("first\n\tsecond"), "  first\n\tsecond\n"},
        {1, false, QStringLiteral("Gr\u00fc\u00dfe"),
         "  Gr\xc3\xbc\xc3\x9f"
         "e\n"},
    };
    // Marks the end of what earlier cases wrote; each case judges only the bytes it added, and
    // starting here skips the header.
    qint64 offset = start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at level " + std::to_string(c.level));
        const QDateTime before = QDateTime::currentDateTime();
        // True tells that the log is open, not that a line was written: levels 0, 4 and -1 return
        // it too while the file keeps its length.
        EXPECT_TRUE(c.trainingComputer ? AppLog::writeTrainingComputer(c.level, c.text)
                                       : AppLog::write(c.level, c.text));
        const QDateTime after = QDateTime::currentDateTime();
        const QByteArray added = contents(expectedPath()).mid(offset);
        offset += added.size();
        if (c.expected.isEmpty())
            EXPECT_TRUE(added.isEmpty()) << added.constData();
        else
            EXPECT_EQ(afterStamp(added, before, after), c.expected);
    }
}

TEST_F(AppLogTest, OnlyAFileOverTheLimitIsReplacedAtOpen) {
    struct Case {
        qint64 size;
        bool kept;
    };
    // 1024000 bytes (1000 * 1024) is the largest size that is kept; with one byte more the file is
    // replaced.
    for (const Case c : {Case{1024000, true}, Case{1024001, false}}) {
        SCOPED_TRACE(c.size);
        QDir().mkpath(QFileInfo(expectedPath()).absolutePath());
        QFile old(expectedPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(old.write(QByteArray(int(c.size), 'x')), c.size);
        // Closed before the log opens, so that all buffered bytes are in the file and count
        // towards its size.
        old.close();

        ASSERT_EQ(openLog(), expectedPath());
        const QByteArray now = contents(expectedPath());
        if (c.kept) {
            EXPECT_EQ(now.left(int(c.size)), QByteArray(int(c.size), 'x'));
            EXPECT_TRUE(now.mid(int(c.size)).endsWith(expectedHeader()));
        } else {
            EXPECT_TRUE(kStamp.match(QString::fromUtf8(now)).hasMatch());
            // The exact length, 19 bytes of stamp plus the header, shows that none of the old
            // bytes are left.
            EXPECT_EQ(now.size(), 19 + expectedHeader().size());
        }
    }
}

TEST_F(AppLogTest, ALogThatCannotOpenStaysOffForTheRun) {
    // A file where the folder should be: it can be neither entered nor made.
    QFile blocker(dataFolder() + QStringLiteral("/Orvo Corvid"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data folder exists, so there is no turn to the home folder, although a log could be made
    // in that one.
    EXPECT_EQ(openLog(), QString());
    EXPECT_FALSE(AppLog::write(1, QStringLiteral("lost")));
    // With the log off even a level that writes nothing returns false, unlike in an open log.
    EXPECT_FALSE(AppLog::write(0, QStringLiteral("lost")));
    EXPECT_FALSE(AppLog::writeTrainingComputer(2, QStringLiteral("lost")));
}

TEST_F(AppLogTest, EveryStartAddsItsHeaderAndEntriesFollowOtherWriters) {
    ASSERT_EQ(openLog(), expectedPath());
    ASSERT_TRUE(AppLog::write(1, QStringLiteral("first run")));
    // A second instance starts and writes into the same file.
    ASSERT_EQ(openLog(), expectedPath());
    {
        // Appends through a handle of its own, as another process would. The next entry must land
        // after these bytes, not at the end the log last knew.
        QFile other(expectedPath());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Append));
        other.write("written by another instance\n");
    }
    ASSERT_TRUE(AppLog::write(2, QStringLiteral("second run")));

    const QByteArray text = contents(expectedPath());
    EXPECT_EQ(text.count("** Orvo Corvid started"), 2);
    const int first = text.indexOf("  first run\n");
    const int other = text.indexOf("\nwritten by another instance\n");
    const int second = text.indexOf("  \tsecond run\n");
    // indexOf gives -1 for a missing text, so this chain of comparisons proves that all three are
    // present as well as in order.
    EXPECT_GT(first, 0);
    EXPECT_GT(other, first);
    EXPECT_GT(second, other);
    EXPECT_TRUE(text.endsWith("  \tsecond run\n"));
}

TEST_F(AppLogTest, EntriesOfFourWritersNeverInterleave) {
    ASSERT_EQ(openLog(), expectedPath());
    const qint64 start = QFileInfo(expectedPath()).size();
    const int kWriters = 4;
    const int kEntries = 300;
    const QString padding(200, QLatin1Char('.'));
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is copied because the loop changes it; padding may be a reference because the threads
        // are joined before it goes out of scope.
        writers.emplace_back([w, &padding] {
            for (int i = 0; i < kEntries; ++i)
                AppLog::write(1 + i % 3,
                              QStringLiteral("writer %1 entry %2 %3").arg(w).arg(i).arg(padding));
        });
    }
    for (std::thread& writer : writers)
        writer.join();

    const QList<QByteArray> lines = contents(expectedPath()).mid(int(start)).split('\n');
    // 4 * 300 entries make 1200 lines, and the text after the last line break adds one empty part:
    // 1201.
    ASSERT_EQ(lines.size(), kWriters * kEntries + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression entry(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d  \\t{0,2}writer (\\d) entry (\\d+) "
        "\\.{200}$"));
    // The entry number expected next from each writer. As every line must match and each count
    // starts at 0 and steps by one, a lost, doubled or torn entry shows.
    int next[kWriters] = {};
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = entry.match(QString::fromUtf8(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].constData();
        const int writer = match.captured(1).toInt();
        // Each writer's entries keep their order.
        EXPECT_EQ(match.captured(2).toInt(), next[writer]);
        ++next[writer];
    }
}

} // namespace
