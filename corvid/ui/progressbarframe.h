// A popup content for long operations: a header, a progress bar and a
// second message that appears (and grows the popup) when the outcome is
// known.
#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;

class ProgressBarFrame : public QFrame {
    Q_OBJECT
public:
    // The fourth value is accepted for the callers' sake and not used.
    ProgressBarFrame(const QString& header, int minimum, int maximum, int unused, QWidget* parent);

    void hideProgressBar();

    QLabel* headerLabel() const { return m_header; }
    QProgressBar* progressBar() const { return m_bar; }
    QLabel* messageLabel() const { return m_message; }

signals:
    void SIGNAL_sizeChanged();

public slots:
    void SLOT_accepted();
    void SLOT_rejected();
    void SLOT_valueChanged(int currentState, int totalState);
    void SLOT_printMessage(QString header, QString message);

private:
    QLabel* m_header = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_message = nullptr;
};

// A check box whose text wraps over several lines beside the box.
class CorvidCheckBox : public QWidget {
    Q_OBJECT
public:
    CorvidCheckBox(const QString& text, QWidget* parent, int width);

    QCheckBox* checkBox() const { return m_box; }
    QLabel* label() const { return m_label; }

signals:
    void SIGNAL_toggled(bool state);

private:
    QCheckBox* m_box = nullptr;
    QLabel* m_label = nullptr;
};
