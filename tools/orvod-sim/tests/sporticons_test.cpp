// The preset sports' icons of the emulated units: each is the program's
// pictogram of its sport, in the record the unit keeps (as read with the
// icon read 212): width cut to the ink, 43 rows from the bottom row up, most
// significant bit leftmost, zeros after the rows.
#include "tools/orvod-sim/egret.h"
#include "tools/orvod-sim/heron.h"
#include "tools/orvod-sim/pictograms.h"
#include "tools/orvod-sim/plover.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvodsim;

namespace {

// An icon record read back into rows of pixels, row 0 at the top.
struct IconPicture {
    unsigned width = 0, height = 0;
    std::vector<std::vector<bool>> rows;
    bool tail = false; // whether any bit beyond the rows or the width is set
};

IconPicture iconPictureOf(Bytes const& record) {
    IconPicture picture;
    picture.width = record.at(0);
    picture.height = record.at(1);
    unsigned const row = (picture.width + 7) / 8;
    picture.rows.assign(picture.height, std::vector<bool>(picture.width, false));
    std::size_t const end = 2 + static_cast<std::size_t>(row) * picture.height;
    for (unsigned r = 0; r < picture.height; ++r)
        for (unsigned bit = 0; bit < 8 * row; ++bit) {
            bool const set = ((record.at(2 + r * row + bit / 8) >> (7 - bit % 8)) & 1) != 0;
            if (bit < picture.width)
                picture.rows[picture.height - 1 - r][bit] = set;
            else if (set)
                picture.tail = true;
        }
    for (std::size_t at = end; at < record.size(); ++at)
        picture.tail = picture.tail || record[at] != 0;
    return picture;
}

// How many rows of the picture hold ink.
unsigned inkedRows(IconPicture const& picture) {
    unsigned count = 0;
    for (std::vector<bool> const& row : picture.rows)
        for (bool pixel : row)
            if (pixel) {
                ++count;
                break;
            }
    return count;
}

constexpr std::uint16_t kIconRead = 212;

struct UnitCase {
    char const* unit;
    std::function<std::optional<Bytes>(std::uint8_t)> readIcon;
    std::vector<std::string> pictograms; // per preset sport
};

} // namespace

TEST(SportPictograms, AreTheProgramsIconsAtTheirUnitWidths) {
    // The widths the icon chooser gives them on the unit.
    struct Case {
        char const* name;
        unsigned width;
    } const cases[] = {{"running", 25}, {"cycling", 38}, {"swimming", 54}, {"other", 18}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pictogram const& pictogram = sportPictogram(c.name);
        EXPECT_EQ(pictogram.width, c.width);
        IconPicture const picture = iconPictureOf(HeronSports::icon(pictogram));
        // A figure, not a line: ink on many rows (the swimmer, lying in the
        // water, on 20).
        EXPECT_GE(inkedRows(picture), 15u);
    }
    EXPECT_THROW(sportPictogram("curling"), std::out_of_range);
}

TEST(SportPictograms, AnIconIsCutToItsInkAndStoredFromTheBottomRowUp) {
    // An L: a column at x = 3 down all rows, the bottom row out to x = 12,
    // and a single dot at the top right (x = 12, y = 0).
    Pictogram shape{"shape", 20, {}};
    for (unsigned y = 0; y < Pictogram::Height; ++y)
        shape.rows[y] = 1u << 3;
    shape.rows[Pictogram::Height - 1] = 0x1FF8; // columns 3 to 12
    shape.rows[0] |= 1u << 12;
    Bytes const record = HeronSports::icon(shape);
    ASSERT_EQ(record.size(), HeronSports::IconSize);
    EXPECT_EQ(record[0], 10);
    EXPECT_EQ(record[1], 43);
    // Stored row 0 is the bottom row: ten set columns over two bytes.
    EXPECT_EQ(record[2], 0xFF);
    EXPECT_EQ(record[3], 0xC0);
    // The last stored row is the top row: the column and the dot.
    EXPECT_EQ(record[2 + 2 * 42], 0x80);
    EXPECT_EQ(record[3 + 2 * 42], 0x40);
    for (std::size_t at = 2 + 2 * 43; at < record.size(); ++at)
        ASSERT_EQ(record[at], 0) << at;
}

TEST(SportPictograms, EveryPresetSportOfEveryUnitShowsThePictogramOfItsSport) {
    HeronSports heron;
    EgretSports egret = EgretDevice().sports();
    EgretSports plover = PloverDevice().sports();
    EgretSports avocet = PloverDevice(398).sports();
    auto reader = [](auto& sports) {
        return [&sports](std::uint8_t sport) { return sports.respond(kIconRead, Bytes{sport}); };
    };
    UnitCase const cases[] = {
        {"Heron", reader(heron), {"running", "cycling", "cycling", "swimming", "other"}},
        {"Egret", reader(egret), {"running", "cycling", "swimming", "other"}},
        {"Plover", reader(plover), {"running", "cycling", "swimming", "other", "other"}},
        {"Avocet", reader(avocet), {"running", "cycling", "swimming", "other", "other"}},
    };
    for (UnitCase const& c : cases) {
        for (std::size_t sport = 0; sport < c.pictograms.size(); ++sport) {
            SCOPED_TRACE(std::string(c.unit) + " sport " + std::to_string(sport));
            std::optional<Bytes> const reply = c.readIcon(static_cast<std::uint8_t>(sport));
            ASSERT_TRUE(reply.has_value());
            ASSERT_EQ(reply->size(), HeronSports::IconSize);
            IconPicture const picture = iconPictureOf(*reply);
            Pictogram const& pictogram = sportPictogram(c.pictograms[sport]);
            // The program's pictures have ink in their first and last
            // columns, so the stored width is the picture's.
            ASSERT_EQ(picture.width, pictogram.width);
            ASSERT_EQ(picture.height, Pictogram::Height);
            EXPECT_FALSE(picture.tail);
            unsigned wrong = 0;
            for (unsigned y = 0; y < Pictogram::Height; ++y)
                for (unsigned x = 0; x < pictogram.width; ++x)
                    wrong += picture.rows[y][x] != pictogram.pixel(x, y) ? 1 : 0;
            EXPECT_EQ(wrong, 0u);
        }
    }
}
