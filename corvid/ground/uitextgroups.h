// The translation contexts of the text catalogue: each group of texts is a
// class of its own so that translators see where a text belongs. Only
// uiText() asks them; each gives the translated text of an id of its range
// and the empty text for any other id.
#pragma once

#include <QObject>
#include <QString>

class TranslationErrors : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationGuidances : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationWelcome : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationDevices : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationPopup : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationSettings : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationAbout : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationLogin : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationTransfer : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationButtons : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationMenu : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationSystray : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};

class TranslationUpdate : public QObject {
    Q_OBJECT
public:
    static QString text(int id);
};
