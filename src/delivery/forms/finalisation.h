#pragma once
// TForm46, "Finalizacja dokumentu:": the note just saved (or the current note of the list) with
// its additional information and issuing person, printed with "F2 - Drukuj" through the print
// dialog (printout kind 27); "Drukuj w ciągu" prints every listed note into one file (kind 28).
// "Esc - Powrót" stores the additional information on the note.
#include "delivery/note_printout.h"
#include "ui/form.h"

#include <QPointer>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

class TForm46 : public ui::Form {
    Q_OBJECT
public:
    // One note (kind 27), or the series of the listed notes in list order (kind 28).
    TForm46(QWidget* parent, qint64 numer);
    TForm46(QWidget* parent, std::vector<qint64> series);

    static TForm46* open(QWidget* opener, qint64 numer);
    static TForm46* openSeries(QWidget* opener, std::vector<qint64> series);

    bool isSeries() const { return !series_.empty(); }
    int kind() const { return isSeries() ? delivery::kSeriesKind : delivery::kNoteKind; }
    delivery::NotePrintOptions printOptions() const;

    QLabel* numberLabel() const { return numberLabel_; }
    QLineEdit* infoField() const { return info_; }
    QLineEdit* osobaField() const { return osoba_; }
    QCheckBox* byNameBox() const { return byName_; }
    QCheckBox* byLpBox() const { return byLp_; }
    QPushButton* printButton() const { return drukuj_; }
    // The print dialog opened by F2 (tests); nullptr when none.
    QWidget* printDialog() const { return dialog_; }

protected:
    void reject() override;

private:
    void build(qint64 shown);
    void print();

    qint64 note_ = 0;
    std::vector<qint64> series_;
    bool leaving_ = false;
    QLabel* numberLabel_ = nullptr;
    QLineEdit* info_ = nullptr;
    QLineEdit* osoba_ = nullptr;
    QCheckBox* byName_ = nullptr;
    QCheckBox* byLp_ = nullptr;
    QPushButton* drukuj_ = nullptr;
    QPointer<QWidget> dialog_;
};
