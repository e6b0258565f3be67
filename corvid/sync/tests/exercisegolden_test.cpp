// Whole conversions of exercises the units really decode: a Finch ride and a
// Heron three-sport exercise, written by the simulator's file writers,
// mounted through the simulator, converted to web exercises and rendered as
// the web requests render them, then compared with the XML committed under
// golden/. Every value in those files was checked against what the writer
// below puts into the unit's file.
//
// To rewrite the committed files after a deliberate change of the output,
// run the test program with CORVID_REGENERATE_GOLDEN=1 set, then check the
// difference by hand before committing it.
#include "corvid/sync/exercisefill.h"
#include "corvid/sync/unitconverters.h"
#include "corvid/web/objects/exercise.h"
#include "corvid/web/soap/transformtypes.h"
#include "corvid/web/soap/xmlhandler.h"

#include "liborvo/exercise/monitor.h"
#include "liborvo/monitor/abstract.h"
#include "liborvo/monitor/tests/connected.h"
#include "liborvo/system/tests/locations.h"
#include "liborvo/system/tests/scratch.h"
#include "otransform/namingpolicy.h"
#include "tools/orvod-sim/finch.h"
#include "tools/orvod-sim/finchfile.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"
#include "tools/orvod-sim/simulator.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

namespace Finch = orvodsim::finch;
namespace Heron = orvodsim::heronfile;

constexpr std::chrono::seconds goldenPatience{20};
constexpr std::uint64_t goldenChannel = 0x0102;
const orvodsim::Bytes goldenAddress{0x0a, 0x1b, 0x2c};
constexpr std::uint8_t goldenFinchRelease[4] = {0x01, 0x02, 0x03, 0x04};

// A ride of three samples of heart rate and speed and one manual lap.
orvodsim::Bytes goldenFinchRide() {
    Finch::Header h;
    h.flags = Finch::kHeartrate | Finch::kSpeed;
    h.year = 2026;
    h.month = 3;
    h.day = 7;
    h.hour = 9;
    h.minute = 15;
    h.duration = Finch::Clock{0, 0, 15, 0};
    h.distance = 120;
    h.heartrateMinimum = 118;
    h.heartrateAverage = 122;
    h.heartrateMaximum = 126;
    h.speedAverage = 28 * 128;
    h.speedMaximum = 30 * 128;
    h.kilocalories = 9;
    h.userMaximum = 187;
    h.earlyEnd = true;
    Finch::Samples samples(h.flags, 4030201);
    Finch::Values v;
    for (unsigned i = 0; i < 3; ++i) {
        v.heartrate = 118 + 4 * i;
        v.speed = 16 * (27 + i); // 27, 28, 29 km/h
        v.distance = 40 * (i + 1);
        samples.add(v);
    }
    Finch::File file(h);
    file.samples(samples.bytes());
    Finch::Lap lap;
    lap.time = Finch::Clock{0, 0, 10, 0};
    lap.split = lap.time;
    lap.distance = 80;
    lap.lapDistance = 80;
    lap.heartrate = 122;
    lap.heartrateAverage = 120;
    lap.heartrateMaximum = 122;
    file.lap(1, lap);
    return file.build();
}

// Swim, ride and run, two samples each at the five-second rate, one lap a
// sport.
orvodsim::Bytes goldenHeronTriathlon() {
    Heron::Header header;
    header.start = {2026, 6, 20, 7, 0, 0};
    header.duration = Heron::span(30);
    header.hrAverage = 130;
    header.hrMinimum = 110;
    header.hrMaximum = 150;
    header.energy = 25;
    header.distance = 300 * 16;
    header.hrmax = 185;
    header.weight = 165;
    header.height = 178;
    header.vo2max = 52;
    header.hrsit = 58;
    header.gender = 1;
    header.birthday = {1984, 4, 12};
    header.flags = 0x04;
    header.borders = {100, 120, 140, 160, 180, 200};
    std::vector<Heron::Sport> sports;
    const std::uint8_t kinds[3] = {2, 1, 0};
    const std::vector<std::uint8_t> names[3] = {
        {0x34, 0x58, 0x4A, 0x4E}, {0x33, 0x4A, 0x45, 0x46}, {0x33, 0x56, 0x4F}};
    for (int s = 0; s < 3; ++s) {
        Heron::Sport sport;
        sport.kind = kinds[s];
        sport.name = Heron::name(names[s]);
        sport.start = {2026, 6, 20, 7, 0, 10 * s};
        sport.duration = Heron::span(10);
        sport.hrmax = 185;
        sport.hrAverage = static_cast<std::uint8_t>(120 + 10 * s);
        sport.hrMinimum = static_cast<std::uint8_t>(118 + 10 * s);
        sport.hrMaximum = static_cast<std::uint16_t>(122 + 10 * s);
        sport.distance = static_cast<std::uint32_t>(100 * 16);
        sport.borders = {100, 120, 140, 160, 180, 200};
        sport.flags = 0x07;
        sport.rate = 2;
        std::vector<Heron::Point> points;
        for (int i = 0; i < 2; ++i) {
            Heron::Point p;
            p.heartrate = static_cast<std::uint8_t>(118 + 10 * s + 4 * i);
            p.state = 1;
            p.speed = static_cast<std::uint32_t>(16 * (10 + 10 * s + i));
            p.distance = static_cast<std::uint32_t>(50 * (i + 1));
            p.cadence = static_cast<std::uint8_t>(s == 1 ? 90 + i : 0);
            points.push_back(p);
        }
        Heron::Lap lap;
        lap.split = Heron::span(10);
        lap.time = Heron::span(10);
        lap.hr = static_cast<std::uint8_t>(122 + 10 * s);
        lap.total = 100 * 16;
        lap.distance = 100 * 16;
        sport.laps.push_back(lap);
        sport.samples = Heron::encode(sport.flags, sport.rate, points);
        sports.push_back(sport);
    }
    return Heron::write(header, sports);
}

class GoldenListener : public MountTest::Connected {
public:
    GoldenListener() : Connected(goldenPatience) {}
};

// A simulator serving one unit, and the link mounting it.
class GoldenExercise : public ::testing::Test {
protected:
    template <typename Unit>
    Orvo::Monitor::Abstract& mount(std::shared_ptr<Unit> unit, std::uint16_t monitorType,
                                   const char* identifier, const orvodsim::Bytes& identification) {
        sim.setEmulator(1, monitorType, [unit](orvodsim::Mount const&) {
            return std::make_unique<orvodsim::SharedDevice>(unit);
        });
        sim.start();
        mounter = std::make_unique<GoldenListener>();
        EXPECT_TRUE(mounter->startup());
        EXPECT_TRUE(sim.waitForClient(goldenPatience));
        EXPECT_TRUE(sim.available({goldenChannel, "Transfer", "usb:0"}));
        orvodsim::Unit seen;
        seen.session = goldenChannel;
        seen.address = goldenAddress;
        seen.identifier = identifier;
        EXPECT_TRUE(sim.appear(seen));
        orvodsim::Mount mount;
        mount.session = goldenChannel;
        mount.key[7] = 1;
        mount.linkType = 1;
        mount.monitorType = static_cast<std::uint8_t>(monitorType);
        mount.address = goldenAddress;
        mount.identification = identification;
        EXPECT_TRUE(sim.attach(mount));
        Orvo::Monitor::Abstract* const monitor = mounter->monitor(1);
        if (!monitor)
            throw std::runtime_error("no unit mounted");
        return *monitor;
    }
    // As the program does before any sync run: a web object's list views
    // find their item types when the object is made, so an exercise made
    // before the type model exists would render its laps empty.
    void SetUp() override { ASSERT_NE(Common::getTransformTypes(), nullptr); }
    void TearDown() override { mounter.reset(); }

    // The first exercise of the unit, converted as a sync run converts it,
    // rendered as a request renders it, one element a line.
    static QString convertFirst(Orvo::Monitor::Abstract& unit, const QString& model) {
        auto& exercises = dynamic_cast<Orvo::Exercise::Monitor&>(unit);
        EXPECT_EQ(exercises.exercises().size(), 1u);
        const Orvo::Exercise::Abstract& exercise = *exercises.exercises().at(0);
        QStringList messages;
        const ExeSyncPhaseConverter::ExerciseConversion conversion{
            unit, model, 0, QStringLiteral("Reading training 1/1."),
            [&messages](const QString& text) { messages << text; }};
        Converters::UnitConverters::UnitConverter* converter =
            Converters::UnitConverters::UnitConverterRegistry::converterFor(model);
        converter->imperial = 0;
        const std::unique_ptr<Corvid::Object::Exercises::Exercise> web =
            ExeSyncPhaseConverter::createCorvidExerciseFromOrvoExMonitor(conversion, exercises,
                                                                         exercise, *converter);
        EXPECT_FALSE(messages.isEmpty());
        QDomDocument document;
        XMLhandler handler;
        const Transform::CaseDashNamingPolicy policy;
        handler.createElementFromObject(web.get(), document, *Common::getTransformTypes(), policy,
                                        QString());
        return QString::fromUtf8(XMLhandler::serialise(document, 1));
    }

    Scratch registry{"ORVO_REGISTRY_ROOT"};
    orvodsim::Simulator sim;
    std::unique_ptr<GoldenListener> mounter;
};

// The document re-serialised, so that the comparison ignores layout.
QString goldenCanonical(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml))
        return QStringLiteral("not XML: ") + xml;
    return document.toString(1);
}

void expectGolden(const QString& rendered, const char* name) {
    const QString path = QString::fromStdString(
        OrvoTest::SourcePath(std::string("corvid/sync/tests/golden/") + name));
    QFile file(path);
    if (!qEnvironmentVariableIsEmpty("CORVID_REGENERATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(rendered.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString committed = QString::fromUtf8(file.readAll());
    EXPECT_EQ(goldenCanonical(rendered).toStdString(), goldenCanonical(committed).toStdString());
}

// The first conversion, which fetches and decodes the file.
TEST_F(GoldenExercise, FinchRideAsTheCommittedXml) {
    auto unit = std::make_shared<orvodsim::FinchDevice>();
    unit->addFile(goldenFinchRide());
    Orvo::Monitor::Abstract& finch =
        mount(unit, 6, "Finch", unit->attachment(goldenFinchRelease));
    expectGolden(convertFirst(finch, QStringLiteral("Finch")), "finch-ride.xml");
}

// The next conversion reads what the first decoded and must give the same.
TEST_F(GoldenExercise, FinchRideConvertsWholeTheFirstTime) {
    auto unit = std::make_shared<orvodsim::FinchDevice>();
    unit->addFile(goldenFinchRide());
    Orvo::Monitor::Abstract& finch =
        mount(unit, 6, "Finch", unit->attachment(goldenFinchRelease));
    const QString first = convertFirst(finch, QStringLiteral("Finch"));
    EXPECT_EQ(first.toStdString(), convertFirst(finch, QStringLiteral("Finch")).toStdString());
}

TEST_F(GoldenExercise, HeronTriathlonAsTheCommittedXml) {
    auto unit = std::make_shared<orvodsim::HeronDevice>();
    unit->setFiles({goldenHeronTriathlon()});
    orvodsim::Bytes identification(59, 0);
    // Release digits, least significant first, then the exercise count.
    const orvodsim::Bytes release{0x05, 0x04, 0x03, 0x02, 0x01};
    std::copy(release.begin(), release.end(), identification.begin() + 2);
    Orvo::Monitor::Abstract& heron = mount(unit, 7, "Heron", identification);
    const QString first = convertFirst(heron, QStringLiteral("Heron"));
    EXPECT_EQ(convertFirst(heron, QStringLiteral("Heron")), first);
    expectGolden(first, "heron-triathlon.xml");
}

} // namespace
