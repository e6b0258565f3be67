// A modal question in a popup frame, asked in one call: exec() runs the
// frame in a nested event loop and returns 1 when it was accepted and 0
// when it was rejected.
#pragma once

#include "corvid/ui/corviddialog.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <functional>

class CorvidAdoptedDialog : public QObject {
    Q_OBJECT
public:
    // One "OK" button.
    CorvidAdoptedDialog(const QString& title, const QString& message, QWidget* parent, int serviceMode,
                        const QString& imagePrefix);
    CorvidAdoptedDialog(const QString& title, const QString& message, const CorvidDialog::ButtonMap& buttons,
                        QWidget* parent, int serviceMode, const QString& imagePrefix);
    // Also lets the frame go, so that repeated questions leave no hidden
    // frames behind.
    ~CorvidAdoptedDialog() override;

    int exec();

    CorvidDialog* dialog() const { return m_dialog; }
    const QString& title() const { return m_title; }
    const QString& text() const { return m_text; }

    // Test seam: while an answer is set, exec() shows nothing and returns
    // what the answer gives for the question (a modal loop cannot be
    // driven offscreen). An empty function restores the real loop.
    using Answer = std::function<int(const CorvidAdoptedDialog& question)>;
    static void setAnswer(Answer answer);

private slots:
    void dialog_accepted();
    void dialog_rejected();

private:
    void adopt(QWidget* parent);

    QPointer<CorvidDialog> m_dialog;
    QString m_title;
    QString m_text;
    QEventLoop m_loop;
    int m_result = 0;
};
