// The bottom row of a popup frame: the buttons of a button map in one
// button box, reporting accept, reject and which custom button was used.
#pragma once

#include <QDialogButtonBox>
#include <QFrame>
#include <QHash>
#include <QString>

class QGridLayout;

class BottomFrame : public QFrame {
    Q_OBJECT
public:
    // Standard-button value (0 for a custom button) to caption.
    using ButtonMap = QHash<int, QString>;

    BottomFrame(QWidget* parent, const ButtonMap& buttons, bool paintBackground,
                const QString& imagePrefix);

    void setButtons(const ButtonMap& buttons);
    void addButton(int id, const QString& caption, const QString& toolTip);
    void clearButtons();
    void setFrameGeometry(int x, int y, int width, int height);

    QDialogButtonBox* buttonBox() const { return m_box; }

signals:
    void SIGNAL_accepted();
    void SIGNAL_rejected();
    void SIGNAL_button1Clicked();
    void SIGNAL_button2Clicked();
    void SIGNAL_button3Clicked();

public slots:
    void SLOT_disableButton(QDialogButtonBox::StandardButton button, bool disable);
    void SLOT_modifyButton(int buttonIndex, const QString& name, bool enabled, bool visible);

private slots:
    void SLOT_accepted();
    void SLOT_rejected();
    void SLOT_customButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_layoutWidget = nullptr;
    QGridLayout* m_grid = nullptr;
    QDialogButtonBox* m_box = nullptr;
    bool m_paintBackground = false;
    QString m_imagePrefix;
    bool m_boxConnected = false;
};
