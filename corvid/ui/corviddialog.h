// The frameless popup frame in which every message, question and small
// window is shown: a header (top-level frames only), the caller's content
// and a row of buttons (when the button map has any). The frame sizes
// itself around the content and connects to it through the signal and slot
// names the content declares:
//   SIGNAL_sizeChanged()          content -> frame resizes
//   SIGNAL_setIcon(QPixmap), SIGNAL_setTitle(QString)  -> header
//   SLOT_rejected(), SLOT_accepted()   <- header close / bottom row (a frame
//                                 that does not close on reject takes the
//                                 window system's close as its header's)
//   SIGNAL_close()                content closes the frame
//   SLOT_button1..3Clicked()      <- custom buttons by position
//   SIGNAL_disableButton(QDialogButtonBox::StandardButton,bool),
//   SIGNAL_modifyButton(int,QString,bool,bool)         -> bottom row
// A frame never deletes itself: its creator owns it.
#pragma once

#include "corvid/ui/bottomframe.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class DockFrame;
class QLabel;

class CorvidDialog : public QWidget {
    Q_OBJECT
public:
    // Standard-button value (1024 Ok, 2048 Save, 16384 Yes, 65536 No,
    // 524288 Retry, 2097152 Close, 4194304 Cancel; 0 a custom button) to
    // caption.
    using ButtonMap = BottomFrame::ButtonMap;
    // The height of the header (of a window of its own) and of the button
    // row.
    static constexpr int barHeight = 50;

    // Closes on accept.
    CorvidDialog(const QString& title, const ButtonMap& buttons, bool showLogo, QWidget* parent,
                 int serviceMode, const QString& imagePrefix, bool closeOnReject);
    CorvidDialog(const QString& title, const ButtonMap& buttons, bool showLogo, bool closeOnAccept,
                 QWidget* parent, int serviceMode, const QString& imagePrefix, bool closeOnReject);

    // Once, after construction and before the frame is shown.
    void setContent(QWidget* content);

    // A complete text message with a header, hidden; an empty map gets one
    // "OK" button. Centred 20 px below a visible parent, else in the
    // screen's bottom-right corner. The caller owns it.
    static CorvidDialog* createTextDialog(const QString& title, const QString& text,
                                          const ButtonMap& buttons, QWidget* parent, int serviceMode,
                                          const QString& imagePrefix);

    void showHelpButton();
    // Routes presses on a text message to the receiver's SLOT_msgClicked().
    void setMessageClickable(QObject* receiver, bool clickable);

    DockFrame* header() const { return m_header; }
    BottomFrame* bottomRow() const { return m_bottom; }
    QWidget* content() const { return m_content; }
    QLabel* logo() const { return m_logo; }
    QString title() const { return m_title; }

signals:
    void SIGNAL_accepted();
    void SIGNAL_rejected();
    void SIGNAL_closed();
    void SIGNAL_msgClicked();
    void SIGNAL_openHelp();

public slots:
    // Replaces every button by one Close button, which rejects.
    void SLOT_enableClose();
    // Hides the frame 15 s later.
    void SLOT_delayedHide();

private slots:
    void SLOT_changeSize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build(const ButtonMap& buttons, bool showLogo);
    bool declares(const char* signature, bool signal) const;

    DockFrame* m_header = nullptr;
    BottomFrame* m_bottom = nullptr;
    QPointer<QWidget> m_content;
    QLabel* m_logo = nullptr;
    QString m_title;
    bool m_closeOnAccept = true;
    bool m_closeOnReject = true;
    int m_serviceMode = 0;
    QString m_imagePrefix;
};
