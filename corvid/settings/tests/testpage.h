// A small settings page for the framework's tests: one number and one text,
// read from and written to a stand-in device store, with hooks that throw or
// wait inside the device call.
#pragma once

#include "corvid/settings/framework/controller.h"
#include "corvid/settings/framework/data.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/framework/view.h"

#include <QMutex>

#include <atomic>
#include <functional>

class TestPageData : public Data {
    Q_OBJECT
public:
    TestPageData() = default;
    TestPageData(const TestPageData& other)
        : Data(other), number(other.number), text(other.text) {}
    TestPageData& operator=(const TestPageData& other) {
        number = other.number;
        text = other.text;
        return *this;
    }
    bool operator==(const TestPageData& o) const { return number == o.number && text == o.text; }
    bool operator!=(const TestPageData& o) const { return !(*this == o); }

    int number = 0;
    QString text;
};

class OtherPageData : public Data {
    Q_OBJECT
};

// What the stand-in device holds; shared between the test and the worker.
struct TestDeviceStore {
    std::atomic<int> number{0};
    std::atomic<int> writes{0};
    // Runs inside every device read and write, under the model's Lock.
    std::function<void()> hook;
};

class TestPageModel : public PageModel<TestPageData> {
    Q_OBJECT
public:
    explicit TestPageModel(TestDeviceStore* store) : m_store(store) {}

protected:
    void readDevice(Orvo::Monitor::Abstract&, TestPageData& data) override {
        if (m_store->hook)
            m_store->hook();
        data.number = m_store->number.load();
        data.text = QStringLiteral("read");
    }
    void writeDevice(Orvo::Monitor::Abstract&, const TestPageData& working,
                     const TestPageData&) override {
        if (m_store->hook)
            m_store->hook();
        m_store->number.store(working.number);
        ++m_store->writes;
    }

private:
    TestDeviceStore* m_store;
};

class TestPageView : public View {
    Q_OBJECT
public:
    void data(const Data* data) override {
        const auto* page = dynamic_cast<const TestPageData*>(data);
        if (!page)
            return;
        beginUpdate();
        m_shown = *page;
        ++fills;
        endUpdate();
    }
    // What a user's edit of the number does.
    void edit(int number) {
        if (isUpdating())
            return;
        m_shown.number = number;
        emit dataChanged(&m_shown);
    }
    const TestPageData& shown() const { return m_shown; }

    int fills = 0;
    int begins = 0;
    int ends = 0;

protected:
    void onBeginUpdate() override {
        ++begins;
        View::onBeginUpdate();
    }
    void onEndUpdate() override {
        ++ends;
        View::onEndUpdate();
    }

private:
    TestPageData m_shown;
};

class TestPageController : public PageController {
    Q_OBJECT
public:
    explicit TestPageController(Model* model) : PageController(model) { retranslate(); }

protected:
    QString pageTitle() const override { return tr("Device Settings"); }
};

// The application log the test program opened, and what was appended to it
// since a watch began.
QString settingsTestLogPath();

class SettingsLogWatch {
public:
    SettingsLogWatch();
    QString added() const;

private:
    qint64 m_start;
};
