// A sample service on Orvo::System::Daemon for the tests: it prints its
// notifications, waits for halt() and returns the value of "--exit N"
// (3 when not given); with "--linger" it waits, after halt(), until standard
// input ends. "--fail" makes main() throw instead. Prints "result
// N" and exits with N; a failed run prints "failed NAME CODE" and exits 70.
#include "recorder.h"

#include "liborvo/system/error.h"

#include <cstdlib>

namespace {

class Service : public Recorder<Orvo::System::Daemon> {
public:
    Service(int value, bool fail, bool linger) : value_(value), fail_(fail), linger_(linger) {}

protected:
    int main(std::vector<std::u16string> const& arguments) override {
        if (fail_) {
            say("failing");
            throw Orvo::System::Busy();
        }
        return wait(arguments, value_, linger_);
    }

private:
    int value_;
    bool fail_;
    bool linger_;
};

} // namespace

int main(int count, char** arguments) {
    char const* value = option(count, arguments, "--exit");
    Service program(value ? std::atoi(value) : 3, flag(count, arguments, "--fail"),
                    flag(count, arguments, "--linger"));
    try {
        int result = program.run(count, arguments);
        say("result " + std::to_string(result));
        return result;
    } catch (Orvo::System::Exception const& e) {
        say(std::string("failed ") + e.name() + " " + std::to_string(e.code()));
    }
    return 70;
}
