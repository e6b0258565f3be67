/*
 * Runs the loader and commit threads over five small page models bound to one mounted unit, and
 * checks what they return and announce. Model i, its device store and its text share index i, so
 * one model can be made to fail or to act from inside its device call. In the result lists true
 * marks a model that failed. Announcements are caught in the worker's own thread and compared once
 * wait() has returned. The stop tests write StopRequested into the operation's state and then look
 * at which models still ran.
 */
#include "corvid/sync/tests/synckit.h"

#include "corvid/presence/hrmlocal.h"
#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/framework/monitordataloaderthread.h"
#include "corvid/settings/tests/testpage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// What an operation announced, recorded in the thread that announced it.
struct OperationLog {
    // Call this before the thread starts, or early events are missed. The direct connections run
    // the lambdas in the emitting thread, so events keep their order without an event loop there.
    void watch(AsyncOperation* operation) {
        QObject::connect(operation, &AsyncOperation::descriptionChanged, operation,
                         [this](const QString& d) { add(QStringLiteral("d ") + d); },
                         Qt::DirectConnection);
        // arg(double) drops trailing zeros: 0.2 is logged as "p 0.2" and 1.0 as "p 1".
        QObject::connect(operation, &AsyncOperation::progressChanged, operation,
                         [this](double p) { add(QStringLiteral("p %1").arg(p)); },
                         Qt::DirectConnection);
    }
    void add(const QString& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events << event;
    }
    std::mutex mutex;
    QList<QString> events;
};

// The service and unit are mounted once for the suite, while stores and models are new for every
// test, so hooks and released monitors do not leak from one test into the next.
class SettingsThreads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = new SyncKit::Service;
        ASSERT_TRUE(service->start());
        unit = service->mount(
            SyncKit::kitMount(2, 2, SyncKit::KitBare, "Kit", orvodsim::Bytes{0x6d, 0x02}));
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
        unit = nullptr;
    }
    // A failed start leaves the suite's setup before unit is assigned; this check then fails the
    // test instead of letting it use a null unit.
    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        for (int i = 0; i < 5; ++i) {
            models.emplace_back(new TestPageModel(&stores[i]));
            models.back()->setMonitor(unit->monitor());
            list << models.back().get();
            texts << QStringLiteral("model %1").arg(i);
        }
    }

    static SyncKit::Service* service;
    static HRMLocal* unit;
    // Declared before models, so destroyed after them: every model keeps a raw pointer to its
    // store. list borrows its pointers from models in the same way.
    TestDeviceStore stores[5];
    std::vector<std::unique_ptr<TestPageModel>> models;
    QList<Model*> list;
    QList<QString> texts;
};
SyncKit::Service* SettingsThreads::service = nullptr;
HRMLocal* SettingsThreads::unit = nullptr;

// Setting a value equal to the current one emits nothing. From the start values 0 and -4.0, the
// second "a", progress(-4.0), state(0) and the second state(2) are silent, which leaves two logged
// events and one state change.
TEST(SettingsOperation, AnnouncesOnlyChanges) {
    AsyncOperation operation;
    EXPECT_EQ(operation.state(), 0);
    EXPECT_EQ(operation.progress(), -4.0);
    EXPECT_EQ(operation.description(), QString());
    OperationLog log;
    log.watch(&operation);
    int states = 0;
    QObject::connect(&operation, &AsyncOperation::stateChanged, [&states] { ++states; });
    operation.description(QStringLiteral("a"));
    operation.description(QStringLiteral("a"));
    operation.progress(-4.0);
    operation.progress(0.5);
    operation.state(0);
    operation.state(2);
    operation.state(2);
    EXPECT_EQ(log.events, (QList<QString>{QStringLiteral("d a"), QStringLiteral("p 0.5")}));
    EXPECT_EQ(states, 1);
    EXPECT_EQ(operation.state(), 2);
}

TEST_F(SettingsThreads, LoaderRunsEveryModelInOrder) {
    models[1]->releaseMonitor(unit->monitor()); // fails with 1; the rest still run
    texts[3] = texts[2];                        // a repeated text is announced once
    MonitorDataLoaderThread thread(list, texts);
    OperationLog log;
    log.watch(thread.operation());
    thread.start(QThread::InheritPriority);
    ASSERT_TRUE(thread.wait(QDeadlineTimer(std::chrono::minutes(2))));
    // A failure is recorded at its own index and does not end the run. Each of the five models
    // adds 0.2 to the progress, the failed one too; model 3 repeats the text before it, so "p 0.8"
    // follows "p 0.6" directly.
    EXPECT_EQ(thread.results(), (QList<bool>{false, true, false, false, false}));
    EXPECT_EQ(log.events,
              (QList<QString>{QStringLiteral("d model 0"), QStringLiteral("p 0.2"),
                              QStringLiteral("d model 1"), QStringLiteral("p 0.4"),
                              QStringLiteral("d model 2"), QStringLiteral("p 0.6"),
                              QStringLiteral("p 0.8"), QStringLiteral("d model 4"),
                              QStringLiteral("p 1")}));
    EXPECT_FALSE(models[4]->isFirstLoad());
}

TEST_F(SettingsThreads, AStopBeforeTheThirdModel) {
    // The second model's device call asks for the stop: it is noticed
    // before the third model starts.
    {
        MonitorDataLoaderThread loader(list, texts);
        stores[1].hook = [&loader] { loader.operation()->state(AsyncOperation::StopRequested); };
        loader.start();
        ASSERT_TRUE(loader.wait(QDeadlineTimer(std::chrono::minutes(2))));
        // The second model finishes its read although the stop came during it. The loader leaves
        // out models it did not start, so the list has two entries, not five.
        EXPECT_EQ(loader.results(), (QList<bool>{false, false}));
        EXPECT_TRUE(models[2]->isFirstLoad());
    }
    for (auto& model : models) {
        TestPageData edit(*qobject_cast<const TestPageData*>(model->data()));
        edit.number = 42;
        model->setData(&edit);
    }
    models[0]->releaseMonitor(unit->monitor());
    MonitorDataCommitThread commit(list, texts);
    OperationLog log;
    log.watch(commit.operation());
    // This replaces the loader's hook, which refers to a thread object that is gone by now, so it
    // has to happen before the commit starts.
    stores[1].hook = [&commit] { commit.operation()->state(AsyncOperation::StopRequested); };
    commit.start();
    ASSERT_TRUE(commit.wait(QDeadlineTimer(std::chrono::minutes(2))));
    // Model 0 fails for want of its monitor and model 1 completes its write. Unlike the loader,
    // the commit reports the three models it did not start as true, so their edits do not pass for
    // saved.
    EXPECT_EQ(commit.results(), (QList<bool>{true, false, true, true, true}));
    EXPECT_EQ(stores[1].number, 42);
    EXPECT_EQ(stores[2].writes, 0);
    EXPECT_EQ(log.events, (QList<QString>{QStringLiteral("p 0"), QStringLiteral("d model 0"),
                                          QStringLiteral("p 0.2"), QStringLiteral("d model 1"),
                                          QStringLiteral("p 0.4")}));
}

// With empty lists both threads end by themselves with no results. The commit still announces its
// starting progress of 0; the loader announces nothing.
TEST(SettingsThreadsEmpty, NothingToDo) {
    MonitorDataLoaderThread loader({}, {});
    OperationLog loaded;
    loaded.watch(loader.operation());
    loader.start();
    ASSERT_TRUE(loader.wait(QDeadlineTimer(std::chrono::minutes(2))));
    EXPECT_TRUE(loaded.events.isEmpty());
    EXPECT_TRUE(loader.results().isEmpty());

    MonitorDataCommitThread commit({}, {});
    OperationLog committed;
    committed.watch(commit.operation());
    commit.start();
    ASSERT_TRUE(commit.wait(QDeadlineTimer(std::chrono::minutes(2))));
    EXPECT_EQ(committed.events, QList<QString>{QStringLiteral("p 0")});
    EXPECT_TRUE(commit.results().isEmpty());
}

// The GUI thread requests the stop while the worker is inside a model and
// then waits for it: the worker's read of the state races with that write
// unless the state is atomic.
TEST_F(SettingsThreads, SafeQuitFromAnotherThreadWhileAModelRuns) {
    std::promise<void> entered;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();
    // A promise accepts one set_value, so this hook counts on a single device call for model 0.
    // The shared_future is captured by value because std::function needs a copyable callable.
    stores[0].hook = [&entered, release] {
        entered.set_value();
        release.wait();
    };
    MonitorDataLoaderThread loader(list, texts);
    loader.start();
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::minutes(2)), std::future_status::ready);
    // safeQuit blocks the calling thread until the worker ends, and the worker is held in the
    // hook, so a third thread has to release it.
    std::thread releaser([&released, &loader] {
        // Let the worker go only once the stop is visible, then safeQuit's
        // wait returns when it ends.
        while (loader.operation()->state() != AsyncOperation::StopRequested)
            std::this_thread::yield();
        released.set_value();
    });
    loader.safeQuit();
    releaser.join();
    EXPECT_TRUE(loader.isFinished());
    // The model that was running completes and counts as a success; the other four are not
    // started.
    EXPECT_EQ(loader.results(), QList<bool>{false});
}

} // namespace
