// The console framework end to end, through the sample console program: the
// devices of a watched folder coming and going, the first interrupt calling
// halt() once and the second ending the program, power events in their
// order, a failing main(), a second run, and the log under the program's
// name.
#include "child.h"
#include "liborvo/system/tests/locations.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The sample console program, built beside the test program.
std::string const ConsoleSample = OrvoTest::ProgramBeside("orvo_console_sample");

// The environment map holds bare pointers, so `devices` must outlive the making of the Child,
// whose constructor copies the values out. The program's path doubles as its first argument, which
// is why the main line begins with it.
Child::Options console(DeviceFolder const& devices, std::vector<std::string> options = {}) {
    Child::Options o;
    o.program = ConsoleSample;
    o.arguments = {ConsoleSample};
    o.arguments.insert(o.arguments.end(), options.begin(), options.end());
    o.environment["ORVO_DEVICE_FOLDER"] = devices.path().c_str();
    return o;
}

// Joins the arguments with single spaces, the program's name included: {"p", "--name", "x"} gives
// "main p --name x".
std::string mainLine(std::vector<std::string> const& arguments) {
    std::string line = "main";
    for (auto const& a : arguments)
        line += " " + a;
    return line;
}

} // namespace

TEST(Application, FollowsTheDevicesAndHaltsOnceOnInterrupt) {
    DeviceFolder devices;
    // hidraw1 is created before hidraw0 but expected after it: the devices come in the order of
    // the known set, not in that of creation.
    devices.add("hidraw1");
    devices.add("hidraw0");
    devices.add("usb0"); // not a HID device
    Child program(console(devices, {"--name", "x"}));
    EXPECT_EQ(program.lines(3),
              (Lines{"present " + devices / "hidraw0", "present " + devices / "hidraw1",
                     mainLine({ConsoleSample, "--name", "x"})}))
        << "the devices present at start, in order, then main() with every argument";

    // mouse0 must print nothing. Output is read strictly in order, so a report of it would stand
    // before hidraw7 and fail the next comparison.
    devices.add("mouse0");
    devices.add("hidraw7");
    EXPECT_EQ(program.line(), "arrived " + devices / "hidraw7");
    devices.remove("hidraw0");
    EXPECT_EQ(program.line(), "removed " + devices / "hidraw0");
    // A rename within the folder counts as a removal of the old name followed by an arrival of the
    // new one.
    devices.rename("hidraw1", "hidraw2");
    EXPECT_EQ(program.lines(2),
              (Lines{"removed " + devices / "hidraw1", "arrived " + devices / "hidraw2"}));

    // The known set is now hidraw2 and hidraw7, since hidraw0 went and hidraw1 changed its name;
    // just these two are released. Reading to the end of the output would also show a second
    // "halt".
    program.signal(SIGINT);
    EXPECT_EQ(program.rest(), (Lines{"halt", "released " + devices / "hidraw2",
                                     "released " + devices / "hidraw7", "result 0"}));
    int status = program.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Application, EachConsoleSignalHalts) {
    // A run ends with its first signal, so each signal gets a fresh folder and a fresh program.
    for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
        DeviceFolder devices;
        Child program(console(devices));
        // Waiting for the main line matters: a signal that comes before the program handles it
        // would kill it by default action.
        EXPECT_EQ(program.line(), mainLine({ConsoleSample})) << number;
        program.signal(number);
        EXPECT_EQ(program.rest(), (Lines{"halt", "result 0"})) << number;
        int status = program.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << number;
    }
}

TEST(Application, ASecondInterruptTakesItsDefaultAction) {
    DeviceFolder devices;
    Child program(console(devices, {"--linger"}));
    EXPECT_EQ(program.line(), mainLine({ConsoleSample, "--linger"}));
    program.signal(SIGINT);
    // Both lines must be read before the second SIGINT goes out. Equal pending signals do not
    // queue, so two sent back to back could reach the program as one.
    EXPECT_EQ(program.lines(2), (Lines{"halt", "lingering"}));
    program.signal(SIGINT);
    EXPECT_EQ(program.rest(), Lines{}) << "halt() is not called again";
    int status = program.wait();
    // The program has to die of the signal itself; an ordinary exit with some failure code would
    // not pass.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

TEST(Application, PowerEventsInTheirOrder) {
    DeviceFolder devices;
    devices.add("hidraw0");
    devices.add("hidraw3");
    int power[2];
    // Close-on-exec keeps the write end out of the child. If the child held a copy, closing ours
    // further down would never give it an end of file. The read end still gets through, because
    // the copy made as descriptor 3 does not carry the flag.
    ASSERT_EQ(pipe2(power, O_CLOEXEC), 0);
    Child::Options options = console(devices, {"--power", "3"});
    options.descriptor = power[0];
    Child program(options);
    close(power[0]);
    EXPECT_EQ(program.lines(3),
              (Lines{"present " + devices / "hidraw0", "present " + devices / "hidraw3",
                     mainLine({ConsoleSample, "--power", "3"})}));
    // Sends the four bytes in the machine's order, as ReadPowerEvent() expects. A failed ASSERT
    // leaves just this lambda, not the test.
    auto send = [&](std::uint32_t event) {
        ASSERT_EQ(write(power[1], &event, sizeof event), static_cast<ssize_t>(sizeof event));
    };
    // Neither this event nor the next prints a line, so the first one read afterwards must be
    // "suspending".
    send(0);  // a query: nothing to tell
    send(99); // not a power event of ours
    send(4);
    EXPECT_EQ(program.lines(5),
              (Lines{"suspending", "released " + devices / "hidraw0",
                     "released " + devices / "hidraw3", "suspended", "sleeping"}));
    // The folder keeps being watched: a released device that goes is no
    // longer known, one that comes is new.
    devices.remove("hidraw0");
    devices.add("hidraw5");
    // Read before the resume is sent: device changes and power events come through different
    // descriptors, so otherwise the resume could be handled first and find hidraw5 by itself, with
    // no "arrived" line.
    EXPECT_EQ(program.line(), "arrived " + devices / "hidraw5");
    send(18);
    // The suspend emptied the known set and hidraw5 has joined it since. enumerate() adds hidraw3
    // and calls present() for every known device, so hidraw5 is reported again although it has
    // already arrived.
    EXPECT_EQ(program.lines(5), (Lines{"resuming", "waking", "present " + devices / "hidraw3",
                                       "present " + devices / "hidraw5", "resumed"}))
        << "after the resume, every device present then";
    close(power[1]); // the source ends; the program goes on
    devices.add("hidraw6");
    EXPECT_EQ(program.line(), "arrived " + devices / "hidraw6");
    program.signal(SIGINT);
    EXPECT_EQ(program.rest(),
              (Lines{"halt", "released " + devices / "hidraw3", "released " + devices / "hidraw5",
                     "released " + devices / "hidraw6", "result 0"}));
    program.wait();
}

TEST(Application, AFailingMainEndsTheRunAsAViolation) {
    DeviceFolder devices;
    devices.add("hidraw0");
    // No signal is sent here: the exception alone ends the run, and the device is still released
    // on the way out.
    Child program(console(devices, {"--fail"}));
    // The watcher is stopped on the way out: the run ends instead of
    // waiting for it.
    EXPECT_EQ(program.rest(),
              (Lines{"present " + devices / "hidraw0", "failing", "released " + devices / "hidraw0",
                     "violation class Orvo::System::Busy"}));
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

TEST(Application, RunsOnceAndRefusesASecondFrameworkObject) {
    DeviceFolder devices;
    Child program(console(devices, {"--inside", "--again"}));
    EXPECT_EQ(program.lines(2),
              (Lines{"exists this", mainLine({ConsoleSample, "--inside", "--again"})}))
        << "the second object names the first, which runs on";
    program.signal(SIGTERM);
    // The finished run has set the done flag, so another run() throws Done. A new framework object
    // gets Done too, and not Exists, because the Process constructor checks the flag before
    // adopt() is reached.
    EXPECT_EQ(program.rest(), (Lines{"halt", "result 0", "again done", "another done"}));
    program.wait();
}

TEST(Application, MissingDeviceFolderFailsTheRun) {
    DeviceFolder devices;
    Child::Options options = console(devices);
    // Kept in a named string because the environment map stores just the pointer, which must stay
    // valid until the Child is made.
    std::string missing = devices / "missing";
    options.environment["ORVO_DEVICE_FOLDER"] = missing.c_str();
    Child program(options);
    EXPECT_EQ(program.rest(), Lines{"failed class Orvo::System::Exception 2"})
        << "the folder cannot be read: main() never runs";
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 70);
}

TEST(Application, LogsUnderTheProgramsName) {
    DeviceFolder devices;
    Child::Options options = console(devices);
    // Changes just the name the program sees; the file started is still the sample. Without its
    // folder and last extension, "/opt/orvo/bin/sample.tool.run" becomes "sample.tool".
    options.arguments[0] = "/opt/orvo/bin/sample.tool.run";
    Child program(options);
    EXPECT_EQ(program.line(), mainLine({"/opt/orvo/bin/sample.tool.run"}));
    program.signal(SIGINT);
    program.rest();
    program.wait();
    // Read after wait(), when the program can write nothing more to its log.
    std::string log = program.errors();
    // The leading space makes the match fail if the folder were left before the name, as in
    // "bin/sample.tool[".
    std::string name = " sample.tool[" + std::to_string(program.pid()) + "]: INFOR: ";
    EXPECT_NE(log.find(name + "Running: sample."), std::string::npos) << log;
    EXPECT_NE(log.find(name + "Using: "), std::string::npos) << log;
    EXPECT_NE(log.find(" build of liborvo"), std::string::npos) << log;
}
