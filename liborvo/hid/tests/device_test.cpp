// Orvo::HID::Device through the fake backend: the paths that name a
// device, opening with its retries and failures, reads, watches and writes
// with their time-outs, cancel, reset and sync from another thread, the id
// byte of unnumbered reports, removal and transfer errors, flushing, and
// the report helpers with each error code they report.
#include "liborvo/hid/device.h"
#include "liborvo/hid/fake.h"
#include "liborvo/hid/internal.h"
#include "liborvo/io/file.h"
#include "liborvo/system/error.h"
#include "liborvo/system/tests/scratch.h"
#include "liborvo/system/tests/thrown.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <typeinfo>

using Orvo::HID::Backend;
using Orvo::HID::Device;
using Orvo::HID::Fake;
using Orvo::IO::File;
using Report = Device::Report;
namespace System = Orvo::System;

namespace {

// Opening compares the pair with the vid_ and pid_ numbers of a path and with the device itself,
// so these must agree with Path and with the Fake that the fixture builds.
constexpr std::uint16_t Vendor = 0x1234, Product = 0xABCD;
std::pair<std::uint16_t, std::uint16_t> const Pair{Vendor, Product};
std::u16string const Path = u"\\\\?\\hid#vid_1234&pid_abcd&mi_00#7&2a1f&0&0000#{4d1e55b2}";
// A generous bound for what another thread does; never reached when all is well.
constexpr auto Patience = std::chrono::seconds(30);

// Expects `run` to throw exactly `Kind` with `code`.
template <typename Kind, typename Run>
void ExpectFailure(Run&& run, int code, std::string const& what) {
    // Null means that run threw nothing. The ASSERTs leave only this helper, so the calling test
    // goes on to its next check.
    OrvoTest::Thrown thrown = OrvoTest::Throws(run);
    ASSERT_NE(thrown, nullptr) << what;
    Orvo::Exception::Abstract const& caught = *thrown;
    // The exact type counts: expecting System::Exception with code 2 fails if a class derived from
    // it is thrown with that same code.
    EXPECT_EQ(typeid(caught), typeid(Kind)) << what << ": " << thrown->name();
    auto const* e = dynamic_cast<System::Exception const*>(thrown.get());
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->code(), code) << what;
}

template <typename Kind, typename Run>
void ExpectFailure(Run&& run, std::string const& what) {
    // Kinds such as Busy or Timeout bring their own code in Value; a plain System::Exception is
    // expected with several codes and needs the overload that takes one.
    ExpectFailure<Kind>(run, Kind::Value, what);
}

// Runs each test against a Fake installed as the backend and afterwards puts back the one that was
// there. A test plays the host through Device and the device through fake_->peer(), where it sends
// input reports and picks up output reports.
class HidDevice : public ::testing::Test {
protected:
    void SetUp() override { use(std::make_shared<Fake>(Vendor, Product)); }
    void TearDown() override { Backend::Install(previous_); }

    void use(std::shared_ptr<Fake> fake) {
        fake_ = fake;
        auto before = Backend::Install(fake);
        // Only the first call keeps what Install replaced. A test that swaps in a second Fake
        // would otherwise save the first one here, and TearDown would leave it installed. A flag
        // marks the first call because Install also takes a null backend.
        if (!installed_)
            previous_ = before;
        installed_ = true;
    }

    Device open(bool exclusive = false) { return Device(File(Path), Pair, exclusive); }

    // An input report from the device.
    void send(Report const& report) {
        // MSG_NOSIGNAL turns sending to a closed socket into an error return, which the comparison
        // reports, instead of a SIGPIPE that would end the test program.
        ASSERT_EQ(::send(fake_->peer(), report.data(), report.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(report.size()));
    }
    // The next output report the device got.
    Report received() {
        // 64 bytes is well above the 12 of the output reports written here. A failed recv gives an
        // empty report, so the comparison in the test fails.
        unsigned char buffer[64];
        ssize_t n = ::recv(fake_->peer(), buffer, sizeof buffer, 0);
        return n < 0 ? Report() : Report(buffer, static_cast<std::size_t>(n));
    }

    std::shared_ptr<Fake> fake_;

private:
    std::shared_ptr<Backend> previous_;
    bool installed_ = false;
};

Report Input() {
    return Report(8, 0);
}

} // namespace

// Each number is four characters, taken after any blanks, and its hex digits count up to the first
// character that is none: 12g4 gives 0x0012, and 0x12 gives 0 because reading stops at the x. The
// words around the numbers must be in lower case; the digits may be in either.
TEST(HidPath, ReadsTheNumbersOfAnInterfacePath) {
    struct Case {
        std::u16string path;
        bool parsed;
        std::uint16_t vendor, product;
    } const cases[] = {
        {u"\\\\?\\hid#vid_046d&pid_c52b&mi_00#7&1&0000#{guid}", true, 0x046D, 0xC52B},
        {u"\\\\?\\hid#vid_046D&pid_C52B", true, 0x046D, 0xC52B},
        {u"\\\\?\\hid#vid_ 046d&pid_\t00ff", true, 0x046D, 0x00FF},
        {u"\\\\?\\hid#vid_12g4&pid_0x12", true, 0x0012, 0x0000},
        {u"\\\\?\\HID#VID_046D&PID_C52B", false, 0, 0},
        {u"\\\\?\\hid#vid_046d&PID_c52b", false, 0, 0},
        {u"\\\\?\\hid#vid_046d", false, 0, 0},
        {u"\\\\?\\hid#vid_46d&pid_c52b", false, 0, 0}, // four characters take the '&'
        {u"\\\\?\\hid#vid_&pid_c52b", false, 0, 0},
        {u"\\\\?\\hid#vid_046d&pid_", false, 0, 0},
        {u"\\?\\hid#vid_046d&pid_c52b", false, 0, 0},
        {u"/dev/hidraw0", false, 0, 0},
        {u"", false, 0, 0},
    };
    for (auto const& c : cases) {
        // 7 is in no row, so a number left unset shows up. After a refusal the two outputs are not
        // compared, and callers should not use them.
        std::uint16_t vendor = 7, product = 7;
        bool parsed = Orvo::HID::InterfaceNumbers(c.path, vendor, product);
        std::string shown(c.path.begin(), c.path.end());
        EXPECT_EQ(parsed, c.parsed) << shown;
        if (parsed) {
            EXPECT_EQ(vendor, c.vendor) << shown;
            EXPECT_EQ(product, c.product) << shown;
        }
    }
}

// The folder may come with or without its closing slash, and the entry must be its direct child.
// /devices/hidraw0 shows that the match has to end at a slash, since /dev is also a prefix of that
// path.
TEST(HidPath, TakesOnlyHidrawEntriesRightInsideTheFolder) {
    using Orvo::HID::FolderNode;
    EXPECT_TRUE(FolderNode("/dev/hidraw3", "/dev"));
    EXPECT_TRUE(FolderNode("/tmp/x/hidraw0", "/tmp/x/"));
    EXPECT_FALSE(FolderNode("/dev/sda", "/dev"));
    EXPECT_FALSE(FolderNode("/dev/usb/hidraw0", "/dev"));
    EXPECT_FALSE(FolderNode("/dev/../etc/hidraw0", "/dev"));
    EXPECT_FALSE(FolderNode("/devices/hidraw0", "/dev"));
    EXPECT_FALSE(FolderNode("/dev/", "/dev"));
}

TEST_F(HidDevice, OpensOnlyPathsThatNameTheDevice) {
    // Three spellings reach the same device: the full interface path, a short one that ends after
    // the product number, and the Fake's own node path. The node path is not parsed for numbers,
    // so there the pair is held against the device.
    EXPECT_NO_THROW(Device(File(Path), Pair, false));
    EXPECT_NO_THROW(Device(File(u"\\\\?\\hid#vid_1234&pid_ABCD"), Pair, false));
    EXPECT_NO_THROW(Device(File(std::u16string(fake_->path().begin(), fake_->path().end())), Pair,
                           false));
    struct Case {
        char const* what;
        std::u16string path;
        std::pair<std::uint16_t, std::uint16_t> ids;
    } const refused[] = {
        {"capitals", u"\\\\?\\HID#VID_1234&PID_ABCD", Pair},
        {"no product", u"\\\\?\\hid#vid_1234", Pair},
        {"other vendor in the path", u"\\\\?\\hid#vid_1235&pid_abcd", Pair},
        {"other product in the path", u"\\\\?\\hid#vid_1234&pid_abce", Pair},
        {"node of a device with other numbers",
         std::u16string(fake_->path().begin(), fake_->path().end()), {Vendor, 1}},
        {"a file", u"/etc/passwd", Pair},
        {"relative", u"hidraw0", Pair},
    };
    for (auto const& c : refused)
        ExpectFailure<System::Unsupported>([&] { Device(File(c.path), c.ids, false); }, c.what);

    // A well-formed path of a device that is not there.
    ExpectFailure<System::Exception>(
        [] { Device(File(u"\\\\?\\hid#vid_1111&pid_2222"), {0x1111, 0x2222}, false); }, 2,
        "absent device");
    // Only files name devices.
    ExpectFailure<System::Unsupported>(
        [] { Device(Orvo::IO::Entry(Path), Pair, false); }, "not a file");
    EXPECT_TRUE(fake_->sleeps().empty());
}

TEST_F(HidDevice, RetriesADeviceHeldElsewhereFourTimes) {
    // Three openings fail and the fourth, the last one allowed, succeeds: three pauses, but four
    // entries in the lock log.
    fake_->hold(3);
    EXPECT_NO_THROW(open(true));
    EXPECT_EQ(fake_->sleeps(), (std::vector<unsigned int>{1000, 1000, 1000}));
    EXPECT_EQ(fake_->locks(), (std::vector<bool>{true, true, true, true}));

    // A new Fake starts with empty logs; the counts below would otherwise include the attempts
    // above.
    use(std::make_shared<Fake>(Vendor, Product));
    fake_->hold(4);
    ExpectFailure<System::Busy>([&] { open(true); }, "held through every attempt");
    // A pause follows the last failure too.
    EXPECT_EQ(fake_->sleeps(), (std::vector<unsigned int>{1000, 1000, 1000, 1000}));

    use(std::make_shared<Fake>(Vendor, Product));
    open(false);
    EXPECT_EQ(fake_->locks(), std::vector<bool>{false});
}

TEST_F(HidDevice, ReportsWhyADeviceCannotBeOpened) {
    ExpectFailure<System::Inaccessible>(
        [&] {
            fake_->fail(EACCES);
            open();
        },
        "access denied");
    ExpectFailure<System::Unsupported>(
        [&] {
            fake_->fail(ENOTSUP);
            open();
        },
        "not a HID device");
    // The meaning of ENOENT depends on the phase: at opening it gives code 2, during a transfer it
    // means a removed device and gives 1931.
    ExpectFailure<System::Exception>(
        [&] {
            fake_->fail(ENOENT);
            open();
        },
        2, "gone");
    EXPECT_TRUE(fake_->sleeps().empty());

    // A lone 0xC0 ends a collection that was never begun, so the parser refuses it. The opening
    // then fails with 1287, although the node itself could be opened.
    use(std::make_shared<Fake>(Vendor, Product, std::vector<unsigned char>{0xC0}));
    ExpectFailure<System::Exception>([&] { open(); }, 1287, "unparsable descriptor");
}

TEST_F(HidDevice, ReadsAndWritesWholeReports) {
    Device device = open();
    send({2, 0xAA, 0xBB});
    Report report = Input();
    // The count is the length of the report that came, id byte included, and not the size of the
    // buffer: 3 of 8.
    EXPECT_EQ(device.read(report, Device::Infinite()), 3u);
    EXPECT_EQ(report, (Report{2, 0xAA, 0xBB, 0, 0, 0, 0, 0}));
    EXPECT_EQ(device.id(report), 2u);

    Report output(12, 0);
    output[0] = 1;
    output[1] = 0x42;
    EXPECT_EQ(device.write(output, Device::Infinite()), 12u);
    EXPECT_EQ(received(), output);

    // Copies share the open device.
    Device copy = device;
    {
        // Assigning to other drops the device it opened itself, and the end of the block destroys
        // other. The shared device must survive both while device and copy still hold it, or the
        // read below would fail.
        Device other = open();
        other = copy;
        device = other;
    }
    send({1, 9});
    EXPECT_EQ(copy.read(report, 1000), 2u);
    EXPECT_EQ(report[1], 9u);
}

TEST_F(HidDevice, PutsTheIdByteBeforeReportsOfUnnumberedDevices) {
    std::vector<unsigned char> unnumbered = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                                             0x75, 0x08, 0x95, 0x03, 0x09, 0x01, 0x81, 0x02,
                                             0x09, 0x02, 0x91, 0x02, 0xC0};
    use(std::make_shared<Fake>(Vendor, Product, unnumbered));
    Device device = open();
    // The device sends three bare bytes and read puts a 0 before them, so the count is 4. The 0xEE
    // fill shows that the id byte is really written and not left over from the buffer.
    send({0x11, 0x22, 0x33});
    Report report(4, 0xEE);
    EXPECT_EQ(device.read(report, Device::Infinite()), 4u);
    EXPECT_EQ(report, (Report{0, 0x11, 0x22, 0x33}));
    unsigned char values[3];
    device.get(report, 0xFF00, 1, values, sizeof values);
    EXPECT_EQ(Report(values, 3), (Report{0x11, 0x22, 0x33}));

    // Writes carry the id byte as they are.
    EXPECT_EQ(device.write(Report{0, 1, 2, 3}, 1000), 4u);
    EXPECT_EQ(received(), (Report{0, 1, 2, 3}));
    // A report with no room beside the id byte cannot be read into.
    Report tiny(1, 0);
    ExpectFailure<System::Exception>([&] { device.read(tiny, 0); }, 87, "one byte");
}

TEST_F(HidDevice, ReadAndWriteGiveZeroAtTheirTimeOutWatchThrows) {
    Device device = open();
    Report report = Input();
    // A report counts at least its id byte, so a result of 0 can only mean that the time ran out.
    EXPECT_EQ(device.read(report, 0), 0u);
    EXPECT_EQ(device.read(report, 30), 0u);
    ExpectFailure<System::Timeout>([&] { device.watch(report, 30); }, "watch");
    try {
        // elapsed gives back the time-out that was asked for; a measured time could not be relied
        // on to be exactly 25.
        device.watch(report, 25);
        ADD_FAILURE() << "watch returned";
    } catch (System::Timeout const& e) {
        EXPECT_EQ(e.elapsed(), 25u);
    }
    // A full device takes no more reports until its time is out.
    Report output(12, 1);
    int written = 0;
    // Nobody receives on the peer, so the writes fill it up. Each returns 12 while there is room,
    // then one waits for 20 and returns 0. The limit ends the loop should the writes never stop
    // succeeding.
    while (device.write(output, 20) != 0)
        ASSERT_LT(++written, 1000000);
    EXPECT_GT(written, 0);
}

TEST_F(HidDevice, CancelEndsEveryTransferUntilReset) {
    Device device = open();
    // The cancel may come before the other thread has entered read or while it waits there. Both
    // orders must end alike, because a cancel stays in force until reset, so the threads need no
    // signal between them.
    auto pending = std::async(std::launch::async, [&] {
        Report report = Input();
        return OrvoTest::Throws([&] { device.read(report, Device::Infinite()); });
    });
    device.cancel();
    ASSERT_EQ(pending.wait_for(Patience), std::future_status::ready);
    OrvoTest::Thrown thrown = pending.get();
    ASSERT_NE(thrown, nullptr);
    Orvo::Exception::Abstract const& caught = *thrown;
    EXPECT_EQ(typeid(caught), typeid(System::Canceled));

    // Cancelled before touching the device, a ready report included.
    send({1, 1});
    Report report = Input();
    ExpectFailure<System::Canceled>([&] { device.read(report, 0); }, "read");
    ExpectFailure<System::Canceled>([&] { device.watch(report, 0); }, "watch");
    ExpectFailure<System::Canceled>([&] { device.write(Report(12, 1), 0); }, "write");
    // The cancel belongs to the shared device and not to one Device object, so a copy made
    // afterwards is cancelled too.
    Device copy = device;
    ExpectFailure<System::Canceled>([&] { copy.read(report, 0); }, "a copy");

    device.reset();
    // The report sent while cancelled is still queued: none of the refused transfers took it.
    EXPECT_EQ(device.read(report, Device::Infinite()), 2u);
    device.reset(); // clearing a clear device is no failure
    EXPECT_EQ(device.read(report, 0), 0u);
}

TEST_F(HidDevice, SyncEndsOneWatchAndLeavesReadsAlone) {
    Device device = open();
    // A sync that arrives before the watch begins is kept for it, so either order of the threads
    // gives 0. Unlike a cancel, it ends the watch with a return value and not with an exception.
    auto pending = std::async(std::launch::async, [&] {
        Report report = Input();
        return device.watch(report, Device::Infinite());
    });
    device.sync();
    ASSERT_EQ(pending.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(pending.get(), 0u);
    // It was consumed.
    Report report = Input();
    ExpectFailure<System::Timeout>([&] { device.watch(report, 10); }, "consumed");

    // A pending read goes on waiting for its report; the sync is kept for
    // the next watch.
    auto reading = std::async(std::launch::async, [&] {
        Report r = Input();
        return device.read(r, Device::Infinite());
    });
    device.sync();
    send({1, 5, 6});
    ASSERT_EQ(reading.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(reading.get(), 3u);

    // A ready report wins over the sync, which then ends the watch after.
    send({2, 7});
    EXPECT_EQ(device.watch(report, Device::Infinite()), 2u);
    EXPECT_EQ(device.watch(report, Device::Infinite()), 0u);
    send({2, 8});
    // The sync is spent by now, so only the report can end this watch. A result of 0 would mean
    // that one sync had ended two watches.
    EXPECT_EQ(device.watch(report, Device::Infinite()), 2u);
}

TEST_F(HidDevice, MapsTransferErrorsAndRemoval) {
    struct Case {
        int errnum;
        int code;
        std::type_info const& kind;
    } const cases[] = {
        {EIO, 31, typeid(System::Unresponsive)}, {ENODEV, 1931, typeid(System::Done)},
        {ENXIO, 1931, typeid(System::Done)},     {ENOENT, 1931, typeid(System::Done)},
        {EACCES, 5, typeid(System::Exception)},  {EINVAL, 87, typeid(System::Exception)},
        {EPROTO, 1287, typeid(System::Exception)},
    };
    Device device = open();
    Report report = Input();
    // Read and write must map each error alike, so it is armed anew for each of them. EACCES,
    // which gives Inaccessible at opening, is a plain System::Exception with code 5 here.
    for (auto const& c : cases) {
        for (int write = 0; write < 2; ++write) {
            fake_->fail(c.errnum);
            OrvoTest::Thrown thrown = OrvoTest::Throws([&] {
                if (write)
                    device.write(Report(12, 1), 0);
                else
                    device.read(report, 0);
            });
            ASSERT_NE(thrown, nullptr) << c.errnum;
            Orvo::Exception::Abstract const& caught = *thrown;
            EXPECT_EQ(typeid(caught), c.kind) << c.errnum << " " << thrown->name();
            EXPECT_EQ(dynamic_cast<System::Exception const&>(*thrown).code(), c.code) << c.errnum;
        }
    }

    // A device removed while a read waits ends it; later transfers fail alike.
    auto pending = std::async(std::launch::async, [&] {
        Report r = Input();
        return OrvoTest::Throws([&] { device.read(r, Device::Infinite()); });
    });
    fake_->unplug();
    ASSERT_EQ(pending.wait_for(Patience), std::future_status::ready);
    OrvoTest::Thrown thrown = pending.get();
    ASSERT_NE(thrown, nullptr);
    Orvo::Exception::Abstract const& caught = *thrown;
    EXPECT_EQ(typeid(caught), typeid(System::Done));
    ExpectFailure<System::Done>([&] { device.watch(report, 10); }, "watch after removal");
    ExpectFailure<System::Done>([&] { device.write(Report(12, 1), 10); }, "write after removal");
    // flush does not follow the mapping of the transfers: after removal it gives the plain
    // exception with 1287, not Done.
    ExpectFailure<System::Exception>([&] { device.flush(); }, 1287, "flush after removal");
}

TEST_F(HidDevice, FlushDropsQueuedReports) {
    Device device = open();
    send({1, 1});
    send({1, 2});
    send({2, 3});
    // All three go, whatever their report id. The device stays open, so a report sent afterwards
    // is read as usual.
    device.flush();
    Report report = Input();
    EXPECT_EQ(device.read(report, 0), 0u);
    send({1, 4});
    EXPECT_EQ(device.read(report, 0), 2u);
    EXPECT_EQ(report[1], 4u);
}

TEST_F(HidDevice, ReportHelpersReportEachStatusWithItsCode) {
    Device device = open();
    Report input = {1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    Report output(12, 0);
    output[0] = 1;
    unsigned char buffer[8] = {};

    device.get(input, 0xFF00, 1, buffer, 4);
    EXPECT_EQ(Report(buffer, 4), (Report{0x11, 0x22, 0x33, 0x44}));
    unsigned char const values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    device.set(output, 0xFF00, 3, values, 8);
    EXPECT_EQ(output, (Report{1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}));
    // The length reaches the helpers as 16 bits.
    device.get(input, 0xFF00, 1, buffer, 0x10004);

    // Each changed copy breaks one rule: second names a report that does not hold usage 1,
    // otherOutput one that does not hold usage 3, and the short ones lack the last byte of the
    // length their kind requires.
    Report second = input;
    second[0] = 2;
    Report shortInput(input.begin(), input.end() - 1);
    Report shortOutput(output.begin(), output.end() - 1);
    Report otherOutput = output;
    otherOutput[0] = 3;
    // Some codes stand for two causes, 1629 for both a small buffer and a usage that is no value
    // array, so the label tells them apart. A length of 0x10000 is cut to 16 bits and acts as 0,
    // while 0x10004 above acts as 4 and fits.
    struct Case {
        char const* what;
        std::function<void()> run;
        int code;
    } const cases[] = {
        {"get: report length", [&] { device.get(shortInput, 0xFF00, 1, buffer, 4); }, 87},
        {"get: usage not found", [&] { device.get(input, 0xFF00, 9, buffer, 4); }, 87},
        {"get: output usage", [&] { device.get(input, 0xFF00, 3, buffer, 8); }, 87},
        {"get: buffer too small", [&] { device.get(input, 0xFF00, 1, buffer, 3); }, 1629},
        {"get: 16-bit length", [&] { device.get(input, 0xFF00, 1, buffer, 0x10000); }, 1629},
        {"get: incompatible id", [&] { device.get(second, 0xFF00, 1, buffer, 4); }, 1630},
        {"get: not a value array", [&] { device.get(input, 0xFF00, 2, buffer, 2); }, 1629},
        {"get: not implemented", [&] { device.get(input, 0xFF00, 5, buffer, 1); }, 1287},
        {"set: report length", [&] { device.set(shortOutput, 0xFF00, 3, values, 8); }, 87},
        {"set: usage not found", [&] { device.set(output, 0xFF00, 1, values, 4); }, 87},
        {"set: buffer too small", [&] { device.set(output, 0xFF00, 3, values, 7); }, 1629},
        {"set: incompatible id", [&] { device.set(otherOutput, 0xFF00, 3, values, 8); }, 1630},
        {"set: not a value array", [&] { device.set(output, 0xFF00, 8, values, 2); }, 1629},
        {"set: not implemented", [&] { device.set(output, 0xFF00, 7, values, 1); }, 1630},
        {"init: facility", [&] { device.init(output, 1, static_cast<Device::Facility>(3)); }, 87},
        {"init: report length", [&] { device.init(shortOutput, 1, Device::Output); }, 87},
        {"init: no such report", [&] { device.init(input, 3, Device::Input); }, 87},
        {"id: empty report", [&] { device.id(Report()); }, 87},
    };
    for (auto const& c : cases)
        ExpectFailure<System::Exception>(c.run, c.code, c.what);

    // init writes the id and clears every byte after it, so the 0xFF fill is gone. The length
    // asked for is that of the kind, not of the single report: input report 2 is set up in eight
    // bytes although it is sent as three.
    Report feature(3, 0xFF);
    device.init(feature, 3, Device::Feature);
    EXPECT_EQ(feature, (Report{3, 0, 0}));
    device.init(input, 2, Device::Input);
    EXPECT_EQ(input, (Report{2, 0, 0, 0, 0, 0, 0, 0}));

    // Kinds the device lacks: a get finds no report, a set or init is refused.
    std::vector<unsigned char> featureOnly = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                                              0x75, 0x08, 0x95, 0x02, 0x09, 0x01, 0xB1, 0x02,
                                              0xC0};
    use(std::make_shared<Fake>(Vendor, Product, featureOnly));
    Device bare = open();
    Report three(3, 0);
    // One cause, a kind without reports, gives 1287 from get but 87 from set and init, as the
    // ReportDoesNotExist row of the table test has it.
    ExpectFailure<System::Exception>([&] { bare.get(three, 0xFF00, 1, buffer, 2); }, 1287,
                                     "get: no input report");
    ExpectFailure<System::Exception>([&] { bare.set(three, 0xFF00, 1, values, 2); }, 87,
                                     "set: no output report");
    ExpectFailure<System::Exception>([&] { bare.init(three, 0, Device::Output); }, 87,
                                     "init: no output report");
}

TEST(HidHelperError, FollowsTheTableOfEachHelper) {
    using Orvo::HID::Helper;
    using Orvo::HID::HelperError;
    using Orvo::HID::Status;
    // The helpers share the status but not the code: NotImplemented is 1287 for get and 1630 for
    // set. init takes no usage and no value buffer, and the statuses about those all give 1287
    // there.
    struct Case {
        Status status;
        std::uint32_t get, set, init;
    } const cases[] = {
        {Status::Success, 0, 0, 0},
        {Status::InvalidPreparsedData, 1, 1, 1},
        {Status::InvalidReportType, 87, 87, 87},
        {Status::InvalidReportLength, 87, 87, 87},
        {Status::UsageNotFound, 87, 87, 1287},
        {Status::BufferTooSmall, 1629, 1629, 1287},
        {Status::IncompatibleReportId, 1630, 1630, 1287},
        {Status::NotValueArray, 1629, 1629, 1287},
        {Status::ReportDoesNotExist, 1287, 87, 87},
        {Status::NotImplemented, 1287, 1630, 1287},
    };
    for (auto const& c : cases) {
        int row = static_cast<int>(c.status);
        EXPECT_EQ(HelperError(c.status, Helper::Get), c.get) << row;
        EXPECT_EQ(HelperError(c.status, Helper::Set), c.set) << row;
        EXPECT_EQ(HelperError(c.status, Helper::Init), c.init) << row;
    }
}

// The hidraw backend opens nothing but hidraw character devices, whatever
// an entry of the device folder is.
TEST(HidHidraw, OpensOnlyHidrawCharacterDevices) {
    Scratch folder("ORVO_DEVICE_FOLDER");
    // With no backend installed the hidraw one is used, so these openings meet real file system
    // entries. The earlier backend is put back at the end.
    auto previous = Backend::Install(nullptr);
    std::string base = folder.folder().string() + "/";
    { std::ofstream(base + "hidraw0") << "not a device"; }
    // The names all pass the path check, so each refusal must come from looking at the entry: a
    // plain file, a FIFO, and a link to a character device that is not hidraw. The link shows that
    // being a character device is not enough.
    ASSERT_EQ(::mkfifo((base + "hidraw1").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", (base + "hidraw2").c_str()), 0);
    for (char const* entry : {"hidraw0", "hidraw1", "hidraw2"}) {
        std::string path = base + entry;
        ExpectFailure<System::Unsupported>(
            [&] { Device(File(std::u16string(path.begin(), path.end())), Pair, false); }, entry);
    }
    // A proper name with nothing behind it counts as a missing device, code 2, and not as an
    // unsupported one.
    std::string missing = base + "hidraw9";
    ExpectFailure<System::Exception>(
        [&] { Device(File(std::u16string(missing.begin(), missing.end())), Pair, false); }, 2,
        "missing entry");
    ExpectFailure<System::Unsupported>([] { Device(File(u"/dev/null"), Pair, false); },
                                       "outside the folder");
    std::string content;
    // The refused opening must leave the plain file as it was, neither emptied nor written to.
    std::getline(std::ifstream(base + "hidraw0"), content);
    EXPECT_EQ(content, "not a device");
    Backend::Install(previous);
}
