// The list of stored exercise files.
#include "liborvo/exercise/files.h"

namespace Orvo {
namespace Exercise {

Files::Files(std::size_t count) : entries_(count, nullptr) {}

Files::~Files() {
    clear();
}

void Files::clear() noexcept {
    for (Abstract*& exercise : entries_) {
        delete exercise;
        exercise = nullptr;
    }
}

} // namespace Exercise
} // namespace Orvo
