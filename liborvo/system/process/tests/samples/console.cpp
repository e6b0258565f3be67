// A sample console program on Orvo::System::Application for the tests: it
// prints its notifications and waits for halt(). Options:
//   --power FD   take power events from descriptor FD
//   --linger     after halt(), wait until standard input ends
//   --fail       main() throws instead of waiting
//   --inside     main() also tries to build a second Application
//   --again      run a second time after the first run
// Prints "result N" and exits with N, "violation CAUSE" and exits 3, or
// "failed NAME CODE" and exits 70.
#include "recorder.h"

#include "liborvo/system/error.h"
#include "liborvo/system/process/platform_linux.h"

#include <cstdlib>

namespace {

class Console : public Recorder<Orvo::System::Application> {
public:
    Console(bool linger, bool fail, bool inside) : linger_(linger), fail_(fail), inside_(inside) {}

protected:
    int main(std::vector<std::u16string> const& arguments) override {
        if (inside_) {
            try {
                Console second(false, false, false);
                say("second");
            } catch (Orvo::Exception::Exists<Orvo::System::Process> const& e) {
                say(&e.value() == this ? "exists this" : "exists other");
            }
        }
        if (fail_) {
            say("failing");
            throw Orvo::System::Busy();
        }
        return wait(arguments, 0, linger_);
    }

private:
    bool linger_;
    bool fail_;
    bool inside_;
};

} // namespace

int main(int count, char** arguments) {
    if (char const* power = option(count, arguments, "--power"))
        Orvo::System::Linux::PowerEvents(std::atoi(power));
    Console program(flag(count, arguments, "--linger"), flag(count, arguments, "--fail"),
                    flag(count, arguments, "--inside"));
    int result;
    try {
        result = program.run(count, arguments);
    } catch (Orvo::System::Violation const& e) {
        say(std::string("violation ") + (e.cause() ? e.cause()->name() : "none"));
        return 3;
    } catch (Orvo::System::Exception const& e) {
        say(std::string("failed ") + e.name() + " " + std::to_string(e.code()));
        return 70;
    }
    say("result " + std::to_string(result));
    if (flag(count, arguments, "--again")) {
        try {
            program.run(count, arguments);
            say("ran again");
        } catch (Orvo::System::Done const&) {
            say("again done");
        }
        try {
            Console another(false, false, false);
            say("another");
        } catch (Orvo::System::Done const&) {
            say("another done");
        }
    }
    return result;
}
