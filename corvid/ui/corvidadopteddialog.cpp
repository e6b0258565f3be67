/*
 * Asks a question by showing a text frame and blocking the caller in a nested event loop. The
 * constructors create the frame and tie it to the parent's window; exec() shows it, and the two
 * slots store the result and quit the loop. One answer function, shared by all questions, replaces
 * the loop while it is set.
 */
#include "corvid/ui/corvidadopteddialog.h"

#include <utility>

namespace {
// Tool window, frameless, on top of the others: 264203.
constexpr Qt::WindowFlags kAdoptedDialogFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

CorvidAdoptedDialog::Answer& adoptedDialogAnswer() {
    static CorvidAdoptedDialog::Answer answer;
    return answer;
}
} // namespace

CorvidAdoptedDialog::CorvidAdoptedDialog(const QString& title, const QString& message, QWidget* parent,
                                         int serviceMode, const QString& imagePrefix)
    : QObject(parent), m_title(title), m_text(message), m_result(4194304) {
    QWidget* top = parent ? parent->window() : nullptr;
    m_dialog = CorvidDialog::createTextDialog(title, message, CorvidDialog::ButtonMap(), top, serviceMode,
                                              imagePrefix);
    adopt(top);
}

CorvidAdoptedDialog::CorvidAdoptedDialog(const QString& title, const QString& message,
                                         const CorvidDialog::ButtonMap& buttons, QWidget* parent,
                                         int serviceMode, const QString& imagePrefix)
    : QObject(parent), m_title(title), m_text(message), m_result(0) {
    QWidget* top = parent ? parent->window() : nullptr;
    m_dialog = CorvidDialog::createTextDialog(title, message, buttons, top, serviceMode, imagePrefix);
    adopt(top);
}

void CorvidAdoptedDialog::adopt(QWidget* top) {
    // The frame belongs to the question's window, as a window of its own.
    if (top) {
        // setParent() moves the widget to its new parent's origin, so the position chosen by
        // createTextDialog() is saved and put back.
        const QPoint place = m_dialog->pos();
        m_dialog->setParent(top, kAdoptedDialogFlags);
        m_dialog->move(place);
    }
}

CorvidAdoptedDialog::~CorvidAdoptedDialog() {
    // The pointer is null if the owning window has already destroyed the frame.
    if (m_dialog)
        m_dialog->deleteLater();
}

void CorvidAdoptedDialog::setAnswer(Answer answer) {
    adoptedDialogAnswer() = std::move(answer);
}

int CorvidAdoptedDialog::exec() {
    if (adoptedDialogAnswer())
        return adoptedDialogAnswer()(*this);
    // A frame that is already gone counts as rejected.
    if (!m_dialog)
        return 0;
    // Changing the flags hides a widget and modality takes effect only on showing, so both come
    // before show().
    m_dialog->setWindowFlags(kAdoptedDialogFlags);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->show();
    // Unique, so that a second exec() on the same question does not connect twice.
    connect(m_dialog, &CorvidDialog::SIGNAL_accepted, this, &CorvidAdoptedDialog::dialog_accepted,
            Qt::UniqueConnection);
    connect(m_dialog, &CorvidDialog::SIGNAL_rejected, this, &CorvidAdoptedDialog::dialog_rejected,
            Qt::UniqueConnection);
    // A frame that goes with its window ends the question as rejected.
    connect(m_dialog, &QObject::destroyed, this, &CorvidAdoptedDialog::dialog_rejected, Qt::UniqueConnection);
    m_loop.exec();
    return m_result;
}

void CorvidAdoptedDialog::dialog_accepted() {
    m_result = 1;
    m_loop.quit();
}

void CorvidAdoptedDialog::dialog_rejected() {
    m_result = 0;
    m_loop.quit();
}
