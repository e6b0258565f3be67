// The standard content of a popup frame: a word-wrapped rich-text message,
// optionally beside a picture (an icon) or over one (a backdrop).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

class QVBoxLayout;

// The message label: reports presses instead of handling them while it is
// clickable.
class myLabel : public QLabel {
    Q_OBJECT
public:
    myLabel(const QString& text, QWidget* parent);

    void setClickable(bool clickable) { m_clickable = clickable; }
    bool isClickable() const { return m_clickable; }

signals:
    void SIGNAL_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_clickable = false;
};

class TextFrame : public QFrame {
    Q_OBJECT
public:
    // An empty image path means no picture.
    TextFrame(const QString& text, QWidget* parent, const QString& imagePath = QString());

    void setClickable(bool clickable);

    myLabel* label() const { return m_label; }
    QLabel* pictureLabel() const { return m_picture; }

signals:
    // Part of the popup content protocol; this content never changes size.
    void SIGNAL_sizeChanged();
    void SIGNAL_msgClicked();

public slots:
    void SLOT_accepted();
    void SLOT_rejected();

private:
    QVBoxLayout* m_layout = nullptr;
    myLabel* m_label = nullptr;
    QLabel* m_picture = nullptr;
};
