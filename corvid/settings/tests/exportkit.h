// A training computer for the export tests: every sample collection, the
// route, both lap lists, multisport parts, the user and the product
// settings, each held per exercise in memory. It is mounted through the
// simulator under a monitor type of its own (the export reserves the unit
// with the Lock, which refuses an unmounted one). Also the readers of the
// exported files, written from the file formats alone.
#pragma once

#include "corvid/sync/tests/synckit.h"

#include "liborvo/altitude/altimeter.h"
#include "liborvo/cadence/monitor.h"
#include "liborvo/circuit/timer.h"
#include "liborvo/distance/odometer.h"
#include "liborvo/heartrate/monitor.h"
#include "liborvo/location/recorder.h"
#include "liborvo/multisport/monitor.h"
#include "liborvo/power/monitor.h"
#include "liborvo/product/monitor.h"
#include "liborvo/speed/velocimeter.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace ExportKit {

namespace O = Orvo;

class Exercise : public O::Exercise::Abstract {
public:
    Exercise(const O::DateTime& start, const O::Duration& duration,
             const O::Optional<std::u16string>& name = O::Optional<std::u16string>())
        : start_(start), duration_(duration), name_(name) {}
    unsigned int index() const override { return 0; }
    const std::vector<unsigned char>& identifier() const override { return identifier_; }
    const O::Optional<std::u16string>& name() const override { return name_; }
    const O::DateTime& start() const override { return start_; }
    const O::Duration& duration() const override { return duration_; }

private:
    std::vector<unsigned char> identifier_;
    O::DateTime start_;
    O::Duration duration_;
    O::Optional<std::u16string> name_;
};

// Per-exercise values, empty for an exercise a test filled nothing in.
template <typename T>
class PerExercise {
public:
    T& operator[](const O::Exercise::Abstract* exercise) { return values_[exercise]; }
    const T& of(const O::Exercise::Abstract& exercise) const {
        auto found = values_.find(&exercise);
        return found == values_.end() ? empty_ : found->second;
    }
    void clear() { values_.clear(); }

private:
    std::map<const O::Exercise::Abstract*, T> values_;
    T empty_;
};

class ListFeature : public O::Multisport::Monitor {
public:
    const std::vector<O::Exercise::Abstract*>& exercises() override { return exercises_; }
    const std::vector<O::Exercise::Abstract*>& sports(const O::Exercise::Abstract& e) override {
        return parts_.of(e);
    }
    std::vector<O::Exercise::Abstract*> exercises_;
    PerExercise<std::vector<O::Exercise::Abstract*>> parts_;
};

class HeartFeature : public O::Heartrate::Monitor {
public:
    const O::Range<O::Optional<O::Heartrate::Sample>>&
    heartrate(const O::Exercise::Abstract&) override {
        return range_;
    }
    const O::Heartrate::Collection& samples(const O::Exercise::Abstract& e) override {
        return heart_.of(e);
    }
    const O::Heartrate::Series& series(const O::Exercise::Abstract&) override { return series_; }
    PerExercise<O::Heartrate::Collection> heart_;

private:
    O::Range<O::Optional<O::Heartrate::Sample>> range_;
    O::Heartrate::Series series_;
};

class SpeedFeature : public O::Speed::Velocimeter {
public:
    const O::Optional<O::Speed::Sensor>& sensor(const O::Exercise::Abstract&) override {
        return sensor_;
    }
    const O::Range<O::Optional<O::Speed::Sample>>& speed(const O::Exercise::Abstract&) override {
        return range_;
    }
    const O::Speed::Collection& samples(const O::Exercise::Abstract& e) override {
        return speed_.of(e);
    }
    PerExercise<O::Speed::Collection> speed_;

private:
    O::Optional<O::Speed::Sensor> sensor_;
    O::Range<O::Optional<O::Speed::Sample>> range_;
};

class DistanceFeature : public O::Distance::Odometer {
public:
    const O::Optional<O::Distance::Sample>& distance(const O::Exercise::Abstract&) override {
        return total_;
    }
    const O::Distance::Collection& samples(const O::Exercise::Abstract& e) override {
        return distance_.of(e);
    }
    PerExercise<O::Distance::Collection> distance_;

private:
    O::Optional<O::Distance::Sample> total_;
};

class CadenceFeature : public O::Cadence::Monitor {
public:
    const O::Range<O::Optional<unsigned char>>& cadence(const O::Exercise::Abstract&) override {
        return range_;
    }
    const O::Cadence::Collection& samples(const O::Exercise::Abstract& e) override {
        return cadence_.of(e);
    }
    PerExercise<O::Cadence::Collection> cadence_;

private:
    O::Range<O::Optional<unsigned char>> range_;
};

class AltitudeFeature : public O::Altitude::Altimeter {
public:
    const O::Range<O::Optional<O::Altitude::Sample>>&
    altitude(const O::Exercise::Abstract&) override {
        return range_;
    }
    const O::Altitude::Collection& samples(const O::Exercise::Abstract& e) override {
        return altitude_.of(e);
    }
    const O::Optional<O::Altitude::Sample>& ascent(const O::Exercise::Abstract&) override {
        return none_;
    }
    const O::Optional<O::Altitude::Sample>& descent(const O::Exercise::Abstract&) override {
        return none_;
    }
    const O::Optional<float>& incline(const O::Exercise::Abstract&) override { return slope_; }
    const O::Optional<float>& decline(const O::Exercise::Abstract&) override { return slope_; }
    PerExercise<O::Altitude::Collection> altitude_;

private:
    O::Range<O::Optional<O::Altitude::Sample>> range_;
    O::Optional<O::Altitude::Sample> none_;
    O::Optional<float> slope_;
};

class PowerFeature : public O::Power::Monitor {
public:
    const O::Range<O::Optional<unsigned int>>& power(const O::Exercise::Abstract&) override {
        return range_;
    }
    const O::Power::Collection& samples(const O::Exercise::Abstract& e) override {
        return power_.of(e);
    }
    PerExercise<O::Power::Collection> power_;

private:
    O::Range<O::Optional<unsigned int>> range_;
};

class RouteFeature : public O::Location::Recorder {
public:
    const O::Location::Collection& samples(const O::Exercise::Abstract& e) override {
        return route_.of(e);
    }
    PerExercise<O::Location::Collection> route_;
};

class LapFeature : public O::Circuit::Timer {
public:
    const O::Circuit::Collection& laps(const O::Exercise::Abstract& e) override {
        return manual_.of(e);
    }
    const O::Circuit::Collection& autolaps(const O::Exercise::Abstract& e) override {
        return automatic_.of(e);
    }
    PerExercise<O::Circuit::Collection> manual_;
    PerExercise<O::Circuit::Collection> automatic_;
};

class ProductFeature : public O::Product::Monitor {
public:
    void settings(const O::Product::Settings& settings) override { settings_ = settings; }
    const O::Product::Settings& settings() override { return settings_; }
    const Sensors& sensors() override { return sensors_; }
    O::Product::Settings settings_;

private:
    Sensors sensors_;
};

using Unit = SyncKit::KitUnit<ListFeature, HeartFeature, SpeedFeature, DistanceFeature,
                              CadenceFeature, AltitudeFeature, PowerFeature, RouteFeature,
                              LapFeature, SyncKit::UserFeature, ProductFeature>;
// A monitor type no other kit unit uses.
constexpr std::uint32_t ExportUnitType = 0x45;

// The sections of an HRM file by name, each its lines up to (not
// including) the blank line that ends it; `faults` lists every break of
// the layout (a line without CRLF, a section without its blank line).
struct HrmRead {
    QStringList order;
    QMap<QString, QStringList> sections;
    QStringList faults;
    // The value of a "Key=value" line of [Params].
    QString param(const QString& key) const;
};
HrmRead readHrm(const QByteArray& bytes);

// What a GPX 1.0 file holds of a track.
struct GpxPoint {
    QString lat, lon, time, fix, sat;
    bool latFirst = false;
};
struct GpxRead {
    bool valid = false;
    QString error;
    QString namespaceUri, version, time, name;
    int tracks = 0, segments = 0;
    QStringList otherElements;
    std::vector<GpxPoint> points;
};
GpxRead readGpx(const QByteArray& bytes);
// What gpsbabel, a reader of its own, reads of a GPX file: its track
// written out again as GPX and read back. gpsbabel is installed by the
// project's scripts with the other tools. `failure` says why it could not.
GpxRead gpsbabelRead(const QString& path, QString* failure);

QByteArray readFile(const QString& path);

// A route point put in place of any other at its offset: an assignment
// would keep the fix details of the point it replaces.
inline void putPoint(O::Location::Collection& route, const O::Duration& offset,
                     const O::Location::Sample& point) {
    route.erase(offset);
    route.emplace(offset, point);
}

} // namespace ExportKit
