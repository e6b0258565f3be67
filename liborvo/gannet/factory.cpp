// The creator registry. It is made by the first registration and given up
// with the last, so it exists whatever order the models' static
// registrations are built in. Its lock is never destroyed: a link thread
// still attaching a unit while the process exits can always take it, and
// finds the registry gone rather than half destroyed.
#include "liborvo/gannet/factory.h"

#include "liborvo/gannet/shielded.h"
#include "liborvo/system/log/log.h"

#include <map>
#include <mutex>

namespace Orvo {
namespace Gannet {

namespace {

using Creators = std::map<Factory::Key, Factory::Creator>;

// Zero before any static constructor runs.
Creators* creators = nullptr;

std::mutex& Guard() {
    static std::mutex* const guard = new std::mutex;
    return *guard;
}

void Refused(Factory::Key const& key, char const* what) noexcept {
    ::Orvo::System::Log::Error("The monitor creator for link type %lu, monitor type %lu threw %s.",
                               static_cast<unsigned long>(key.first),
                               static_cast<unsigned long>(key.second), what);
}

} // namespace

Factory::Registration::Registration(Key const& key, Creator creator)
    : key_(key), registered_(false) {
    if (!creator)
        return;
    std::lock_guard<std::mutex> hold(Guard());
    if (!creators)
        creators = new Creators;
    registered_ = creators->emplace(key, creator).second;
}

Factory::Registration::~Registration() {
    if (!registered_)
        return;
    std::lock_guard<std::mutex> hold(Guard());
    if (!creators)
        return;
    creators->erase(key_);
    if (creators->empty()) {
        delete creators;
        creators = nullptr;
    }
}

Monitor* Factory::Create(Key const& key, Connection& connection, Identity const& identity,
                         Optional<std::vector<unsigned char>> const& address,
                         Bytes const& identification) {
    Creator creator = nullptr;
    {
        std::lock_guard<std::mutex> hold(Guard());
        if (creators) {
            auto const found = creators->find(key);
            if (found != creators->end())
                creator = found->second;
        }
    }
    if (!creator)
        return nullptr;
    // A creator that fails is no creator: the unit is not mounted, and the
    // link goes on.
    return Shielded([&] { return creator(connection, identity, address, identification); },
                    [&key](char const* what) { Refused(key, what); });
}

bool Factory::Registered(Key const& key) {
    std::lock_guard<std::mutex> hold(Guard());
    return creators && creators->count(key) != 0;
}

} // namespace Gannet
} // namespace Orvo
