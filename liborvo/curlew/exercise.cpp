// The family exercise, the file reply base and the exercise list.
#include "liborvo/curlew/exercise.h"

namespace Orvo {
namespace Curlew {

namespace {

// Built when the library loads, like the other shared empty values.
bool const SharedEmpties = [] {
    ::Orvo::Exercise::Empty<std::vector<unsigned char>>();
    ::Orvo::Exercise::Empty<Optional<std::u16string>>();
    // The value itself carries nothing; the variable gives the initializer a reason to run before
    // any exercise asks for its identifier or name.
    return true;
}();

} // namespace

namespace File {
Reply::Reply(PetrelCommand const& command, std::uint32_t length)
    : ::Orvo::Finch::Reply(command, length) {}
Reply::~Reply() {}
} // namespace File

Exercise::Exercise(unsigned int index, Date const& date, Time const& time, Duration const& duration)
    : index_(index), start_(date, time), duration_(duration) {}

namespace {
// The order in which a model's record is read.
struct RecordFields {
    // Members initialise in their declaration order, so the order of the four fields below, not of
    // this list, fixes that the duration is read first and the index last. It also decides which
    // bad field throws first.
    explicit RecordFields(File::Reply const& reply)
        : duration(reply.duration()), time(reply.time()), date(reply.date()), index(reply.index()) {
    }
    Duration duration;
    Time time;
    Date date;
    unsigned int index;
};
Exercise FromFields(RecordFields const& read) {
    return Exercise(read.index, read.date, read.time, read.duration);
}
} // namespace

// All four fields are read into a temporary before the target constructor starts. Passing the
// reply's calls straight as constructor arguments would leave their order unspecified.
Exercise::Exercise(File::Reply const& reply) : Exercise(FromFields(RecordFields(reply))) {}

Exercise::Exercise(Exercise const& other) = default;

Exercise& Exercise::operator=(Exercise const& other) {
    index_ = other.index_;
    start_ = other.start_;
    duration_ = other.duration_;
    return *this;
}

Exercise::~Exercise() {}

unsigned int Exercise::index() const {
    return index_;
}

std::vector<unsigned char> const& Exercise::identifier() const {
    return ::Orvo::Exercise::Empty<std::vector<unsigned char>>();
}

Optional<std::u16string> const& Exercise::name() const {
    return ::Orvo::Exercise::Empty<Optional<std::u16string>>();
}

DateTime const& Exercise::start() const {
    return start_;
}

Duration const& Exercise::duration() const {
    return duration_;
}

// The number of entries is settled here; list() fills null entries but adds none.
Exercises::Exercises(std::size_t count) : entries_(count, nullptr) {}

Exercises::~Exercises() {
    clear();
}

void Exercises::clear() noexcept {
    // The loop variable is a reference to the pointer, so the null reaches the vector; list()
    // takes a null as "not read yet". Pointers and references obtained earlier through list(),
    // entries() or find() dangle after this.
    for (::Orvo::Exercise::Abstract*& exercise : entries_) {
        delete exercise;
        exercise = nullptr;
    }
}

} // namespace Curlew
} // namespace Orvo
