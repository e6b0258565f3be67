// The Curlew family's stored exercises: Orvo::Curlew::Exercise, a recorded
// exercise whose file on the unit is one fixed summary record; the abstract
// reply of one such file, from which each model's reply derives with its
// own record layout; and the exercise list a family monitor keeps, one
// entry per stored file, filled one file read per missing entry.
#pragma once

#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/finch/message.h"
#include "liborvo/gannet/monitor.h"
#include "liborvo/system/calendar.h"
#include "liborvo/system/duration.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Orvo {
namespace Curlew {

namespace File {
// One stored file: the model's subclass fixes the record's length and
// decodes its fields; what forms no date, time or duration throws what the
// calendar throws.
class ORVO_EXPORT Reply : public ::Orvo::Finch::Reply {
public:
    Reply(PetrelCommand const& command, std::uint32_t length);
    ~Reply() override;
    // The file number the record carries.
    virtual unsigned int index() const = 0;
    virtual Date date() const = 0;
    virtual Time time() const = 0;
    virtual Duration duration() const = 0;
};
} // namespace File

// A family exercise has neither identifier nor name: both are one empty
// value shared by every exercise.
class ORVO_EXPORT Exercise : public ::Orvo::Exercise::Abstract {
public:
    Exercise(unsigned int index, Date const& date, Time const& time, Duration const& duration);
    // The record's duration, time, date and index, read in that order.
    explicit Exercise(File::Reply const& reply);
    Exercise(Exercise const& other);
    Exercise& operator=(Exercise const& other);
    ~Exercise() override;

    unsigned int index() const override;
    std::vector<unsigned char> const& identifier() const override;
    Optional<std::u16string> const& name() const override;
    DateTime const& start() const override;
    Duration const& duration() const override;

private:
    unsigned int index_;
    DateTime start_;
    Duration duration_;
};

// The exercise list of a family monitor: sized once from the unit's file
// count, entry i for file i, every entry null until a listing reads it.
// The list owns its exercises and deletes them with itself.
class ORVO_EXPORT Exercises {
public:
    using List = std::vector<::Orvo::Exercise::Abstract*>;

    explicit Exercises(std::size_t count);
    Exercises(Exercises const&) = delete;
    Exercises& operator=(Exercises const&) = delete;
    ~Exercises();

    // Reads each null entry with one File command and a `Reply` in a
    // transaction of its own and builds the model's exercise `Model` from
    // it; entries already read cost nothing. A failed exchange leaves as
    // Exchange maps it (curlew/exchange.h), a record that does not decode
    // with what its decoder throws. Either way the failing entry stays null and
    // the exercises built before stay, since callers may hold them.
    template <typename Reply, typename Model>
    List const& list(::Orvo::Gannet::Monitor const& monitor) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i])
                continue;
            File::Command command(static_cast<unsigned char>(i & 0xFF));
            Reply reply(command);
            ::Orvo::Curlew::Exchange(monitor, command, reply);
            entries_[i] = new Model(reply);
        }
        return entries_;
    }

    // `exercise` as one of the listed ones of the model: found by address in
    // the list, then cast; any other throws
    // Exception::Argument<Exercise::Abstract &> over it, position 0.
    template <typename Model>
    Model& find(::Orvo::Exercise::Abstract const& exercise) const {
        for (::Orvo::Exercise::Abstract* mine : entries_) {
            if (mine && mine == &exercise) {
                if (auto* const model = dynamic_cast<Model*>(mine))
                    return *model;
                break;
            }
        }
        ::Orvo::Exercise::Foreign(exercise);
    }

    List const& entries() const noexcept { return entries_; }
    // Deletes every exercise read so far; the entries stay, all null, so
    // the next listing reads every file again.
    void clear() noexcept;

private:
    List entries_;
};

} // namespace Curlew
} // namespace Orvo
