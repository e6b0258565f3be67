// A popup content that declares every name of the content protocol and
// counts what reaches it, and one that declares none.
#pragma once

#include <QDialogButtonBox>
#include <QPixmap>
#include <QSize>
#include <QWidget>

class ProtocolContent : public QWidget {
    Q_OBJECT
public:
    explicit ProtocolContent(QWidget* parent = nullptr) : QWidget(parent) {}

    QSize sizeHint() const override { return hint; }
    void grow(const QSize& size) {
        hint = size;
        emit SIGNAL_sizeChanged();
    }

    QSize hint{-1, -1};
    int accepted = 0;
    int rejected = 0;
    int button[3] = {0, 0, 0};

signals:
    void SIGNAL_sizeChanged();
    void SIGNAL_setIcon(QPixmap icon);
    void SIGNAL_setTitle(QString title);
    void SIGNAL_close();
    void SIGNAL_disableButton(QDialogButtonBox::StandardButton button, bool disable);
    void SIGNAL_modifyButton(int buttonIndex, QString name, bool enabled, bool visible);

public slots:
    void SLOT_accepted() { ++accepted; }
    void SLOT_rejected() { ++rejected; }
    void SLOT_button1Clicked() { ++button[0]; }
    void SLOT_button2Clicked() { ++button[1]; }
    void SLOT_button3Clicked() { ++button[2]; }
};

// Fixed size, no protocol, no size hint of its own.
class SilentContent : public QWidget {
    Q_OBJECT
public:
    explicit SilentContent(const QSize& size, QWidget* parent = nullptr) : QWidget(parent) { resize(size); }
    QSize sizeHint() const override { return QSize(-1, -1); }
};

// Receives message clicks.
class MessageClickReceiver : public QObject {
    Q_OBJECT
public:
    int clicks = 0;
public slots:
    void SLOT_msgClicked() { ++clicks; }
};
