// The controller of a settings page: connects its model to its view and
// talks to the settings window only through signals (buttons, progress,
// icon, title).
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Data;
class Model;
class MonitorDataCommitThread;
class QMutex;
class QWidget;
class View;

class Controller : public QObject, public Tools::Translated {
    Q_OBJECT
public:
    enum Button { None = 0, Save = 1, Cancel = 2 };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit Controller(QObject* parent = nullptr);

    virtual bool isModified() const { return false; }
    const QPixmap& icon() const { return m_icon; }
    const QString& title() const { return m_title; }

protected slots:
    virtual void onModelDataChanged(const Data* data, bool isModified) = 0;

public slots:
    virtual void viewActivated();
    virtual bool validate() { return true; }
    virtual bool closeApplication() { return true; }
    void updateDataFromModel(const Model* model);

protected slots:
    virtual void buttonClickedSaveSlot() { emit buttonClickedSave(); }
    virtual void buttonClickedCancelSlot() { emit buttonClickedCancel(); }

signals:
    void setupButtonState(Controller::Buttons visible, Controller::Buttons enabled);
    void setupProgressValue(double value = -1.0);
    void setupProgressMessage(QString message = QString());
    void setupIcon(QPixmap icon);
    void setupTitle(QString title);
    void buttonClickedSave();
    void buttonClickedCancel();
    void readyForClosing();
    // A save of the page has ended: written, or failed with the page's
    // message shown. Only saves report it, never an export or a load, so
    // that what waits for a save (a page change, closing) follows its own
    // save and no other operation.
    void saveEnded(bool saved);

protected:
    void setIcon(const QPixmap& icon) { m_icon = icon; }
    void setTitle(const QString& title) { m_title = title; }

    // The mechanics of pages that save through a MonitorDataCommitThread.
    // `slot` is the page's pointer to its running commit, guarded by `lock`:
    // one commit runs at a time, and its end reads it from the GUI thread.

    // Starts a commit unless one runs already: `busy` (may be null) stays
    // disabled meanwhile, the progress is forwarded, and onFinished runs in
    // this object's thread once the thread finished.
    void startCommit(QMutex& lock, MonitorDataCommitThread*& slot, const QList<Model*>& models,
                     const QList<QString>& descriptions, QWidget* busy,
                     std::function<void()> onFinished);
    // Ends the finished commit: unless it was asked to stop, showResult runs
    // while the thread's results can still be read; then the slot is
    // cleared, the thread reaped, and readyForClosing() emitted when it was
    // stopped. True when a commit ran to its end.
    bool finishCommit(QMutex& lock, MonitorDataCommitThread*& slot,
                      const std::function<void(MonitorDataCommitThread*)>& showResult);
    // The running commit's results; nothing when none runs.
    static std::optional<QList<bool>> commitResults(QMutex& lock,
                                                    MonitorDataCommitThread* const& slot);
    // The end mark of a commit in the progress line, and the end of the
    // save it was.
    void showCommitResult(bool failed, const QString& failedMessage, const QString& savedMessage);
    static bool isCommitRunning(QMutex& lock, MonitorDataCommitThread* const& slot);
    // Asks a running commit to stop; true when none runs.
    static bool requestCommitStop(QMutex& lock, MonitorDataCommitThread* const& slot);
    // Stops and deletes a commit still running, for a page that goes away.
    static void abandonCommit(QMutex& lock, MonitorDataCommitThread*& slot);

private:
    QPixmap m_icon;
    QString m_title;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Controller::Buttons)

// The standard page controller: Save writes the model in the calling
// thread, Cancel reverts it, and the buttons follow the modified flag.
// The model and the view are not owned.
class PageController : public Controller {
    Q_OBJECT
public:
    // Subclasses call retranslate() at the end of their own constructor.
    explicit PageController(Model* model, QObject* parent = nullptr);

    bool isModified() const override;
    Model* model() const { return m_model; }
    View* boundView() const { return m_view; }

    // Sets the title (from the subclass) and shows the model again.
    void retranslate() override;

public slots:
    void bindView(View* view);
    void viewActivated() override;

protected slots:
    void onModelDataChanged(const Data* data, bool isModified) override;
    virtual void onViewDataChanged(const Data* data);
    void buttonClickedSaveSlot() override;
    void buttonClickedCancelSlot() override;

protected:
    // The page's title in the current language, and the refresh of the
    // model's display texts where the page has them.
    virtual QString pageTitle() const = 0;
    virtual void refreshModelTexts() {}

private:
    Model* m_model;
    QPointer<View> m_view;
};
