// What a decoder's lap building is read against: the same lap collections
// filled with laps copied from ready ones, each a new object of the very
// class the decoder made (so the same size and the same values, optional
// ones included, to copy), in the decoder's order, held until the exercise
// goes and deleted as the exercise deletes them.
#pragma once

#include "liborvo/altitude/altitude.h"
#include "liborvo/cadence/cadence.h"
#include "liborvo/circuit/lap.h"
#include "liborvo/distance/distance.h"
#include "liborvo/heartrate/heartrate.h"
#include "liborvo/location/location.h"
#include "liborvo/pace/pace.h"
#include "liborvo/speed/speed.h"
#include "liborvo/system/polymorphic.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace BenchLaps {

using Lap = Orvo::Circuit::Lap;

// A lap of the class made of `Kinds...`, `Kinds...` empty for the general
// lap alone.
template <typename... Kinds>
struct Class {};

class ReadyLap {
public:
    virtual ~ReadyLap() = default;
    virtual Lap* copy() const = 0;
};

template <typename... Kinds>
class ReadyOf final : public ReadyLap {
public:
    using Whole = Orvo::Polymorphic<Lap, Kinds...>;

    explicit ReadyOf(Lap const& decoded)
        : ready_(new Whole(decoded, dynamic_cast<Kinds const&>(decoded)...)) {}

    Lap* copy() const override {
        Whole const& r = *ready_;
        return new Whole(r, static_cast<Kinds const&>(r)...);
    }

private:
    std::unique_ptr<Whole> ready_;
};

template <>
class ReadyOf<> final : public ReadyLap {
public:
    explicit ReadyOf(Lap const& decoded) : ready_(decoded) {}
    Lap* copy() const override { return new Lap(ready_); }

private:
    Lap ready_;
};

// The lap collections of an exercise (its manual and automatic laps, say).
class Ready {
public:
    // Copies of `laps`, of the first of `classes` that is the class of each
    // lap; a lap of none of them ends the program, as the floor would then
    // not cost what the decoder's laps cost.
    template <typename... Classes>
    void add(Orvo::Circuit::Collection const& laps, Classes... classes) {
        lists_.emplace_back();
        for (Lap const* lap : laps) {
            std::unique_ptr<ReadyLap> ready;
            (Take(*lap, ready, classes), ...);
            if (!ready) {
                std::fprintf(stderr, "a decoded lap of a class the floor does not copy: %s\n",
                             typeid(*lap).name());
                std::exit(1);
            }
            lists_.back().push_back(std::move(ready));
        }
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto const& list : lists_)
            n += list.size();
        return n;
    }

    // Fresh collections, on the heap as a decoder holds them, filled with
    // copies; they and their laps go with the holder.
    std::shared_ptr<void> filled() const {
        auto held = std::make_shared<Held>();
        held->lists.reserve(lists_.size());
        for (auto const& list : lists_) {
            held->lists.push_back(std::make_unique<Orvo::Circuit::Collection>());
            Orvo::Circuit::Collection& laps = *held->lists.back();
            for (auto const& ready : list) {
                std::unique_ptr<Lap> lap(ready->copy());
                laps.push_back(lap.get());
                lap.release();
            }
            benchmark::DoNotOptimize(laps.data());
        }
        return held;
    }

private:
    struct Held {
        std::vector<std::unique_ptr<Orvo::Circuit::Collection>> lists;
        ~Held() {
            for (auto const& list : lists)
                for (Lap* lap : *list)
                    delete lap;
        }
    };

    template <typename... Kinds>
    static void Take(Lap const& lap, std::unique_ptr<ReadyLap>& ready, Class<Kinds...>) {
        if (ready)
            return;
        bool same = false;
        if constexpr (sizeof...(Kinds) == 0)
            same = typeid(lap) == typeid(Lap);
        else
            same = typeid(lap) == typeid(typename ReadyOf<Kinds...>::Whole);
        if (same)
            ready = std::make_unique<ReadyOf<Kinds...>>(lap);
    }

    std::vector<std::vector<std::unique_ptr<ReadyLap>>> lists_;
};

// Copies of `laps`, laps of the classes that the shared lap composer makes
// (liborvo/exercise/compose.h): the general lap, or one with heart rate,
// cadence, the speed with its pace and distance, the position and the
// altitude (which comes with the position) in any of the mixes it builds.
inline void AddComposed(Ready& ready, Orvo::Circuit::Collection const& laps) {
    using Hr = Orvo::Heartrate::Lap;
    using Sp = Orvo::Speed::Lap;
    using Pc = Orvo::Pace::Lap;
    using Di = Orvo::Distance::Lap;
    using Cd = Orvo::Cadence::Lap;
    using Lo = Orvo::Location::Lap;
    using Al = Orvo::Altitude::Lap;
    ready.add(laps, Class<>(), Class<Hr>(), Class<Sp, Pc, Di>(), Class<Hr, Sp, Pc, Di>(),
              Class<Cd>(), Class<Hr, Cd>(), Class<Sp, Pc, Di, Cd>(), Class<Hr, Sp, Pc, Di, Cd>(),
              Class<Sp, Pc, Di, Lo>(), Class<Hr, Sp, Pc, Di, Lo>(), Class<Sp, Pc, Di, Cd, Lo>(),
              Class<Hr, Sp, Pc, Di, Cd, Lo>(), Class<Sp, Pc, Di, Lo, Al>(),
              Class<Hr, Sp, Pc, Di, Lo, Al>(), Class<Sp, Pc, Di, Cd, Lo, Al>(),
              Class<Hr, Sp, Pc, Di, Cd, Lo, Al>());
}

} // namespace BenchLaps
