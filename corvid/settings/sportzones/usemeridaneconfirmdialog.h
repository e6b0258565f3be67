// UseMeridaneConfirmDialog: asks before the zone optimizer takes over the
// sport zones, which it starts again from the built-in ones. A frameless
// popup with its own header, dragged by a press anywhere in it.
#pragma once

#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;

class UseMeridaneConfirmDialog : public QDialog {
    Q_OBJECT
public:
    explicit UseMeridaneConfirmDialog(QWidget* parent = nullptr);

    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void retranslateUi();
    void placeContents();

    QFrame* m_header;
    QLabel* m_icon;
    QLabel* m_title;
    QPushButton* m_exit;
    QLabel* m_question;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPoint m_dragStart;
};
