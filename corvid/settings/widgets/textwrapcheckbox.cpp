/*
 * Paints a check box from the style's indicator and contents rectangles, with the text wrapped
 * inside the latter, and estimates the height for it from the text's length on one line and the
 * box's present width.
 */
#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TextWrapCheckbox::TextWrapCheckbox(QWidget* parent) : QCheckBox(parent) {}

QSize TextWrapCheckbox::sizeHint() const {
    QSize hint = QCheckBox::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    const int contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    // A box still too narrow for any text keeps the plain hint, and the division below never meets
    // zero.
    if (contents <= 0)
        return hint;
    const QFontMetrics metrics(font());
    // Whole lines beyond the first that the text fills.
    const int extra = metrics.horizontalAdvance(text()) / contents;
    // A text of 450 px in contents of 200 px gives 2 extra lines: three line heights and two
    // leadings.
    if (extra >= 1)
        hint.setHeight(extra * metrics.leading() + (extra + 1) * metrics.height());
    return hint;
}

void TextWrapCheckbox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);
    // The painter's own pen, not a palette role: the text does not grey out.
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    painter.drawText(contents, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, text());
}
