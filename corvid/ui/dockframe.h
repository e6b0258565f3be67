// The header of a top-level popup frame: the application icon, the painted
// title, a close button and an optional help button. Dragging it moves the
// window it sits in.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;

class DockFrame : public QFrame {
    Q_OBJECT
public:
    DockFrame(QWidget* parent, const QString& title);

    void setFrameGeometry(int x, int y, int width, int height);
    // Replaces an earlier help button; it sits 25 px left of the close
    // button.
    void addHelpButton();
    // The width the title needs: its text in the header font plus 100.
    int minimumWidth() const { return m_minimumWidth; }

    QString title() const { return m_title; }
    QLabel* iconLabel() const { return m_icon; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* helpButton() const { return m_help; }

signals:
    void SIGNAL_show(bool visible);
    void SIGNAL_close();
    void SIGNAL_openHelp();

public slots:
    void SLOT_setIcon(const QPixmap& icon);
    void SLOT_setTitle(const QString& title);

private slots:
    void on_pbDockClose_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    QString m_title;
    int m_minimumWidth = 0;
};
