// The Finch exercise list, download and sample features, the logo and the
// beeper, against the simulator's Finch emulator serving files made by the
// simulator's own writer.
#include "liborvo/finch/tests/mounted.h"

#include "liborvo/logo/monochrome.h"
#include "liborvo/monitor/lock.h"
#include "liborvo/monitor/tests/standin.h"
#include "liborvo/petrel/exception.h"
#include "tools/orvod-sim/finchfile.h"

#include <numeric>

using namespace FinchTest;
namespace file = orvodsim::finch;

namespace {

// The header of a one-hour ride at nine o'clock on the given day of May 2024. Its flags announce
// heart rate, and 187 is the maximum that the recorder tests expect back.
file::Header Ride(unsigned day) {
    file::Header h;
    h.flags = file::kHeartrate;
    h.year = 2024;
    h.month = 5;
    h.day = day;
    h.hour = 9;
    h.duration = file::Clock{1, 0, 0, 0};
    h.userMaximum = 187;
    h.earlyEnd = true;
    return h;
}

// A whole file with two heart-rate samples and one manual lap.
orvodsim::Bytes RideFile(unsigned day, bool truncatedStream = false) {
    // Two samples are far too few for the hour in the header. The early-end mark accounts for
    // that; with `truncatedStream` the mark is cleared and the same samples make a file that
    // decoding rejects as corrupted.
    file::Header h = Ride(day);
    h.earlyEnd = !truncatedStream;
    // Takes the header's flags so that the sample stream holds the values the header announces.
    file::Samples samples(h.flags, 4030201);
    file::Values v;
    v.heartrate = 120;
    samples.add(v);
    v.heartrate = 124;
    samples.add(v);
    file::File f(h);
    f.samples(samples.bytes());
    file::Lap lap;
    lap.time = file::Clock{0, 0, 5, 0};
    // For the first lap the split is the lap time itself, since no lap came before it.
    lap.split = lap.time;
    f.lap(1, lap);
    return f.build();
}

// `size` bytes counting up from `seed`.
orvodsim::Bytes Pattern(std::size_t size, std::uint8_t seed) {
    // The count wraps from 255 to 0. Neighbouring chunks of 110 bytes therefore start at different
    // values, and a lost, repeated or swapped neighbour shows in the comparison.
    orvodsim::Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

// Needs a file of at least 116 bytes. That is also the length that listing asks for, so an
// exercise can be built here without a listing.
std::vector<unsigned char> Header116(orvodsim::Bytes const& file) {
    return std::vector<unsigned char>(file.begin(), file.begin() + 116);
}

// File number, four bytes of offset and two of length, low bytes first. The last chunk of a
// 300-byte file 0 is offset 220, length 80: {0, 220, 0, 0, 0, 80, 0}.
orvodsim::Bytes ChunkRequest(std::uint8_t fileNumber, std::uint32_t offset, std::uint16_t length) {
    return {fileNumber,
            static_cast<std::uint8_t>(offset),
            static_cast<std::uint8_t>(offset >> 8),
            static_cast<std::uint8_t>(offset >> 16),
            static_cast<std::uint8_t>(offset >> 24),
            static_cast<std::uint8_t>(length),
            static_cast<std::uint8_t>(length >> 8)};
}

// Keeps the order of sending, so comparing the result also checks the order of the requests.
std::vector<orvodsim::Bytes> Payloads(std::vector<orvodsim::Logged> const& log, std::uint16_t code) {
    std::vector<orvodsim::Bytes> payloads;
    for (auto const& logged : log)
        if (logged.code == code)
            payloads.push_back(logged.payload);
    return payloads;
}

// A picture that is no monochrome logo.
class Picture : public O::Bitmap {
public:
    // Equal to itself alone, so even a clone compares as different.
    bool operator==(O::Bitmap const& other) const override { return &other == this; }
    bool operator!=(O::Bitmap const& other) const override { return &other != this; }
    Picture* clone() const override { return new Picture; }
    unsigned int width() const override { return 1; }
    unsigned int height() const override { return 1; }
    unsigned int bpp() const override { return 24; }
};

class Exercises : public Mounted {
protected:
    // Frames the library sent since `before`, once `expected` have come:
    // more would show up here as well.
    std::uint64_t framesSince(std::uint64_t before, std::uint64_t expected) {
        sim.waitForFrames(before + expected, Patience);
        return sim.framesReceived() - before;
    }
};

} // namespace

TEST_F(Exercises, ListingReadsEachHeaderOnceInATransactionOfItsOwn) {
    O::Finch::Monitor& none = attach();
    // With no files on the unit the listing is empty and sends no request that the log would show.
    EXPECT_TRUE(none.exercises().empty());
    EXPECT_TRUE(unit->log().empty());
    // Its Lock hints need no answer and may arrive after the listing
    // returned: counted first, so that the frames below are all the second
    // monitor's.
    EXPECT_EQ(locksOnceAt(Finch(1, Address).identity(), 2), 2u);
    // The first monitor has done its listing without files. The files added next are looked for
    // through a second attachment.
    sim.detach(Finch(1, Address).identity());

    for (unsigned day = 1; day <= 3; ++day)
        unit->addFile(RideFile(day));
    ASSERT_TRUE(sim.attach(Finch(2, Address, unit->attachment(Release))));
    auto& finch = dynamic_cast<O::Finch::Monitor&>(*mounter->monitor(2));
    // Taken after the attachment, so that only the listing is counted.
    std::uint64_t const before = sim.framesReceived();
    auto const listed = finch.exercises();
    // Two Lock hints and one exchange per header.
    EXPECT_EQ(framesSince(before, 5), 5u);
    ASSERT_EQ(listed.size(), 3u);
    // Files are numbered from 0, and one request of 116 bytes fetches each header.
    EXPECT_EQ(Payloads(unit->log(), 179),
              (std::vector<orvodsim::Bytes>{ChunkRequest(0, 0, 116), ChunkRequest(1, 0, 116),
                                            ChunkRequest(2, 0, 116)}));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(listed[i]->index(), i);
        EXPECT_EQ(listed[i]->start(), O::DateTime(2024, 5, i + 1, 9, 0, 0));
    }
    // A second listing must give the same exercise objects and send nothing.
    auto const sent = unit->log().size();
    EXPECT_EQ(finch.exercises(), listed);
    EXPECT_EQ(unit->log().size(), sent);
}

TEST_F(Exercises, AFailedHeaderReadKeepsTheExercisesAlreadyBuilt) {
    for (unsigned day = 1; day <= 3; ++day)
        unit->addFile(RideFile(day));
    O::Finch::Monitor& finch = attach();
    // Counts from 1: the first two headers arrive and the third read fails.
    unit->failHeader(3);
    EXPECT_EQ(Cause([&] { finch.exercises(); }), "class Orvo::Petrel::Underflow");
    EXPECT_EQ(unit->count(179), 3u);
    // Only the failed entry is read again.
    auto const& listed = finch.exercises();
    // Three reads in the failed listing and one now. Starting over would have made it six.
    EXPECT_EQ(unit->count(179), 4u);
    EXPECT_EQ(unit->log().back().payload, ChunkRequest(2, 0, 116));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2]->start(), O::DateTime(2024, 5, 3, 9, 0, 0));
}

TEST_F(Exercises, ADownloadIsTheSizeThenEveryChunkInOneTransaction) {
    // A file is fetched in pieces of 110 bytes with the rest in the last one: 300 gives 110, 110
    // and 80. A multiple of 110 gets no empty piece at its end, but an empty file is still asked
    // for once, with length 0.
    struct Case {
        std::uint32_t size;
        std::vector<std::pair<std::uint32_t, std::uint16_t>> chunks;
    } const cases[] = {
        {300, {{0, 110}, {110, 110}, {220, 80}}},
        {220, {{0, 110}, {110, 110}}},
        {110, {{0, 110}}},
        {0, {{0, 0}}},
    };
    // The size also seeds the pattern, cut to one byte: 300 starts at 44, 220 at 220. Content from
    // a wrong file would start with a wrong value.
    for (Case const& c : cases)
        unit->addFile(Pattern(c.size, static_cast<std::uint8_t>(c.size)));
    O::Finch::Monitor& finch = attach();
    std::vector<unsigned char> const header = Header116(RideFile(1));
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        Case const& c = cases[n];
        // The files were added in the order of the cases, so the case index is the file number on
        // the unit.
        auto const file = static_cast<std::uint8_t>(n);
        // Downloading needs no listing: only the file number counts.
        O::Finch::Exercise const exercise(header, file);
        // Log and frame count both run on through the loop, so each case measures from its own
        // starting point.
        auto const logged = unit->log().size();
        std::uint64_t const before = sim.framesReceived();
        // The byte already in the buffer has to stay in front: a download appends to what the
        // caller passes and does not replace it.
        std::vector<unsigned char> out{0xEE};
        finch.download(exercise, out);
        EXPECT_EQ(framesSince(before, 4), 4u) << c.size;  // two hints, two exchanges
        std::vector<orvodsim::Logged> log = unit->log();
        log.erase(log.begin(), log.begin() + static_cast<long>(logged));
        // One size request and then the chunks. Stops here on a mismatch because the loop below
        // indexes the log by chunk.
        ASSERT_EQ(log.size(), 1 + c.chunks.size()) << c.size;
        EXPECT_EQ(log[0].code, 178);
        EXPECT_EQ(log[0].payload, orvodsim::Bytes{file});
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(log[1 + i].payload, ChunkRequest(file, c.chunks[i].first, c.chunks[i].second))
                << c.size << " chunk " << i;
        orvodsim::Bytes expected{0xEE};
        orvodsim::Bytes const whole = Pattern(c.size, static_cast<std::uint8_t>(c.size));
        expected.insert(expected.end(), whole.begin(), whole.end());
        EXPECT_EQ(out, std::vector<unsigned char>(expected.begin(), expected.end())) << c.size;
    }
}

TEST_F(Exercises, TheLargestFileOneExchangeCarriesComesDownWhole) {
    // 65,535 chunks of 110 bytes: every chunk of the file in one exchange.
    orvodsim::Bytes const whole = Pattern(65535u * 110u, 7);
    unit->addFile(whole);
    O::Finch::Monitor& finch = attach();
    O::Finch::Exercise const exercise(Header116(RideFile(1)), 0);
    std::vector<unsigned char> out;
    finch.download(exercise, out);
    // 65,535 times 110 is 7,208,850 bytes, the largest size that still needs no 65,536th chunk.
    EXPECT_EQ(unit->count(179), 65535u);
    EXPECT_TRUE(out == std::vector<unsigned char>(whole.begin(), whole.end()));
}

TEST_F(Exercises, ASizeOneExchangeCannotCarryIsRefusedBeforeAnyChunk) {
    // One byte more than the largest file that fits, which would take one chunk more.
    unit->addFile(orvodsim::Bytes(65535u * 110u + 1u, 0));
    O::Finch::Monitor& finch = attach();
    O::Finch::Exercise const exercise(Header116(RideFile(1)), 0);
    std::vector<unsigned char> out;
    EXPECT_EQ(Cause([&] { finch.download(exercise, out); }), "class Orvo::Petrel::Overflow");
    // The size has to be asked for before it can be refused. After that no chunk is requested and
    // the caller's buffer stays empty.
    EXPECT_EQ(unit->count(178), 1u);
    EXPECT_EQ(unit->count(179), 0u);
    EXPECT_TRUE(out.empty());
}

TEST_F(Exercises, SamplesComeFromOneDownloadAndOnlyForOwnExercises) {
    unit->addFile(RideFile(1));
    O::Finch::Monitor& finch = attach();
    // The features are looked up from the general monitor type, as a caller without knowledge of
    // the model would. Each cast to a reference throws if the monitor lacks that feature.
    O::Monitor::Abstract& monitor = finch;
    auto& timer = dynamic_cast<O::Circuit::Timer&>(monitor);
    auto& altimeter = dynamic_cast<O::Altitude::Altimeter&>(monitor);
    auto& heart = dynamic_cast<O::Heartrate::Monitor&>(monitor);
    auto& recorder = dynamic_cast<O::User::Recorder&>(monitor);
    auto& reminders = dynamic_cast<O::Reminder::Monitor&>(monitor);

    // Not asking the unit at all for what it never records.
    OrvoTest::Exercise const foreign(0);
    EXPECT_TRUE(heart.series(foreign).empty());
    // Compares addresses: the answer is the shared empty series and not a fresh one.
    EXPECT_EQ(&heart.series(foreign), &O::Exercise::Empty<O::Heartrate::Series>());
    EXPECT_TRUE(unit->log().empty());

    O::Exercise::Abstract const& ride = *dynamic_cast<O::Exercise::Monitor&>(monitor).exercises()[0];
    // The recorder refuses an exercise that is not its monitor's own, whereas the series above is
    // simply empty for it.
    EXPECT_THROW(recorder.birthday(foreign), O::Exception::Argument<O::Exercise::Abstract&>);
    // A Finch exercise of the same file, but not this monitor's own.
    O::Finch::Exercise const copy(Header116(RideFile(1)), 0);
    try {
        timer.laps(copy);
        ADD_FAILURE() << "a stranger's laps";
    } catch (O::Exception::Argument<O::Exercise::Abstract&> const& e) {
        // Ownership goes by the object and not by its content: the copy has the same header bytes
        // and file number and is refused all the same. The exception refers to the very object
        // passed in.
        EXPECT_EQ(&e.value(), &copy);
        EXPECT_EQ(e.position(), 0u);
    }
    EXPECT_FALSE(recorder.birthday(ride).valid());
    EXPECT_FALSE(recorder.vo2max(ride).valid());
    EXPECT_EQ(*recorder.hrmax(ride), 187u);
    // Birthday, VO2max and maximum heart rate were answered without asking for the file's size, so
    // no download took place.
    EXPECT_EQ(unit->count(178), 0u);

    EXPECT_EQ(timer.laps(ride).size(), 1u);
    EXPECT_EQ(heart.samples(ride).size(), 2u);
    altimeter.samples(ride);
    EXPECT_TRUE(reminders.results(ride).empty());
    // Laps, heart rate, altitude and reminder results share the one download that the first of
    // them started.
    EXPECT_EQ(unit->count(178), 1u);
}

// What a caller released is downloaded and decoded again when next asked;
// the exercise stays the same object and its summary stays.
TEST_F(Exercises, ReleasedSamplesAreFetchedAgainWhenAskedFor) {
    unit->addFile(RideFile(1));
    O::Finch::Monitor& finch = attach();
    O::Monitor::Abstract& monitor = finch;
    auto& heart = dynamic_cast<O::Heartrate::Monitor&>(monitor);
    auto& timer = dynamic_cast<O::Circuit::Timer&>(monitor);
    O::Exercise::Abstract& ride = *finch.exercises()[0];
    // The same object seen as its own class, whose getters show what is decoded at the moment
    // without starting a download.
    auto const& decoded = dynamic_cast<O::Finch::Exercise const&>(ride);
    // Held by value, since the samples inside the exercise are gone after the release and the new
    // ones are compared with these.
    const O::Heartrate::Collection before = heart.samples(ride);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(unit->count(178), 1u);

    ride.releaseDecodedData();
    EXPECT_EQ(decoded.heartrateSamples(), nullptr);
    EXPECT_EQ(decoded.speedSamples(), nullptr);
    EXPECT_EQ(decoded.laps(), nullptr);
    // The maximum belongs to the summary, so it is still there after the release and the download
    // count stays at 1.
    EXPECT_EQ(*dynamic_cast<O::User::Recorder&>(monitor).hrmax(ride), 187u);
    EXPECT_EQ(unit->count(178), 1u);

    EXPECT_TRUE(heart.samples(ride) == before);
    EXPECT_EQ(timer.laps(ride).size(), 1u);
    // One further download serves both the samples and the laps.
    EXPECT_EQ(unit->count(178), 2u);
    EXPECT_EQ(finch.exercises()[0], &ride);
}

TEST_F(Exercises, ACorruptedFileFailsAsTheConnectionAndIsFetchedAgain) {
    // `true` leaves out the early-end mark, so the stream is too short for the hour the header
    // gives.
    unit->addFile(RideFile(1, true));
    O::Finch::Monitor& finch = attach();
    O::Monitor::Abstract& monitor = finch;
    auto& heart = dynamic_cast<O::Heartrate::Monitor&>(monitor);
    O::Exercise::Abstract const& ride = *finch.exercises()[0];
    EXPECT_EQ(Cause([&] { heart.samples(ride); }), "class Orvo::Petrel::Corrupted");
    EXPECT_EQ(Cause([&] { dynamic_cast<O::Speed::Velocimeter&>(monitor).samples(ride); }),
              "class Orvo::Petrel::Corrupted");
    // Two failed calls, two downloads: neither a failure nor a broken file is kept for the next
    // call.
    EXPECT_EQ(unit->count(178), 2u);
    // The summary needs no file.
    EXPECT_EQ(&heart.heartrate(ride), &dynamic_cast<O::Finch::Exercise const&>(ride).heartrate());
    EXPECT_EQ(unit->count(178), 2u);
}

TEST_F(Exercises, TheLogoIsFortySevenColumnsOfSevenRows) {
    O::Finch::Monitor& finch = attach();
    auto& logos = dynamic_cast<O::Logo::Monitor&>(static_cast<O::Monitor::Abstract&>(finch));

    O::Logo::Monochrome corner(47, 7);
    corner.pixel(0, 0, true);
    logos.logo(corner);
    // One byte of width and one byte for each of the 47 columns. The pixel at (0, 0) comes out as
    // the lowest bit of the last byte.
    orvodsim::Bytes sent(48, 0);
    sent[0] = 47;
    sent[47] = 0x01;
    EXPECT_EQ(unit->log().back().code, 9);
    EXPECT_EQ(unit->log().back().payload, sent);
    // A reference, kept on purpose: the check after the failed write below looks at this same
    // picture again.
    O::Bitmap const& read = logos.logo();
    EXPECT_EQ(read, corner);
    EXPECT_EQ(read.height(), 7u);

    // Row 7 does not reach the unit; a failed write keeps what was read.
    O::Logo::Monochrome tall(47, 8);
    // The one pixel set lies in the eighth row, so what reaches the unit is a blank logo of seven
    // rows.
    tall.pixel(46, 7, true);
    unit->distort(FinchDevice::Distortion::Long);
    EXPECT_THROW(logos.logo(tall), O::Connection::Exception);
    EXPECT_EQ(read, corner);
    // The distorted answer affected one exchange, so the same write now succeeds and the logo
    // reads back blank.
    logos.logo(tall);
    EXPECT_EQ(logos.logo(), O::Logo::Monochrome(47, 7));

    // From here on the calls are refused or answered without the unit, and the log must still have
    // this size at the end.
    auto const logged = unit->log().size();
    O::Logo::Monochrome const wide(48, 1);
    try {
        logos.logo(wide);
        ADD_FAILURE() << "48 columns taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& e) {
        EXPECT_EQ(&e.value(), &wide);
        // Two layers: the outer exception names the bitmap the caller passed, and its cause says
        // that it was refused as a monochrome logo, here for having 48 columns.
        ASSERT_NE(e.cause(), nullptr);
        EXPECT_STREQ(e.cause()->name(),
                     "class Orvo::Exception::Argument<class Orvo::Logo::Monochrome &>");
    }
    try {
        logos.logo(Picture());
        ADD_FAILURE() << "a picture taken";
    } catch (O::Exception::Argument<O::Bitmap&> const& e) {
        // This picture is not a monochrome logo at all, so the refusal has no inner cause.
        EXPECT_EQ(e.cause(), nullptr);
    }
    EXPECT_THROW(logos.lock(static_cast<O::Logo::Monitor::Lock>(1)),
                 O::Exception::Argument<O::Logo::Monitor::Lock&>);
    // Setting a lock is refused with an exception, while asking for it gives an answer that is
    // marked as not usable.
    EXPECT_FALSE(logos.lock().usable());
    EXPECT_EQ(unit->log().size(), logged);
}

TEST_F(Exercises, ABeepIsOneByteToTwentyTwo) {
    O::Finch::Monitor& finch = attach();
    // Goes up to the general monitor type first and from there across to the beeper, the way a
    // caller finds the feature.
    dynamic_cast<O::Sound::Beeper&>(static_cast<O::Monitor::Abstract&>(finch)).beep(3);
    auto const log = unit->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 22);
    EXPECT_EQ(log[0].payload, orvodsim::Bytes{3});
    // No read-back follows, unlike the setting writes, which have followers.
    EXPECT_TRUE(log[0].followers.empty());
}
