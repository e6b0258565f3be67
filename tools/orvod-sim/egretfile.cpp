// The Egret-family exercise header writer.
#include "tools/orvod-sim/egretfile.h"

namespace orvodsim {
namespace egretfile {

using namespace filefields;

Bytes write(Header const& h) {
    Bytes f(HeaderSize, h.filler);
    put16(f, 40, h.weight);
    f[42] = h.height;
    f[43] = h.hrsit;
    f[44] = h.gender;
    putDateWord(f, 45, h.birthday);
    f[47] = h.vo2max;

    putName(f, 70, h.bike);
    put16(f, 120, h.factor1);
    put16(f, 122, h.factor2);
    putName(f, 124, h.sport);
    f[157] = h.code;
    f[158] = h.preset;
    f[161] = h.variant;
    f[165] = h.speedUnit;
    for (std::size_t i = 0; i < 4; ++i)
        f[168 + i] = h.identifier[i];
    put32(f, 172, h.distanceA);
    put32(f, 176, h.distanceB);
    put32(f, 180, h.distance1);
    put32(f, 184, h.distance2);
    put16(f, 196, h.speedMaximum);
    put16(f, 198, h.energy);
    f[210] = h.hrAverage;
    f[212] = h.hrMinimum;
    put16(f, 214, h.hrMaximum);
    for (std::size_t k = 0; k < 6; ++k) {
        f[216 + 2 * k] = h.limits[k];
        f[228 + 2 * k] = h.second[k];
    }
    f[255] = h.cadenceMaximum;
    f[256] = h.cadenceAverage;
    f[257] = h.running;
    putClock(f, 258, h.duration);
    putMoment(f, 262, h.start);
    f[269] = h.hrmax;
    f[270] = h.fat;
    f[271] = h.zoneKind;
    for (std::size_t k = 0; k < 5; ++k) {
        putTotal(f, 272 + 3 * k, h.zones[k]);
        putTotal(f, 287 + 3 * k, h.feedbackZones[k]);
    }
    putClock(f, 302, h.riding);
    f[343] = h.flags;
    f[364] = h.feedback;
    f[365] = h.speedSource;
    put24(f, 368, h.strideSum1);
    put24(f, 371, h.strideSum2);
    put24(f, 374, h.steps);
    put24(f, 377, h.speedSum1);
    put24(f, 380, h.speedSum2);
    put24(f, 383, h.speedSumOther);
    put16(f, 386, h.speedCount);
    return f;
}

} // namespace egretfile
} // namespace orvodsim
