// Script files for the simulator program: one command per line, run in order
// against a running simulator.
//
// Blank lines and text after '#' are ignored. Words are separated by blanks;
// a word in double quotes may hold blanks (\" and \\ inside quotes). Numbers
// are decimal or 0x-hexadecimal; ADDRESS, KEY (8 bytes) and HEX are hex bytes
// with optional ':' separators; TIME is YYYY-MM-DDTHH:MM:SS.
//
//   wait MS                      pause
//   wait-client MS               wait for a client; the script fails without one
//   available SESSION TRADEMARK RESOURCE
//   unavailable SESSION
//   appear SESSION ADDRESS [schema=N] [model=TEXT] [identifier=TEXT] [signal=N]
//          [minimum=N] [maximum=N] [characters=TEXT] [prefix=TEXT] [time=TIME]
//          [unmodified]
//   disappear SESSION ADDRESS [time=TIME] [unmodified]
//   attach SESSION KEY LINKTYPE MONITORTYPE [address=HEX] [identification=HEX] [state=N]
//   detach SESSION KEY
//   state SESSION KEY INDICATION [value=N]
//   lock SESSION KEY DELTA
//   synchronize SESSION KEY DELTA
//   reserved UNIT RESOURCE
//   handshake VERSION
//   raw HEX                      bytes sent as they are
//   fault KIND [delay=MS] [keep=N] [type=N]
//          KIND: wrong-session wrong-key wrong-code record-count header-count
//                delay drop truncate garbage-type oversized-length reset
//   refuse on|off                refuse authentications
//   hold-pairing on|off          pairing requests wait for accept-pairing
//   wait-pairing MS              wait for a held pairing request; the script
//                                fails without one
//   accept-pairing               the unit accepts the oldest held pairing
//   wait-login ADDRESS COUNT MS  wait until the unit has proved its pairing
//                                with its password COUNT times in all; the
//                                script fails without it
//   reset                        reset the connection
#pragma once

#include "tools/orvod-sim/simulator.h"

#include <chrono>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace orvodsim {

class Script {
public:
    // Sleeps for the given time; returns false when the run is to stop.
    using Sleep = std::function<bool(std::chrono::milliseconds)>;
    using Log = std::function<void(std::string const&)>;

    // Reads the whole script. Throws std::runtime_error naming the script,
    // the line and the problem.
    static Script parse(std::istream& in, std::string const& name);

    enum class Outcome { Finished, Interrupted, Failed };

    // Runs the commands in order. A report that finds no client is logged and
    // skipped. Interrupted: a sleep returned false; Failed: wait-client found
    // no client, wait-pairing no pairing request, or wait-login no login, in
    // time.
    Outcome run(Simulator& simulator, Sleep const& sleep, Log const& log) const;

    std::size_t size() const { return steps_.size(); }

private:
    struct Step {
        unsigned line;
        std::string command;
        // `sent` is false when no client took the report.
        std::function<Outcome(Simulator&, Sleep const&, bool& sent)> act;
    };
    std::string name_;
    std::vector<Step> steps_;
};

} // namespace orvodsim
