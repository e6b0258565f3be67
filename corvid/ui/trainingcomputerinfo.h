// The strip that names the training computer a window works with: model,
// the user's label or the identifier, and whether it is connected. The full
// look hangs from the parent's top edge and slides into view the first time
// it is shown; the compact look is one line of text sized to itself.
#pragma once

#include <QFrame>
#include <QString>

class QGridLayout;
class QLabel;

class TrainingComputerInfo : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 215;
    static constexpr int kHeight = 40;
    static constexpr int kRestX = 10;
    static constexpr int kRestY = -5;

    // look 1: compact (activity service); any other value: full. A width of
    // 0 takes the default; the compact look ignores it.
    TrainingComputerInfo(int look, QWidget* parent, int width = 0);

    bool compact() const { return m_look == 1; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* modelLabel() const { return m_model; }
    QLabel* identifierLabel() const { return m_identifier; }
    // The model as given; the label may show it shortened (full look).
    QString modelText() const { return m_modelText; }

public slots:
    void SLOT_tcConnected(QString model, QString label, QString identifier);
    void SLOT_tcDisconnected();
    void SLOT_show(bool show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setIcon(const QString& path);
    // The model shortened to the room its label has beside the identifier.
    void fitModelText();

    QGridLayout* m_layout = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_model = nullptr;
    QLabel* m_identifier = nullptr;
    QString m_modelText;
    int m_look = 0;
};
