// The widget of a settings page: shows a Data and reports the user's edits
// as a new Data. Filling happens between beginUpdate and endUpdate, with
// the widget's own signals blocked, so it is never taken for an edit.
#pragma once

#include "corvid/settings/framework/data.h"
#include "corvid/settings/framework/updatenesting.h"

#include <QWidget>

class View : public QWidget {
    Q_OBJECT
public:
    typedef int Action;

    explicit View(QWidget* parent = nullptr);

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updates.active(); }

public slots:
    // A Data of another page class is ignored.
    virtual void data(const Data* data) = 0;

protected:
    virtual void onBeginUpdate();
    virtual void onEndUpdate();

public:
    // Called by the page after its form's retranslateUi on a language change.
    virtual void retranslate() {}

signals:
    // The Data is valid only during the emission.
    void dataChanged(const Data* data);
    void action(View::Action action);

private:
    UpdateNesting m_updates;
};
