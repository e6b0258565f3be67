// The Heron exercise part against the simulator's Heron and its exercise
// files: listing, the whole-file download and its chunks, the sports of a
// multisport exercise, the sample slots and the user recorder.
#include "liborvo/heron/exercise/download.h"
#include "liborvo/heron/exercise/main.h"
#include "liborvo/heron/exercise/sub.h"
#include "liborvo/heron/tests/mounted.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/heronfile.h"
#include "tools/orvod-sim/heronsamples.h"

#include <gtest/gtest.h>

namespace hf = orvodsim::heronfile;

namespace {

// One sport of `seconds` at rate 0 recording the heart rate and cadence;
// `stream` replaces its samples when given.
hf::Sport Ride(int seconds, std::uint8_t hrmax = 180) {
    // The flags and the rate go into the record and into the encoder alike; the decoder needs them
    // to match the stream. Tests that want a damaged sport change the returned copy.
    hf::Sport s;
    s.kind = 1;
    s.start = {2021, 6, 5, 7, 30, 0};
    s.duration = hf::span(seconds);
    s.hrmax = hrmax;
    // Bit 0 is the heart rate and bit 2 the cadence. Speed and distance, bit 1, stay out, so a
    // ride has no speed samples.
    s.flags = 0x05;
    s.rate = 0;
    std::vector<hf::Point> points(static_cast<std::size_t>(seconds));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // One point a second, the heart rate rising by one: the point at 9 s is 109, which a later
        // test looks up. The value wraps past 255 from 156 seconds on.
        points[i].heartrate = static_cast<std::uint8_t>(100 + i);
        points[i].cadence = 80;
    }
    s.samples = hf::encode(s.flags, s.rate, points);
    hf::Lap lap;
    // One lap covers the whole sport, so such a ride answers one lap.
    lap.split = lap.time = hf::span(seconds);
    s.laps.push_back(lap);
    return s;
}

// The default maximum heart rate, 190, differs from the 180 of Ride, so a value taken from the
// header can be told from one of the sport.
hf::Header Header(std::uint8_t hrmax = 190) {
    hf::Header h;
    h.start = {2021, 6, 5, 7, 30, 0};
    h.hrmax = hrmax;
    return h;
}

orvodsim::Bytes Single(int seconds = 10) {
    return hf::write(Header(), {Ride(seconds)});
}

// A file of `size` bytes that lists as a multisport exercise of no sports.
orvodsim::Bytes Sized(std::size_t size) {
    orvodsim::Bytes file = hf::write(Header(), {});
    // Set before the resize, since a small size may leave no byte 66 to write to.
    file[66] = 0;
    // This cuts as well as fills: size 0 leaves an empty file without a header. Files cut that
    // short serve the download tests, which never list them.
    file.resize(size, 0x5A);
    return file;
}

struct Chunk {
    std::uint32_t offset;
    std::uint32_t length;
    // Needed by EXPECT_EQ, both for single chunks and for vectors of them.
    bool operator==(Chunk const& o) const { return offset == o.offset && length == o.length; }
};

class Exercises : public Mounted {
protected:
    // The File reads of the log: file, offset and length of each.
    std::vector<Chunk> Chunks(unsigned file) const {
        std::vector<Chunk> chunks;
        // The size is tested before byte 0 is read, so a shorter payload is passed over. Offset (4
        // bytes) and length (2 bytes) come low byte first: a length of 190, 1 is 190 + 256 = 446.
        for (orvodsim::Logged const& l : unit->log())
            if (l.code == 179 && l.payload.size() == 7 && l.payload[0] == file)
                chunks.push_back(
                    {static_cast<std::uint32_t>(l.payload[1] | l.payload[2] << 8 |
                                                l.payload[3] << 16 | l.payload[4] << 24),
                     static_cast<std::uint32_t>(l.payload[5] | l.payload[6] << 8)});
        return chunks;
    }
    // The record counts of the exchanges the link sent while `call` ran.
    template <typename Call>
    std::vector<std::size_t> Sent(Call const& call) {
        // The exchanges seen so far are counted first and cut off afterwards, so the result holds
        // what `call` caused and needs no clearing of the log. The size of the result is the
        // number of exchanges, each entry its number of records.
        std::size_t const before = exchanges().size();
        call();
        std::vector<std::size_t> const all = exchanges();
        return std::vector<std::size_t>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                        all.end());
    }
    template <typename Call>
    std::size_t Exchanges(Call const& call) {
        return Sent(call).size();
    }
};

// An exercise of a class that no monitor made. It shows that an unknown type is refused and not
// cast blindly; its getters return references to its own members, so it must outlive the calls it
// is passed to.
struct Foreign : O::Exercise::Abstract {
    unsigned int index() const override { return 0; }
    std::vector<unsigned char> const& identifier() const override { return id; }
    O::Optional<std::u16string> const& name() const override { return none; }
    O::DateTime const& start() const override { return at; }
    O::Duration const& duration() const override { return span; }
    std::vector<unsigned char> id;
    O::Optional<std::u16string> none;
    O::DateTime at;
    O::Duration span;
};

template <typename Call>
void ExpectRefused(Call const& call) {
    // The refusal names the exercise argument, so an error of the connection does not pass for
    // one.
    EXPECT_THROW(call(), O::Exception::Argument<O::Exercise::Abstract&>);
}

} // namespace

TEST_F(Exercises, ListingReadsEachHeaderOnceInItsOwnExchange) {
    // One file of each kind: a single sport, two sports, and none at all.
    unit->setFiles({Single(), hf::write(Header(), {Ride(5), Ride(5)}), Sized(500)});
    O::Heron::Monitor& heron = attach();
    std::vector<O::Exercise::Abstract*> listed;
    // Three exchanges of one record: headers are not gathered into a common exchange.
    EXPECT_EQ(Sent([&] { listed = heron.exercises(); }), (std::vector<std::size_t>{1, 1, 1}));
    for (unsigned file = 0; file < 3; ++file)
        EXPECT_EQ(Chunks(file), (std::vector<Chunk>{{0, 344}})) << file;
    ASSERT_EQ(listed.size(), 3u);
    auto* single = dynamic_cast<O::Heron::Exercise::Sub*>(listed[0]);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->index(), 0u);
    // A single-sport exercise is a Sub without a Main above it and is its own parent.
    EXPECT_EQ(single->parent(), single);
    EXPECT_NE(dynamic_cast<O::Heron::Exercise::Main*>(listed[1]), nullptr);
    auto* none = dynamic_cast<O::Heron::Exercise::Main*>(listed[2]);
    ASSERT_NE(none, nullptr);

    unit->clearLog();
    // The second listing must return the very same pointers without asking the unit, so callers
    // may keep them.
    EXPECT_EQ(Exchanges([&] { EXPECT_EQ(heron.exercises(), listed); }), 0u);
    // No sports: nothing to download.
    EXPECT_TRUE(heron.sports(*none).empty());
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Exercises, AUnitWithoutFilesListsNothing) {
    O::Heron::Monitor& heron = attach(0);
    EXPECT_EQ(Exchanges([&] { EXPECT_TRUE(heron.exercises().empty()); }), 0u);
}

TEST_F(Exercises, AFailedHeaderReadKeepsWhatWasListed) {
    unit->setFiles({Single(), Single(), Single(), Single(), Single()});
    // Counted from one: the third header read, that of file 2, fails. The reads after it succeed,
    // as the second listing shows.
    unit->failHeaderRead(3);
    O::Heron::Monitor& heron = attach(5);
    EXPECT_THROW(heron.exercises(), O::Connection::Exception);
    // Files 0 and 1 stay listed: the next listing begins at the failed one.
    unit->clearLog();
    std::vector<O::Exercise::Abstract*> const again = heron.exercises();
    EXPECT_EQ(Chunks(0), std::vector<Chunk>());
    EXPECT_EQ(Chunks(1), std::vector<Chunk>());
    for (unsigned file = 2; file < 5; ++file)
        EXPECT_EQ(Chunks(file), (std::vector<Chunk>{{0, 344}})) << file;
    // A failed read must not leave an empty place in the list.
    for (O::Exercise::Abstract* e : again)
        EXPECT_NE(e, nullptr);
}

TEST_F(Exercises, AWholeFileComesInTwoExchanges) {
    // 446 bytes is the largest chunk: 447 spills one byte, 892 fills two chunks exactly without an
    // empty third. An empty file still gets one read, of length 0.
    struct Case {
        std::size_t size;
        std::vector<Chunk> chunks;
    } const cases[] = {
        {446, {{0, 446}}},
        {447, {{0, 446}, {446, 1}}},
        {892, {{0, 446}, {446, 446}}},
        {0, {{0, 0}}},
    };
    std::vector<orvodsim::Bytes> files;
    for (Case const& c : cases)
        files.push_back(Sized(c.size));
    orvodsim::Bytes large = Sized(10000);
    // Neighbouring chunks must differ for a swap to show: 446 * 7 leaves 50 modulo 256, so a byte
    // and the one 446 places on are never equal.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7);
    files.push_back(large);
    unit->setFiles(files);
    // The unit is attached with a count of 0 although it holds five files: Download takes the file
    // number itself and needs no listing.
    O::Heron::Monitor& heron = attach(0);
    for (unsigned file = 0; file < 4; ++file) {
        // The two bytes already there must survive, because a download appends to the vector.
        std::vector<unsigned char> bytes{1, 2};
        // The first exchange is the single size request; the second carries every chunk read
        // together, since their number is known by then.
        EXPECT_EQ(Sent([&] { O::Heron::Exercise::Download(heron, file, bytes); }),
                  (std::vector<std::size_t>{1, cases[file].chunks.size()}));
        EXPECT_EQ(Chunks(file), cases[file].chunks) << cases[file].size;
        std::vector<unsigned char> expected{1, 2};
        expected.insert(expected.end(), files[file].begin(), files[file].end());
        EXPECT_EQ(bytes, expected) << cases[file].size;
    }
    std::vector<unsigned char> bytes;
    // 10000 = 22 * 446 + 188, so 23 chunks, the last at 22 * 446 = 9812.
    EXPECT_EQ(Sent([&] { O::Heron::Exercise::Download(heron, 4, bytes); }),
              (std::vector<std::size_t>{1, 23}));
    std::vector<Chunk> const chunks = Chunks(4);
    ASSERT_EQ(chunks.size(), 23u);
    EXPECT_EQ(chunks[21], (Chunk{21 * 446, 446}));
    EXPECT_EQ(chunks[22], (Chunk{9812, 188}));
    EXPECT_EQ(bytes, std::vector<unsigned char>(large.begin(), large.end()));
    // One size request for each of the five downloads.
    EXPECT_EQ(unit->count(178), 5u);
}

TEST_F(Exercises, ASizeBeyondOneExchangeIsRefusedBeforeAnyChunk) {
    // 16 MiB would take 37618 chunks of 446 bytes.
    unit->setFiles({orvodsim::Bytes(16u * 1024 * 1024, 0)});
    O::Heron::Monitor& heron = attach(0);
    std::vector<unsigned char> bytes;
    EXPECT_THROW(O::Heron::Exercise::Download(heron, 0, bytes), O::Connection::Exception);
    // The size was asked for once and the refusal came from the answer, with the caller's vector
    // still empty.
    EXPECT_EQ(unit->count(178), 1u);
    EXPECT_EQ(unit->count(179), 0u);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Exercises, TheSportsOfAMultisportExerciseAreDownloadedOnce) {
    unit->setFiles({Single(), hf::example(3, 0, 120, true)});
    O::Heron::Monitor& heron = attach(2);
    // Listing comes first, so its header reads are over before the exchanges are counted.
    O::Exercise::Abstract& main = *heron.exercises()[1];
    unit->clearLog();
    std::vector<O::Exercise::Abstract*> sports;
    // Two exchanges for the whole file, size and chunks, not two for each of the three sports.
    EXPECT_EQ(Exchanges([&] { sports = heron.sports(main); }), 2u);
    ASSERT_EQ(sports.size(), 3u);
    EXPECT_EQ(Exchanges([&] { EXPECT_EQ(heron.sports(main), sports); }), 0u);

    // Every sport was decoded with the download: reading one sends nothing.
    O::Heartrate::Monitor& hr = heron;
    O::Circuit::Timer& timer = heron;
    O::Location::Recorder& track = heron;
    // Heart rate, laps and track are asked through different interfaces of the same monitor, and
    // none may start a download.
    EXPECT_EQ(Exchanges([&] {
                  for (O::Exercise::Abstract* sport : sports) {
                      EXPECT_EQ(hr.samples(*sport).size(), 120u);
                      EXPECT_EQ(timer.laps(*sport).size(), 2u);
                      EXPECT_EQ(track.samples(*sport).size(), 120u);
                  }
              }),
              0u);
    // A sport is not an exercise of the list.
    ExpectRefused([&] { heron.sports(*sports[0]); });
    // The single-sport exercise has the one shared empty list.
    O::Exercise::Abstract& single = *heron.exercises()[0];
    EXPECT_TRUE(heron.sports(single).empty());
    // The addresses are compared, not the contents: an empty answer must be one lasting object, as
    // callers hold a reference to it.
    EXPECT_EQ(&heron.sports(single), &heron.sports(single));
}

// What a caller released is decoded again when next asked, each sport of a
// multisport file from its own record, and the exercises stay the same
// objects.
TEST_F(Exercises, ReleasedSamplesAreDecodedAgainWhenAskedFor) {
    unit->setFiles({Single(), hf::example(3, 0, 120, true)});
    O::Heron::Monitor& heron = attach(2);
    O::Heartrate::Monitor& hr = heron;
    O::Circuit::Timer& timer = heron;
    O::Exercise::Abstract& single = *heron.exercises()[0];
    O::Exercise::Abstract& main = *heron.exercises()[1];
    // A copy of the pointers, to compare with what the monitor returns after the release.
    const std::vector<O::Exercise::Abstract*> sports = heron.sports(main);
    ASSERT_EQ(sports.size(), 3u);
    // Copies again: the release drops the decoded collections, and a reference kept from before
    // would dangle.
    std::vector<O::Heartrate::Collection> before;
    for (O::Exercise::Abstract* sport : sports)
        before.push_back(hr.samples(*sport));
    // The sports' samples differ: a sport decoded from another's record
    // shows.
    ASSERT_FALSE(before[0] == before[1]);
    const O::Heartrate::Collection singleBefore = hr.samples(single);

    // The sports are released through their main exercise, the single one by itself. The checks
    // below look at the Sub directly, because asking through the monitor would decode the samples
    // again.
    main.releaseDecodedData();
    single.releaseDecodedData();
    for (O::Exercise::Abstract* sport : sports)
        EXPECT_EQ(dynamic_cast<O::Heron::Exercise::Sub&>(*sport).heartrateSamples(), nullptr);
    EXPECT_EQ(dynamic_cast<O::Heron::Exercise::Sub&>(single).heartrateSamples(), nullptr);

    // The release drops samples, not exercises: pointers handed out earlier stay valid.
    EXPECT_EQ(heron.sports(main), sports);
    // Each sport is compared with its own earlier samples, so a sport decoded from a neighbour's
    // record fails here.
    for (std::size_t i = 0; i < sports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hr.samples(*sports[i]) == before[i]);
        EXPECT_EQ(timer.laps(*sports[i]).size(), 2u);
    }
    EXPECT_TRUE(hr.samples(single) == singleBefore);
    // Once decoded again, asking sends nothing.
    EXPECT_EQ(Exchanges([&] { hr.series(*sports[2]); }), 0u);
}

TEST_F(Exercises, AMultisportFileThatFailsToDecodeIsTriedAgain) {
    orvodsim::Bytes file = hf::write(Header(), {Ride(5), Ride(5)});
    orvodsim::Bytes broken = file;
    // The header stays whole, so the file still lists as a multisport exercise and the fault shows
    // first in sports().
    broken.resize(500); // the second record ends past the file
    unit->setFiles({broken});
    O::Heron::Monitor& heron = attach(1);
    O::Exercise::Abstract& main = *heron.exercises()[0];
    // A catch and not EXPECT_THROW, since the cause inside the exception is checked too: the
    // connection error must wrap the decoder's Corrupted.
    try {
        heron.sports(main);
        ADD_FAILURE() << "nothing thrown";
    } catch (O::Connection::Exception const& e) {
        ASSERT_NE(e.cause(), nullptr);
        EXPECT_NE(dynamic_cast<O::Petrel::Corrupted const*>(e.cause()), nullptr);
    }
    // Nothing of the failed build is kept: the next call downloads again.
    EXPECT_THROW(heron.sports(main), O::Connection::Exception);
    // Two size requests for two calls: the failure was not remembered as an answer.
    EXPECT_EQ(unit->count(178), 2u);
}

TEST_F(Exercises, ASingleSportExerciseDecodesOnItsFirstDecodedCall) {
    unit->setFiles({Single(10)});
    O::Heron::Monitor& heron = attach(1);
    O::Exercise::Abstract& single = *heron.exercises()[0];
    unit->clearLog();
    O::Circuit::Timer& timer = heron;
    O::Heartrate::Monitor& hr = heron;
    O::Cadence::Monitor& cadence = heron;
    // Summary values need no download.
    EXPECT_EQ(Exchanges([&] { hr.heartrate(single); }), 0u);
    // The first call for decoded data pays for the download, size and chunks; what follows lives
    // on it.
    EXPECT_EQ(Exchanges([&] { EXPECT_EQ(timer.laps(single).size(), 1u); }), 2u);
    EXPECT_EQ(Exchanges([&] {
                  EXPECT_EQ(hr.samples(single).size(), 10u);
                  // 9000 is 9 s in milliseconds, the tenth point: 100 + 9 = 109.
                  EXPECT_EQ(hr.samples(single).at(O::Duration(9000u)).bpm(), 109);
                  EXPECT_EQ(cadence.samples(single).size(), 10u);
                  // The ride's flags leave out speed, so the answer is an empty collection, not an
                  // error.
                  EXPECT_TRUE(static_cast<O::Speed::Velocimeter&>(heron).samples(single).empty());
              }),
              0u);
}

TEST_F(Exercises, ACorruptSingleSportFileIsDownloadedAgainNextTime) {
    hf::Sport ride = Ride(10);
    ride.flags = 0x03; // heart rate, speed and distance
    // The stream is built with the same flags and rate as the ride, so the cut below is its one
    // fault.
    hf::Stream stream(0x03, 0);
    stream.sample({hf::absolute(100), hf::absolute(0), hf::absolute(1000)});
    ride.samples = stream.bytes();
    ride.samples.resize(6);                        // ends inside the distance
    unit->setFiles({hf::write(Header(), {ride})}); // byte 50 clear: a short stream is corrupt
    O::Heron::Monitor& heron = attach(1);
    O::Exercise::Abstract& single = *heron.exercises()[0];
    O::Distance::Odometer& odometer = heron;
    // The second round shows that a failed decode keeps nothing: the number of size requests grows
    // with each attempt.
    for (unsigned attempt = 1; attempt <= 2; ++attempt) {
        try {
            odometer.samples(single);
            ADD_FAILURE() << "nothing thrown";
        } catch (O::Connection::Exception const& e) {
            ASSERT_NE(e.cause(), nullptr);
            EXPECT_NE(dynamic_cast<O::Petrel::Corrupted const*>(e.cause()), nullptr);
        }
        EXPECT_EQ(unit->count(178), attempt);
    }
}

TEST_F(Exercises, OnlyExercisesOfThisListAreAnswered) {
    unit->setFiles({Single(), hf::write(Header(), {Ride(5), Ride(5)})});
    O::Heron::Monitor& heron = attach(2);
    // A second unit of the same kind, with a monitor of its own. Its exercises have the right
    // class and indices that also exist here, so neither can serve as proof of ownership.
    ASSERT_TRUE(sim.attach(Heron(2, Address, 2)));
    auto* other = dynamic_cast<O::Heron::Monitor*>(mounter->monitor(2));
    ASSERT_NE(other, nullptr);
    O::Exercise::Abstract& theirs = *other->exercises()[0];
    O::Exercise::Abstract& theirMain = *other->exercises()[1];
    O::Exercise::Abstract& theirSport = *other->sports(theirMain)[1];
    Foreign foreign;
    // Our own list is filled first, so the refusals do not come from an empty list, and its header
    // reads are out of the log before it is checked.
    heron.exercises();
    unit->clearLog();
    // The cast gives the list one element type; with a Foreign pointer among the others it could
    // not be deduced.
    for (O::Exercise::Abstract* e :
         {&theirs, &theirMain, &theirSport, static_cast<O::Exercise::Abstract*>(&foreign)}) {
        ExpectRefused([&] { static_cast<O::Heartrate::Monitor&>(heron).heartrate(*e); });
        ExpectRefused([&] { static_cast<O::Circuit::Timer&>(heron).laps(*e); });
        ExpectRefused([&] { static_cast<O::User::Recorder&>(heron).hrmax(*e); });
        ExpectRefused([&] { heron.sports(*e); });
    }
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(Exercises, AMainAnswersItsOwnValuesOrSharedEmptyOnes) {
    // The header's 187 and the sports' 171 and 172 all differ, so each answer shows where it was
    // taken from.
    hf::Header header = Header(187);
    header.hrsit = 52;
    header.vo2max = 47;
    unit->setFiles(
        {hf::write(header, {Ride(5, 171), Ride(5, 172)}), hf::write(header, {Ride(5), Ride(5)})});
    O::Heron::Monitor& heron = attach(2);
    O::Exercise::Abstract& first = *heron.exercises()[0];
    O::Exercise::Abstract& second = *heron.exercises()[1];
    O::Speed::Velocimeter& speed = heron;
    O::Zone::Monitor& zones = heron;
    O::Sport::Monitor& sport = heron;
    O::User::Recorder& user = heron;
    // A multisport exercise answers without loading its sports. What it has no value for is one
    // object shared by both exercises, hence the compared addresses; the zones and user values
    // come from the header already read.
    EXPECT_EQ(Exchanges([&] {
                  EXPECT_TRUE(speed.samples(first).empty());
                  EXPECT_EQ(&speed.samples(first), &speed.samples(second));
                  EXPECT_EQ(&speed.speed(first), &speed.speed(second));
                  EXPECT_EQ(&sport.sport(first), &sport.sport(second));
                  EXPECT_EQ(&static_cast<O::Phase::Recorder&>(heron).phases(first),
                            &static_cast<O::Phase::Recorder&>(heron).phases(second));
                  EXPECT_EQ(zones.zones(first).size(), 5u);
                  EXPECT_EQ(*user.hrmax(first), 187u);
                  EXPECT_EQ(*user.hrsit(first), 52u);
                  EXPECT_EQ(*user.vo2max(first), 47u);
              }),
              0u);
    // Outside the counted block, because this call downloads the file.
    O::Exercise::Abstract& ride = *heron.sports(first)[1];
    // The sport answers with its own maximum of 172, not the header's 187, while the VO2max of 47
    // was set in the header alone.
    EXPECT_EQ(*user.hrmax(ride), 172u);
    EXPECT_EQ(*user.vo2max(ride), 47u);
}
