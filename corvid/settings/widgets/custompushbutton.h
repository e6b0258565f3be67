// CustomPushButton: a push button that shows its icon above its text, cuts a
// text that does not fit (and then offers the whole text as its tool tip),
// reports double clicks, and can carry a small second icon, the extra
// button, in its top-right corner with a click and hover signal of its own.
// The sport and equipment lists build their items from it.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

class CustomPushButton : public QPushButton {
    Q_OBJECT
public:
    CustomPushButton(QWidget* parent = nullptr, const QString& text = QString(),
                     const QIcon& icon = QIcon(), const QSize& iconSize = QSize(),
                     const QIcon& extraIcon = QIcon(), const QSize& extraIconSize = QSize(),
                     bool checkable = false);

    bool isExtraButtonActive() const { return m_extraActive; }
    bool isExtraButtonVisible() const { return m_extraVisible; }
    bool isButtonBevelVisible() const { return m_bevelVisible; }
    QIcon extraIcon() const { return m_extraIcon; }
    QSize extraIconSize() const { return m_extraIconSize; }
    // Where the extra button was last painted; null before its first
    // painting. Hiding the extra button keeps it, so that corner still
    // takes presses and hover until the next painting with it shown.
    QRect extraButtonRect() const { return m_extraRect; }

signals:
    void doubleClicked();
    void extraButtonClicked();
    void extraButtonActiveChanged(bool active);

public slots:
    void extraButtonIcon(QIcon pixmap);
    void extraButtonIconSize(QSize size);
    void extraButtonVisible(bool visible);
    // Kept for the lists that set it; the bevel is drawn either way.
    void buttonBevelVisible(bool visible);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setExtraActive(bool active);
    void showFullTextTip();

    bool m_bevelVisible = true;
    bool m_extraActive = false;
    bool m_extraVisible = false;
    QIcon m_extraIcon;
    QSize m_extraIconSize;
    QRect m_extraRect;
    bool m_extraPressed = false;
};
