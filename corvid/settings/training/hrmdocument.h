// The HRM text file of one exported exercise (or one sport of a multisport
// exercise): the in-memory document the export fills, and the writer that
// lays it out as bracketed sections of CRLF-ended lines.
#pragma once

#include "corvid/ground/timespan.h"

#include <QDate>
#include <QList>
#include <QVector>
#include <QPair>
#include <QString>
#include <QTime>

#include <array>
#include <functional>

// One lap: the running total at the lap and its heart rates.
struct HrmLap {
    TimeSpan time;
    int heartRate = 0;
    int minimum = 0;
    int average = 0;
    int maximum = 0;
    QString note;
};

// One line of [HRData]; the export leaves the three extras 0.
struct HrmSampleRow {
    int heartRate = 0;
    int speed = 0; // tenths of the speed unit
    int cadence = 0;
    int altitude = 0;
    int power = 0;
    int extra1 = 0;
    int extra2 = 0;
    int extra3 = 0;
};

struct HrmDocument {
    HrmDocument();

    QString version = QStringLiteral("106");
    int monitor = 0;
    // One "0" or "1" per character; selects the columns of [HRData], the
    // eighth is the unit system (1 imperial).
    QString sMode = QStringLiteral("00000000");
    QDate date;
    QTime startTime{0, 0, 0, 0};
    TimeSpan length;
    int interval = 0;
    int upper3 = 0;
    int lower3 = 0;
    int maxHr = 0;
    int restHr = 0;
    int vo2max = 0;
    int weight = 0;
    QString note;
    std::array<int, 10> zones{};
    QList<HrmLap> laps;
    std::array<int, 10> summary{};
    QList<QPair<int, int>> summaryPairs;
    // Side by side in one block: a day recorded every second is 86,400
    // rows.
    QVector<HrmSampleRow> rows;
};

class HrmFileWriter {
public:
    // Writes the document to `path`, replacing an existing file, and returns
    // the path. `written`, when given, tells whether the file was opened and
    // every byte reached it; when not, nothing of it is under `path` and an
    // earlier file there is untouched.
    static QString write(const QString& path, const HrmDocument& document, bool* written = nullptr);
    // The file's bytes, as write() stores them.
    static QByteArray text(const HrmDocument& document);

    // Where the bytes go: a few kilobytes at a time, so that a long
    // exercise is never held as one text. False once a piece could not be
    // taken whole; nothing more is given after that.
    using Sink = std::function<bool(const char* bytes, qint64 size)>;
    static bool write(const HrmDocument& document, const Sink& sink);
};
