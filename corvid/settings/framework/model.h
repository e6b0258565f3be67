// The model of a settings page: the working copy the user edits and the
// device copy last read or written, the bound training computer (not
// owned) and a mutex that keeps a load, a save and the rebinding of the
// monitor from overlapping. Load and save never let an exception out; they
// answer 0 done, 1 no monitor, -1 failed, and log each outcome.
#pragma once

#include "corvid/settings/framework/data.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace Orvo {
namespace Monitor {
class Abstract;
}
} // namespace Orvo

class Model : public QObject {
    Q_OBJECT
public:
    typedef int Action;

    explicit Model(QObject* parent = nullptr);
    ~Model() override;

    bool isModified() const { return m_modified.load(); }
    bool isFirstLoad() const { return m_firstLoad; }
    void setFirstLoad(bool firstLoad) { m_firstLoad = firstLoad; }
    void setModified(const Data* data, bool modified);

public slots:
    virtual int load() = 0;
    virtual int save() = 0;
    virtual int revert() = 0;
    virtual void setData(const Data* data) = 0;
    virtual const Data* data() const = 0;
    virtual void reset() = 0;
    virtual void setMonitor(Orvo::Monitor::Abstract* monitor);
    virtual void releaseMonitor(Orvo::Monitor::Abstract* monitor);

signals:
    void dataChanged(const Data* data, bool isModified);
    void actionComplete(Model::Action action);

protected:
    // Runs `body` with the mutex held and a Lock on the bound monitor, and
    // turns its outcome into the result and the log line of a load or a
    // save.
    int guardedDeviceCall(bool saving,
                          const std::function<void(Orvo::Monitor::Abstract& monitor)>& body);
    // The bound monitor, for work that runs beside a load or a save (an
    // export) and guards the device itself.
    Orvo::Monitor::Abstract* boundMonitor();

private:
    void logOutcome(const QString& ending) const;

    // Written by a save in a commit thread while the GUI thread asks a
    // group of pages whether any is modified.
    std::atomic<bool> m_modified{false};
    bool m_firstLoad = true;
    Orvo::Monitor::Abstract* m_monitor = nullptr;
    QMutex m_mutex;
};

// The load, save, revert, setData and reset of a standard page over its
// Data class D, which has a default constructor, ==, != and assignment.
// A page supplies how it reads and writes the device; a capability the
// monitor lacks is simply skipped there.
template <typename D>
class PageModel : public Model {
public:
    explicit PageModel(QObject* parent = nullptr)
        : Model(parent), m_working(new D), m_device(new D(*m_working)) {}

    int load() override {
        return guardedDeviceCall(false, [this](Orvo::Monitor::Abstract& monitor) {
            D fresh;
            readDevice(monitor, fresh);
            fillTexts(fresh);
            // Unsaved edits survive a reload unless the device itself changed.
            if (isFirstLoad() || fresh != *m_device) {
                *m_working = fresh;
                setFirstLoad(false);
            }
            *m_device = fresh;
            setModified(m_working.get(), *m_device != *m_working);
        });
    }

    int save() override {
        return guardedDeviceCall(true, [this](Orvo::Monitor::Abstract& monitor) {
            if (!isModified())
                return;
            // A write that fails half-way leaves both copies and the flag
            // as they were, so the page can be saved again.
            writeDevice(monitor, *m_working, *m_device);
            clearOneShotRequests(*m_working);
            *m_device = *m_working;
            setModified(m_working.get(), false);
        });
    }

    int revert() override {
        if (isModified()) {
            *m_working = *m_device;
            setModified(m_working.get(), false);
        }
        return 0;
    }

    void setData(const Data* data) override {
        const D* given = qobject_cast<const D*>(data);
        if (!given || *given == *m_working)
            return;
        *m_working = *given;
        fillTexts(*m_working);
        setModified(m_working.get(), *m_device != *m_working);
    }

    const Data* data() const override { return m_working.get(); }

    void reset() override {
        m_working.reset(new D);
        m_device.reset(new D(*m_working));
        setFirstLoad(true);
        setModified(m_working.get(), false);
    }

    const D* deviceCopy() const { return m_device.get(); }

protected:
    // Both copies, for a page that changes them together outside a load
    // and a save (in the GUI thread, as setData).
    D& working() { return *m_working; }
    D& device() { return *m_device; }

    virtual void readDevice(Orvo::Monitor::Abstract& monitor, D& data) = 0;
    virtual void writeDevice(Orvo::Monitor::Abstract& monitor, const D& working,
                             const D& device) = 0;
    // The display texts of pages whose Data carries translated choices.
    virtual void fillTexts(D&) {}
    // Requests that apply to one write only.
    virtual void clearOneShotRequests(D&) {}

private:
    std::unique_ptr<D> m_working;
    std::unique_ptr<D> m_device;
};
