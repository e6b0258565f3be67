// The Heron product settings and sensor addresses.
#include "liborvo/heron/product.h"

#include "liborvo/finch/common.h"

namespace Orvo {
namespace Heron {

namespace Product {

namespace {
::Orvo::Finch::Common::Languages const& HeronLanguages() {
    // The order is the unit's own: a stored 0 is de and a stored 3 is fr. Moving an entry would
    // change the meaning of every index after it. Reads, writes and the prototype share this one
    // table.
    static ::Orvo::Finch::Common::Languages const languages{
        {u"de", u"en", u"es", u"fr", u"it", u"pt", u"fi", u"sv"}, 1};
    return languages;
}
} // namespace

std::vector<std::u16string> const& Monitor::Languages() {
    return HeronLanguages().codes;
}

::Orvo::Product::Settings const& Monitor::Prototype() {
    static ::Orvo::Product::Settings const prototype =
        ::Orvo::Finch::Common::ProductTemplate(HeronLanguages());
    return prototype;
}

// Both caches start from templates, so the first read has allowed values and defaults to fill in.
Monitor::Monitor() : settings_(Prototype()), sensors_(::Orvo::Finch::Common::SensorTemplate()) {}
Monitor::~Monitor() {}

::Orvo::Product::Settings const& Monitor::settings() {
    ::Orvo::Finch::Common::ReadProduct(*this, settings_, HeronLanguages());
    // The reference is to the cache itself, so a later read or write changes what the caller sees.
    return settings_;
}

void Monitor::settings(::Orvo::Product::Settings const& given) {
    ::Orvo::Finch::Common::WriteProduct(*this, settings_, given, HeronLanguages());
}

::Orvo::Product::Monitor::Sensors const& Monitor::sensors() {
    ::Orvo::Finch::Common::ReadSensors(*this, sensors_);
    return sensors_;
}

} // namespace Product
} // namespace Heron
} // namespace Orvo
