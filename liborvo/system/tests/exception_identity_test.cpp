// An exception thrown inside the shared library is caught in the program by
// its exact class: the library and the program share one class per instance.
#include "liborvo/system/optional.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Orvo::Exception;
using Orvo::Optional;

// The file of the loaded module that defines a symbol the program links to.
std::string moduleDefining(char const* symbol) {
    void* at = dlsym(RTLD_DEFAULT, symbol);
    Dl_info info{};
    if (!at || !dladdr(at, &info) || !info.dli_fname)
        return "";
    return info.dli_fname;
}

TEST(ExceptionIdentity, ThrownInsideTheLibraryCaughtByExactClass) {
    // Orvo::Optional<unsigned int>::operator=(Orvo::Optional<unsigned int> const&)
    EXPECT_NE(moduleDefining("_ZN4Orvo8OptionalIjEaSERKS1_").find("liborvo.so"), std::string::npos)
        << "the assignment below must run the library's code";

    Optional<unsigned int> empty, four(4u);
    try {
        empty = four;
        FAIL() << "an empty Optional cannot take a value";
    } catch (Argument<Optional<unsigned int>&> const& e) {
        EXPECT_EQ(&e.value(), &four);
        EXPECT_NE(dynamic_cast<Access const*>(e.cause()), nullptr);
        EXPECT_STREQ(e.name(),
                     "class Orvo::Exception::Argument<class Orvo::Optional<unsigned int> &>");
    } catch (Abstract const& e) {
        FAIL() << "caught only as " << e.name();
    }
}

} // namespace
