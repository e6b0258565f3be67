// SportAddWidget: the add sub-page of the sports page: the new sport's name,
// its type as four large exclusive buttons that list the sensors each type
// uses, and its icon. It holds no profile: the controller fills it through
// the quiet slots, and every user edit leaves it as a signal.
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickableLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SportTypePushButton;

class SportAddWidget : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    explicit SportAddWidget(QWidget* parent = nullptr);

    // What the name field holds, untrimmed (the checks read it).
    QString sportNameText() const;
    QLineEdit* nameEdit() const { return m_lineEditName; }
    QPushButton* iconButton() const { return m_sportIconPushButton; }
    ClickableLabel* sportListLabel() const { return m_labelSportList; }
    // Running, Cycling, Swimming, Other: the order of the row.
    QList<SportTypePushButton*> typeButtons() const;

signals:
    void backToSportListClicked();
    void sportNameChanged(QString name);
    void sportTypeChanged(int type);
    void sportIconButtonClicked();

public slots:
    void sportName(QString value, int maxLength);
    void sportIcon(QPixmap pixmap);
    void sportType(int type);
    void retranslate() override;

private slots:
    void toggled(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void onBeginUpdate() override;
    void onEndUpdate() override;

private:
    void buildForm();
    void retranslateUi();
    // The sport type a button stands for.
    int typeOf(const QPushButton* button) const;
    // The full, translated sensor list of a button.
    QString sensorList(const SportTypePushButton* button) const;

    bool m_blockedBefore = false;
    ClickableLabel* m_labelSportList;
    QLabel* m_labelSeparator;
    QLabel* m_labelAddSport;
    QLabel* m_labelName;
    QLineEdit* m_lineEditName;
    QGroupBox* m_groupBoxSports;
    SportTypePushButton* m_buttonRunning;
    SportTypePushButton* m_buttonCycling;
    SportTypePushButton* m_buttonSwimming;
    SportTypePushButton* m_buttonOther;
    QGroupBox* m_groupBoxSportIcon;
    QPushButton* m_sportIconPushButton;
    QLabel* m_labelSportPixmap;
};
