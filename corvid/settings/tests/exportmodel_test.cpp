// The exercise list and the export of checked exercises from a mounted kit
// unit: which files are written under which names, what the HRM and GPX
// files hold as their readers see it, the user values, the laps, a stop
// and files that cannot be written.
#include "corvid/settings/tests/exportkit.h"

#include "corvid/ground/tests/localzone.h"
#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/tests/testpage.h"
#include "corvid/settings/tests/userpage.h"
#include "corvid/settings/training/hrmdocument.h"
#include "corvid/settings/training/trainingexercisesmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <new>

namespace {

namespace O = Orvo;

// A unit with every collection but no user.
using ExportModelNoUser =
    SyncKit::KitUnit<ExportKit::ListFeature, ExportKit::HeartFeature, ExportKit::RouteFeature>;
// Ties the registration below to the mount in SetUpTestSuite. Both must use this one number, or
// the factory finds no such unit for the "Plain" mount.
constexpr std::uint32_t exportModelNoUserType = 0x46;
// Built at namespace scope, so the type is registered before SetUpTestSuite mounts a unit of it.
const O::Gannet::Factory::Registration
    exportModelNoUserRegistration({SyncKit::KitLinkType, exportModelNoUserType},
                                  &SyncKit::mountKitUnit<ExportModelNoUser>);

// All starts lie in March 2012, so file names here begin with 1203, then the day and a two-digit
// number: the first file of day 5 is 12030501.
O::DateTime exportModelAt(int day, int hour, int minute = 0) {
    return O::DateTime(
        O::Date(2012, 3, static_cast<unsigned short>(day)),
        O::Time(static_cast<unsigned char>(hour), static_cast<unsigned char>(minute), 0));
}

// Folders are listed too, so a folder made by accident would fail a comparison. Sorting by name
// puts the .gpx of a number before its .hrm.
QStringList exportModelFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// One service and its three mounted units serve the whole suite, while model, folder, exercises
// and laps are new for each test. The unit gets bare pointers to exercises and laps that the
// fixture owns, so what one test put into it means nothing to the next and SetUp has to empty it.
class ExportModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        // A failed start returns from here with the handles still null, which SetUp then checks.
        ASSERT_TRUE(service->start());
        handle = service->mount(SyncKit::kitMount(
            0x62, 0x62, static_cast<SyncKit::KitMonitorType>(ExportKit::ExportUnitType), "Export",
            orvodsim::Bytes{0x6a, 0x62}));
        plainHandle = service->mount(SyncKit::kitMount(
            0x63, 0x63, static_cast<SyncKit::KitMonitorType>(exportModelNoUserType), "Plain",
            orvodsim::Bytes{0x6a, 0x63}));
        bareHandle = service->mount(
            SyncKit::kitMount(0x64, 0x64, SyncKit::KitBare, "Bare", orvodsim::Bytes{0x6a, 0x64}));
    }
    static void TearDownTestSuite() {
        // Only the service is deleted here. The handles are merely set to null, since they came
        // from its mounts.
        delete service;
        service = nullptr;
        handle = nullptr;
        plainHandle = nullptr;
        bareHandle = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use unit
        // without checking it again.
        ASSERT_NE(handle, nullptr);
        unit = dynamic_cast<ExportKit::Unit*>(handle->monitor());
        ASSERT_NE(unit, nullptr);
        // These collections still hold pointers from the previous test, whose exercises and laps
        // died with its fixture. A collection added to the unit needs its own clear here.
        unit->exercises_.clear();
        unit->parts_.clear();
        unit->heart_.clear();
        unit->speed_.clear();
        unit->distance_.clear();
        unit->cadence_.clear();
        unit->altitude_.clear();
        unit->power_.clear();
        unit->route_.clear();
        unit->manual_.clear();
        unit->automatic_.clear();
        // The user values behind the MaxHR 190, RestHR 60, VO2max 45 and Weight 70 that a later
        // test expects.
        unit->SyncKit::UserFeature::hold(userPageSettings());
        // Takes back the unit system an earlier test may have set, which would change speeds,
        // altitudes and SMode.
        holdProduct(O::Product::Settings());
        model.setMonitor(unit);
        ASSERT_TRUE(folder.isValid());
    }
    // The files' times are compared as UTC's; the zone the run had comes
    // back after each test.
    const CorvidTests::LocalZone zone{"UTC"};

    // Replaced whole: an assignment keeps the time stamps the unit has.
    void holdProduct(const O::Product::Settings& settings) {
        // The old object is destroyed before the new one is copied into its place, so the argument
        // must not refer to the unit's own settings_.
        unit->ProductFeature::settings_.~Settings();
        new (&unit->ProductFeature::settings_) O::Product::Settings(settings);
    }

    // A listed exercise with `heart` heart-rate samples a second apart.
    ExportKit::Exercise& add(const O::DateTime& start, int heart, const char16_t* name = nullptr,
                             bool listed = true) {
        // Held by unique_ptr so that an exercise keeps its address when the vector grows: the unit
        // uses that address as a key, and tests keep the returned references. The duration is
        // always 1:02:03, whatever the samples span.
        exercises.push_back(std::make_unique<ExportKit::Exercise>(
            start, O::Duration(0, 1, 2, 3, 0),
            name ? O::Optional<std::u16string>(std::u16string(name))
                 : O::Optional<std::u16string>()));
        ExportKit::Exercise& e = *exercises.back();
        // The rates run from 100 to 199 and start over: sample 60 is 160, sample 299 is 199,
        // sample 300 would be 100 again. This lets a test tell from a row's rate which sample it
        // holds.
        for (int i = 0; i < heart; ++i)
            unit->heart_[&e][O::Duration(static_cast<unsigned>(i * 1000))] =
                O::Heartrate::Sample(static_cast<unsigned char>(100 + i % 100));
        // An unlisted exercise is for use as a part: the model can reach it only through parts_ of
        // a listed one.
        if (listed)
            unit->exercises_.push_back(&e);
        return e;
    }
    // Points are a second apart and each differs from the last. Calling it again for the same
    // exercise starts at offset 0 once more.
    void addRoute(const ExportKit::Exercise& e, int points) {
        for (int i = 0; i < points; ++i)
            ExportKit::putPoint(unit->route_[&e], O::Duration(static_cast<unsigned>(i * 1000)),
                                O::Location::Sample(10.0 + i, 50.0 + i, 8u, 1u));
    }
    // Checks every listed exercise. The marks go by position in exercises_, so the parts of a
    // multisport exercise have none of their own and follow their parent.
    int exportAll(AsyncOperation* operation = nullptr) {
        return model.exportExercises(
            QList<bool>(QVector<bool>(int(unit->exercises_.size()), true).toList()), folder.path(),
            operation);
    }
    ExportKit::HrmRead hrm(const QString& name) const {
        return ExportKit::readHrm(ExportKit::readFile(folder.filePath(name)));
    }
    ExportKit::GpxRead gpx(const QString& name) const {
        return ExportKit::readGpx(ExportKit::readFile(folder.filePath(name)));
    }
    // With null set the other arguments are ignored and the result is a gap for the unit's lap
    // list. Otherwise ms is the lap's end on the running clock, and bpm gives a range with its
    // middle value left out: 123 becomes 123, 113, none, 133. Keep bpm between 10 and 245, so that
    // both ends fit an unsigned char.
    O::Circuit::Lap* lap(qint64 ms, int bpm, bool null = false) {
        if (null)
            return nullptr;
        const O::Duration total(static_cast<long long>(ms));
        laps.push_back(std::make_unique<O::Heartrate::Lap>(
            1u, O::DateTime(), O::Cumulative<O::Duration>(O::Duration(0u), total),
            O::Essential<O::Heartrate::Sample>(
                O::Heartrate::Sample(static_cast<unsigned char>(bpm)),
                O::Range<O::Optional<O::Heartrate::Sample>>(
                    O::Heartrate::Sample(static_cast<unsigned char>(bpm - 10)),
                    O::Optional<O::Heartrate::Sample>(),
                    O::Heartrate::Sample(static_cast<unsigned char>(bpm + 10))))));
        return laps.back().get();
    }

    static SyncKit::Service* service;
    static HRMLocal* handle;
    static HRMLocal* plainHandle;
    static HRMLocal* bareHandle;
    // Belongs to the mounted handle, not to the fixture, and is fetched anew by each SetUp.
    ExportKit::Unit* unit = nullptr;
    TrainingExercisesModel model;
    QTemporaryDir folder;
    // Owns what the unit only points to, so entries must stay until the test is over.
    std::vector<std::unique_ptr<ExportKit::Exercise>> exercises;
    std::vector<std::unique_ptr<O::Heartrate::Lap>> laps;
};
SyncKit::Service* ExportModel::service = nullptr;
HRMLocal* ExportModel::handle = nullptr;
HRMLocal* ExportModel::plainHandle = nullptr;
HRMLocal* ExportModel::bareHandle = nullptr;

TEST_F(ExportModel, FilesAreNumberedPerDayInOrderOfStart) {
    // Added out of order on purpose: on day 5 the starts 8, 10 and 12 o'clock must become 01, 02
    // and 03, and day 6 starts again at 01.
    add(exportModelAt(5, 10), 2, u"ten");
    add(exportModelAt(6, 8), 2, u"sixth");
    add(exportModelAt(5, 8), 2, u"eight");
    add(exportModelAt(5, 12), 2, u"noon");
    EXPECT_EQ(exportAll(), 0);
    EXPECT_EQ(exportModelFiles(folder.path()),
              (QStringList{"12030501.hrm", "12030502.hrm", "12030503.hrm", "12030601.hrm"}));
    EXPECT_EQ(hrm("12030501.hrm").sections.value("Note"), QStringList{"eight"});
    EXPECT_EQ(hrm("12030502.hrm").sections.value("Note"), QStringList{"ten"});
    EXPECT_EQ(hrm("12030503.hrm").param("StartTime"), "12:00:00.0");
    EXPECT_EQ(hrm("12030601.hrm").param("Date"), "20120306");
}

TEST_F(ExportModel, NumbersCountOnlyWhatThisExportWrites) {
    add(exportModelAt(5, 8), 2, u"first");
    add(exportModelAt(5, 9), 2, u"second");
    // The unchecked exercise at 8 o'clock uses up no number, so the one at 9 o'clock becomes 01.
    EXPECT_EQ(model.exportExercises({false, true}, folder.path(), nullptr), 0);
    EXPECT_EQ(exportModelFiles(folder.path()), QStringList{"12030501.hrm"});
    EXPECT_EQ(hrm("12030501.hrm").sections.value("Note"), QStringList{"second"});
}

// Two exercises with one start must not share a file name, or the second
// would replace the first.
TEST_F(ExportModel, EqualStartsEachGetTheirOwnNumber) {
    add(exportModelAt(5, 8), 2, u"one");
    add(exportModelAt(5, 8), 2, u"two");
    EXPECT_EQ(exportAll(), 0);
    EXPECT_EQ(exportModelFiles(folder.path()), (QStringList{"12030501.hrm", "12030502.hrm"}));
    // With equal starts the order of the list decides, so the exercise added first gets the lower
    // number.
    EXPECT_EQ(hrm("12030501.hrm").sections.value("Note"), QStringList{"one"});
    EXPECT_EQ(hrm("12030502.hrm").sections.value("Note"), QStringList{"two"});
}

TEST_F(ExportModel, SamplesGiveAnHrmFileARouteAGpxFileAndTooLittleNothing) {
    // The name would lead out of the folder if it were used in a path. It may appear only inside
    // the files.
    ExportKit::Exercise& both = add(exportModelAt(5, 8), 2, u"../../escape/both");
    addRoute(both, 3);
    // One heart-rate sample is too little for an HRM file, but a single point is enough for a GPX
    // file.
    ExportKit::Exercise& routeOnly = add(exportModelAt(5, 9), 1);
    addRoute(routeOnly, 1);
    // Two samples, but both are the first of their collection and so share one row. It takes two
    // rows to make an HRM file.
    ExportKit::Exercise& single = add(exportModelAt(5, 7), 1);
    unit->speed_[&single][O::Duration(0u)] = O::Speed::Sample(10.0f);
    // This and the one before start earliest but write nothing, so they take no number and the 8
    // o'clock exercise still gets 01.
    add(exportModelAt(5, 6), 0);
    EXPECT_EQ(exportAll(), 0);
    // Nothing of the name reaches the path.
    EXPECT_EQ(exportModelFiles(folder.path()),
              (QStringList{"12030501.gpx", "12030501.hrm", "12030502.gpx"}));
    EXPECT_EQ(hrm("12030501.hrm").sections.value("Note"), QStringList{"../../escape/both"});
    EXPECT_EQ(gpx("12030501.gpx").points.size(), 3u);
    EXPECT_EQ(gpx("12030501.gpx").name, "../../escape/both");
    // An exercise without a name gets this fixed one in its GPX file.
    EXPECT_EQ(gpx("12030502.gpx").name, "exercise");
    EXPECT_EQ(hrm("12030501.hrm").sections.value("HRData"), (QStringList{"100", "101"}));
}

TEST_F(ExportModel, AMultisportExerciseIsWrittenSportBySport) {
    // The parent has samples of its own, enough for a file, to show that they are not written once
    // it has parts.
    ExportKit::Exercise& parent = add(exportModelAt(5, 10), 5, u"parent");
    ExportKit::Exercise& swim = add(exportModelAt(5, 10), 3, u"swim", false);
    ExportKit::Exercise& ride = add(exportModelAt(5, 10, 30), 2, u"ride", false);
    // A part without samples or route leaves no file and no number.
    ExportKit::Exercise& empty = add(exportModelAt(5, 11), 0, u"empty", false);
    addRoute(ride, 2);
    unit->parts_[&parent] = {&swim, &ride, &empty};
    add(exportModelAt(5, 9), 2, u"before");

    ASSERT_EQ(model.load(), 0);
    const auto* listed = qobject_cast<const TrainingExercisesData*>(model.data());
    // The list shows the parent as one row; its three parts are not listed.
    ASSERT_EQ(listed->exercises.size(), 2);
    EXPECT_EQ(listed->exercises[0].sport, "Multisport");
    EXPECT_EQ(listed->exercises[0].start, QDateTime(QDate(2012, 3, 5), QTime(10, 0)));
    EXPECT_EQ(listed->exercises[0].duration, TimeSpan(0, 0, 1, 2, 3, 0));
    EXPECT_EQ(listed->exercises[1].sport, "");
    EXPECT_FALSE(listed->exercises[1].checked);

    AsyncOperation operation;
    QList<double> progress;
    QObject::connect(&operation, &AsyncOperation::progressChanged,
                     [&progress](double value) { progress << value; });
    EXPECT_EQ(exportAll(&operation), 0);
    EXPECT_EQ(exportModelFiles(folder.path()),
              (QStringList{"12030501.hrm", "12030502.hrm", "12030503.gpx", "12030503.hrm"}));
    EXPECT_EQ(hrm("12030502.hrm").sections.value("Note"), QStringList{"swim"});
    EXPECT_EQ(hrm("12030503.hrm").sections.value("Note"), QStringList{"ride"});
    EXPECT_EQ(gpx("12030503.gpx").name, "ride");
    // Progress must begin at 0, end at exactly 1 and never step back; repeated values are allowed.
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// The parts of a multisport exercise are numbered by their own starts
// among the day's other exercises: an exercise of its own that started
// between two parts takes the number between theirs.
TEST_F(ExportModel, PartsAndExercisesOfADayShareOneNumberingByStart) {
    // The four starts give bike 10:00 as 01, swim 10:20 as 02, run 10:40 as 03 and row 11:00 as
    // 04. The parent starts together with bike but takes no number itself.
    ExportKit::Exercise& parent = add(exportModelAt(14, 10), 5, u"triathlon");
    ExportKit::Exercise& bike = add(exportModelAt(14, 10), 2, u"bike", false);
    ExportKit::Exercise& run = add(exportModelAt(14, 10, 40), 2, u"run", false);
    ExportKit::Exercise& row = add(exportModelAt(14, 11), 2, u"row", false);
    unit->parts_[&parent] = {&bike, &run, &row};
    add(exportModelAt(14, 10, 20), 2, u"swim");

    ASSERT_EQ(model.load(), 0);
    EXPECT_EQ(exportAll(nullptr), 0);
    EXPECT_EQ(exportModelFiles(folder.path()),
              (QStringList{"12031401.hrm", "12031402.hrm", "12031403.hrm", "12031404.hrm"}));
    EXPECT_EQ(hrm("12031401.hrm").sections.value("Note"), QStringList{"bike"});
    EXPECT_EQ(hrm("12031402.hrm").sections.value("Note"), QStringList{"swim"});
    EXPECT_EQ(hrm("12031403.hrm").sections.value("Note"), QStringList{"run"});
    EXPECT_EQ(hrm("12031404.hrm").sections.value("Note"), QStringList{"row"});
}

TEST_F(ExportModel, CheckMarksLiveInTheWorkingCopyAndAreNoChange) {
    add(exportModelAt(5, 8), 2);
    add(exportModelAt(5, 9), 2);
    ASSERT_EQ(model.load(), 0);
    // Set up after load, so that only signals from the marking are counted.
    QSignalSpy changes(&model, &Model::dataChanged);
    model.setSelection({false, true});
    EXPECT_TRUE(qobject_cast<const TrainingExercisesData*>(model.data())->exercises[1].checked);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(changes.count(), 0);
    // Data that differs only in its marks is no change either.
    TrainingExercisesData unmarked(*qobject_cast<const TrainingExercisesData*>(model.data()));
    unmarked.exercises[1].checked = false;
    // The cleared mark is not taken over either: the check after the next load still finds it set.
    model.setData(&unmarked);
    EXPECT_FALSE(model.isModified());
    // The same list read again keeps the mark, and nothing to save; another
    // list drops it.
    ASSERT_EQ(model.load(), 0);
    EXPECT_TRUE(qobject_cast<const TrainingExercisesData*>(model.data())->exercises[1].checked);
    EXPECT_FALSE(model.isModified());
    // A third exercise makes this another list than the one the mark was set on.
    add(exportModelAt(5, 10), 2);
    ASSERT_EQ(model.load(), 0);
    const auto* reread = qobject_cast<const TrainingExercisesData*>(model.data());
    ASSERT_EQ(reread->exercises.size(), 3);
    for (const TrainingExerciseItem& item : reread->exercises)
        EXPECT_FALSE(item.checked);
    EXPECT_FALSE(reread->deletable);
}

TEST_F(ExportModel, RowsTakeTheNthSampleOfEachCollection) {
    ExportKit::Exercise& e = add(exportModelAt(5, 8), 300);
    // Speed comes every 5 seconds, heart rate every second, yet speed fills rows 0 to 59 without
    // gaps: the sample at 5000 ms stands beside the heart rate at 1000 ms. Rows pair samples by
    // their place, not by time.
    for (int i = 0; i < 60; ++i)
        unit->speed_[&e][O::Duration(static_cast<unsigned>(i * 5000))] =
            O::Speed::Sample(i == 0 ? 12.37f : 20.0f);
    unit->cadence_[&e][O::Duration(0u)] = 80;
    unit->altitude_[&e][O::Duration(0u)] = O::Altitude::Sample(123.9, 406.5);
    unit->altitude_[&e][O::Duration(1000u)] = O::Altitude::Sample(-3.7, -12.1);
    // A distance sample adds no column and no digit to SMode.
    unit->distance_[&e][O::Duration(0u)] = O::Distance::Sample();
    EXPECT_EQ(exportAll(), 0);
    const ExportKit::HrmRead read = hrm("12030501.hrm");
    EXPECT_TRUE(read.faults.isEmpty());
    const QStringList rows = read.sections.value("HRData");
    ASSERT_EQ(rows.size(), 300);
    // The first three digits stand for speed, cadence and altitude, each 1 because the collection
    // has at least one sample.
    EXPECT_EQ(read.param("SMode"), "11100000");
    // Speed is in tenths and cut, not rounded: 12.37 gives 123, not 124. Altitude 123.9 likewise
    // gives 123, and -3.7 in the next row gives -3, cut toward zero.
    EXPECT_EQ(rows[0], "100\t123\t80\t123");
    EXPECT_EQ(rows[1], "101\t200\t0\t-3");
    EXPECT_EQ(rows[59], "159\t200\t0\t0");
    // Speed has ended at row 59. A collection that has run out gives 0, and the longest one sets
    // the number of rows.
    EXPECT_EQ(rows[60], "160\t0\t0\t0");
    EXPECT_EQ(rows[299], "199\t0\t0\t0");
    EXPECT_EQ(read.param("Interval"), "1");
    // Length is the exercise's duration, not the 300 seconds the rows cover.
    EXPECT_EQ(read.param("Length"), "01:02:03.0");
}

TEST_F(ExportModel, TheIntervalComesFromTheFirstTwoRows) {
    // A row's offset is that of its first sample in the order heart rate,
    // speed, cadence, altitude, power; -1: no heart-rate sample.
    struct Case {
        qint64 heart, first, second;
        // Whole seconds from the first row to the second. Less than one second gives 238: 500 ms,
        // 999 ms, and also the step back from 5000 to 1000 ms when a heart-rate sample dates the
        // first row. 3599 seconds is kept, while 3601 gives 1.
        int interval;
    } const cases[] = {
        {-1, 0, 1000, 1},      {-1, 0, 500, 238},    {-1, 0, 61000, 61},     {-1, 0, 3601000, 1},
        {-1, 5000, 5999, 238}, {5000, 0, 1000, 238}, {-1, 0, 3599000, 3599},
    };
    for (const Case& c : cases) {
        // A new exercise for each case, so that no samples of the case before remain among its
        // rows.
        ExportKit::Exercise& e = add(exportModelAt(5, 8), 0);
        if (c.heart >= 0)
            unit->heart_[&e][O::Duration(static_cast<long long>(c.heart))] =
                O::Heartrate::Sample(90);
        unit->power_[&e][O::Duration(static_cast<long long>(c.first))] = 250;
        unit->power_[&e][O::Duration(static_cast<long long>(c.second))] = 260;
        HrmDocument document;
        // A value none of the cases expects, so an interval that was left untouched would show.
        document.interval = 5;
        TrainingExercisesModel::fillHrmSamples(*unit, e, document);
        EXPECT_EQ(document.interval, c.interval) << c.heart << " " << c.first << " " << c.second;
        // Holds for the case with a heart-rate sample too: heart rate has no digit of its own
        // here.
        EXPECT_EQ(document.sMode, "00011100");
        ASSERT_EQ(document.rows.size(), 2);
        EXPECT_EQ(document.rows[1].power, 260);
    }
    ExportKit::Exercise& one = add(exportModelAt(5, 8), 1);
    HrmDocument document;
    document.interval = 5;
    TrainingExercisesModel::fillHrmSamples(*unit, one, document);
    // One row has no second to measure to, so the interval stays as the caller set it.
    EXPECT_EQ(document.interval, 5);
    EXPECT_EQ(document.rows.size(), 1);
}

TEST_F(ExportModel, LapsAreWrittenManualAndAutomaticByTime) {
    ExportKit::Exercise& e = add(exportModelAt(5, 8), 2);
    const qint64 hour = 3600000;
    // Neither list is in order of time, and the manual one has a gap that must be passed over.
    // Both have a lap at 23 hours, to show which comes first.
    unit->manual_[&e] = {lap(26 * hour, 126), lap(0, 0, true), lap(23 * hour, 123)};
    unit->automatic_[&e] = {lap(25 * hour + 10 * 60000, 125), lap(23 * hour, 150)};
    EXPECT_EQ(exportAll(), 0);
    const ExportKit::HrmRead read = hrm("12030501.hrm");
    const QStringList times = read.sections.value("IntTimes");
    // Four laps at five lines each; the checks below read the first line of each, at 0, 5, 10 and
    // 15.
    ASSERT_EQ(times.size(), 20);
    EXPECT_EQ(times[0], "23:00:00.0\t123\t113\t0\t133");
    // At equal times the manual lap (123) comes before the automatic one (150).
    EXPECT_EQ(times[5], "23:00:00.0\t150\t140\t0\t160");
    // Hours run on past 24 instead of starting again at 0.
    EXPECT_EQ(times[10], "25:10:00.0\t125\t115\t0\t135");
    EXPECT_EQ(times[15], "26:00:00.0\t126\t116\t0\t136");
    // Notes are numbered after the merge, with no number lost to the gap.
    EXPECT_EQ(read.sections.value("IntNotes"), (QStringList{"1\t", "2\t", "3\t", "4\t"}));
}

TEST_F(ExportModel, UserValuesAndTheUnitSystemReachTheParams) {
    ExportKit::Exercise& e = add(exportModelAt(5, 8), 2);
    unit->speed_[&e][O::Duration(0u)] = O::Speed::Sample(12.37f);
    unit->altitude_[&e][O::Duration(0u)] = O::Altitude::Sample(100.0, 328.9);
    EXPECT_EQ(exportAll(), 0);
    ExportKit::HrmRead read = hrm("12030501.hrm");
    EXPECT_EQ(read.param("MaxHR"), "190");
    EXPECT_EQ(read.param("RestHR"), "60");
    EXPECT_EQ(read.param("VO2max"), "45");
    EXPECT_EQ(read.param("Weight"), "70");

    // The unit's own setting, when it carries a time of change, decides.
    const O::Speed::Sample speed(12.37f);
    struct Case {
        O::Product::Settings::Units units;
        const char* mode;
        QString row;
    } const cases[] = {
        {O::Product::Settings::Imperial, "10100001",
         QStringLiteral("100\t%1\t328").arg(int(speed.mph() * 10.0))},
        {O::Product::Settings::Metric, "10100000", "100\t123\t100"},
    };
    for (const Case& c : cases) {
        const O::Enum<O::Product::Settings::Units> units(
            c.units, {O::Product::Settings::Metric, O::Product::Settings::Imperial});
        // Only the units get a time of change; the other settings stay as their defaults.
        holdProduct(O::Product::Settings(
            O::Timestamped<O::Enum<O::Product::Settings::Units>>(units, exportModelAt(1, 1)),
            O::Timestamped<O::Limited<unsigned int>>(),
            O::Timestamped<O::Optional<O::Product::Face>>(),
            O::Timestamped<O::Optional<O::Product::Autolap>>()));
        // Numbering starts at 01 in each export, so this replaces the file of the round before and
        // the read below sees the new one.
        EXPECT_EQ(exportAll(), 0);
        read = hrm("12030501.hrm");
        EXPECT_EQ(read.param("SMode"), c.mode);
        EXPECT_EQ(read.sections.value("HRData").value(0), c.row);
    }
}

TEST_F(ExportModel, WithoutUserValuesNothingIsWritten) {
    model.setMonitor(plainHandle->monitor());
    auto* plain = dynamic_cast<ExportModelNoUser*>(plainHandle->monitor());
    ASSERT_NE(plain, nullptr);
    // Lives on the stack, so the shared unit must let go of it before the test returns.
    ExportKit::Exercise e(exportModelAt(5, 8), O::Duration(0u));
    plain->heart_[&e][O::Duration(0u)] = O::Heartrate::Sample(100);
    // Two rows would be enough for a file, so only the absent user values can be what prevents it.
    plain->heart_[&e][O::Duration(1000u)] = O::Heartrate::Sample(100);
    plain->exercises_ = {&e};
    AsyncOperation operation;
    EXPECT_EQ(model.exportExercises({true}, folder.path(), &operation), -1);
    EXPECT_EQ(operation.description(), "Failed to load user settings data.");
    EXPECT_TRUE(exportModelFiles(folder.path()).isEmpty());
    // SetUp empties only the Export unit, so this one is cleared by hand. The checks since it was
    // filled are EXPECTs, which do not return early and skip this.
    plain->exercises_.clear();
    plain->heart_.clear();
}

TEST_F(ExportModel, NothingCheckedOrNoMonitor) {
    add(exportModelAt(5, 8), 2);
    // A selection shorter than the list is allowed; exercises beyond its end count as unchecked.
    EXPECT_EQ(model.exportExercises({}, folder.path(), nullptr), 0);
    EXPECT_EQ(model.exportExercises({false}, folder.path(), nullptr), 0);
    EXPECT_TRUE(exportModelFiles(folder.path()).isEmpty());
    // A unit without exercises (and without a user) has nothing to export.
    ASSERT_NE(bareHandle, nullptr);
    model.setMonitor(bareHandle->monitor());
    AsyncOperation operation;
    // Having nothing to export is a success with full progress, even without user values, although
    // load answers 1 for the same unit.
    EXPECT_EQ(model.exportExercises({true}, folder.path(), &operation), 0);
    EXPECT_EQ(operation.progress(), 1.0);
    EXPECT_EQ(model.load(), 1);
    model.releaseMonitor(bareHandle->monitor());
    model.releaseMonitor(unit);
    // Without a monitor the result is 1, distinct from 0 for nothing to do and -1 for a failed or
    // stopped export.
    EXPECT_EQ(model.exportExercises({true}, folder.path(), nullptr), 1);
    EXPECT_EQ(model.load(), 1);
    EXPECT_TRUE(exportModelFiles(folder.path()).isEmpty());
}

TEST_F(ExportModel, AStopBetweenExercisesKeepsTheWrittenFiles) {
    ExportKit::Exercise& first = add(exportModelAt(5, 8), 2);
    addRoute(first, 1);
    add(exportModelAt(5, 9), 2);
    add(exportModelAt(5, 10), 2);
    AsyncOperation operation;
    // Connected without a receiver object, so it runs inside the signal. The stop is thus
    // requested at the first progress above 0 and is in place before the model goes on to the next
    // exercise.
    QObject::connect(&operation, &AsyncOperation::progressChanged, [&operation](double value) {
        if (value > 0.0)
            operation.state(AsyncOperation::StopRequested);
    });
    EXPECT_EQ(exportAll(&operation), -1);
    // Both files of the first exercise are there, so the stop takes effect between exercises and
    // not between the files of one.
    EXPECT_EQ(exportModelFiles(folder.path()), (QStringList{"12030501.gpx", "12030501.hrm"}));
    EXPECT_EQ(hrm("12030501.hrm").faults, QStringList());

    AsyncOperation early;
    early.state(AsyncOperation::StopRequested);
    // A stop requested before the export begins gives the same -1.
    EXPECT_EQ(exportAll(&early), -1);
}

// A file that cannot be written fails the export, but not the others.
TEST_F(ExportModel, AFileThatCannotBeWrittenFailsTheExportAfterTheRest) {
    ExportKit::Exercise& first = add(exportModelAt(5, 8), 2);
    addRoute(first, 1);
    ExportKit::Exercise& second = add(exportModelAt(5, 9), 2);
    addRoute(second, 1);
    // A folder under the file's name makes writing impossible. Blocking the HRM file of one
    // exercise and the GPX file of the other shows that a failure stops neither the second file of
    // the same exercise nor the next exercise.
    ASSERT_TRUE(QDir(folder.path()).mkdir("12030501.hrm"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("12030502.gpx"));
    // Must exist before the export, so that added() holds the lines the export logs.
    const SettingsLogWatch watch;
    EXPECT_EQ(exportAll(), -1);
    EXPECT_TRUE(QFileInfo(folder.filePath("12030501.gpx")).isFile());
    EXPECT_TRUE(QFileInfo(folder.filePath("12030502.hrm")).isFile());
    const QString log = watch.added();
    // The two kinds of file fail with different texts, so each is looked for with the full path of
    // the file it belongs to.
    EXPECT_TRUE(log.contains("TrainingExercisesModel saving to HRM: failed to open file for "
                             "writing (" +
                             folder.filePath("12030502.gpx") + ")"));
    EXPECT_TRUE(log.contains("TrainingExercisesModel saving to HRM: failed to write file (" +
                             folder.filePath("12030501.hrm") + ")"));
}

} // namespace
