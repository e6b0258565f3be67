// The system exceptions: fixed codes, texts, the last-error word they set,
// the clamp of large codes, copies and clones.
#include "liborvo/system/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <thread>

using Orvo::Exception::Abstract;
namespace System = Orvo::System;

namespace {

// The return type is the base pointer for any Kind, so make<System::Busy> and make<System::Done>
// have the same function type and fit one column of the table below. Nothing is built until the
// pointer is called, which lets the test clear the last-error word first.
template <typename Kind>
std::unique_ptr<System::Exception> make() {
    return std::make_unique<Kind>();
}

} // namespace

TEST(SystemException, KindsFixTheirCodeTextAndLastError) {
    struct Case {
        std::unique_ptr<System::Exception> (*make)();
        int code;
        char const* name;
        char16_t const* message;
    };
    Case const cases[] = {
        {make<System::Violation>, 1, "class Orvo::System::Violation", u"Incorrect function"},
        {make<System::Unsupported>, 50, "class Orvo::System::Unsupported",
         u"The request is not supported"},
        {make<System::Unresponsive>, 31, "class Orvo::System::Unresponsive",
         u"A device attached to the system is not functioning"},
        {make<System::Unavailable>, 21, "class Orvo::System::Unavailable",
         u"The device is not ready"},
        {make<System::Suspended>, 21, "class Orvo::System::Suspended", u"The device is not ready"},
        {make<System::Incapable>, 120, "class Orvo::System::Incapable",
         u"This function is not supported on this system"},
        {make<System::Inaccessible>, 5, "class Orvo::System::Inaccessible", u"Access is denied"},
        {make<System::Done>, 1931, "class Orvo::System::Done",
         u"The context has expired and can no longer be used"},
        {make<System::Canceled>, 1223, "class Orvo::System::Canceled",
         u"The operation was canceled by the user"},
        {make<System::Busy>, 170, "class Orvo::System::Busy", u"The requested resource is in use"},
    };
    for (auto const& c : cases) {
        // Building an exception writes its code to the last-error word. Without this reset a kind
        // that wrote nothing could pass on the value of the row before: Unavailable and Suspended
        // are neighbours and both use 21.
        System::SetLastError(0);
        auto e = c.make();
        EXPECT_EQ(e->code(), c.code) << c.name;
        EXPECT_EQ(System::LastError(), static_cast<std::uint32_t>(c.code)) << c.name;
        // Read through Abstract, so the row checks that the base interface reports the name of the
        // derived class.
        EXPECT_STREQ(static_cast<Abstract const&>(*e).name(), c.name);
        EXPECT_EQ(e->message(), c.message) << c.name;
        EXPECT_EQ(e->cause(), nullptr);
    }
    // Timeout stays out of the table because it is built with an argument and make<Kind>() passes
    // none. The 25 is the elapsed value; it has no effect on the code, which is 1460.
    System::Timeout t(25);
    EXPECT_EQ(t.code(), 1460);
    EXPECT_EQ(t.message(), u"This operation returned because the timeout period expired");
    EXPECT_STREQ(t.name(), "class Orvo::System::Timeout");
}

TEST(SystemException, BaseTakesTheLastErrorOrSetsIt) {
    // With no argument the constructor reads the word, so the 5 stored here becomes the code and
    // selects the text.
    System::SetLastError(5);
    System::Exception fromLast;
    EXPECT_EQ(fromLast.code(), 5);
    EXPECT_EQ(fromLast.message(), u"Access is denied");

    // With a code the flow runs the other way: 87 goes into the exception and also replaces the 5
    // in the word.
    System::Exception given(87);
    EXPECT_EQ(System::LastError(), 87u);
    EXPECT_EQ(given.message(), u"The parameter is incorrect");

    System::Busy busy;
    Abstract const& cause = busy;
    // Busy wrote 170 to the word when it was built, so the 2 must be stored after it. If cloning
    // the cause wrote 170 again, the check of the word would fail.
    System::SetLastError(2);
    System::Exception withCause(cause);
    EXPECT_EQ(System::LastError(), 2u) << "cloning the cause leaves the last error alone";
    EXPECT_EQ(withCause.code(), 2);
    ASSERT_NE(withCause.cause(), nullptr);
    EXPECT_STREQ(withCause.cause()->name(), "class Orvo::System::Busy");
}

TEST(SystemException, CodesAboveTheIntRangeReadAsTheLargestInt) {
    // The cast wraps 2147500037 to the negative int -2147467259. The word holds the same 32 bits
    // unsigned and gives the full number back, while code() answers with the largest int instead
    // of a negative one.
    System::Exception e(static_cast<int>(2147500037u));
    EXPECT_EQ(e.code(), 2147483647);
    EXPECT_EQ(System::LastError(), 2147500037u);
    // The clone must apply the same clamp, so a caller sees one code whichever of the two objects
    // it holds.
    std::unique_ptr<Abstract> clone(Orvo::Exception::Clone(e));
    EXPECT_EQ(dynamic_cast<System::Exception&>(*clone).code(), 2147483647);
}

TEST(SystemException, UnknownCodeGetsTheTextOfTheUnidentifiedFailure) {
    // The number itself is kept in code(); just the text falls back, so a caller can still report
    // which code it was.
    System::Exception e(424242);
    EXPECT_EQ(e.code(), 424242);
    EXPECT_EQ(e.message(), u"Insufficient information exists to identify the cause of failure");
}

TEST(SystemException, CopiesAndClonesKeepCodeElapsedAndCause) {
    System::Timeout t(1234);
    // Copy construction carries elapsed over and also hangs the source below the copy as its
    // cause. Clone, used further down, keeps the source's own cause, here null.
    System::Timeout copy(t);
    EXPECT_EQ(copy.elapsed(), 1234u);
    ASSERT_NE(copy.cause(), nullptr) << "a copy is one link longer";
    EXPECT_STREQ(copy.cause()->name(), "class Orvo::System::Timeout");
    std::unique_ptr<Abstract> clone(Orvo::Exception::Clone(t));
    EXPECT_EQ(dynamic_cast<System::Timeout&>(*clone).elapsed(), 1234u);
    EXPECT_EQ(clone->cause(), nullptr);

    std::unique_ptr<Abstract> violation;
    {
        // The root and the temporary Violation are both gone after this block, so the checks below
        // pass only if the clone owns its whole chain. The root's 5 also survives the 1 that
        // Violation wrote to the word after it, because the code is held in each object.
        System::Inaccessible root;
        violation.reset(Orvo::Exception::Clone(System::Violation(root)));
    }
    auto& v = dynamic_cast<System::Violation&>(*violation);
    EXPECT_EQ(v.code(), 1);
    ASSERT_NE(v.cause(), nullptr);
    EXPECT_EQ(dynamic_cast<System::Inaccessible const&>(*v.cause()).code(), 5);

    System::SetLastError(0);
    System::Exception base(33);
    // Building base left 33 in the word. Clearing it again means that the copy's 33 must come from
    // base and not from the word.
    System::SetLastError(0);
    System::Exception baseCopy(base);
    EXPECT_EQ(baseCopy.code(), 33);
    EXPECT_EQ(baseCopy.message(), base.message());
}

TEST(SystemException, KindsThatShareACodeAreToldApartByType) {
    try {
        // Handlers are tried from top to bottom, so a Suspended derived from Unavailable would end
        // in the first one, although both carry code 21.
        throw System::Suspended();
    } catch (System::Unavailable const&) {
        ADD_FAILURE() << "Suspended caught as Unavailable";
    } catch (System::Exception const& e) {
        EXPECT_EQ(e.code(), 21);
        EXPECT_NE(dynamic_cast<System::Suspended const*>(&e), nullptr);
    }
    // The system's cancellation is not the core kind of the same meaning.
    System::Canceled canceled;
    Abstract const& a = canceled;
    EXPECT_EQ(dynamic_cast<Orvo::Exception::Cancelled const*>(&a), nullptr);
}

TEST(SystemException, LastErrorBelongsToEachThread) {
    System::SetLastError(170);
    // Starts at 99 so that the 0 expected later proves the thread really read its own word, which
    // begins at 0 and not at the caller's 170.
    std::uint32_t other = 99;
    std::thread([&] {
        other = System::LastError();
        // Writes 1223 to the new thread's word; the caller's 170 must survive it. The join makes
        // both results readable without a race.
        System::Canceled set;
    }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(System::LastError(), 170u);
}

// The mapping cannot be turned round: EACCES and EPERM both give 5, ENODEV and ENXIO both give
// 1167.
TEST(SystemException, ErrnoMapsOntoTheLibraryCodes) {
    struct Case {
        int errnum;
        std::uint32_t code;
    } const cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3},      {EACCES, 5},   {EPERM, 5},   {EBUSY, 170},   {EINVAL, 87},
        {ENOMEM, 8}, {ETIMEDOUT, 1460}, {EEXIST, 183}, {ENOSYS, 50}, {EAGAIN, 1450}, {ECHILD, 1287},
        {ENODEV, 1167}, {ENXIO, 1167},
    };
    for (auto const& c : cases)
        EXPECT_EQ(System::ErrorCode(c.errnum), c.code) << c.errnum;
}
