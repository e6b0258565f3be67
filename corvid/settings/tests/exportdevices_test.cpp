// Whole exports of exercises the units really decode: a Heron with a
// two-sport exercise that has a satellite track and laps beside a
// single-sport one, and a Finch ride, each written by the simulator's file
// writers and mounted through the simulator. The files are read back by
// the kit's readers and compared with what the writers put in; every GPX
// file is also read by gpsbabel, a reader of its own, which must find the
// same track.
#include "corvid/sync/tests/synckit.h"

#include "corvid/ground/tests/localzone.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/tests/exportkit.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/training/trainingexercisesmodel.h"
#include "liborvo/location/recorder.h"
#include "liborvo/monitor/lock.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchfile.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

namespace O = Orvo;
namespace ExportHeron = orvodsim::heronfile;
namespace ExportFinch = orvodsim::finch;

// Builds raw exercise files with known values, puts them in a simulated unit and exports them
// through TrainingExercisesModel, as a user's export would run. The data goes from a builder into
// a mounted device, from the handle's monitor into the model, and from the model into files in the
// fixture's temporary folder. The expected texts are worked out by hand from the builders'
// numbers, so a change in a builder has to be followed in the test that uses it. The unit must be
// mounted before the model gets its monitor, and the export must return before the folder is read.
constexpr std::uint8_t exportDevicesFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

// A ride and a run of three one-second samples each, with a fix and seven
// satellites at every point and one lap a sport.
orvodsim::Bytes exportDevicesBrick() {
    ExportHeron::Header header;
    header.start = {2026, 6, 20, 7, 0, 0};
    // The exercise spans both sports: the second starts 30 seconds in and lasts three, so it ends
    // at second 33 of 60.
    header.duration = ExportHeron::span(60);
    header.flags = 0x04;
    header.hrmax = 185;
    header.borders = {100, 120, 140, 160, 180, 200};
    std::vector<ExportHeron::Sport> sports;
    for (int s = 0; s < 2; ++s) {
        ExportHeron::Sport sport;
        sport.kind = static_cast<std::uint8_t>(1 - s);
        sport.name = ExportHeron::name(s == 0 ? std::vector<std::uint8_t>{0x33, 0x4A, 0x45, 0x46}
                                              : std::vector<std::uint8_t>{0x33, 0x56, 0x4F});
        // The sports start half a minute apart, at 07:00:00 and 07:00:30, which is how the test
        // tells the two exported files' start times apart.
        sport.start = {2026, 6, 20, 7, 0, 30 * s};
        sport.duration = ExportHeron::span(3);
        sport.hrmax = 185;
        sport.borders = {100, 120, 140, 160, 180, 200};
        // These flags are used twice, stored with the sport and given to encode below. The two
        // must agree, or the points would be packed in another layout than the sport declares.
        sport.flags = 0x17;
        sport.rate = 0;
        std::vector<ExportHeron::Point> points;
        for (int i = 0; i < 3; ++i) {
            ExportHeron::Point p;
            // Gives 120, 121, 122 in the first sport and 130, 131, 132 in the second, so that a
            // row taken from the wrong sport or the wrong second shows.
            p.heartrate = static_cast<std::uint8_t>(120 + 10 * s + i);
            p.state = 1;
            // The unit counts in sixteenths and the HRM rows in tenths: for i = 1 the raw value is
            // 16 * 11 = 176, which the test expects as 110.
            p.speed = static_cast<std::uint32_t>(16 * (10 + i));
            p.distance = static_cast<std::uint32_t>(3 * (i + 1));
            p.cadence = 85;
            // 24 degrees 56.0000 east plus i minutes, 60 degrees 10.0000 north.
            p.longitude = 24u << 20 | static_cast<std::uint32_t>(560000 + 10000 * i);
            // Whole degrees lie above bit 20 and ten-thousandths of a minute below it. Here 100000
            // is 10.0000 minutes, so the latitude is 60 + 10 / 60 = 60.166666667 degrees. The
            // largest longitude part, 580000, stays well under the 1048576 that the low twenty
            // bits can hold.
            p.latitude = 60u << 20 | 100000u;
            // The 7 comes back as the point's satellite count, and the test expects the fix to
            // read 2d.
            p.information = 0x10 | 7;
            // Seconds since midnight, in step with the sport's own start: 25200 to 25202 for the
            // first sport and 25230 to 25232 for the second.
            p.time = static_cast<std::uint32_t>(7 * 3600 + 30 * s + i);
            points.push_back(p);
        }
        ExportHeron::Lap lap;
        lap.split = ExportHeron::span(2);
        lap.time = ExportHeron::span(2);
        // The one lap value that differs between the sports: 150 and 151 show that each file got
        // its own sport's lap.
        lap.hr = static_cast<std::uint8_t>(150 + s);
        lap.hrAverage = 140;
        lap.hrMaximum = 155;
        sport.laps.push_back(lap);
        sport.samples = ExportHeron::encode(sport.flags, sport.rate, points);
        sports.push_back(sport);
    }
    return ExportHeron::write(header, sports);
}

// Builds a ride at 09:15 on 7 March 2026 with four samples and one lap. Heart rate, speed and
// cadence rise by a fixed step from sample to sample, so a lost, doubled or shifted row cannot
// match the expected file.
orvodsim::Bytes exportDevicesRide() {
    ExportFinch::Header h;
    // Five-second samples: the duration holds four.
    h.flags = ExportFinch::kHeartrate | ExportFinch::kSpeed | ExportFinch::kCadence;
    h.year = 2026;
    h.month = 3;
    h.day = 7;
    h.hour = 9;
    h.minute = 15;
    h.duration = ExportFinch::Clock{0, 0, 20, 0};
    h.heartrateMinimum = 118;
    h.heartrateAverage = 122;
    h.heartrateMaximum = 126;
    // The packer gets the header's own flags, so that the samples hold the columns the header
    // announces.
    ExportFinch::Samples samples(h.flags, 4030201);
    for (unsigned i = 0; i < 4; ++i) {
        ExportFinch::Values v;
        v.heartrate = 118 + 2 * i;
        // Sixteenths again: 16 * 27 = 432 for the first sample is expected as 270 in the file, and
        // the next ones as 280, 290 and 300.
        v.speed = 16 * (27 + i);
        v.distance = 40 * (i + 1);
        v.cadence = 80 + i;
        // Half feet above an offset of 4000: 4000 + 1312 = 5312. In metres that is 656 * 0.3048 =
        // 199.9488, and the expected rows say 199, so the fraction is cut and not rounded.
        v.altitude = 4000 + 2 * 656; // 656 feet
        samples.add(v);
    }
    ExportFinch::File file(h);
    file.samples(samples.bytes());
    ExportFinch::Lap lap;
    lap.time = ExportFinch::Clock{0, 0, 10, 0};
    // For the first lap the time since the start and the lap's own time are the same ten seconds.
    lap.split = lap.time;
    // These three become 122, 120 and 124 in the lap's line. No minimum is set here, which is why
    // the expected line has a 0 between the 122 and the 120.
    lap.heartrate = 122;
    lap.heartrateAverage = 120;
    lap.heartrateMaximum = 124;
    file.lap(1, lap);
    return file.build();
}

// gpsbabel finds the same points, times, fixes, satellites and name.
void exportDevicesSameForGpsbabel(const QString& path) {
    SCOPED_TRACE(path.toStdString());
    const ExportKit::GpxRead ours = ExportKit::readGpx(ExportKit::readFile(path));
    QString failure;
    const ExportKit::GpxRead theirs = ExportKit::gpsbabelRead(path, &failure);
    // An ASSERT in this helper leaves the helper alone; the calling test goes on with its own
    // checks.
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(theirs.valid) << theirs.error.toStdString();
    EXPECT_EQ(theirs.name, ours.name);
    // Must hold before the loop, which indexes gpsbabel's points by the count of ours.
    ASSERT_EQ(theirs.points.size(), ours.points.size());
    for (std::size_t i = 0; i < ours.points.size(); ++i) {
        const ExportKit::GpxPoint& a = ours.points[i];
        const ExportKit::GpxPoint& b = theirs.points[i];
        // Compared as numbers, because two writers may print a coordinate with a different count
        // of digits. The tolerance is one unit of the ninth decimal, the last one our files have.
        EXPECT_NEAR(b.lat.toDouble(), a.lat.toDouble(), 1e-9) << "point " << i;
        EXPECT_NEAR(b.lon.toDouble(), a.lon.toDouble(), 1e-9) << "point " << i;
        // Both texts are parsed first, so that a time with a fraction of zero equals the same time
        // without one.
        EXPECT_EQ(QDateTime::fromString(b.time, Qt::ISODateWithMs),
                  QDateTime::fromString(a.time, Qt::ISODateWithMs))
            << "point " << i << ": " << b.time.toStdString() << " / " << a.time.toStdString();
        EXPECT_EQ(b.fix, a.fix) << "point " << i;
        EXPECT_EQ(b.sat, a.sat) << "point " << i;
    }
}

// Gives a test an empty folder to export into and short ways to read what landed there. The test
// framework makes a new object for each test, so no files carry over from one to the next.
class ExportDevices : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so no export is tried without a
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The files' times are compared as UTC's; the zone the run had comes
    // back after each test.
    const CorvidTests::LocalZone zone{"UTC"};
    ExportKit::HrmRead hrm(const QString& name) const {
        return ExportKit::readHrm(ExportKit::readFile(folder.filePath(name)));
    }
    ExportKit::GpxRead gpx(const QString& name) const {
        return ExportKit::readGpx(ExportKit::readFile(folder.filePath(name)));
    }
    // Sorted by name, so a test can compare the whole listing with a literal; a file too many
    // fails it just as a missing one does.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
};

TEST_F(ExportDevices, AHeronsSportsAndItsSingleExercise) {
    auto heron = std::make_shared<orvodsim::HeronDevice>();
    // The two-sport file comes first and is expected first in the model's list. The other is asked
    // for 130 samples, the number its rows and track points are checked against below.
    heron->setFiles({exportDevicesBrick(), ExportHeron::example(1, 0, 130, true)});
    SyncKit::Service service;
    orvodsim::Bytes identification(59, 0);
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x02};
    // The five release bytes go to positions 2 to 6 of the 59; the rest stay zero.
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    HRMLocal* handle = service.mountShared(heron, 1, 7, 7, {0x0e, 0x07}, identification);
    ASSERT_NE(handle, nullptr);

    // Declared after the service, so it is destroyed first and never outlives the mounted unit
    // whose monitor it holds.
    TrainingExercisesModel model;
    model.setMonitor(handle->monitor());
    ASSERT_EQ(model.load(), 0);
    const auto* listed = qobject_cast<const TrainingExercisesData*>(model.data());
    // The two-sport file counts as one listed exercise. It is split only in the export, which
    // gives each sport files of its own.
    ASSERT_EQ(listed->exercises.size(), 2);
    EXPECT_EQ(listed->exercises[0].sport, "Multisport");
    EXPECT_EQ(listed->exercises[0].start, QDateTime(QDate(2026, 6, 20), QTime(7, 0)));

    AsyncOperation operation;
    // One flag for each listed exercise, not for each sport: two flags lead to three pairs of
    // files.
    EXPECT_EQ(model.exportExercises({true, true}, folder.path(), &operation), 0);
    EXPECT_EQ(operation.progress(), 1.0);
    // The names are the start date as yyMMdd and a two-digit number, so the sports of 20 June 2026
    // become 26062001 and 26062002. Sorted by name, the exercise of 2021 comes first.
    EXPECT_EQ(files(), (QStringList{"21081401.gpx", "21081401.hrm", "26062001.gpx", "26062001.hrm",
                                    "26062002.gpx", "26062002.hrm"}));

    for (int s = 0; s < 2; ++s) {
        const QString base = QStringLiteral("2606200%1").arg(s + 1);
        const ExportKit::HrmRead read = hrm(base + ".hrm");
        EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join('\n').toStdString();
        EXPECT_EQ(read.param("Date"), "20260620");
        EXPECT_EQ(read.param("StartTime"), s == 0 ? "07:00:00.0" : "07:00:30.0");
        EXPECT_EQ(read.param("Length"), "00:00:03.0");
        EXPECT_EQ(read.param("Interval"), "1");
        // The first three digits stand for speed, cadence and altitude, so 110 means rows of heart
        // rate, speed and cadence.
        EXPECT_EQ(read.param("SMode").mid(0, 3), "110");
        const QStringList rows = read.sections.value("HRData");
        ASSERT_EQ(rows.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rows[i],
                      QStringLiteral("%1\t%2\t85").arg(120 + 10 * s + i).arg(100 + 10 * i));
        const QStringList laps = read.sections.value("IntTimes");
        // A lap takes five lines in this section, so five lines are one lap.
        ASSERT_EQ(laps.size(), 5);
        EXPECT_TRUE(laps[0].startsWith(QStringLiteral("00:00:02.0\t%1\t").arg(150 + s)))
            << laps[0].toStdString();

        exportDevicesSameForGpsbabel(folder.filePath(base + ".gpx"));
        const ExportKit::GpxRead track = gpx(base + ".gpx");
        ASSERT_TRUE(track.valid) << track.error.toStdString();
        EXPECT_EQ(track.time, s == 0 ? "2026-06-20T07:00:00Z" : "2026-06-20T07:00:30Z");
        ASSERT_EQ(track.points.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const ExportKit::GpxPoint& p = track.points[i];
            EXPECT_TRUE(p.latFirst);
            EXPECT_NEAR(p.lat.toDouble(), 60.0 + 10.0 / 60.0, 1e-7);
            EXPECT_NEAR(p.lon.toDouble(), 24.0 + (56.0 + i) / 60.0, 1e-7);
            // Everything behind the decimal point, which must be nine digits even where the value
            // ends sooner.
            EXPECT_EQ(p.lat.section('.', 1).size(), 9);
            EXPECT_EQ(p.fix, "2d");
            EXPECT_EQ(p.sat, "7");
        }
    }

    // The single exercise: one point, one row and one sample's time each.
    const ExportKit::HrmRead single = hrm("21081401.hrm");
    EXPECT_TRUE(single.faults.isEmpty());
    EXPECT_EQ(single.sections.value("HRData").size(), 130);
    // Two laps of five lines each.
    EXPECT_EQ(single.sections.value("IntTimes").size(), 2 * 5);
    exportDevicesSameForGpsbabel(folder.filePath("21081401.gpx"));
    const ExportKit::GpxRead route = gpx("21081401.gpx");
    ASSERT_EQ(route.points.size(), 130u);
    const QDateTime first = QDateTime::fromString(route.points.front().time, Qt::ISODate);
    const QDateTime last = QDateTime::fromString(route.points.back().time, Qt::ISODate);
    // 130 points one second apart have 129 steps between the first and the last.
    EXPECT_EQ(first.secsTo(last), 129);
    EXPECT_EQ(route.time, "2021-08-14T08:00:00Z");
}

TEST_F(ExportDevices, AFinchRide) {
    auto finch = std::make_shared<orvodsim::FinchDevice>();
    finch->addFile(exportDevicesRide());
    SyncKit::Service service;
    HRMLocal* handle = service.mountShared(finch, 1, 6, 6, {0x0f, 0x06}, finch->attachment(exportDevicesFinchRelease));
    ASSERT_NE(handle, nullptr);

    TrainingExercisesModel model;
    model.setMonitor(handle->monitor());
    // Made before the export, so that what the log gained meanwhile can be printed if the export
    // fails.
    const SettingsLogWatch watch;
    // Here the export runs without a load before it and without an operation to report to, unlike
    // in the Heron's test.
    EXPECT_EQ(model.exportExercises({true}, folder.path(), nullptr), 0)
        << watch.added().toStdString();
    // The ride was built without a track, so an HRM file is all that may appear.
    EXPECT_EQ(files(), QStringList{"26030701.hrm"});
    const ExportKit::HrmRead read = hrm("26030701.hrm");
    EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join('\n').toStdString();
    EXPECT_EQ(read.param("StartTime"), "09:15:00.0");
    EXPECT_EQ(read.param("Length"), "00:00:20.0");
    const QStringList rows = read.sections.value("HRData");
    ASSERT_EQ(rows.size(), 4) << read.sections.value("HRData").join('\n').toStdString();
    for (int i = 0; i < 4; ++i) {
        const QStringList v = rows[i].split('\t');
        // Altitude makes the fourth column; its value is checked by the whole file below.
        ASSERT_EQ(v.size(), 4) << rows[i].toStdString();
        EXPECT_EQ(v[0], QString::number(118 + 2 * i));
        EXPECT_EQ(v[1], QString::number(270 + 10 * i));
        EXPECT_EQ(v[2], QString::number(80 + i));
    }
    const QStringList laps = read.sections.value("IntTimes");
    ASSERT_EQ(laps.size(), 5);
    EXPECT_TRUE(laps[0].startsWith("00:00:10.0\t122\t")) << laps[0].toStdString();

    // The whole file: the simulator's rider gives the user values (it
    // keeps no VO2max), 656 feet are 199.9 metres.
    const QStringList golden = {"[Params]",
                                "Version=106",
                                "Monitor=0",
                                "SMode=11100000",
                                "Date=20260307",
                                "StartTime=09:15:00.0",
                                "Length=00:00:20.0",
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
                                "VO2max=0",
                                "Weight=72",
                                "",
                                "[Note]",
                                "exercise",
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
                                "00:00:10.0\t122\t0\t120\t124",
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
                                "118\t270\t80\t199",
                                "120\t280\t81\t199",
                                "122\t290\t82\t199",
                                "124\t300\t83\t199",
                                ""};
    // Each line gets its CR LF here, and the empty string at the end of the list becomes the blank
    // line that closes the last section.
    QByteArray expected;
    for (const QString& line : golden)
        expected += line.toUtf8() + "\r\n";
    // Compared as std::string, for which the test framework prints a line-by-line difference when
    // the files disagree.
    EXPECT_EQ(ExportKit::readFile(folder.filePath("26030701.hrm")).toStdString(),
              expected.toStdString());
}

} // namespace
