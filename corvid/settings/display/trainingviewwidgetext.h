// TrainingViewWidgetExt: the editor of one training view of a bike: a
// selector per row, a box for the view's enabled flag and a delete button,
// and on its second face only an "Add Display" button for the cell that
// stands for the next view to be made.
#pragma once

#include "corvid/settings/display/displaydata.h"
#include "corvid/settings/framework/tools.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

class TrainingViewWidgetExt : public QWidget, public Tools::View, public Tools::Translated {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    explicit TrainingViewWidgetExt(QWidget* parent = nullptr);

    int id() const { return m_id; }
    // The view as last shown or edited.
    const DisplayView& view() const { return m_view; }
    // The editor's controls, for the page and its tests.
    const QList<QComboBox*>& comboBoxes() const { return m_combos; }
    const QList<QLabel*>& labels() const { return m_labels; }
    QCheckBox* enabledCheckBox() const { return m_enabledBox; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* addButton() const { return m_addButton; }
    QLabel* addLabel() const { return m_addLabel; }
    QStackedWidget* statesWidget() const { return m_states; }

    void retranslate() override;

signals:
    void dataChanged(DisplayView view);
    void deleteButtonClicked();
    void addButtonClicked();

public slots:
    void data(DisplayView view);
    void deleteButtonVisible(bool visible);
    void addButtonVisible(bool visible);
    void checkBoxVisible(bool visible);
    void setId(int id);

private slots:
    void onViewUpdated();

protected:
    void changeEvent(QEvent* event) override;
    void onBeginUpdate() override;
    void onEndUpdate() override;

private:
    void retranslateUi();

    int m_id = -1;
    bool m_signalsWereBlocked = false;
    DisplayView m_view;
    QStackedWidget* m_states;
    QCheckBox* m_enabledBox;
    QPushButton* m_deleteButton;
    QPushButton* m_addButton;
    QLabel* m_addLabel;
    QList<QComboBox*> m_combos;
    QList<QLabel*> m_labels;
};
