// The sport pages' values: training views, a sport profile and the list of
// them (defaults, copies that share nothing, equality down to the last
// field, the icon by identity) and the sport icon table with its pictures.
#include "corvid/settings/framework/tools.h"
#include "corvid/settings/sport/sportdata.h"
#include "corvid/settings/sport/sportlistdata.h"
#include "corvid/settings/sport/trainingview.h"
#include "corvid/ui/resources.h"

#include "liborvo/logo/monochrome.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Most of these tests take a base value, copy it, apply one small change to the copy and expect
// the two to compare unequal while the base stays as it was. The helper below supplies the filled
// view that the training view tests start from: two rows, keyed 0 and 1, each listing its own
// value among its choices. The tests that load pictures read them from Qt resource paths, so they
// call initCorvidResources() before the first QImage. The icon table is checked twice, first for
// its sizes and mark positions, then pixel by pixel.
DisplaySettings sportDataView() {
    DisplaySettings view;
    view.enabled = true;
    view.name = QStringLiteral("Training view 1");
    view.params = {TrainingViewHr, TrainingViewSpeed};
    view.paramVisible = {true, true};
    view.paramChoices.insert(0, {TrainingViewEmpty, TrainingViewHr});
    view.paramChoices.insert(1, {TrainingViewSpeed, TrainingViewDistance});
    return view;
}

} // namespace

TEST(TrainingViewValues, ViewsDifferInAnyOfTheirSixFields) {
    // A default view is off but may be switched on. The base used further down is enabled, so
    // setting enabled to false there is a real change.
    const DisplaySettings plain;
    EXPECT_FALSE(plain.enabled);
    EXPECT_TRUE(plain.enabledSwitchable);
    EXPECT_TRUE(plain.name.isEmpty() && plain.params.isEmpty() && plain.paramChoices.isEmpty() &&
                plain.paramVisible.isEmpty());

    const DisplaySettings base = sportDataView();
    // Seven changes cover the six fields because paramChoices gets two: a longer list under an
    // existing key, and a new key 2 with an empty list. The second one fails if equality looks
    // only at the choices and not at which rows have an entry.
    const std::vector<std::pair<std::string, std::function<void(DisplaySettings&)>>> changes = {
        {"enabled", [](DisplaySettings& v) { v.enabled = false; }},
        {"switchable", [](DisplaySettings& v) { v.enabledSwitchable = false; }},
        {"name", [](DisplaySettings& v) { v.name = QStringLiteral("Training view 2"); }},
        {"a row's value", [](DisplaySettings& v) { v.params[1] = TrainingViewDistance; }},
        {"one row's choices", [](DisplaySettings& v) { v.paramChoices[1].append(TrainingViewTrip); }},
        {"a choice under another row", [](DisplaySettings& v) { v.paramChoices.insert(2, {}); }},
        {"a row hidden", [](DisplaySettings& v) { v.paramVisible[0] = false; }},
    };
    for (const auto& change : changes) {
        // A fresh copy for each change keeps the changes from adding up, so a failure points at
        // the one field named in the message.
        DisplaySettings changed = base;
        EXPECT_TRUE(changed == base);
        change.second(changed);
        EXPECT_TRUE(changed != base) << change.first;
    }
}

TEST(TrainingViewValues, TheViewsOfASportCopyWhole) {
    DisplaySettingsData data;
    EXPECT_FALSE(data.showNumbers);
    // The second view is a default one, so the copy has to carry both a filled and an empty entry.
    data.views = {sportDataView(), DisplaySettings()};
    data.paramTypes = {0, 1, 2};
    DisplaySettingsData copy(data);
    EXPECT_TRUE(copy == data);
    copy.showNumbers = true;
    EXPECT_TRUE(copy != data);
    // Assigning from data again undoes the previous change. Without it the next inequality would
    // already hold because of showNumbers and prove nothing about the views.
    copy = data;
    EXPECT_TRUE(copy == data);
    // This writes through two nested lists of the copy. The source must still read TrainingViewHr
    // in that place, which shows that the write did not reach shared data.
    copy.views[0].params[0] = TrainingViewHrAvg;
    EXPECT_TRUE(copy != data);
    EXPECT_EQ(data.views[0].params[0], TrainingViewHr);
    copy = data;
    copy.paramTypes.append(3);
    EXPECT_TRUE(copy != data);
}

TEST(TrainingViewValues, EachValueHasTheEditorsText) {
    // A sample of the values, not the full range. It takes in the edges: 33 is the last value with
    // a text here, while 0, 34 and -1 must all give an empty string.
    const std::vector<std::pair<int, const char*>> texts = {
        {0, ""}, {1, "Stopwatch"}, {5, "Timing view"}, {12, "Calories/hour"}, {13, "Sport zones"},
        {19, "Lap distance"}, {23, "Arrival"}, {30, "Power Max"}, {33, "Max pace"}, {34, ""}, {-1, ""}};
    for (const auto& text : texts)
        EXPECT_EQ(trainingViewParamText(text.first), QString::fromLatin1(text.second)) << text.first;
}

TEST(SportProfileValue, ADefaultValueHoldsTheTablesDefaults) {
    const SportData sport;
    EXPECT_EQ(sport.name, QStringLiteral("Default Sport Name"));
    EXPECT_EQ(sport.reminderName, QStringLiteral("Default Reminder Name"));
    EXPECT_EQ(sport.type, 1);
    EXPECT_EQ(sport.equipment, 2);
    EXPECT_EQ(sport.hrState, 2);
    EXPECT_EQ(sport.gpsState, 2);
    EXPECT_EQ(sport.strideState, 2);
    EXPECT_EQ(sport.reminderKind, 2);
    EXPECT_EQ(sport.index, -1);
    // Both indexes start at -1, which no list position can have, so a new profile cannot be
    // mistaken for entry 0.
    EXPECT_EQ(sport.iconIndex, -1);
    EXPECT_TRUE(sport.icon.isNull());
    EXPECT_EQ(sport.unitSystem, 0);
    // One expectation covers four flags: it fails as soon as one of them is true, without telling
    // which.
    EXPECT_FALSE(sport.preset || sport.deleted || sport.reminderOn || sport.volumeSupported);
    // These compare doubles exactly, so a default such as 0.1 has to be stored as a double;
    // passing through a float would change its value.
    EXPECT_EQ(sport.reminderCalories, 100.0);
    EXPECT_EQ(sport.reminderCaloriesMin, 0.1);
    EXPECT_EQ(sport.reminderCaloriesMax, 238.0);
    EXPECT_EQ(sport.reminderDistance, 1.0);
    EXPECT_EQ(sport.reminderDistanceMin, 0.1);
    EXPECT_EQ(sport.reminderDistanceMax, 999.0);
    EXPECT_EQ(sport.reminderDuration, 3600.0);
    EXPECT_EQ(sport.reminderDurationMin, 1.0);
    EXPECT_EQ(sport.reminderDurationMax, 86399.0);
    EXPECT_TRUE(sport.displaySettings == DisplaySettingsData());
    EXPECT_EQ(sport.parent(), nullptr);
}

TEST(SportProfileValue, EveryFieldTakesPartInEqualityAndCopies) {
    initCorvidResources();
    SportData base;
    base.icon = QImage(QStringLiteral(":/res/sport_golf.png"));
    // Each row must set a value that differs from what base holds, or the inequality below fails.
    // A field added to SportData needs a row here, since nothing in the test notices a missing
    // one. The icon row loads the same file as base again: the pixels match, but it is a
    // separately loaded image and must count as a change.
    const std::vector<std::pair<std::string, std::function<void(SportData&)>>> changes = {
        {"allowedTypes", [](SportData& s) { s.allowedTypes << 2; }},
        {"allowedSpeedUnits", [](SportData& s) { s.allowedSpeedUnits << 1; }},
        {"allowedPulseTap", [](SportData& s) { s.allowedPulseTap << 1; }},
        {"allowedCharacters", [](SportData& s) { s.allowedCharacters << QChar('A'); }},
        {"allowedEquipment", [](SportData& s) { s.allowedEquipment << 1; }},
        {"allowedReminderKinds", [](SportData& s) { s.allowedReminderKinds << 1; }},
        {"preset", [](SportData& s) { s.preset = true; }},
        {"name", [](SportData& s) { s.name = QStringLiteral("Golf"); }},
        {"nameMinLength", [](SportData& s) { s.nameMinLength = 1; }},
        {"nameMaxLength", [](SportData& s) { s.nameMaxLength = 14; }},
        {"reminderNameMinLength", [](SportData& s) { s.reminderNameMinLength = 1; }},
        {"reminderNameMaxLength", [](SportData& s) { s.reminderNameMaxLength = 10; }},
        {"type", [](SportData& s) { s.type = 3; }},
        {"iconIndex", [](SportData& s) { s.iconIndex = 19; }},
        {"speedUnit", [](SportData& s) { s.speedUnit = 1; }},
        {"volume", [](SportData& s) { s.volume = 3; }},
        {"volumeMin", [](SportData& s) { s.volumeMin = 1; }},
        {"volumeMax", [](SportData& s) { s.volumeMax = 3; }},
        {"pulseTap", [](SportData& s) { s.pulseTap = 4; }},
        {"equipment", [](SportData& s) { s.equipment = 0; }},
        {"paceLockSupported", [](SportData& s) { s.paceLockSupported = true; }},
        {"paceLockEnabled", [](SportData& s) { s.paceLockEnabled = true; }},
        {"paceLockKmh", [](SportData& s) { s.paceLockKmh.upper = 20.0; }},
        {"paceLockMph", [](SportData& s) { s.paceLockMph.usable = true; }},
        {"deleted", [](SportData& s) { s.deleted = true; }},
        {"autolapEnabled", [](SportData& s) { s.autolapEnabled = true; }},
        {"autolapKm", [](SportData& s) { s.autolapKm = 2.0; }},
        {"autolapMiles", [](SportData& s) { s.autolapMiles = 1.2; }},
        {"autolapSupported", [](SportData& s) { s.autolapSupported = true; }},
        {"autolapMinKm", [](SportData& s) { s.autolapMinKm = 0.1; }},
        {"autolapMinMiles", [](SportData& s) { s.autolapMinMiles = 0.1; }},
        {"autolapMaxKm", [](SportData& s) { s.autolapMaxKm = 99.0; }},
        {"autolapMaxMiles", [](SportData& s) { s.autolapMaxMiles = 62.0; }},
        {"hideSportSelection", [](SportData& s) { s.hideSportSelection = true; }},
        {"icon", [](SportData& s) { s.icon = QImage(QStringLiteral(":/res/sport_golf.png")); }},
        {"unitSystem", [](SportData& s) { s.unitSystem = 1; }},
        {"allowedGpsStates", [](SportData& s) { s.allowedGpsStates << 0; }},
        {"allowedHrStates", [](SportData& s) { s.allowedHrStates << 0; }},
        {"allowedStrideStates", [](SportData& s) { s.allowedStrideStates << 0; }},
        {"hrState", [](SportData& s) { s.hrState = 1; }},
        {"gpsState", [](SportData& s) { s.gpsState = 1; }},
        {"strideState", [](SportData& s) { s.strideState = 0; }},
        {"calibration", [](SportData& s) { s.calibration = 1.1; }},
        {"calibrationMin", [](SportData& s) { s.calibrationMin = 0.5; }},
        {"calibrationMax", [](SportData& s) { s.calibrationMax = 1.5; }},
        {"hrSupported", [](SportData& s) { s.hrSupported = true; }},
        {"gpsSupported", [](SportData& s) { s.gpsSupported = true; }},
        {"strideSupported", [](SportData& s) { s.strideSupported = true; }},
        {"pulseTapSupported", [](SportData& s) { s.pulseTapSupported = true; }},
        {"calibrationSupported", [](SportData& s) { s.calibrationSupported = true; }},
        {"typeSupported", [](SportData& s) { s.typeSupported = true; }},
        {"speedUnitSupported", [](SportData& s) { s.speedUnitSupported = true; }},
        {"volumeSupported", [](SportData& s) { s.volumeSupported = true; }},
        {"hrPaired", [](SportData& s) { s.hrPaired = true; }},
        {"gpsPaired", [](SportData& s) { s.gpsPaired = true; }},
        {"stridePaired", [](SportData& s) { s.stridePaired = true; }},
        {"reminderOn", [](SportData& s) { s.reminderOn = true; }},
        {"reminderName", [](SportData& s) { s.reminderName = QStringLiteral("Drink"); }},
        {"reminderCalories", [](SportData& s) { s.reminderCalories = 200.0; }},
        {"reminderCaloriesMin", [](SportData& s) { s.reminderCaloriesMin = 1.0; }},
        {"reminderCaloriesMax", [](SportData& s) { s.reminderCaloriesMax = 999.0; }},
        {"reminderDistance", [](SportData& s) { s.reminderDistance = 5.0; }},
        {"reminderDistanceMin", [](SportData& s) { s.reminderDistanceMin = 0.2; }},
        {"reminderDistanceMax", [](SportData& s) { s.reminderDistanceMax = 500.0; }},
        {"reminderDuration", [](SportData& s) { s.reminderDuration = 60.0; }},
        {"reminderDurationMin", [](SportData& s) { s.reminderDurationMin = 2.0; }},
        {"reminderDurationMax", [](SportData& s) { s.reminderDurationMax = 3600.0; }},
        {"reminderKind", [](SportData& s) { s.reminderKind = 1; }},
        {"index", [](SportData& s) { s.index = 0; }},
        {"displaySettings", [](SportData& s) { s.displaySettings.showNumbers = true; }},
    };
    for (const auto& change : changes) {
        SportData changed(base);
        EXPECT_TRUE(changed == base) << change.first;
        change.second(changed);
        EXPECT_TRUE(changed != base) << change.first;
        // A change of a copy never reaches the value it came from.
        EXPECT_TRUE(SportData(base) == base) << change.first;
        // The target starts from defaults, so a field that assignment forgets keeps its default.
        // For the volume row, assigned would still hold the default where changed holds 3, and the
        // comparison would fail.
        SportData assigned;
        assigned = changed;
        EXPECT_TRUE(assigned == changed) << change.first;
    }
}

TEST(SportProfileValue, IconsCountAsEqualOnlyToThemselvesAndTheirCopies) {
    initCorvidResources();
    SportData a;
    SportData b;
    a.icon = QImage(QStringLiteral(":/res/sport_running.png"));
    b.icon = QImage(QStringLiteral(":/res/sport_running.png"));
    // Checked first because two images that failed to load would also compare equal, and the test
    // would then say nothing about real pictures.
    ASSERT_FALSE(a.icon.isNull());
    // QImage compares contents, so this rules out a pixel difference as the reason why the two
    // profiles are unequal on the next line.
    ASSERT_EQ(a.icon, b.icon); // the same picture
    EXPECT_TRUE(a != b);
    // Copying a QImage shares its data and keeps its cache key, so a copied profile stays equal
    // although a second load of the same file does not.
    const SportData copy(a);
    EXPECT_TRUE(copy == a);

    SportData self(a);
    const SportData& alias = self;
    // The reference names the same object, so this is a self-assignment. It must leave the value
    // intact and keep the very same image, which the cache key below confirms.
    self = alias;
    EXPECT_TRUE(self == a);
    EXPECT_EQ(self.icon.cacheKey(), a.icon.cacheKey());
}

TEST(SportProfileValue, TheIconTableHasItsPicturesAtTheirWidths) {
    initCorvidResources();
    const QList<SportIconRow>& table = SportData::iconTable();
    // An assertion rather than an expectation, because the rows 0 and 45 read next, and the fixed
    // rows after the loop, exist only if the table has its full length.
    ASSERT_EQ(table.size(), 46);
    EXPECT_STREQ(table.at(0).resource, ":/res/sport_running.png");
    EXPECT_STREQ(table.at(45).resource, ":/res/sport_yoga.png");
    // Types 5 and 6 are marked on the three bike sports only.
    for (int i = 0; i < table.size(); ++i) {
        const QImage icon(QString::fromLatin1(table.at(i).resource));
        // Stops the test at a picture that does not load; a null image has width and height 0, and
        // the height check below would pass for it.
        ASSERT_FALSE(icon.isNull()) << table.at(i).resource;
        EXPECT_EQ(icon.width(), table.at(i).width) << table.at(i).resource;
        EXPECT_LE(icon.height(), 43) << table.at(i).resource;
        const bool bike = i == 1 || i == 9 || i == 24;
        // QPoint::isNull() is true when both coordinates are 0, so a mark at (0, 0) means that the
        // row has none. Rows 1, 9 and 24 must have a point in slots 3 and 4, and the other rows
        // must not.
        EXPECT_EQ(!table.at(i).marks[3].isNull(), bike) << i;
        EXPECT_EQ(!table.at(i).marks[4].isNull(), bike) << i;
    }
    EXPECT_EQ(table.at(9).marks[0], QPoint(6, 24));
    EXPECT_EQ(table.at(9).marks[4], QPoint(23, 19));
    // This row's width is also the width of the common bitmap in the next test; the two have to
    // change together.
    EXPECT_EQ(table.at(41).width, 61);
    EXPECT_EQ(table.at(41).marks[2], QPoint(44, 12));
}

// The pictures the chooser offers are what a person picks a sport by and
// what the unit is sent: each must be a drawing of its own, and two-level,
// so that the page shows exactly the bits the unit keeps.
TEST(SportProfileValue, EachIconIsADrawingOfItsOwnInTheUnitsTwoLevels) {
    initCorvidResources();
    const QList<SportIconRow>& table = SportData::iconTable();
    // The widest row's bitmap, in which the unit centres every icon.
    const QSize unit(61, 43);
    // Gets one bitmap per table row, in table order. A failed assertion ends the whole test, so
    // the comparison at the end can use the same index for a bitmap and its row.
    QList<Orvo::Logo::Monochrome> sent;
    for (const SportIconRow& row : table) {
        SCOPED_TRACE(row.resource);
        // One pixel format for all pictures, with a full alpha channel, so the checks below do not
        // depend on how each file is stored.
        const QImage icon = QImage(QString::fromLatin1(row.resource)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(row.width, 43));
        int ink = 0;
        bool first = false;
        bool last = false;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                // No half-transparent edges are allowed: a pixel is either fully clear or fully
                // opaque. The colour of clear pixels is not looked at.
                ASSERT_TRUE(pixel.alpha() == 0 || pixel.alpha() == 255) << x << "," << y;
                if (pixel.alpha() == 0)
                    continue;
                // QColor::rgb() always fills the top byte with 0xFF, so the mask drops it and
                // leaves red, green and blue, which must all be 0.
                ASSERT_EQ(pixel.rgb() & 0xFFFFFFu, 0u) << x << "," << y;
                ++ink;
                // Records whether ink touches the leftmost column, and the next line does the same
                // for the rightmost. A picture with an empty margin on either side fails.
                first = first || x == 0;
                last = last || x == icon.width() - 1;
            }
        }
        // A unit that cuts an icon to its set columns keeps the width the
        // sensor marks are placed by.
        EXPECT_TRUE(first && last);
        // More than a mark, less than a block.
        EXPECT_GE(ink, 150);
        // At most 35 percent of the area, in whole numbers. A picture 61 wide has 61 * 43 = 2623
        // pixels, so the limit is 2623 * 35 / 100 = 918. The division has to come last, as 35 /
        // 100 alone would be 0.
        EXPECT_LE(ink, icon.width() * icon.height() * 35 / 100);
        sent.append(Tools::toMonochrome(icon, unit));
    }
    // As the unit keeps them, any two differ in a good part of a figure.
    for (int i = 0; i < sent.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a bitmap with itself; 46 rows give
        // 46 * 45 / 2 = 1035 pairs.
        for (int j = i + 1; j < sent.size(); ++j) {
            int differ = 0;
            // The bounds repeat the size in unit, so both places must change together. Bitmaps of
            // one common size allow icons of different widths to be compared position by position.
            for (unsigned int y = 0; y < 43; ++y)
                for (unsigned int x = 0; x < 61; ++x)
                    differ += sent.at(i).pixel(x, y) != sent.at(j).pixel(x, y) ? 1 : 0;
            // 80 of the 2623 positions is about 3 percent. A new icon that is only a slight
            // variation of an existing one fails here, and the message names both files.
            EXPECT_GE(differ, 80) << table.at(i).resource << " and " << table.at(j).resource;
        }
    }
}

TEST(SportListValue, ListsDifferByLengthEntryOrCount) {
    SportListData list;
    EXPECT_EQ(list.presetCount, 0);
    EXPECT_EQ(list.maxCount, 0);
    SportData first;
    // Sets the first profile apart from the default second one, whose index is -1.
    first.index = 0;
    list.profiles = {first, SportData()};
    list.presetCount = 1;
    list.maxCount = 8;

    const std::vector<std::pair<std::string, std::function<void(SportListData&)>>> changes = {
        {"a longer list", [](SportListData& l) { l.profiles.append(SportData()); }},
        {"an entry", [](SportListData& l) { l.profiles[1].volume = 3; }},
        {"presetCount", [](SportListData& l) { l.presetCount = 2; }},
        {"maxCount", [](SportListData& l) { l.maxCount = 4; }},
    };
    for (const auto& change : changes) {
        SportListData copy(list);
        // Tested through the inequality operator both before and after the change, so an operator
        // that always answers true fails here.
        EXPECT_FALSE(copy != list) << change.first;
        change.second(copy);
        EXPECT_TRUE(copy != list) << change.first;
        // The change to the copy must not reach the original: it still has two profiles, and the
        // second keeps volume 0 although one change sets 3 in the copy. Later rounds copy from the
        // same list and rely on this.
        EXPECT_EQ(list.profiles.size(), 2) << change.first;
        EXPECT_EQ(list.profiles[1].volume, 0) << change.first;
    }
}
