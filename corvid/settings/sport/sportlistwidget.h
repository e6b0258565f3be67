// SportListWidget: one button per sport profile, each with the sport's icon
// and name and, for a sport the user added, a small delete button; below
// them "Add sport". The buttons are pooled and reused on every refresh.
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CustomPushButton;
class ListViewWidget;
class QKeyEvent;
class QLabel;

class SportListWidget : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    explicit SportListWidget(QWidget* parent = nullptr);
    using QWidget::update;
    ~SportListWidget() override;

    // The position of the first sport button in its on state, -1 when none.
    int checkedIndex() const;
    void setAddEnabled(bool enabled);
    void setAddVisible(bool visible);
    void retranslate() override;

    // For the page and its tests.
    const QList<CustomPushButton*>& shownButtons() const { return m_shown; }
    CustomPushButton* addButton() const { return m_addButton; }
    ListViewWidget* listViewWidget() const { return m_listView; }
    int pooledButtons() const { return m_pool.size(); }

signals:
    void addSportClicked();
    void sportClicked(int index);
    void sportClickedDelete(int index);
    void buttonPressed(QKeyEvent* event);

public slots:
    void update(QList<QString> names, QList<QImage> pixmaps, int presetSportsCount);

private slots:
    void on_listViewWidget_added(QWidget* widget);
    void on_listViewWidget_removed(QWidget* widget);
    void buttonClicked();
    void buttonExtraButtonClicked();
    void buttonExtraButtonActiveChanged(bool active);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int shownIndexOf(QObject* object) const;
    void updateCellSize(const QList<QWidget*>& items);

    QLabel* m_label;
    ListViewWidget* m_listView;
    CustomPushButton* m_addButton;
    // Buttons not shown have no parent; the pool deletes them.
    QList<QPointer<CustomPushButton>> m_pool;
    QList<CustomPushButton*> m_shown;
};
