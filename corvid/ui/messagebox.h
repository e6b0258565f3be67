// The settings window's question box: a frameless modal dialog with the
// settings window's header, a centred text, an optional progress bar and
// standard buttons. exec() gives the pressed standard button's value; the
// header's close button and Escape act as Cancel, else as No, else not at
// all. Only the header drags the box.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPoint>

class QFrame;
class QLabel;
class QProgressBar;
class WindowHeader;

class MessageBox : public QDialog {
    Q_OBJECT
public:
    explicit MessageBox(QWidget* parent = nullptr);

    WindowHeader* header() const { return m_header; }
    QLabel* label() const { return m_label; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QDialogButtonBox* buttons() const { return m_buttons; }

public slots:
    void setStandardButtons(QDialogButtonBox::StandardButtons buttons);
    void setText(const QString& text);
    // The header's title; the dialog's own window title stays as it is.
    void setWindowTitle(const QString& title);
    void progress(double fraction);
    void progressVisible(bool visible);
    void closeButtonVisible(bool visible);
    void buttonsOrientation(Qt::Orientation orientation);

private slots:
    void headerButtonClicked();
    void buttonClicked(QAbstractButton* button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateForm();
    bool canDismiss() const;

    QFrame* m_headerPanel = nullptr;
    WindowHeader* m_header = nullptr;
    QFrame* m_contents = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QFrame* m_footerPanel = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
