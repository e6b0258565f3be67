// Single instances: re-entry by the holding thread, Busy for other threads
// and for another process, release by the last copy, and names that would
// lead out of the lock folder.
#include "liborvo/system/singleton/singleton.h"

#include "liborvo/system/error.h"
#include "liborvo/system/exception_templates.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace System = Orvo::System;

namespace {

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/orvo-locks-XXXXXX";
        // mkdtemp writes the final name into its argument, so this has to be a writable array.
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // setenv copies the string, so the local array may go out of scope.
        setenv("ORVO_LOCK_ROOT", folder, 1);
    }
    void TearDown() override {
        unsetenv("ORVO_LOCK_ROOT");
        std::filesystem::remove_all(folder_);
    }

    // Whether another thread of this process gets the instance.
    static bool claimableElsewhere(std::u16string const& name) {
        // Needs no lock, since join() ends the thread before the flag is read. A successful probe
        // gives its claim back when s goes out of scope in the thread. An exception other than
        // Busy would leave the thread function and end the process.
        bool claimed = false;
        std::thread([&] {
            try {
                System::Singleton s(name);
                claimed = true;
            } catch (System::Busy const&) {
            }
        }).join();
        return claimed;
    }

private:
    std::string folder_;
};

} // namespace

TEST_F(SingletonTest, HoldingThreadMayClaimAgainOthersAreBusy) {
    {
        System::Singleton first(u"Corvid");
        EXPECT_TRUE(first.exists());
        EXPECT_EQ(first.name(), u"Corvid");
        {
            System::Singleton again(u"Corvid");
            EXPECT_TRUE(again == first);
            EXPECT_FALSE(claimableElsewhere(u"Corvid"));
        }
        EXPECT_FALSE(claimableElsewhere(u"Corvid")) << "the first claim still holds";
        EXPECT_TRUE(claimableElsewhere(u"Other"));
    }
    EXPECT_TRUE(claimableElsewhere(u"Corvid"));
}

TEST_F(SingletonTest, CopiesShareTheClaim) {
    auto first = std::make_unique<System::Singleton>(u"Shared");
    System::Singleton copy(*first);
    first.reset();
    EXPECT_FALSE(claimableElsewhere(u"Shared"));
    EXPECT_EQ(copy.name(), u"Shared");
    // After the reset above, copy is the last holder of Shared, so overwriting it is what frees
    // that name.
    copy = System::Singleton(u"Unrelated");
    EXPECT_TRUE(claimableElsewhere(u"Shared"));
}

TEST_F(SingletonTest, AnotherProcessIsBusy) {
    // The child writes to ready once it has the claim, then waits on finish until the parent lets
    // it go.
    int ready[2], finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Without this the child would hold a write end of the pipe it reads, and its loop would
        // not see the end when the parent closes the other one.
        close(finish[1]);
        int code = 0;
        try {
            System::Singleton held(u"Machine wide");
            char c = 'x';
            if (write(ready[1], &c, 1) != 1)
                code = 2;
            while (read(finish[0], &c, 1) > 0)
                ;
        } catch (...) {
            code = 1;
        }
        // The claim has already ended with the try block. _exit leaves without returning into the
        // test framework, whose TearDown would delete the lock folder under the parent. The code
        // reports an exception as 1 and a failed write as 2.
        _exit(code);
    }
    // With this end closed, a child that dies early makes the read below return 0 instead of
    // blocking.
    close(ready[1]);
    close(finish[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the other process claimed the instance";
    try {
        System::Singleton s(u"Machine wide");
        ADD_FAILURE() << "claimed while another process holds it";
    } catch (System::Busy const& e) {
        EXPECT_EQ(e.code(), 170);
    }
    // Ends the child's read loop; waitpid then ensures that the child is gone before the name is
    // claimed again.
    close(finish[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    System::Singleton after(u"Machine wide");
    EXPECT_EQ(after.name(), u"Machine wide");
}

TEST_F(SingletonTest, NamesThatLeadOutOfTheLockFolderAreRefused) {
    // Two dots in a row are refused even inside x..y, while the single dot further down is
    // accepted. The explicit length 3 keeps the zero in the last name, which would otherwise end
    // after the a.
    std::u16string const refused[] = {u"a/b",    u"a\\b", u"..",
                                      u"../etc", u"x..y", std::u16string(u"a\0b", 3)};
    for (auto const& name : refused) {
        try {
            System::Singleton s(name);
            ADD_FAILURE() << "accepted a name of " << name.size() << " units";
        } catch (Orvo::Exception::Argument<std::u16string> const& e) {
            EXPECT_EQ(e.value(), name);
            EXPECT_EQ(e.position(), 0u);
        }
    }
    System::Singleton fine(u"dots . in - names");
    EXPECT_TRUE(fine.exists());
}

TEST_F(SingletonTest, AFailingSystemCallIsReportedWithItsCode) {
    // Overrides the folder from SetUp for this test; TearDown still deletes that folder through
    // folder_.
    setenv("ORVO_LOCK_ROOT", "/nonexistent-orvo-lock-folder", 1);
    try {
        System::Singleton s(u"Nowhere");
        ADD_FAILURE() << "claimed without a lock folder";
    } catch (System::Exception const& e) {
        // The handler would catch a derived class as well, so the exact type is checked.
        EXPECT_EQ(typeid(e), typeid(System::Exception));
        EXPECT_EQ(e.code(), 2);
        EXPECT_EQ(System::LastError(), 2u);
    }
}
