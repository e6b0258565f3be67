// The Egret exercise part against the simulator's Egret and exercise files
// from the simulator's writer: listing, the whole-file download and its
// chunks, the sample slots, the recorders and the refusal of exercises that
// are not this monitor's.
#include "liborvo/egret/exercise/sub.h"
#include "liborvo/egret/tests/mounted.h"
#include "liborvo/petrel/exception.h"
#include "liborvo/system/exception_templates.h"
#include "tools/orvod-sim/egretfile.h"

namespace ef = orvodsim::egretfile;

namespace {

// One File read as the log shows it. The equality lets whole vectors of reads be compared, so a
// missing, extra or reordered read fails a test just as a wrong length does.
struct EgretChunk {
    std::uint32_t offset;
    std::uint32_t length;
    bool operator==(EgretChunk const& o) const { return offset == o.offset && length == o.length; }
};

// A header whose user block and summary hold recognisable values.
ef::Header EgretHeader() {
    // The values differ from one another, so a recorder that answers from the wrong field can't
    // pass by luck. The record tests expect 188, 61, 52 and 7 back.
    ef::Header h;
    h.start = {2021, 6, 5, 7, 30, 0};
    h.duration.minutes = 10;
    h.flags = 0x07;
    h.hrmax = 188;
    h.hrsit = 61;
    h.vo2max = 52;
    h.weight = 170;
    h.feedback = 7;
    h.limits = {100, 120, 140, 160, 180, 200};
    return h;
}

// A file of `size` bytes that lists as an exercise.
orvodsim::Bytes EgretSized(std::size_t size) {
    // The header is written first and the rest is padding. resize() would also cut, so a size
    // below the 388 bytes that a listing reads would leave a broken header.
    orvodsim::Bytes file = ef::write(EgretHeader());
    file.resize(size, 0x5A);
    return file;
}

class EgretExercises : public EgretMounted {
protected:
    // The File reads of the log: offset and length of each for `file`.
    std::vector<EgretChunk> Chunks(unsigned file) const {
        // A File read has a seven-byte payload: the file number, a four-byte offset and a two-byte
        // length, both low byte first. After the file number, C8 00 00 00 BC 00 is offset 200,
        // length 188. The log keeps growing until clearLog(), so a test clears it before counting
        // the reads of one call.
        std::vector<EgretChunk> chunks;
        for (orvodsim::Logged const& l : unit->log())
            if (l.code == 179 && l.payload.size() == 7 && l.payload[0] == file)
                chunks.push_back(
                    {static_cast<std::uint32_t>(l.payload[1] | l.payload[2] << 8 |
                                                l.payload[3] << 16 | l.payload[4] << 24),
                     static_cast<std::uint32_t>(l.payload[5] | l.payload[6] << 8)});
        return chunks;
    }
    // How many chunks the whole of `file` takes.
    std::size_t Chunked(unsigned file) const { return (files.at(file).size() + 199) / 200; }
    // Keeps a copy of what the unit serves, because Chunked() works from the sizes in `files`. A
    // test that calls setFiles() directly leaves this member empty, and Chunked() would then throw
    // from at().
    void Serve(std::vector<orvodsim::Bytes> const& served) {
        files = served;
        unit->setFiles(served);
    }
    std::vector<orvodsim::Bytes> files;
};

// Passes only if the call refuses its exercise argument. Another exception type isn't caught here
// and fails the calling test, which keeps a connection failure from counting as a refusal.
template <typename Call>
void ExpectForeign(Call const& call) {
    try {
        call();
        ADD_FAILURE() << "an exercise of another list was taken";
    } catch (O::Exception::Argument<O::Exercise::Abstract&> const& refused) {
        // Positions count from zero, so the exercise is the first argument of the refused call.
        EXPECT_EQ(refused.position(), 0u);
    }
}

} // namespace

TEST_F(EgretExercises, ListingReadsEachHeaderOnceInOneExchangeOfTwoChunks) {
    // Three sizes, one of them a bare header, must give the same two reads, since a listing takes
    // 388 bytes whatever the length of the file: 200, then 188.
    unit->setFiles({EgretSized(400), ef::write(EgretHeader()), EgretSized(1000)});
    O::Egret::Monitor& egret = attach(3);
    O::Exercise::Monitor& list = egret;
    std::vector<O::Exercise::Abstract*> listed;
    // One exchange for each file, with both chunk reads in it. Reading a header chunk by chunk
    // would show as six exchanges of one record.
    EXPECT_EQ(Sent([&] { listed = list.exercises(); }), (std::vector<std::size_t>{2, 2, 2}));
    for (unsigned file = 0; file < 3; ++file)
        EXPECT_EQ(Chunks(file), (std::vector<EgretChunk>{{0, 200}, {200, 188}})) << file;
    ASSERT_EQ(listed.size(), 3u);
    for (unsigned file = 0; file < 3; ++file) {
        auto* sub = dynamic_cast<O::Egret::Exercise::Sub*>(listed[file]);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->index(), file);
        EXPECT_EQ(sub->start(), O::DateTime(O::Date(2021, 6, 5), O::Time(7, 30, 0)));
    }
    unit->clearLog();
    // The second listing must return the same pointers, not equal copies: callers hold on to them,
    // and the recorders recognise an exercise by its object.
    EXPECT_TRUE(Sent([&] { EXPECT_EQ(list.exercises(), listed); }).empty());
    // The zone monitor searches the same list.
    O::Zone::Monitor& zones = egret;
    // Six limits in the header bound five zones. The answer comes from the listed record, so the
    // log stays empty.
    EXPECT_EQ(zones.zones(*listed[1]).size(), 5u);
    EXPECT_TRUE(unit->log().empty());
}

TEST_F(EgretExercises, AUnitWithoutFilesListsNothingAndTakesNoExercise) {
    O::Egret::Monitor& egret = attach(0);
    O::Egret::Monitor& other = attach(0, 2);
    EXPECT_TRUE(Sent([&] { EXPECT_TRUE(egret.exercises().empty()); }).empty());
    // A well-formed record that belongs to no list. It is refused for that reason alone, since its
    // bytes are the same as those other tests list successfully.
    O::Exercise::Abstract* const sub = new O::Egret::Exercise::Sub(ef::write(EgretHeader()), 0);
    std::unique_ptr<O::Exercise::Abstract> owned(sub);
    O::Heartrate::Monitor& heartrate = egret;
    ExpectForeign([&] { heartrate.heartrate(*sub); });
    (void)other;
}

TEST_F(EgretExercises, AFailedHeaderReadKeepsTheRecordsAlreadyBuilt) {
    unit->setFiles({EgretSized(388), EgretSized(388), EgretSized(388)});
    // Counts from one, so the header of file 2 fails after files 0 and 1 have been read. The
    // failure strikes once, which lets the second listing succeed.
    unit->failHeaderRead(3);
    O::Egret::Monitor& egret = attach(3);
    EXPECT_THROW(egret.exercises(), O::Connection::Exception);
    // Drops the reads of the failed attempt; without this, files 0 and 1 would seem to be read
    // again.
    unit->clearLog();
    std::vector<O::Exercise::Abstract*> const again = egret.exercises();
    // Entries 0 and 1 were kept (a caller may hold them): only the slot that
    // failed is read again.
    EXPECT_TRUE(Chunks(0).empty());
    EXPECT_TRUE(Chunks(1).empty());
    EXPECT_EQ(Chunks(2), (std::vector<EgretChunk>{{0, 200}, {200, 188}}));
    EXPECT_NE(again[2], nullptr);
}

TEST_F(EgretExercises, AWholeFileComesInTwoExchangesOfTwoHundredByteChunks) {
    // The chunks expected for each size. An empty file still costs one read of length zero, and
    // 201 bytes need a second read for the single byte left over.
    struct Case {
        std::size_t size;
        std::vector<EgretChunk> chunks;
    } const cases[] = {
        {0, {{0, 0}}},
        {200, {{0, 200}}},
        {201, {{0, 200}, {200, 1}}},
        {400, {{0, 200}, {200, 200}}},
        {401, {{0, 200}, {200, 200}, {400, 1}}},
    };
    std::vector<orvodsim::Bytes> files;
    for (Case const& c : cases) {
        orvodsim::Bytes file(c.size);
        // The pattern depends on position and size, so a chunk put in the wrong place changes the
        // result. In the file of 201 bytes, byte 0 is 201 and byte 200 is 65 (1400 + 201, modulo
        // 256).
        for (std::size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<std::uint8_t>(i * 7 + c.size);
        files.push_back(file);
    }
    // The list holds one exercise, whose file number names each file in turn.
    files.push_back(ef::write(EgretHeader()));
    unit->setFiles(files);
    // Attached as holding zero files, so the records below are built by hand. A download goes by
    // the file number in the record and, unlike the recorders, accepts one that isn't listed.
    O::Egret::Monitor& egret = attach(0);
    for (unsigned file = 0; file < 5; ++file) {
        O::Egret::Exercise::Sub const sub(ef::write(EgretHeader()), file);
        std::vector<unsigned char> bytes;
        unit->clearLog();
        // First an exchange with a single record, then one that carries all the chunk reads
        // together. For 401 bytes that is {1, 3}.
        EXPECT_EQ(Sent([&] { egret.download(sub, bytes); }),
                  (std::vector<std::size_t>{1, cases[file].chunks.size()}));
        EXPECT_EQ(Chunks(file), cases[file].chunks) << cases[file].size;
        EXPECT_EQ(bytes, std::vector<unsigned char>(files[file].begin(), files[file].end()))
            << cases[file].size;
    }
}

TEST_F(EgretExercises, ADownloadThatFailsSaysSoAndAFileTooLargeIsNotAskedFor) {
    // File 0 has 16 MiB, which the download refuses; file 1 has 600 bytes and serves the failures
    // that follow.
    unit->setFiles({orvodsim::Bytes(16u * 1024 * 1024, 0), EgretSized(600)});
    O::Egret::Monitor& egret = attach(0);
    std::vector<unsigned char> bytes;
    O::Egret::Exercise::Sub const large(ef::write(EgretHeader()), 0);
    EXPECT_THROW(egret.download(large, bytes), O::Connection::Exception);
    // The refusal comes before the first File read, so none of the large file is transferred.
    EXPECT_TRUE(Chunks(0).empty());

    O::Egret::Exercise::Sub const small(ef::write(EgretHeader()), 1);
    // Breaks the exchange that comes before the chunk reads; the fault set further down breaks a
    // chunk reply instead. Both must reach the caller as a connection exception.
    unit->failCode(178);
    EXPECT_THROW(egret.download(small, bytes), O::Connection::Exception);
    unit->failCode(178, false);
    unit->distort(179, EgretDevice::Fault::Short);
    EXPECT_THROW(egret.download(small, bytes), O::Connection::Exception);
    // The distortion spoils one reply only, so the same call now succeeds. The buffer must hold
    // exactly 600 bytes, with nothing left over from the failed attempts.
    EXPECT_NO_THROW(egret.download(small, bytes));
    EXPECT_EQ(bytes.size(), 600u);
}

TEST_F(EgretExercises, SamplesAreDownloadedOnceAndRecordValuesNever) {
    // An example with 60 samples and three laps, as the checks below expect. Serve() is used
    // because Chunked() needs the size of the file.
    Serve({ef::example(ef::Model::Egret, 60, false, 20)});
    O::Egret::Monitor& egret = attach(1);
    O::Exercise::Abstract& exercise = *egret.exercises().front();
    // Forgets the reads of the listing, so that the log shows only what the recorders cause.
    unit->clearLog();

    O::Circuit::Timer& timer = egret;
    O::Heartrate::Monitor& heartrate = egret;
    O::Speed::Velocimeter& speed = egret;
    O::Phase::Recorder& phases = egret;
    // Values of the header, and what only the body holds, still empty.
    EXPECT_TRUE(heartrate.heartrate(exercise).maximum().valid());
    // Laps and series don't start a download: they return what is there, which is nothing until
    // samples or phase results have fetched the body.
    EXPECT_TRUE(speed.speed(exercise).average().valid());
    EXPECT_TRUE(timer.laps(exercise).empty());
    EXPECT_TRUE(heartrate.series(exercise).empty());
    EXPECT_TRUE(unit->log().empty());

    // The first request for samples fetches the whole file in two exchanges, and the laps and
    // series are filled from the same download.
    EXPECT_EQ(Sent([&] { EXPECT_EQ(heartrate.samples(exercise).size(), 60u); }),
              (std::vector<std::size_t>{1, Chunked(0)}));
    EXPECT_EQ(timer.laps(exercise).size(), 3u);
    EXPECT_FALSE(heartrate.series(exercise).empty());
    EXPECT_TRUE(Sent([&] {
                    EXPECT_EQ(speed.samples(exercise).size(), 60u);
                    phases.phases(exercise);
                }).empty());
    // Code 178 is sent once per download, so a count of one proves that the speed samples and the
    // phases reused the first.
    EXPECT_EQ(unit->count(178), 1u);
}

TEST_F(EgretExercises, PhaseResultsAloneDownloadTheFile) {
    Serve({ef::example(ef::Model::Egret, 30, false, 10)});
    O::Egret::Monitor& egret = attach(1);
    O::Exercise::Abstract& exercise = *egret.exercises().front();
    O::Phase::Recorder& phases = egret;
    O::Circuit::Timer& timer = egret;
    // The phase results are empty, yet asking for them must fetch the file, because only the body
    // can tell. The three laps prove that it arrived.
    EXPECT_EQ(Sent([&] { EXPECT_TRUE(phases.phases(exercise).empty()); }),
              (std::vector<std::size_t>{1, Chunked(0)}));
    EXPECT_EQ(timer.laps(exercise).size(), 3u);
    O::Distance::Odometer& odometer = egret;
    EXPECT_TRUE(Sent([&] { odometer.samples(exercise); }).empty());
}

TEST_F(EgretExercises, RecordersAnswerFromTheRecordOfThisList) {
    unit->setFiles({ef::write(EgretHeader())});
    other->setFiles({ef::write(EgretHeader())});
    O::Egret::Monitor& egret = attach(1);
    O::Egret::Monitor& second = attach(1, 2);
    O::Exercise::Abstract& exercise = *egret.exercises().front();
    // Comparing addresses with this record shows that the recorders hand out references to its own
    // members, not to copies.
    auto const& sub = dynamic_cast<O::Egret::Exercise::Sub const&>(exercise);
    unit->clearLog();

    O::User::Recorder& user = egret;
    EXPECT_EQ(user.hrmax(exercise).value(), 188u);
    EXPECT_EQ(user.hrsit(exercise).value(), 61u);
    EXPECT_EQ(user.vo2max(exercise).value(), 52u);
    EXPECT_EQ(&user.weight(exercise), &sub.weight());
    EXPECT_EQ(&user.birthday(exercise), &sub.birthday());
    O::Running::Monitor& running = egret;
    EXPECT_FALSE(running.index(exercise).valid());
    EXPECT_EQ(&running.stride(exercise), &sub.stride());
    O::Feedback::Recorder& feedback = egret;
    EXPECT_EQ(feedback.feedbacks(), 18u);
    EXPECT_EQ(feedback.feedback(exercise), 7u);
    EXPECT_EQ(&feedback.limits(exercise), &sub.zoneLimits());
    EXPECT_EQ(&feedback.inzone(exercise), &sub.zoneTimes());
    EXPECT_TRUE(feedback.durations(exercise).empty());
    EXPECT_TRUE(unit->log().empty());

    // The same object handed to another Egret is not its exercise, nor is a
    // record built from the same header.
    second.exercises();
    O::Feedback::Recorder& otherFeedback = second;
    O::Zone::Monitor& otherZones = second;
    O::User::Recorder& otherUser = second;
    O::Speed::Velocimeter& otherSpeed = second;
    // The second Egret has listed its own file by now, so these refusals come from a search that
    // finds no match, not from an empty list.
    ExpectForeign([&] { otherFeedback.feedback(exercise); });
    ExpectForeign([&] { otherZones.zones(exercise); });
    ExpectForeign([&] { otherUser.hrmax(exercise); });
    ExpectForeign([&] { otherSpeed.samples(exercise); });
    // Same bytes and same file number as the listed record, still refused: a record is matched by
    // identity, not by content.
    O::Egret::Exercise::Sub const copy(ef::write(EgretHeader()), 0);
    ExpectForeign([&] { feedback.feedback(copy); });
    // The request for samples was refused before a download could start on the second unit.
    EXPECT_EQ(other->count(178), 0u);
}

TEST_F(EgretExercises, AFailedListingReachesTheRecordersCallerAsItself) {
    unit->setFiles({ef::write(EgretHeader())});
    unit->failCode(179);
    O::Egret::Monitor& egret = attach(1);
    O::Egret::Exercise::Sub const copy(ef::write(EgretHeader()), 0);
    O::Zone::Monitor& zones = egret;
    // Looking up the record needs a listing, and that listing fails here. The caller must see the
    // connection failure, not a claim that the exercise is foreign, although this copy would be
    // refused after a good listing.
    EXPECT_THROW(zones.zones(copy), O::Connection::Exception);
}
