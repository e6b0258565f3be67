// Parsing and running simulator scripts.
#include "tools/orvod-sim/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>

namespace orvodsim {

namespace {

using Outcome = Script::Outcome;

// Turns script text into a list of steps and runs them against a simulator. parse reads one line
// at a time: split cuts it into words, and compile checks and converts the arguments and returns a
// closure that holds them. Bad input throws Problem, which parse rethrows with the script name and
// line number, so a malformed line is found before any step has run. run then calls the closures
// in order, logs reports that were not sent, and stops at the first step that does not finish.
struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Blank and comment-only lines give an empty list, which parse skips. The function calls itself
// for the remainder of a line once an option has a quoted value.
std::vector<std::string> split(std::string const& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char const c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A hash starts a comment only where a word could begin, so a#b stays one word.
            break;
        } else if (c == '"') {
            // An empty pair of quotes still yields a word, an empty one. Text directly after the
            // closing quote begins a new word.
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash makes the next character literal whatever it is, so an escaped quote
                // does not close the word.
                if (d == '\\' && i < line.size())
                    d = line[i++];
                word += d;
            }
            if (!closed)
                throw Problem("unterminated quote");
            words.push_back(word);
        } else {
            std::size_t const end = line.find_first_of(" \t\r", i);
            std::string const word = line.substr(i, end == std::string::npos ? end : end - i);
            // key="text with blanks"
            std::size_t const quote = word.find("=\"");
            if (quote != std::string::npos) {
                // For model="A B" signal=3 the recursion starts at the quote mark and returns A B
                // and signal=3. The prefix model= is then joined to the first of these, and the
                // others follow unchanged.
                std::vector<std::string> rest = split(line.substr(i + quote + 1));
                if (rest.empty())
                    throw Problem("unterminated quote");
                words.push_back(word.substr(0, quote + 1) + rest.front());
                words.insert(words.end(), rest.begin() + 1, rest.end());
                return words;
            }
            words.push_back(word);
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return words;
}

std::uint64_t parseNumber(std::string const& text, std::uint64_t maximum = ~std::uint64_t{0}) {
    // strtoull accepts a minus sign and wraps the value, so -1 would become the largest number;
    // signs are refused up front.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        throw Problem("'" + text + "' is not a number");
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a new one.
    errno = 0;
    unsigned long long const value = std::strtoull(text.c_str(), &end, 0);
    if (*end != '\0')
        throw Problem("'" + text + "' is not a number");
    // On overflow strtoull returns the largest value, which the default maximum would let through;
    // only errno tells the two apart.
    if (errno == ERANGE || value > maximum)
        throw Problem("'" + text + "' is not a number up to " + std::to_string(maximum));
    return value;
}

std::int8_t delta(std::string const& text) {
    char* end = nullptr;
    long const value = std::strtol(text.c_str(), &end, 10);
    // Empty text must be tested by itself, since strtol reads it as 0 with nothing left over. A
    // number too long for long is clamped and then falls outside the byte range.
    if (text.empty() || *end != '\0' || value < -128 || value > 127)
        throw Problem("'" + text + "' is not a signed byte");
    return static_cast<std::int8_t>(value);
}

Bytes bytes(std::string const& text) {
    Bytes out;
    if (!parseHex(text, out))
        throw Problem("'" + text + "' is not hex bytes");
    return out;
}

Key key(std::string const& text) {
    Bytes const b = bytes(text);
    // The copy below writes as many bytes as the text held, so the length has to be settled first.
    if (b.size() != 8)
        throw Problem("a key is 8 bytes, not " + std::to_string(b.size()));
    Key k;
    std::copy(b.begin(), b.end(), k.begin());
    return k;
}

Timestamp timestamp(std::string const& text) {
    int year, month, day, hour, minute, second;
    char tail;
    // The trailing %c catches leftovers: a full match with nothing after the seconds converts six
    // items, while an extra character makes seven and is refused. Fields are checked for byte
    // width, not against the calendar, so month 13 passes.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6 ||
        month < 0 || month > 255 || day < 0 || day > 255 || hour < 0 || hour > 255 || minute < 0 ||
        minute > 255 || second < 0 || second > 255)
        throw Problem("'" + text + "' is not YYYY-MM-DDTHH:MM:SS");
    return Timestamp{year,
                     static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(day),
                     static_cast<std::uint8_t>(hour),
                     static_cast<std::uint8_t>(minute),
                     static_cast<std::uint8_t>(second)};
}

// Positional words and key=value options after them; a bare word among the
// options is a flag.
struct Words {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::map<std::string, bool> flags;

    Words(std::vector<std::string> const& words, std::size_t count,
          std::vector<std::string> const& optionNames, std::vector<std::string> const& flagNames) {
        // words[0] is the command itself, hence the extra one: wait 500 has two words for a count
        // of 1.
        if (words.size() < count + 1)
            throw Problem("'" + words[0] + "' needs " + std::to_string(count) + " arguments");
        positional.assign(words.begin() + 1, words.begin() + 1 + count);
        for (std::size_t i = count + 1; i < words.size(); ++i) {
            std::string const& word = words[i];
            std::size_t const equals = word.find('=');
            // Without an equals sign the position is npos, and substr then returns the whole word
            // as the name.
            std::string const name = word.substr(0, equals);
            bool known = false;
            // The equals sign decides the kind, so unmodified=1 is refused as an option and a bare
            // signal is refused as a flag.
            if (equals == std::string::npos) {
                for (auto const& flag : flagNames)
                    known = known || flag == name;
                if (known)
                    flags[name] = true;
            } else {
                for (auto const& option : optionNames)
                    known = known || option == name;
                // A repeated option replaces the earlier value, so the last one counts.
                if (known)
                    options[name] = word.substr(equals + 1);
            }
            if (!known)
                throw Problem("unknown argument '" + word + "'");
        }
    }
    std::string const& operator[](std::size_t i) const { return positional[i]; }
    // Sets `target` from the option when it was given.
    template <typename T>
    void number(std::string const& name, T& target) const {
        // The limit comes from the target's type: an 8-bit unsigned target refuses 256 instead of
        // cutting it to 0. Without the option the target keeps its default.
        if (has(name))
            target = static_cast<T>(parseNumber(option(name), std::numeric_limits<T>::max()));
    }
    void text(std::string const& name, std::string& target) const {
        if (has(name))
            target = option(name);
    }
    bool has(std::string const& name) const { return options.count(name) != 0; }
    // Throws std::out_of_range for an option that was not given, so callers ask has first.
    std::string const& option(std::string const& name) const { return options.at(name); }
    bool flag(std::string const& name) const { return flags.count(name) != 0; }
};

using Act = std::function<Outcome(Simulator&, Script::Sleep const&, bool&)>;

// A step that sends one report.
template <typename Send>
Act report(Send send) {
    // The step finishes even when send returns false; run sees the cleared sent, logs it and
    // carries on with the script.
    return [send](Simulator& simulator, Script::Sleep const&, bool& sent) {
        sent = send(simulator);
        return Outcome::Finished;
    };
}

// A step that changes a setting.
Act setting(std::function<void(Simulator&)> change) {
    // Leaves sent at the true that run put there, so a setting is never logged as unsent.
    return [change](Simulator& simulator, Script::Sleep const&, bool&) {
        change(simulator);
        return Outcome::Finished;
    };
}

Fault::Kind faultKind(std::string const& name) {
    static std::map<std::string, Fault::Kind> const kinds = {
        {"wrong-session", Fault::Kind::WrongSession},
        {"wrong-key", Fault::Kind::WrongKey},
        {"wrong-code", Fault::Kind::WrongCode},
        {"record-count", Fault::Kind::RecordCount},
        {"header-count", Fault::Kind::HeaderCount},
        {"delay", Fault::Kind::Delay},
        {"drop", Fault::Kind::Drop},
        {"truncate", Fault::Kind::Truncate},
        {"garbage-type", Fault::Kind::GarbageType},
        {"oversized-length", Fault::Kind::OversizedLength},
        {"reset", Fault::Kind::Reset},
    };
    // Looked up with find because a const map has no operator[], and so that an unknown name
    // becomes a script error.
    auto const found = kinds.find(name);
    if (found == kinds.end())
        throw Problem("unknown fault '" + name + "'");
    return found->second;
}

// Arguments are converted here, at parse time, and the closures capture the results by value
// because words and w are gone when the step runs. Each matching branch returns, so the order of
// the tests does not matter.
Act compile(std::vector<std::string> const& words) {
    std::string const& command = words[0];
    if (command == "wait") {
        Words const w(words, 1, {}, {});
        // The cap keeps the count within an int, about 24 days of milliseconds.
        std::chrono::milliseconds const pause(parseNumber(w[0], std::numeric_limits<int>::max()));
        return [pause](Simulator&, Script::Sleep const& sleep, bool&) {
            return sleep(pause) ? Outcome::Finished : Outcome::Interrupted;
        };
    }
    if (command == "wait-client") {
        Words const w(words, 1, {}, {});
        std::chrono::milliseconds const limit(parseNumber(w[0], std::numeric_limits<int>::max()));
        return [limit](Simulator& simulator, Script::Sleep const& sleep, bool&) {
            // The deadline is taken when the step runs, not when it is parsed, and from a clock
            // that does not jump with the system time. The test at the loop's end gives even a
            // limit of 0 one check.
            auto const deadline = std::chrono::steady_clock::now() + limit;
            do {
                // Short slices keep the run responsive to a stop request.
                if (simulator.waitForClient(std::chrono::milliseconds(50)))
                    return Outcome::Finished;
                // A zero sleep does not pause for any length; it asks the caller whether the run
                // is to stop.
                if (!sleep(std::chrono::milliseconds(0)))
                    return Outcome::Interrupted;
            } while (std::chrono::steady_clock::now() < deadline);
            return Outcome::Failed;
        };
    }
    if (command == "wait-pairing") {
        Words const w(words, 1, {}, {});
        std::chrono::milliseconds const limit(parseNumber(w[0], std::numeric_limits<int>::max()));
        return [limit](Simulator& simulator, Script::Sleep const& sleep, bool&) {
            auto const deadline = std::chrono::steady_clock::now() + limit;
            do {
                // Polled in the same slices as wait-client. The clock is read only between them,
                // so the limit can be overrun by part of a slice.
                if (simulator.waitForPairing(std::chrono::milliseconds(50)))
                    return Outcome::Finished;
                if (!sleep(std::chrono::milliseconds(0)))
                    return Outcome::Interrupted;
            } while (std::chrono::steady_clock::now() < deadline);
            return Outcome::Failed;
        };
    }
    if (command == "wait-login") {
        Words const w(words, 3, {}, {});
        Bytes const address = bytes(w[0]);
        unsigned const count = static_cast<unsigned>(parseNumber(w[1], std::numeric_limits<unsigned>::max()));
        std::chrono::milliseconds const limit(parseNumber(w[2], std::numeric_limits<int>::max()));
        return [address, count, limit](Simulator& simulator, Script::Sleep const& sleep, bool&) {
            auto const deadline = std::chrono::steady_clock::now() + limit;
            do {
                // A count of 0 finishes at once. Testing it first also keeps count - 1 from
                // wrapping to the largest unsigned value.
                if (count == 0 || simulator.waitForLogin(address, count - 1, std::chrono::milliseconds(50)))
                    return Outcome::Finished;
                if (!sleep(std::chrono::milliseconds(0)))
                    return Outcome::Interrupted;
            } while (std::chrono::steady_clock::now() < deadline);
            return Outcome::Failed;
        };
    }
    if (command == "available") {
        Words const w(words, 3, {}, {});
        // No maximum is passed, so a session number may use all 64 bits.
        Channel const channel{parseNumber(w[0]), w[1], w[2]};
        return report([channel](Simulator& s) { return s.available(channel); });
    }
    if (command == "unavailable") {
        Words const w(words, 1, {}, {});
        std::uint64_t const session = parseNumber(w[0]);
        return report([session](Simulator& s) { return s.unavailable(session); });
    }
    if (command == "appear") {
        Words const w(words, 2,
                      {"schema", "model", "identifier", "signal", "minimum", "maximum",
                       "characters", "prefix", "time"},
                      {"unmodified"});
        // Options left out keep the defaults that Unit gives its members.
        Unit unit;
        unit.session = parseNumber(w[0]);
        unit.address = bytes(w[1]);
        w.number("schema", unit.schema);
        if (w.has("model"))
            unit.model = w.option("model");
        w.text("identifier", unit.identifier);
        w.number("signal", unit.signal);
        w.number("minimum", unit.displayMinimum);
        w.number("maximum", unit.displayMaximum);
        w.text("characters", unit.characters);
        w.text("prefix", unit.prefix);
        if (w.has("time"))
            unit.touched = timestamp(w.option("time"));
        unit.unmodified = w.flag("unmodified");
        // The encoded result is dropped; only a throw matters here, and parse adds the line number
        // to it.
        encodeAppear(unit); // refuses over-long texts now rather than at run time
        return report([unit](Simulator& s) { return s.appear(unit); });
    }
    if (command == "disappear") {
        Words const w(words, 2, {"time"}, {"unmodified"});
        Departure departure;
        departure.session = parseNumber(w[0]);
        departure.address = bytes(w[1]);
        if (w.has("time"))
            departure.touched = timestamp(w.option("time"));
        departure.unmodified = w.flag("unmodified");
        return report([departure](Simulator& s) { return s.disappear(departure); });
    }
    if (command == "attach") {
        Words const w(words, 4, {"address", "identification", "state"}, {});
        Mount mount;
        mount.session = parseNumber(w[0]);
        mount.key = key(w[1]);
        // The explicit limit refuses a value wider than 32 bits, which the cast alone would
        // silently cut.
        mount.linkType = static_cast<std::uint32_t>(parseNumber(w[2], 0xFFFFFFFF));
        mount.monitorType = static_cast<std::uint32_t>(parseNumber(w[3], 0xFFFFFFFF));
        if (w.has("address"))
            mount.address = bytes(w.option("address"));
        if (w.has("identification"))
            mount.identification = bytes(w.option("identification"));
        if (w.has("state"))
            mount.state = parseNumber(w.option("state"));
        return report([mount](Simulator& s) { return s.attach(mount); });
    }
    if (command == "detach") {
        Words const w(words, 2, {}, {});
        // Built while parsing, so a key of the wrong length stops the script from loading.
        Identity const identity = makeIdentity(parseNumber(w[0]), key(w[1]));
        return report([identity](Simulator& s) { return s.detach(identity); });
    }
    if (command == "state") {
        Words const w(words, 3, {"value"}, {});
        Identity const identity = makeIdentity(parseNumber(w[0]), key(w[1]));
        std::int8_t const indication = delta(w[2]);
        // Stays empty without the option, which keeps value=0 distinct from no value at all.
        std::optional<std::uint64_t> value;
        if (w.has("value"))
            value = parseNumber(w.option("value"));
        return report([identity, indication, value](Simulator& s) {
            return s.state(identity, indication, value);
        });
    }
    if (command == "lock" || command == "synchronize") {
        Words const w(words, 3, {}, {});
        Identity const identity = makeIdentity(parseNumber(w[0]), key(w[1]));
        std::int8_t const d = delta(w[2]);
        // Both commands take the same arguments and differ only in the simulator method called.
        if (command == "lock")
            return report([identity, d](Simulator& s) { return s.lock(identity, d); });
        return report([identity, d](Simulator& s) { return s.synchronize(identity, d); });
    }
    if (command == "reserved") {
        Words const w(words, 2, {}, {});
        std::string const unit = w[0], resource = w[1];
        return report([unit, resource](Simulator& s) { return s.reserved(unit, resource); });
    }
    if (command == "handshake") {
        Words const w(words, 1, {}, {});
        auto const version = static_cast<std::uint32_t>(parseNumber(w[0], 0xFFFFFFFF));
        return report([version](Simulator& s) { return s.handshake(version); });
    }
    if (command == "raw") {
        Words const w(words, 1, {}, {});
        Bytes const b = bytes(w[0]);
        return report([b](Simulator& s) { return s.raw(b); });
    }
    if (command == "fault") {
        Words const w(words, 1, {"delay", "keep", "type"}, {});
        // Only the kind is set here. The three options are accepted with every kind, and those
        // left out keep the defaults of Fault.
        Fault fault{faultKind(w[0])};
        if (w.has("delay"))
            fault.delay = std::chrono::milliseconds(
                parseNumber(w.option("delay"), std::numeric_limits<int>::max()));
        w.number("keep", fault.keep);
        w.number("type", fault.type);
        return setting([fault](Simulator& s) { s.inject(fault); });
    }
    if (command == "refuse") {
        Words const w(words, 1, {}, {});
        // The match is exact: ON or 1 is an error, not a reading of off.
        if (w[0] != "on" && w[0] != "off")
            throw Problem("refuse takes on or off");
        bool const refuse = w[0] == "on";
        return setting([refuse](Simulator& s) { s.refuseAuthentications(refuse); });
    }
    if (command == "hold-pairing") {
        Words const w(words, 1, {}, {});
        if (w[0] != "on" && w[0] != "off")
            throw Problem("hold-pairing takes on or off");
        bool const hold = w[0] == "on";
        return setting([hold](Simulator& s) { s.holdPairings(hold); });
    }
    if (command == "accept-pairing") {
        // With no names and a count of 0, this object serves only to refuse extra words after the
        // command.
        Words const w(words, 0, {}, {});
        // Goes through report, so a false result is logged by run, with its own wording for
        // pairing commands.
        return report([](Simulator& s) { return s.acceptPairing(); });
    }
    if (command == "reset") {
        Words const w(words, 0, {}, {});
        return report([](Simulator& s) { return s.reset(); });
    }
    throw Problem("unknown command '" + command + "'");
}

} // namespace

Script Script::parse(std::istream& in, std::string const& name) {
    Script script;
    script.name_ = name;
    std::string line;
    // The counter advances on skipped lines too, so the number matches the line's place in the
    // file.
    for (unsigned number = 1; std::getline(in, line); ++number) {
        try {
            std::vector<std::string> const words = split(line);
            if (words.empty())
                continue;
            // If compile throws, no step is added and the whole parse is abandoned.
            script.steps_.push_back(Step{number, words[0], compile(words)});
        } catch (std::exception const& e) {
            // Catches more than Problem, so errors from the encoder get the same prefix, as in
            // demo:3: unknown command 'foo'.
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return script;
}

Script::Outcome Script::run(Simulator& simulator, Sleep const& sleep, Log const& log) const {
    for (Step const& step : steps_) {
        // Starts as true because waits and settings never touch it; only report steps overwrite
        // it.
        bool sent = true;
        Outcome const outcome = step.act(simulator, sleep, sent);
        std::string const where = name_ + ":" + std::to_string(step.line) + ": ";
        bool const pairing = step.command == "wait-pairing" || step.command == "accept-pairing";
        // The log may be an empty function, and calling one would throw, so it is tested first. An
        // unsent report does not change the outcome.
        if (!sent && log)
            log(where + step.command +
                (pairing ? " found no pairing request waiting" : " not sent, no client is connected"));
        // Only the three waiting commands with a time limit return Failed, so the last wording is
        // left for wait-client. An interrupted run is not logged.
        if (outcome == Outcome::Failed && log)
            log(where + step.command +
                (pairing                         ? " found no pairing request in time"
                 : step.command == "wait-login" ? " found no login of the unit in time"
                                                 : " found no client in time"));
        // The remaining steps are skipped, and the caller learns which of the two causes ended the
        // run.
        if (outcome != Outcome::Finished)
            return outcome;
    }
    return Outcome::Finished;
}

} // namespace orvodsim
