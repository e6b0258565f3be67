// TextWrapCheckbox: a check box whose text wraps onto as many lines as its
// width needs, and reads the same when the box is disabled.
#pragma once

#include <QCheckBox>

class TextWrapCheckbox : public QCheckBox {
    Q_OBJECT
public:
    explicit TextWrapCheckbox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
