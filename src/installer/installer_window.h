#pragma once
// The installer's window, "Instalator v.2.0 dla nowej wersji Rogal": the source directory and its
// files, the three aliases, the kind of installation, the two gauges and the status.
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TFormaInstalator : public QWidget {
    Q_OBJECT
public:
    explicit TFormaInstalator(const QString& source, QWidget* parent = nullptr);
    QLineEdit* zrodlo() const { return zrodlo_; }
    QListWidget* pliki() const { return pliki_; }
    QRadioButton* klient() const { return klient_; }
    QLabel* status() const { return status_; }
    QPushButton* instaluj() const { return instaluj_; }
    QLabel* stanAliasu(int i) const { return stany_[i]; }

    // Answers of the message boxes: tests replace them by a recorder.
    static void setMessageSink(std::function<void(const QString& title, const QString& text)> sink);

private:
    void refreshFiles();
    void refreshAliases();
    void onInstaluj();
    void say(const QString& title, const QString& text);

    QLineEdit* zrodlo_ = nullptr;
    QListWidget* pliki_ = nullptr;
    QLineEdit* aliasy_[3] = {};
    QLabel* stany_[3] = {};
    QRadioButton* serwer_ = nullptr;
    QRadioButton* klient_ = nullptr;
    QProgressBar* postep_ = nullptr;
    QProgressBar* dane_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* instaluj_ = nullptr;
    QString caption_;
};
