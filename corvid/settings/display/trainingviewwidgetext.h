// TrainingViewWidgetExt: the editor of one training view of a bike: a
// selector per position, a box for the view's enabled flag, a delete
// button, and in place of all that an add button when the cell stands for
// the next view to be made.
#pragma once

#include "corvid/settings/display/displaydata.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;

class TrainingViewWidgetExt : public QWidget {
    Q_OBJECT
public:
    explicit TrainingViewWidgetExt(QWidget* parent = nullptr);

    int id() const { return m_id; }
    // The view as last shown or edited.
    const DisplayView& view() const { return m_view; }
    // The editor's controls, for the page and its tests.
    const QList<QComboBox*>& comboBoxes() const { return m_combos; }
    QCheckBox* enabledCheckBox() const { return m_enabledBox; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* addButton() const { return m_addButton; }

public slots:
    void data(DisplayView view);
    void deleteButtonVisible(bool visible);
    void addButtonVisible(bool visible);
    void checkBoxVisible(bool visible);
    void setId(int id);

signals:
    void dataChanged(DisplayView view);
    void deleteButtonClicked();
    void addButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onEdited();

private:
    void retranslateUi();
    void updateCheckBox();

    int m_id = -1;
    bool m_checkBoxAllowed = true;
    DisplayView m_view;
    QWidget* m_editFace;
    QVBoxLayout* m_comboLayout;
    QList<QComboBox*> m_combos;
    QCheckBox* m_enabledBox;
    QPushButton* m_deleteButton;
    QPushButton* m_addButton;
};
