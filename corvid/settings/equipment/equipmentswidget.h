// The equipment page of the settings window: the bike list and the bike
// editor on the two pages of one stacked widget.
#pragma once

#include <QWidget>

class EquipmentEditWidget;
class EquipmentListWidget;
class QStackedWidget;

class EquipmentsWidget : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentsWidget(QWidget* parent = nullptr);

    EquipmentListWidget* listWidget() const { return m_list; }
    EquipmentEditWidget* editWidget() const { return m_edit; }
    QStackedWidget* stackedWidget() const { return m_stack; }

    // 0 the list, 1 the editor on its first tab.
    void setCurrentPage(int page);

signals:
    void backClicked();

private:
    QStackedWidget* m_stack;
    EquipmentListWidget* m_list;
    EquipmentEditWidget* m_edit;
};
