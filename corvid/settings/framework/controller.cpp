/*
 * Moves data between a page's model and its view and turns the outcome into signals for the
 * surrounding window. A model change passes through onModelDataChanged() to the view and the
 * buttons; an edit in the view passes through the model's setData(), which can answer with another
 * dataChanged(). The commit helpers share one thread pointer guarded by the caller's mutex:
 * startCommit() fills it, and finishCommit() or abandonCommit() empties it and deletes the thread.
 * Until one of these two has run, a further startCommit() does nothing, even if the thread has
 * already finished.
 */
#include "corvid/settings/framework/controller.h"

#include "corvid/settings/framework/asyncoperation.h"
#include "corvid/settings/framework/model.h"
#include "corvid/settings/framework/monitordatacommitthread.h"
#include "corvid/settings/framework/view.h"

#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <utility>

Controller::Controller(QObject* parent) : QObject(parent) {
    // Queued connections look argument types up by name, so the flags type has to be registered
    // before such a connection carries it.
    qRegisterMetaType<Controller::Buttons>("Controller::Buttons");
}

void Controller::viewActivated() {
    // Starts with no button visible; PageController's override then sends the state that fits its
    // model.
    emit setupButtonState(Buttons(None), Buttons(None));
    emit setupIcon(m_icon);
    emit setupTitle(m_title);
}

void Controller::updateDataFromModel(const Model* model) {
    if (!model)
        onModelDataChanged(nullptr, false);
    else
        onModelDataChanged(model->data(), model->isModified());
}

void Controller::startCommit(QMutex& lock, MonitorDataCommitThread*& slot,
                             const QList<Model*>& models, const QList<QString>& descriptions,
                             QWidget* busy, std::function<void()> onFinished) {
    MonitorDataCommitThread* thread = nullptr;
    {
        QMutexLocker locker(&lock);
        // One commit at a time: the running one's end would otherwise
        // delete a thread that still runs.
        if (slot)
            return;
        thread = new MonitorDataCommitThread(models, descriptions, this);
        slot = thread;
    }
    if (busy)
        busy->setEnabled(false);
    // All connections are made before start(), so no early progress or finish is missed.
    connect(thread->operation(), &AsyncOperation::progressChanged, this,
            &Controller::setupProgressValue);
    connect(thread->operation(), &AsyncOperation::descriptionChanged, this,
            &Controller::setupProgressMessage);
    // With `this` as context the callback runs in the controller's thread and is dropped if the
    // controller is destroyed first.
    connect(thread, &QThread::finished, this, std::move(onFinished));
    thread->start(QThread::InheritPriority);
}

bool Controller::finishCommit(QMutex& lock, MonitorDataCommitThread*& slot,
                              const std::function<void(MonitorDataCommitThread*)>& showResult) {
    MonitorDataCommitThread* thread = nullptr;
    {
        QMutexLocker locker(&lock);
        thread = slot;
    }
    if (!thread)
        return false;
    // A stop requested after the last model was written still counts as stopped: showResult is
    // skipped and readyForClosing() follows.
    const bool stopped = thread->operation()->state() == AsyncOperation::StopRequested;
    // Runs with the mutex free and the slot still filled, so showResult may itself call
    // commitResults(), which takes the same mutex.
    if (!stopped)
        showResult(thread);
    {
        QMutexLocker locker(&lock);
        // Cleared before the delete, so that isCommitRunning() or requestCommitStop() cannot reach
        // a thread that is going away.
        slot = nullptr;
    }
    // finished() is emitted just before the thread ends.
    thread->wait();
    delete thread;
    if (stopped)
        emit readyForClosing();
    return !stopped;
}

std::optional<QList<bool>> Controller::commitResults(QMutex& lock,
                                                     MonitorDataCommitThread* const& slot) {
    QMutexLocker locker(&lock);
    if (!slot)
        return std::nullopt;
    return slot->results();
}

void Controller::showCommitResult(bool failed, const QString& failedMessage,
                                  const QString& savedMessage) {
    emit setupProgressMessage(failed ? failedMessage : savedMessage);
    // Negative values are marks, apart from the 0.0 to 1.0 that a running commit reports.
    emit setupProgressValue(failed ? -3.0 : -2.0);
    emit saveEnded(!failed);
}

bool Controller::isCommitRunning(QMutex& lock, MonitorDataCommitThread* const& slot) {
    QMutexLocker locker(&lock);
    return slot != nullptr;
}

bool Controller::requestCommitStop(QMutex& lock, MonitorDataCommitThread* const& slot) {
    QMutexLocker locker(&lock);
    if (!slot)
        return true;
    // Only leaves the request: the model being saved is still finished, and finishCommit() later
    // emits readyForClosing().
    slot->operation()->state(AsyncOperation::StopRequested);
    return false;
}

void Controller::abandonCommit(QMutex& lock, MonitorDataCommitThread*& slot) {
    MonitorDataCommitThread* running = nullptr;
    {
        QMutexLocker locker(&lock);
        running = slot;
        // Emptied before safeQuit() so that the wait does not hold the mutex, and so that a
        // finishCommit() still queued finds null and returns false.
        slot = nullptr;
    }
    if (running) {
        running->safeQuit();
        delete running;
    }
}

PageController::PageController(Model* model, QObject* parent)
    : Controller(parent), m_model(model) {
    // Loads emit from the loader thread: the connection is queued there.
    connect(m_model, &Model::dataChanged, this, &PageController::onModelDataChanged);
}

bool PageController::isModified() const {
    return m_model->isModified();
}

void PageController::retranslate() {
    setTitle(pageTitle());
    refreshModelTexts();
    updateDataFromModel(m_model);
}

void PageController::bindView(View* view) {
    if (view == m_view)
        return;
    // Drops every connection from the old view to this controller, otherwise its edits would still
    // reach the model.
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view)
        connect(m_view, &View::dataChanged, this, &PageController::onViewDataChanged);
    updateDataFromModel(m_model);
}

void PageController::viewActivated() {
    Controller::viewActivated();
    updateDataFromModel(m_model);
}

void PageController::onModelDataChanged(const Data* data, bool isModified) {
    // If filling the view makes it report a change, PageModel::setData() ignores data equal to the
    // working copy, which ends the loop.
    if (m_view && data)
        m_view->data(data);
    if (isModified) {
        // New edits replace the end mark of an earlier save, such as -2.0.
        emit setupProgressValue(-1.0);
        emit setupButtonState(Buttons(Save | Cancel), Buttons(Save | Cancel));
    } else {
        emit setupButtonState(Buttons(Save | Cancel), Buttons(None));
    }
}

void PageController::onViewDataChanged(const Data* data) {
    m_model->setData(data);
}

void PageController::buttonClickedSaveSlot() {
    // Both 1 (no monitor) and -1 (failed) are reported as not saved.
    emit saveEnded(m_model->save() == 0);
}

void PageController::buttonClickedCancelSlot() {
    // PageModel::revert() emits dataChanged() if there were edits, and that refreshes the view and
    // disables the buttons.
    m_model->revert();
}
