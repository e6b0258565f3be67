// Orvo::Heron::Exercise::Main: a multisport exercise as a whole, built from
// the main header of its file (identity, time span, totals, heart-rate
// summary, zones and the user's values at recording time). It owns the
// exercises of its sports once the whole file has been handed to it.
#pragma once

#include "liborvo/consumption/consumption.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/height/height.h"
#include "liborvo/heron/exercise/base.h"
#include "liborvo/monitor/description.h"
#include "liborvo/system/essential.h"
#include "liborvo/user/settings.h"
#include "liborvo/weight/weight.h"
#include "liborvo/zone/base.h"

#include <vector>

namespace Orvo {
namespace Gannet {
class Monitor;
}
namespace Heron {
namespace Exercise {

class ORVO_EXPORT Main : public Base {
public:
    // `header` holds at least the 67 bytes of the main header; `monitor` is
    // the unit's link monitor, not owned, kept for the later download.
    // Refuses a shorter header with Petrel::Corrupted; bad dates and times
    // throw as their value types do.
    Main(Gannet::Monitor* monitor, std::vector<unsigned char> const& header, unsigned int file);
    Main(Main const&) = delete;
    Main& operator=(Main const&) = delete;
    ~Main() override;

    unsigned int index() const override { return 0; }
    std::vector<unsigned char> const& identifier() const override;
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override { return start_; }
    Duration const& duration() const override { return duration_; }
    ::Orvo::Exercise::Abstract* parent() const override {
        return const_cast<Main*>(this);
    }
    // The decoded collections of the sports built so far; the sports stay.
    void releaseDecodedData() noexcept override;

    // One entry per sport, null until they are built. The first call that
    // finds them not built downloads the whole file through the monitor and
    // builds them; a failure leaves every entry null, so that the next call
    // tries again. A Main without a monitor answers the list as it stands.
    std::vector<::Orvo::Exercise::Abstract*> const& sports();
    // Makes the sports from the whole downloaded file, once, and decodes
    // each; a failure leaves every entry null.
    void build(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info const& info);

    unsigned int file() const noexcept { return file_; }
    Gannet::Monitor* monitor() const noexcept { return monitor_; }
    Consumption::Sample const& consumption() const noexcept { return consumption_; }
    Optional<float> const& consumptionFraction() const noexcept { return consumptionFraction_; }
    Optional<Distance::Sample> const& distance() const noexcept { return distance_; }
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    Range<Optional<Heartrate::Sample>> const& heartrate() const noexcept { return heartrate_; }
    Optional<Date> const& birthday() const noexcept { return birthday_; }
    Optional<Gender> const& gender() const noexcept { return gender_; }
    Optional<Weight::Sample> const& weight() const noexcept { return weight_; }
    Optional<Height::Sample> const& height() const noexcept { return height_; }
    Optional<unsigned char> const& hrsit() const noexcept { return hrsit_; }
    Optional<unsigned char> const& hrmax() const noexcept { return hrmax_; }
    Optional<unsigned char> const& vo2max() const noexcept { return vo2max_; }

private:
    void release() noexcept;

    std::vector<::Orvo::Exercise::Abstract*> sports_;
    DateTime start_;
    Duration duration_;
    unsigned int file_;
    Gannet::Monitor* monitor_;
    Consumption::Sample consumption_;
    Optional<float> consumptionFraction_;
    Optional<Distance::Sample> distance_;
    std::vector<::Orvo::Zone::Base*> zones_;
    Range<Optional<Heartrate::Sample>> heartrate_;
    Optional<Date> birthday_;
    Optional<Gender> gender_;
    Optional<Weight::Sample> weight_;
    Optional<Height::Sample> height_;
    Optional<unsigned char> hrsit_;
    Optional<unsigned char> hrmax_;
    Optional<unsigned char> vo2max_;
};

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
