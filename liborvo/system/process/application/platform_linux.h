// The Linux platform object of Orvo::System::Application: a console
// program whose main() runs on the thread that called run(), while a
// watcher thread follows device changes and power events and keeps the
// console signals turned into one call of halt().
#pragma once

#include "liborvo/system/log/log.h"
#include "liborvo/system/process/platform_linux.h"

#include <string>
#include <vector>

namespace Orvo {
namespace System {

class Application::Platform : public Process::Platform {
public:
    explicit Platform(Application& owner);
    ~Platform() override;

    int run(int count, char16_t const* const* arguments) override;
    int run(int count, char const* const* arguments) override;
    Process& owner() const override { return owner_; }

private:
    class Watcher;

    int run(std::vector<std::u16string> const& arguments);
    // The console control handler: the first handled event of a run calls
    // halt(), later ones are left to the signal's default action.
    static bool Console(int event);

    Log::Standard log_;
    Application& owner_;
};

} // namespace System
} // namespace Orvo
