// The Plover and Avocet exercise parts against the simulator's Plover
// emulator, with files from the simulator's writers: the unit information
// read at every listing, the header scan when the state value has changed,
// the chunks of a whole file, decoding with each model's decoder and the
// refusal of exercises that are not the monitor's.
#include "liborvo/plover/tests/mounted.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/avocetfile.h"
#include "tools/orvod-sim/egretfile.h"

#include <functional>
#include <utility>

namespace ef = orvodsim::egretfile;
namespace af = orvodsim::avocetfile;

namespace {

struct PloverRead {
    unsigned file;
    std::uint32_t offset;
    std::uint32_t length;
    bool operator==(PloverRead const& o) const {
        return file == o.file && offset == o.offset && length == o.length;
    }
};

std::ostream& operator<<(std::ostream& out, PloverRead const& r) {
    return out << "{" << r.file << ", " << r.offset << ", " << r.length << "}";
}

using Reads = std::vector<PloverRead>;

// A Plover file of `size` bytes (at least its header) that starts at `hour`.
orvodsim::Bytes PloverFile(int hour, std::size_t size = ef::HeaderSize) {
    ef::Header h;
    h.start = {2022, 3, 4, hour, 15, 0};
    h.duration.minutes = 20;
    orvodsim::Bytes file = ef::write(h);
    file.resize(size, 0x5A);
    return file;
}

orvodsim::Bytes AvocetFile(int hour) {
    af::Header h;
    h.start = {2022, 3, 4, hour, 15, 0};
    h.duration.minutes = 20;
    return af::write(h);
}

std::vector<orvodsim::Bytes> PloverFiles(std::vector<int> const& hours) {
    std::vector<orvodsim::Bytes> files;
    for (int hour : hours)
        files.push_back(PloverFile(hour));
    return files;
}

// The start hour of each slot; -1 for an empty one.
std::vector<int> PloverHours(std::vector<O::Exercise::Abstract*> const& slots) {
    std::vector<int> hours;
    for (O::Exercise::Abstract const* e : slots)
        hours.push_back(e ? e->start().hour() : -1);
    return hours;
}

class PloverExercises : public PloverMounted {
protected:
    // The File reads the unit was asked for since its log was cleared.
    Reads FileReads() const {
        Reads reads;
        for (orvodsim::Logged const& l : unit->log())
            if (l.code == 179 && l.payload.size() == 7)
                reads.push_back({l.payload[0],
                                 static_cast<std::uint32_t>(l.payload[1] | l.payload[2] << 8 |
                                                            l.payload[3] << 16 | l.payload[4] << 24),
                                 static_cast<std::uint32_t>(l.payload[5] | l.payload[6] << 8)});
        return reads;
    }
    // Header reads of `length` bytes for each file in turn.
    static Reads Headers(std::vector<unsigned> const& files, std::uint32_t length = 388) {
        Reads reads;
        for (unsigned file : files)
            reads.push_back({file, 0, length});
        return reads;
    }
    // Lists, and gives the codes of the exchanges that took.
    std::vector<O::Exercise::Abstract*> List(O::Exercise::Monitor& monitor) {
        unit->clearLog();
        return monitor.exercises();
    }
    std::vector<std::uint16_t> Codes() const {
        std::vector<std::uint16_t> codes;
        for (orvodsim::Logged const& l : unit->log())
            codes.push_back(l.code);
        return codes;
    }
};

template <typename Call>
void ExpectForeign(Call const& call) {
    try {
        call();
        ADD_FAILURE() << "an exercise of another list was taken";
    } catch (O::Exception::Argument<O::Exercise::Abstract&> const& refused) {
        EXPECT_EQ(refused.position(), 0u);
    }
}

} // namespace

TEST_F(PloverExercises, TheFirstListingReadsEveryHeaderInOneRequestAndTheNextOnlyTheCount) {
    // The unit held three files when it was mounted and holds two now.
    unit->setFiles({PloverFile(8), PloverFile(9)});
    O::Plover::Monitor& p = plover(3);
    std::vector<O::Exercise::Abstract*> const listed = List(p);
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{0, 179, 179}));
    EXPECT_EQ(FileReads(), Headers({0, 1}));
    ASSERT_EQ(PloverHours(listed), (std::vector<int>{8, 9}));
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_NE(dynamic_cast<O::Egret::Exercise::Sub*>(listed[i]), nullptr);
        EXPECT_EQ(listed[i]->index(), i);
    }
    // The same state value: nothing is compared; the count is asked again.
    EXPECT_EQ(List(p), listed);
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{0}));
}

TEST_F(PloverExercises, TheAvocetReadsItsLongerHeadersIntoItsOwnRecords) {
    unit = std::make_shared<PloverDevice>(af::HeaderSize);
    unit->setFiles({AvocetFile(7), AvocetFile(8)});
    O::Avocet::Monitor& a = avocet(2);
    std::vector<O::Exercise::Abstract*> const listed = List(a);
    EXPECT_EQ(FileReads(), Headers({0, 1}, 398));
    ASSERT_EQ(PloverHours(listed), (std::vector<int>{7, 8}));
    for (O::Exercise::Abstract* e : listed)
        EXPECT_NE(dynamic_cast<O::Avocet::Exercise::Sub*>(e), nullptr);
    // A scan reads them alike.
    Restate(a, 2);
    List(a);
    EXPECT_EQ(FileReads(), Headers({0, 1}, 398));
}

TEST_F(PloverExercises, ANewStateValueScansEveryFileAndReadsAgainOnlyWhatChanged) {
    struct Case {
        char const* what;
        std::vector<int> before;
        // What the wearer did between the listings.
        std::function<void(PloverDevice&)> change;
        bool restated;
        Reads reads;
        std::vector<int> after;
        // The slots whose record is the one listed before.
        std::vector<bool> kept;
    } const cases[] = {
        {"a file recorded", {8, 9},
         [](PloverDevice& u) { u.addFile(PloverFile(10)); }, true,
         Headers({0, 1, 2, 2}), {8, 9, 10}, {true, true}},
        {"two files replaced", {8, 9, 10},
         [](PloverDevice& u) {
             u.replaceFile(0, PloverFile(11));
             u.replaceFile(2, PloverFile(12));
         },
         true, Headers({0, 1, 2, 0, 2}), {11, 9, 12}, {false, true, false}},
        {"the first file deleted", {8, 9, 10},
         [](PloverDevice& u) { u.deleteFile(0); }, true,
         Headers({0, 1, 0, 1}), {9, 10}, {false, false}},
        {"the last file deleted", {8, 9, 10},
         [](PloverDevice& u) { u.deleteFile(2); }, true,
         Headers({0, 1}), {8, 9}, {true, true}},
        {"deleted and recorded, the count unchanged", {8, 9},
         [](PloverDevice& u) {
             u.deleteFile(0);
             u.addFile(PloverFile(10));
         },
         true, Headers({0, 1, 0, 1}), {9, 10}, {false, false}},
        // Without a new state value nothing is compared: only the new slot
        // is read, and a replaced file goes unnoticed.
        {"recorded, the state unchanged", {8, 9},
         [](PloverDevice& u) { u.addFile(PloverFile(10)); }, false,
         Headers({2}), {8, 9, 10}, {true, true}},
        {"replaced, the state unchanged", {8, 9},
         [](PloverDevice& u) { u.replaceFile(0, PloverFile(11)); }, false,
         {}, {8, 9}, {true, true}},
    };
    std::uint64_t state = 1;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        unit->setFiles(PloverFiles(c.before));
        O::Plover::Monitor& p = plover(static_cast<std::uint8_t>(c.before.size()));
        Restate(p, state); // each unit starts where the last one ended
        std::vector<O::Exercise::Abstract*> const before = List(p);
        ASSERT_EQ(PloverHours(before), c.before);
        c.change(*unit);
        if (c.restated)
            Restate(p, ++state);
        std::vector<O::Exercise::Abstract*> const after = List(p);
        EXPECT_EQ(Codes().front(), 0u);
        EXPECT_EQ(FileReads(), c.reads);
        EXPECT_EQ(PloverHours(after), c.after);
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(after[i] == before[i], c.kept[i]) << "slot " << i;
        // A record that left the list still answers a caller who held it.
        for (O::Exercise::Abstract const* e : before)
            EXPECT_EQ(e->start().year(), 2022);
        // The next listing with this state value reads no header.
        List(p);
        EXPECT_TRUE(FileReads().empty());
    }
}

TEST_F(PloverExercises, AFailedUnitInformationReadIsAConnectionExceptionAndKeepsTheSlots) {
    unit->setFiles(PloverFiles({8, 9}));
    O::Plover::Monitor& p = plover(2);
    std::vector<O::Exercise::Abstract*> const listed = List(p);
    Restate(p, 2);
    // Cancelled by the link (the reply names another unit), then refused
    // by the unit.
    sim.inject({orvodsim::Fault::Kind::WrongSession});
    EXPECT_THROW(List(p), O::Connection::Exception);
    unit->failCode(0);
    EXPECT_THROW(List(p), O::Connection::Exception);
    unit->failCode(0, false);
    // The stamp stayed, so the scan is still due; nothing changed.
    EXPECT_EQ(List(p), listed);
    EXPECT_EQ(FileReads(), Headers({0, 1}));
}

TEST_F(PloverExercises, AFailedHeaderReadKeepsTheRecordsBuiltAndLeavesItsSlotEmpty) {
    unit->setFiles(PloverFiles({8, 9, 10}));
    unit->failHeaderRead(2);
    O::Plover::Monitor& p = plover(3);
    EXPECT_THROW(List(p), O::Connection::Exception);
    std::vector<O::Exercise::Abstract*> const again = List(p);
    EXPECT_EQ(FileReads(), Headers({1, 2}));
    EXPECT_EQ(PloverHours(again), (std::vector<int>{8, 9, 10}));
}

TEST_F(PloverExercises, AWholeFileComesInChunksOf446Bytes) {
    struct Case {
        std::size_t size;
        Reads chunks;
    } const cases[] = {
        {446, {{0, 0, 446}}},
        {447, {{1, 0, 446}, {1, 446, 1}}},
        {892, {{2, 0, 446}, {2, 446, 446}}},
    };
    std::vector<orvodsim::Bytes> files;
    for (Case const& c : cases)
        files.push_back(PloverFile(8, c.size));
    unit->setFiles(files);
    O::Plover::Monitor& p = plover(3);
    std::vector<O::Exercise::Abstract*> const listed = List(p);
    for (unsigned i = 0; i < 3; ++i) {
        unit->clearLog();
        std::vector<unsigned char> bytes{0xEE};
        p.download(*listed[i], bytes);
        EXPECT_EQ(FileReads(), cases[i].chunks) << cases[i].size;
        ASSERT_EQ(bytes.size(), files[i].size() + 1);
        EXPECT_TRUE(std::equal(files[i].begin(), files[i].end(), bytes.begin() + 1));
    }
}

TEST_F(PloverExercises, EachModelDecodesWithItsOwnDecoderOnce) {
    unit->setFiles({ef::example(ef::Model::Plover, 30, true, 10)});
    O::Plover::Monitor& p = plover(1);
    O::Exercise::Abstract& ride = *List(p).at(0);
    O::Heartrate::Monitor& ploverRates = p;
    EXPECT_FALSE(ploverRates.samples(ride).empty());
    O::Location::Recorder& track = p;
    EXPECT_FALSE(track.samples(ride).empty());
    unit->clearLog();
    O::Circuit::Timer& ploverLaps = p;
    EXPECT_FALSE(ploverLaps.laps(ride).empty());
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{0})) << "downloaded twice";

    unit = std::make_shared<PloverDevice>(af::HeaderSize);
    unit->setFiles({af::example(30, 2)});
    O::Avocet::Monitor& a = avocet(1);
    O::Exercise::Abstract& climb = *List(a).at(0);
    O::Heartrate::Monitor& avocetRates = a;
    EXPECT_EQ(avocetRates.samples(climb).size(), 30u);
    O::Circuit::Timer& avocetLaps = a;
    EXPECT_EQ(avocetLaps.laps(climb).size(), 2u);
    EXPECT_EQ(unit->count(178), 1u);
    avocetRates.samples(climb);
    EXPECT_EQ(unit->count(178), 1u) << "downloaded twice";

    // Neither takes the other's exercise, nor one of no list.
    ExpectForeign([&] { avocetRates.heartrate(ride); });
    ExpectForeign([&] { ploverRates.samples(climb); });
    O::Egret::Exercise::Sub const loose(PloverFile(8), 0);
    ExpectForeign([&] { ploverRates.heartrate(loose); });
}
