// The family's sport-profile messages and the shared record decoders.
#include "liborvo/finch/sport.h"

#include "liborvo/finch/generic.h"
#include "liborvo/finch/programs.h"
#include "liborvo/logo/monochrome.h"
#include "liborvo/text/con7.h"

namespace Orvo {
namespace Finch {

namespace {

// Settings byte that holds how many sports the unit keeps.
constexpr std::uint16_t FinchSportCount = 247;
// The sensor types whose marks the record places on the icon.
constexpr unsigned int FinchMarked[] = {0, 5, 6, 4, 2};
// Where the unit's own icons of sports 0 to 4 stand in the 61 columns.
constexpr unsigned int FinchPresetMargin[] = {18, 11, 11, 3, 21};

std::uint32_t FinchThousandths(float factor) {
    return static_cast<std::uint32_t>(static_cast<double>(factor) * 1000.0 + 0.5);
}

} // namespace

namespace Sport {
namespace Read {
Command::Command(std::uint8_t sport) : Marked(203, 1) {
    payload_[0] = sport;
}
Command::~Command() {}
} // namespace Read

namespace Delete {
Command::Command(std::uint8_t sport, std::uint32_t bound, std::vector<std::uint32_t> const& programs)
    : Followed(225, 1) {
    payload_[0] = sport;
    if (sport < bound) {
        followers_.push_back(new Byte::Read::Command(FinchSportCount));
        for (std::uint32_t k = sport; k < bound; ++k) {
            followers_.push_back(new Read::Command(static_cast<std::uint8_t>(k)));
            followers_.push_back(new Calibration::Read::Command(static_cast<std::uint8_t>(k)));
        }
    }
    for (std::uint32_t p : programs) {
        auto const program = static_cast<std::uint8_t>(p);
        followers_.push_back(new Program::Header::Read::Command(program));
        for (std::uint32_t j = 0; j < 4; ++j)
            followers_.push_back(new Program::Phase::Read::Command(program, j));
    }
}
Command::~Command() {}
} // namespace Delete
} // namespace Sport

namespace SportRecord {

std::u16string Name(unsigned char const* record) {
    std::u16string name = Text::Con7().decode(record, 15);
    if (name.size() > 14)
        name.resize(14);
    return name;
}

::Orvo::Sport::Type Type(unsigned char code) {
    switch (code) {
    case 0:
        return ::Orvo::Sport::Running;
    case 1:
        return ::Orvo::Sport::Cycling;
    case 2:
        return ::Orvo::Sport::Swimming;
    default:
        return ::Orvo::Sport::Misc;
    }
}

::Orvo::Sport::Equipment Equipment(unsigned char code) {
    return static_cast<::Orvo::Sport::Equipment>(code >= 1 && code <= 3 ? code : 0);
}

::Orvo::Sport::Sensor::State State(unsigned char code) {
    return code == 0   ? ::Orvo::Sport::Sensor::Off
           : code == 1 ? ::Orvo::Sport::Sensor::On
                       : ::Orvo::Sport::Sensor::Other;
}

::Orvo::Sport::Icon::Sensors Marks(unsigned char const* record, unsigned int sport,
                                   unsigned int width) {
    unsigned int const margin = sport < 5 ? FinchPresetMargin[sport] : (Icon::Width - width) >> 1;
    ::Orvo::Sport::Icon::Sensors sensors;
    for (unsigned int k : FinchMarked)
        sensors[static_cast<::Orvo::Sport::Sensor::Type>(k)] =
            Point2D<unsigned int>(record[32 + 2 * k] + margin, record[33 + 2 * k]);
    return sensors;
}

float Calibration(std::uint16_t thousandths) {
    return thousandths < 500 ? 1.0f : static_cast<float>(thousandths / 1000.0);
}

::Orvo::Distance::Sample Autolap(std::uint32_t sixteenths, float ceiling) {
    if (sixteenths < 1600)
        return ::Orvo::Distance::Sample(0.1);
    double const km = sixteenths / 16000.0;
    return ::Orvo::Distance::Sample(km > static_cast<double>(ceiling) ? 99.9 : km);
}

} // namespace SportRecord

namespace Calibration {
namespace Read {
Command::Command(std::uint8_t sport) : Marked(230, 1) {
    payload_[0] = sport;
}
Command::~Command() {}
Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, 15) {}
Reply::~Reply() {}
} // namespace Read
namespace Write {
Command::Command(std::uint8_t sport, float first, float second) : Followed(215, 5) {
    payload_[0] = sport;
    put16(1, FinchThousandths(second));
    put16(3, FinchThousandths(first));
    followers_.push_back(new Sport::Read::Command(sport));
    followers_.push_back(new Read::Command(sport));
}
Command::~Command() {}
} // namespace Write
} // namespace Calibration

namespace SportByte {
namespace Write {
Command::Command(std::uint16_t code, std::uint8_t sport, std::uint8_t value) : Followed(code, 2) {
    payload_[0] = sport;
    payload_[1] = value;
    followers_.push_back(new Sport::Read::Command(sport));
}
Command::~Command() {}
} // namespace Write
} // namespace SportByte

namespace Icon {
namespace Read {
Command::Command(std::uint8_t sport) : Marked(212, 1) {
    payload_[0] = sport;
}
Command::~Command() {}

Reply::Reply(::Orvo::Petrel::Command const& command) : ::Orvo::Finch::Reply(command, Length) {}
Reply::~Reply() {}

std::vector<bool> Reply::bitmap() const {
    int const w = payload_[0];
    int const h = payload_[1];
    int const canvas = static_cast<int>(Width);
    ::Orvo::Logo::Monochrome picture(Width, Height);
    // Signed: a width above 61 gives a negative margin, whose first pixel
    // leaves the picture before any byte past row 0 is read. Up to 61
    // columns a row is at most 8 bytes, so 43 rows stay within the reply.
    int const left = (canvas - w) / 2;
    int const right = canvas - w - left;
    int const row = (w + 7) / 8;
    for (int r = 0; r < static_cast<int>(Height); ++r) {
        // A height other than 43 puts some stored row off the picture.
        auto const y = static_cast<unsigned int>(h - 1 - r);
        for (int x = 0; x < left; ++x)
            picture.pixel(static_cast<unsigned int>(x), y, false);
        for (int b = 0; b < row; ++b) {
            unsigned char const byte = payload_[static_cast<std::size_t>(2 + r * row + b)];
            for (int k = 0; k < 8 && b * 8 + k < w; ++k)
                picture.pixel(static_cast<unsigned int>(left + b * 8 + k), y,
                              ((byte >> (7 - k)) & 1) != 0);
        }
        for (int j = 0; j < right; ++j)
            picture.pixel(static_cast<unsigned int>(canvas - 1 - j), y, false);
    }
    return picture.pixels();
}
} // namespace Read
} // namespace Icon

} // namespace Finch
} // namespace Orvo
