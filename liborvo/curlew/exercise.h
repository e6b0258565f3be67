// The Curlew family's stored exercises: Orvo::Curlew::Exercise, a recorded
// exercise whose file on the unit is one fixed summary record; the abstract
// reply of one such file, from which each model's reply derives with its
// own record layout; and the exercise list a family monitor keeps, one
// entry per stored file, filled one file read per missing entry.
#pragma once

#include "liborvo/curlew/commands.h"
#include "liborvo/curlew/exchange.h"
#include "liborvo/exercise/abstract.h"
#include "liborvo/exercise/files.h"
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

// The exercise list of a family monitor (exercise/files.h), whose files are
// read with the family's File command.
class ORVO_EXPORT Exercises : public ::Orvo::Exercise::Files {
public:
    using Files::Files;

    // `Command` is the family's file command unless the model has its own.
    template <typename Reply, typename Model, typename Command = File::Command>
    List const& list(::Orvo::Gannet::Monitor const& monitor) {
        return Files::list<Command, Reply, Model>(monitor);
    }
};

} // namespace Curlew
} // namespace Orvo
