// The Dunlin's replies as the unit sends them: the exercise file (summary
// record alone or whole) with the walk of its sample block, the strength
// workout, the strength results, the relaxation tests, the cardio program
// and the logo field. Each reply taken over, then every accessor read.
//
// Input: one byte that picks the reply (its low bit also picks the summary
// or the whole file), then the reply payload.
#include "liborvo/dunlin/exercise.h"
#include "liborvo/dunlin/messages.h"
#include "liborvo/system/exception.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace D = Orvo::Dunlin;

namespace {

void TakeDunlin(Orvo::Petrel::Reply& reply, std::uint8_t const* data, std::size_t size) {
    Orvo::Gannet::Bytes message{static_cast<unsigned char>(reply.code() & 0xFF),
                                static_cast<unsigned char>(reply.code() >> 8)};
    message.append(data, size);
    reply.parse(message);
}

// Runs one accessor; a field that forms no date, time or duration, or an
// entry the reply does not hold, is refused, never read past.
void DunlinField(std::function<void()> const& read) {
    try {
        read();
    } catch (Orvo::Exception::Abstract const&) {
    }
}

void DunlinFile(bool whole, std::uint8_t const* data, std::size_t size) {
    D::File::Command command(0, whole);
    D::File::Reply reply(command);
    TakeDunlin(reply, data, size);
    if (!whole && !reply.samples().empty())
        std::abort();
    // Every sample byte gives at most one rate, and no pause comes without
    // its seven bytes.
    DunlinField([&] {
        if (D::Heartrates(reply.samples()).size() > reply.samples().size())
            std::abort();
    });
    DunlinField([&] {
        if (D::Pauses(reply.samples()).size() * 7 > reply.samples().size())
            std::abort();
    });
    DunlinField([&] { (void)reply.endDate(); });
    DunlinField([&] { (void)reply.endTime(); });
    D::Exercise const exercise(reply);
    if (exercise.zones().size() != 3)
        std::abort();
    for (auto const& rate :
         {exercise.heartrate().range().average(), exercise.heartrate().range().maximum()})
        if (rate.valid() && rate.value().percent().valid() &&
            !std::isfinite(rate.value().percent().value()))
            std::abort();
}

void DunlinWorkout(std::uint8_t const* data, std::size_t size) {
    D::Strength::Read::Command command(0);
    D::Strength::Read::Reply reply(command);
    TakeDunlin(reply, data, size);
    if (reply.count() > D::Strength::Exercises)
        std::abort();
    (void)reply.name();
    for (unsigned int i = 0; i <= reply.count(); ++i) {
        DunlinField([&] { reply.name(i); });
        DunlinField([&] { reply.weight(i); });
        DunlinField([&] { reply.repetitions(i); });
        DunlinField([&] { reply.sets(i); });
    }
}

void DunlinResults(std::uint8_t const* data, std::size_t size) {
    D::File::Strength::Command command;
    D::File::Strength::Reply reply(command);
    TakeDunlin(reply, data, size);
    if (reply.count() > D::File::Strength::Reply::Records)
        std::abort();
    for (unsigned int j = 0; j <= reply.count(); ++j) {
        DunlinField([&] { reply.workout(j); });
        DunlinField([&] { reply.exercise(j); });
        DunlinField([&] { reply.start(j); });
        DunlinField([&] { reply.end(j); });
    }
}

void DunlinRelaxation(std::uint8_t const* data, std::size_t size) {
    D::Calmur::Command command;
    D::Calmur::Reply reply(command);
    TakeDunlin(reply, data, size);
    if (reply.count() > D::Calmur::Reply::Records)
        std::abort();
    for (unsigned int i = 0; i <= reply.count(); ++i) {
        DunlinField([&] { reply.date(i); });
        DunlinField([&] { reply.time(i); });
        DunlinField([&] { reply.result(i); });
        DunlinField([&] { reply.heartrate(i); });
    }
}

void DunlinCardio(std::uint8_t const* data, std::size_t size) {
    Orvo::Curlew::Cardio::Read::Command command;
    D::Cardio::Read::Reply reply(command);
    TakeDunlin(reply, data, size);
    (void)reply.duration();
    (void)reply.target();
    for (unsigned int zone = 0; zone <= reply.count(); ++zone) {
        DunlinField([&] { reply.energy(zone); });
        DunlinField([&] { reply.time(zone); });
        DunlinField([&] { reply.limit(zone); });
    }
}

void DunlinLogo(std::uint8_t const* data, std::size_t size) {
    D::Logo::Read::Command command;
    D::Logo::Read::Reply reply(command);
    TakeDunlin(reply, data, size);
    if (reply.pixels().size() != D::Logo::Columns * D::Logo::Rows)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint8_t const* const payload = data + 1;
    std::size_t const length = size - 1;
    try {
        switch (data[0] % 7) {
        case 0:
            DunlinFile((data[0] & 0x80) == 0, payload, length);
            break;
        case 1:
            DunlinWorkout(payload, length);
            break;
        case 2:
            DunlinResults(payload, length);
            break;
        case 3:
            DunlinRelaxation(payload, length);
            break;
        case 4:
            DunlinCardio(payload, length);
            break;
        case 5:
            DunlinLogo(payload, length);
            break;
        default:
            DunlinFile(true, payload, length);
            break;
        }
    } catch (Orvo::Exception::Abstract const&) {
    }
    return 0;
}
