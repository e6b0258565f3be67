// The 40 px title strip of the framed message box and of the settings
// window's own dialogs: the application icon, a painted title and a close
// button whose click is passed on as buttonClicked().
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class WindowHeader : public QWidget {
    Q_OBJECT
public:
    explicit WindowHeader(QWidget* parent = nullptr);

    QLabel* iconLabel() const { return m_labelIcon; }
    QLabel* titleLabel() const { return m_labelTitle; }
    QPushButton* exitButton() const { return m_exitButton; }

signals:
    void buttonClicked();

public slots:
    void iconVisible(bool visible);
    void buttonVisible(bool visible);
    void buttonEnabled(bool enabled);
    void title(const QString& text);
    // The title is painted, so its label stays hidden whatever is asked.
    void titleVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelTitle = nullptr;
    QPushButton* m_exitButton = nullptr;
};
