// The equipment page's bike list: one cell per bike with the bike's button
// above a radio button "In use" that picks the bike in use. Cells are made
// once and reused; a shorter list only hides the cells it no longer needs.
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CustomPushButton;
class ListViewWidget;
class QButtonGroup;
class QLabel;
class QRadioButton;

class EquipmentListItem : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentListItem(QWidget* parent = nullptr);

    CustomPushButton* pushButton() const { return m_pushButton; }
    QRadioButton* radioButton() const { return m_radioButton; }
    QLabel* label() const { return m_label; }

signals:
    void retranslated();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    CustomPushButton* m_pushButton;
    QRadioButton* m_radioButton;
    QLabel* m_label;
};

class EquipmentListWidget : public QWidget, public Tools::View {
    Q_OBJECT
public:
    explicit EquipmentListWidget(QWidget* parent = nullptr);
    ~EquipmentListWidget() override;
    using QWidget::update;

    // Every item made so far, shown or not, in list order.
    QList<EquipmentListItem*> items() const;
    ListViewWidget* listView() const { return m_listView; }

signals:
    void equipmentClicked(int index);
    void equipmentSelected(int index);

public slots:
    void equipmentIndex(int index);
    void update(QList<QString> equipmentNames);

private slots:
    void buttonClicked();
    void radioButtonToggled(bool checked);
    void updateCellSize();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_header;
    ListViewWidget* m_listView;
    QButtonGroup* m_group;
    // Items not shown have no parent; the list deletes them.
    QList<QPointer<EquipmentListItem>> m_items;
};
