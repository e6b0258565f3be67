// SportTypePushButton: one of the add-sport page's large type buttons. The
// button's own text is the sensor list of the type; its title (the type's
// name) is painted at the top, in bold while the button is chosen, with the
// sensor list below it.
#pragma once

#include "corvid/settings/framework/tools.h"

#include <QPushButton>
#include <QRect>
#include <QString>

class SportTypePushButton : public QPushButton, public Tools::Translated {
    Q_OBJECT
public:
    explicit SportTypePushButton(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // Repaints only when the title changes.
    void setTitle(const QString& title);
    // The page gives the titles; the button has no texts of its own.
    void retranslate() override {}
    // Room for the title above the sensor list.
    QSize sizeHint() const override;
    // Where the title and the sensor list are drawn: inside the bevel and
    // the button's margin. A line wider than this is shortened.
    QRect textArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
