// The Robin's stored exercises: the reply of one exercise file (a 127-byte
// summary header, a block of records nothing reads, the lap records and two
// closing bytes), and Orvo::Robin::Exercise, the summary, zones, focus
// targets and laps decoded from it. The unit keeps no sample series.
#pragma once

#include "liborvo/circuit/lap.h"
#include "liborvo/consumption/consumption.h"
#include "liborvo/curlew/zone.h"
#include "liborvo/distance/distance.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/finch/exercise/exercise.h"
#include "liborvo/finch/message.h"
#include "liborvo/focus/base.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/pace/pace.h"
#include "liborvo/robin/commands.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/essential.h"
#include "liborvo/zone/base.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Robin {

namespace File {
// One exercise file: 127 to 2627 bytes, exactly 129 + n x A + m x L of them
// for the n records (byte 107) and m laps (byte 108) it announces, where A
// and L are 13 and 12 with speed data (bit 3 of byte 11), else 8 and 6.
// A lap count other than the manual (byte 109) plus the automatic laps
// (byte 116) is refused with Petrel::Corrupted before the length; a file of
// another length with Petrel::Overflow or Underflow over the expected and
// the received length; laps whose automatic flags (bit 7 of the split's
// third byte) disagree with the two counts with Petrel::Corrupted. A
// refused file leaves the reply as it was.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    static constexpr std::uint32_t Header = 127;
    static constexpr std::uint32_t Largest = 2627;
    static constexpr std::uint32_t RecordLength = 13;
    static constexpr std::uint32_t LapLength = 12;
    using Record = std::array<unsigned char, RecordLength>;
    using Lap = std::array<unsigned char, LapLength>;

    explicit Reply(PetrelCommand const& command);
    ~Reply() override;
    std::uint32_t minimum() const override;
    std::uint32_t maximum() const override;
    void assign(unsigned char const* payload) override;

    // The header bytes.
    unsigned char const* header() const noexcept { return header_.data(); }
    bool speed() const noexcept { return (header_[11] & 0x08) != 0; }
    // Last record first; shorter records zero-padded.
    std::vector<Record> const& records() const noexcept { return records_; }
    // Last lap record first; shorter records zero-padded.
    std::vector<Lap> const& laps() const noexcept { return laps_; }
    // Positions in laps(), in order.
    std::vector<unsigned int> const& manual() const noexcept { return manual_; }
    std::vector<unsigned int> const& automatic() const noexcept { return automatic_; }

private:
    std::array<unsigned char, Header> header_{};
    std::vector<Record> records_;
    std::vector<Lap> laps_;
    std::vector<unsigned int> manual_;
    std::vector<unsigned int> automatic_;
};

// The timer format of a duration and a lap split: seconds and minutes in
// bits 0 to 5 of bytes 0 and 1, hours in byte 2 (masked by `hours`), and a
// tenth of a second spread over bits 6 and 7 of the first two bytes. Tenths
// of 10 or more throw what Duration throws.
ORVO_EXPORT Duration Timer(unsigned char const* bytes, unsigned char hours = 0xFF);
} // namespace File

// A heart-rate zone with the time spent inside, as the Curlew family's
// decoders build it, and a heart-rate focus target with the times above,
// inside and below it, as the Finch's.
using Zone = ::Orvo::Curlew::Zone;
using Focus = ::Orvo::Finch::Focus;

// A pace focus target, also as the speeds of its two paces.
class ORVO_EXPORT SpeedFocus : public ::Orvo::Speed::Focus, public ::Orvo::Pace::Focus {
public:
    SpeedFocus(Limit<::Orvo::Speed::Sample> const& speed, Limit<::Orvo::Pace::Sample> const& pace,
               Duration const& above, Duration const& inside, Duration const& below);
    ~SpeedFocus() override;
};

class ORVO_EXPORT Exercise : public ::Orvo::Exercise::Abstract {
public:
    // Percents are fractions of the user's maximum heart rate (header byte
    // 23); with a maximum of 0 the samples carry none. A field that forms
    // no date, time or duration throws what the calendar throws.
    explicit Exercise(File::Reply const& file);
    Exercise(Exercise const&) = delete;
    Exercise& operator=(Exercise const&) = delete;
    ~Exercise() override;

    unsigned int index() const override;
    // A shared empty vector: the unit names its files by number.
    std::vector<unsigned char> const& identifier() const override;
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override;
    Duration const& duration() const override;

    Optional<unsigned int> const& hrmax() const noexcept { return hrmax_; }
    ::Orvo::Consumption::Sample const& consumption() const noexcept { return consumption_; }
    // No minimum; the average and the maximum.
    Range<Optional<::Orvo::Heartrate::Sample>> const& heartrate() const noexcept {
        return heartrate_;
    }
    // With speed data sensor 0, else none; the speed and pace summaries
    // and the distance are empty without speed data.
    Optional<::Orvo::Speed::Sensor> const& speedSensor() const noexcept { return speedSensor_; }
    Optional<::Orvo::Pace::Sensor> const& paceSensor() const noexcept { return paceSensor_; }
    Range<Optional<::Orvo::Speed::Sample>> const& speed() const noexcept { return speed_; }
    Range<Optional<::Orvo::Pace::Sample>> const& pace() const noexcept { return pace_; }
    Optional<::Orvo::Distance::Sample> const& distance() const noexcept { return distance_; }
    // Five zones.
    std::vector<::Orvo::Zone::Base*> const& zones() const noexcept { return zones_; }
    // Up to four targets; the unit marks none as the main one.
    ::Orvo::Focus::Collection const& focuses() const noexcept { return focuses_; }
    ::Orvo::Focus::Base const* focus() const noexcept { return nullptr; }
    ::Orvo::Circuit::Collection const& laps() const noexcept { return laps_; }
    ::Orvo::Circuit::Collection const& autolaps() const noexcept { return autolaps_; }

private:
    // Deletes the zones, focus targets and laps built so far.
    void release() noexcept;
    void buildFocuses(File::Reply const& file);
    void buildLaps(File::Reply const& file, std::vector<unsigned int> const& positions,
                   ::Orvo::Circuit::Collection& laps);

    unsigned int index_;
    Optional<std::u16string> name_;
    DateTime start_;
    Duration duration_;
    Optional<unsigned int> hrmax_;
    ::Orvo::Consumption::Sample consumption_;
    Range<Optional<::Orvo::Heartrate::Sample>> heartrate_;
    Optional<::Orvo::Speed::Sensor> speedSensor_;
    Optional<::Orvo::Pace::Sensor> paceSensor_;
    Range<Optional<::Orvo::Speed::Sample>> speed_;
    Range<Optional<::Orvo::Pace::Sample>> pace_;
    Optional<::Orvo::Distance::Sample> distance_;
    std::vector<::Orvo::Zone::Base*> zones_;
    ::Orvo::Focus::Collection focuses_;
    ::Orvo::Circuit::Collection laps_;
    ::Orvo::Circuit::Collection autolaps_;
};

} // namespace Robin
} // namespace Orvo
