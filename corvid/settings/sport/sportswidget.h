// SportsWidget: the Sport Profiles page of the settings window, a stack of
// its four sub-pages: the sport list, the sport editor, the add page and
// the training views of a sport. Which one is shown is its controller's
// choice.
#pragma once

#include <QList>
#include <QWidget>

class DisplaySettingsWidget;
class QStackedWidget;
class SportAddWidget;
class SportEditWidget;
class SportListWidget;

class SportsWidget : public QWidget {
    Q_OBJECT
public:
    // The stack's pages, in order.
    enum Page { ListPage = 0, EditPage = 1, AddPage = 2, DisplayPage = 3 };

    explicit SportsWidget(QWidget* parent = nullptr);

    SportListWidget* sportListWidget() const { return m_list; }
    SportEditWidget* sportEditWidget() const { return m_edit; }
    SportAddWidget* sportAddWidget() const { return m_add; }
    DisplaySettingsWidget* displaySettingsWidget() const { return m_display; }
    // The four sub-pages in stack order.
    QList<QWidget*> pages() const;
    int currentPage() const;
    // An index outside the stack, or the page already shown, changes
    // nothing; otherwise the page is shown and it alone is restyled, so
    // that its widgets take the look the style sheets give them now.
    void setCurrentPage(int index);

signals:
    void backToSportListClicked();

private:
    QStackedWidget* m_stack;
    SportListWidget* m_list;
    SportEditWidget* m_edit;
    SportAddWidget* m_add;
    DisplaySettingsWidget* m_display;
};
