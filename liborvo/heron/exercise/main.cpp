// The multisport exercise of a Heron file, from its main header.
#include "liborvo/heron/exercise/main.h"

#include "liborvo/gannet/monitor.h"
#include "liborvo/heron/exercise/bytes.h"
#include "liborvo/heron/exercise/download.h"
#include "liborvo/system/error.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/heron/exercise/zone.h"

namespace Orvo {
namespace Heron {
namespace Exercise {

namespace {

// Header byte 50, bit 0x04, gates the heart-rate range, the calories and their percentage; when it
// is clear they keep their default values.
bool Summary(Bytes const& h) { return (h.u8(50) & 0x04) != 0; }

Range<Optional<Heartrate::Sample>> HeartrateSummary(std::vector<unsigned char> const& header) {
    Bytes const h(header);
    if (!Summary(h))
        return Range<Optional<Heartrate::Sample>>();
    unsigned char const maximum = h.u8(39);
    // The bytes go in as 12, 10, 14 because Range takes its parts by position; sorting them by
    // offset would swap two figures.
    return Range<Optional<Heartrate::Sample>>(Percented(maximum, h.u8(12)),
                                              Percented(maximum, h.u8(10)),
                                              Percented(maximum, h.u8(14)));
}

} // namespace

// Byte 66 sizes the list: a 3 gives three null entries, and null marks a sport that is not built
// yet.
Main::Main(Gannet::Monitor* monitor, std::vector<unsigned char> const& header, unsigned int file)
    : sports_(Bytes(header).u8(66), nullptr), start_(), duration_(), file_(file),
      monitor_(monitor), consumption_(), consumptionFraction_(0.0f), distance_(Distance::Sample()),
      zones_(), heartrate_(HeartrateSummary(header)), birthday_(Date()), gender_(Male),
      weight_(Weight::Sample()), height_(Height::Sample()),
      hrsit_(static_cast<unsigned char>(0)), hrmax_(static_cast<unsigned char>(0)),
      vo2max_(static_cast<unsigned char>(0)) {
    try {
        Bytes const h(header);
        h.require(0, FirstRecord);
        auto const bcd = [&](unsigned int offset) { return static_cast<unsigned char>(h.bcd(offset)); };
        // The year byte counts from 1920, so 85 gives 2005. Date bytes are read plainly, while
        // those of the time go through bcd.
        start_ = DateTime(Date(1920 + h.u8(37), h.u8(36), h.u8(35)), Time(bcd(34), bcd(33), bcd(32)));
        duration_ = h.clock(28);
        unsigned char const maximum = h.u8(39);
        hrmax_ = maximum;
        UserValues const user(h);
        user.store(birthday_, gender_, weight_, height_, hrsit_, vo2max_);
        if (Summary(h)) {
            consumption_.calories(h.u16(8) * 1000u);
            consumptionFraction_ = h.u8(48) / 100.0f;
        }
        distance_ = Distance::Sample(h.u32(4) / 16000.0);
        // Neighbouring zones share a border: zone 0 takes bytes 16 and 18, zone 4 takes 24 and 26,
        // so six borders serve five zones.
        for (unsigned int k = 0; k < 5; ++k)
            zones_.push_back(new Zone(h.total(51 + 3 * k),
                                      Limit<Heartrate::Sample>(Percented(maximum, h.u8(16 + 2 * k)),
                                                               Percented(maximum, h.u8(18 + 2 * k)))));
        figures(hrmax_, hrsit_, vo2max_);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so zones made so far
        // must be deleted here.
        release();
        throw;
    }
}

Main::~Main() { release(); }

std::vector<unsigned char> const& Main::identifier() const {
    // Allocated once and not deleted, so the returned reference stays valid even while other
    // statics are being destroyed.
    static std::vector<unsigned char> const* const none = new std::vector<unsigned char>();
    return *none;
}

Optional<std::u16string> const& Main::name() const {
    static Optional<std::u16string> const* const multisport =
        new Optional<std::u16string>(std::u16string(u"Multisport"));
    return *multisport;
}

std::vector<::Orvo::Exercise::Abstract*> const& Main::sports() {
    // Looking at the first entry is enough, because build fills either every entry or none.
    if (sports_.empty() || sports_.front() || !monitor_)
        return sports_;
    std::vector<unsigned char> file;
    Download(*monitor_, file_, file);
    // The file came in the download's replies: a file that does not decode
    // fails them (Gannet::Decoded).
    ::Orvo::Gannet::Decoded([&] { build(file, ::Orvo::Monitor::Info(monitor_->info())); });
    return sports_;
}

void Main::build(std::vector<unsigned char> const& file, ::Orvo::Monitor::Info const& info) {
    // Sports already built are kept, so pointers handed out earlier stay valid.
    for (::Orvo::Exercise::Abstract* sport : sports_)
        if (sport)
            return;
    try {
        for (unsigned int i = 0; i < sports_.size(); ++i) {
            Sub* sub = new Sub(file, file_, i, this);
            // Stored before parsing, so that the catch below also deletes the sport whose parsing
            // threw.
            sports_[i] = sub;
            sub->parseMultisport(file, info, i);
        }
    } catch (...) {
        // Entries are nulled but not removed: the list keeps its length, and sports() sees a null
        // front and downloads again.
        for (::Orvo::Exercise::Abstract*& sport : sports_) {
            delete sport;
            sport = nullptr;
        }
        throw;
    }
}

void Main::releaseDecodedData() noexcept {
    for (::Orvo::Exercise::Abstract* sport : sports_)
        if (sport)
            sport->releaseDecodedData();
}

void Main::release() noexcept {
    for (::Orvo::Exercise::Abstract* sport : sports_)
        delete sport;
    // Cleared after the deletes so that no dangling pointer stays behind.
    sports_.clear();
    for (::Orvo::Zone::Base* zone : zones_)
        delete zone;
    zones_.clear();
}

} // namespace Exercise
} // namespace Heron
} // namespace Orvo
