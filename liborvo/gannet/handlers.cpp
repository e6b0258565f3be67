// The reports shared by the link's two threads.
#include "liborvo/gannet/handlers.h"

namespace Orvo {
namespace Gannet {

Reports::~Reports() {}

void Reports::told(int (Reports::*report)(Side), Side side) noexcept {
    try {
        (this->*report)(side);
    } catch (...) {
    }
}

} // namespace Gannet
} // namespace Orvo
