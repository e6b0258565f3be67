// The exercise list of a monitor whose unit stores each exercise as one
// file read whole by number: sized once from the unit's file count, entry i
// for file i, every entry null until a listing reads it. The list owns its
// exercises and deletes them with itself.
#pragma once

#include "liborvo/exercise/abstract.h"
#include "liborvo/finch/guard.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/system/export.h"

#include <cstddef>
#include <vector>

namespace Orvo {
namespace Exercise {

class ORVO_EXPORT Files {
public:
    using List = std::vector<Abstract*>;

    explicit Files(std::size_t count);
    Files(Files const&) = delete;
    Files& operator=(Files const&) = delete;
    ~Files();

    // Reads each null entry with one `Command` for its number and a `Reply`
    // in a transaction of its own (Finch::Answer) and builds the model's
    // exercise `Model` from the reply; entries already read cost nothing. A
    // failed exchange leaves as Answer maps it, a file that does not decode
    // as the connection exception over its decoder's refusal
    // (Gannet::Decoded). Either way the failing entry stays null and the
    // exercises built before stay, since callers may hold them.
    template <typename Command, typename Reply, typename Model>
    List const& list(::Orvo::Gannet::Monitor const& monitor) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i])
                continue;
            Command command(static_cast<unsigned char>(i & 0xFF));
            Reply reply(command);
            ::Orvo::Finch::Answer(monitor, command, reply);
            entries_[i] = ::Orvo::Gannet::Decoded([&reply] { return new Model(reply); });
        }
        return entries_;
    }

    // `exercise` as one of the listed ones of the model: found by address in
    // the list, then cast; any other throws
    // Exception::Argument<Exercise::Abstract &> over it, position 0.
    template <typename Model>
    Model& find(Abstract const& exercise) const {
        for (Abstract* mine : entries_) {
            if (mine && mine == &exercise) {
                if (auto* const model = dynamic_cast<Model*>(mine))
                    return *model;
                break;
            }
        }
        Foreign(exercise);
    }

    List const& entries() const noexcept { return entries_; }
    // Deletes every exercise read so far; the entries stay, all null, so
    // the next listing reads every file again.
    void clear() noexcept;

private:
    List entries_;
};

} // namespace Exercise
} // namespace Orvo
