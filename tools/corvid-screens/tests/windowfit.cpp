#include "tools/corvid-screens/tests/windowfit.h"

#include "corvid/settings/widgets/custompushbutton.h"
#include "corvid/settings/widgets/listviewwidget.h"
#include "corvid/settings/widgets/textwrapcheckbox.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// What a fault line calls a widget.
QString windowFitName(const QWidget* widget, const QString& text) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(60));
    return name;
}

// The text as drawn: a mnemonic's ampersand takes no room.
QString windowFitDrawnText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

bool windowFitElided(const QString& text) {
    return text.contains(QChar(0x2026));
}

// A label's text needs its size hint (text, margins, indent); one that wraps
// needs the height its width gives.
void windowFitLabel(const QLabel* label, QStringList& faults) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
        return;
    const QString name = windowFitName(label, text);
    if (windowFitElided(text))
        faults << QStringLiteral("%1 is elided").arg(name);
    // A label that folds away (collapsed) shows its first lines on purpose.
    if (label->property("Expanded").isValid() && !label->property("Expanded").toBool())
        return;
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            faults << QStringLiteral("%1 needs %2 px of height, has %3").arg(name).arg(needed).arg(label->height());
        return;
    }
    // The size hint holds the text, the margins and the indent; a label may
    // be lower than its margins ask as long as its lines fit.
    const QSize needed = label->sizeHint();
    if (needed.width() > label->width() + 1)
        faults << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed.width()).arg(label->width());
    const int lines = Qt::mightBeRichText(text) ? 1 : text.count(QLatin1Char('\n')) + 1;
    const int height = lines * QFontMetrics(label->font()).height();
    if (height > label->contentsRect().height() + 1)
        faults << QStringLiteral("%1 needs %2 px of height, has %3").arg(name).arg(height).arg(label->contentsRect().height());
}

// The widest line of a text.
int windowFitTextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

void windowFitButton(const QAbstractButton* button, QStringList& faults) {
    const QString text = windowFitDrawnText(button->text());
    if (text.isEmpty())
        return;
    const QString name = windowFitName(button, text);
    if (windowFitElided(text))
        faults << QStringLiteral("%1 is elided").arg(name);
    const QFontMetrics metrics(button->font());
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle* const look = button->style();
    if (const auto* wrapping = qobject_cast<const TextWrapCheckbox*>(button)) {
        const QRect contents = look->subElementRect(QStyle::SE_CheckBoxContents, &option, wrapping);
        const int needed =
            metrics.boundingRect(QRect(0, 0, contents.width(), 100000), Qt::TextWordWrap, text).height();
        if (needed > contents.height() + 1)
            faults << QStringLiteral("%1 needs %2 px of height, has %3").arg(name).arg(needed).arg(contents.height());
        return;
    }
    int room = 0;
    int needed = windowFitTextWidth(metrics, text);
    if (qobject_cast<const QCheckBox*>(button)) {
        room = look->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = look->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    } else if (qobject_cast<const QPushButton*>(button)) {
        const QRect contents = look->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        room = contents.width();
        // A custom button's picture sits above its caption: it needs room
        // there, or it runs through the text.
        if (qobject_cast<const CustomPushButton*>(button) && !button->icon().isNull() &&
            contents.height() - metrics.height() < 16)
            faults << QStringLiteral("%1 leaves its picture %2 px above the caption")
                          .arg(name)
                          .arg(contents.height() - metrics.height());
        // A custom button shows its icon above its text, any other beside it.
        if (!qobject_cast<const CustomPushButton*>(button) && !button->icon().isNull())
            needed += button->iconSize().width() + 4;
    } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // Beside its icon, or alone, or under it: the text's own line.
        room = button->width() - 6;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
            needed += button->iconSize().width() + 4;
    } else {
        return;
    }
    if (needed > room)
        faults << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(room);
}

void windowFitCombo(const QComboBox* combo, QStringList& faults) {
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    const QString name = windowFitName(combo, text);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = text;
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int needed = QFontMetrics(combo->font()).horizontalAdvance(text);
    if (!option.currentIcon.isNull())
        needed += option.iconSize.width() + 4;
    // The style draws the text one pixel in from each side of the field.
    if (needed > field.width() - 2)
        faults << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(field.width() - 2);
}

// Where a widget's place is given as it is: the info strip hangs from its
// parent's top edge with its top 5 px above it, and a wizard page's picture
// and content area are placed over the whole wizard less its top (the
// picture moved right where it is right-aligned), which the page itself,
// above the wizard's button row, does not wholly cover.
bool windowFitPlacedSo(const QWidget* widget) {
    if (widget->inherits("TrainingComputerInfo"))
        return widget->y() == -5;
    // The transfer page's row area is as wide as its content area less 2 px
    // and sits inside the content area's 5 px margin; it is frameless and
    // clear, so the strip cut at its right shows nothing.
    if (widget->objectName() == QLatin1String("wp3_scrollAreaTransferWidgets"))
        return true;
    return widget->parentWidget()->inherits("QWizardPage");
}

// Children that scroll are cut by their parent on purpose: a scroll area's
// contents and the cells of a list that scrolls.
bool windowFitScrolls(const QWidget* parent) {
    if (qobject_cast<const ListViewWidget*>(parent))
        return true;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent;
}

// A button that scrolls with the contents of a view is cut when the view's
// edge runs through it as the window shows it: a person sees half a
// button. Wholly out of view, it waits to be scrolled to.
void windowFitButtonInView(const QAbstractButton* button, QStringList& faults) {
    for (const QWidget* up = button->parentWidget(); up; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
        if (!area || area->viewport() != up)
            continue;
        const QRect shown(button->mapTo(up, QPoint(0, 0)), button->size());
        if (up->rect().intersects(shown) && !up->rect().contains(shown))
            faults << QStringLiteral("%1 at (%2, %3) %4 x %5 is cut by the edge of the view of %6 of %7 x %8")
                          .arg(windowFitName(button, windowFitDrawnText(button->text())))
                          .arg(shown.x())
                          .arg(shown.y())
                          .arg(shown.width())
                          .arg(shown.height())
                          .arg(windowFitName(area, QString()))
                          .arg(up->width())
                          .arg(up->height());
    }
}

// The faults without the state's name.
QStringList windowFitShownFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Another window (a popup, a dialog) is a state of its own.
        if (widget->window() != window->window() || !widget->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            windowFitLabel(label, faults);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            windowFitButton(button, faults);
            windowFitButtonInView(button, faults);
        }
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            windowFitCombo(combo, faults);
        QWidget* parent = widget->parentWidget();
        // Wholly outside, a widget is not drawn at all (a strip before it
        // slides in); partly outside, it is cut.
        if (parent && !windowFitPlacedSo(widget) && !windowFitScrolls(parent) &&
            !parent->rect().adjusted(-1, -1, 1, 1).contains(widget->geometry()) &&
            parent->rect().intersects(widget->geometry())) {
            const QRect g = widget->geometry();
            faults << QStringLiteral("%1 at (%2, %3) %4 x %5 reaches past %6 of %7 x %8")
                          .arg(windowFitName(widget, QString()))
                          .arg(g.x())
                          .arg(g.y())
                          .arg(g.width())
                          .arg(g.height())
                          .arg(windowFitName(parent, QString()))
                          .arg(parent->width())
                          .arg(parent->height());
        }
    }
    return faults;
}

} // namespace

QStringList windowFitFaults(QWidget* window, const QString& state) {
    QStringList faults = windowFitShownFaults(window);
    for (QString& fault : faults)
        fault.prepend(state + QStringLiteral(": "));
    return faults;
}

QStringList windowFitFaultsOverTabs(QWidget* window, const QString& state) {
    QStringList faults = windowFitFaults(window, state);
    // A fault outside the tabs shows on every tab: named once.
    QStringList seen = windowFitShownFaults(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window->window() || !tabs->isVisibleTo(window))
            continue;
        const int current = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == current || !tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            // The page's layout runs on the posted request.
            QCoreApplication::processEvents();
            for (const QString& fault : windowFitShownFaults(window)) {
                if (seen.contains(fault))
                    continue;
                seen << fault;
                faults << QStringLiteral("%1 (tab \"%2\"): %3").arg(state, tabs->tabText(tab), fault);
            }
        }
        tabs->setCurrentIndex(current);
        QCoreApplication::processEvents();
    }
    return faults;
}
