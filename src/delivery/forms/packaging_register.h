#pragma once
// TForma133, "Rozliczenie opakowań z kontrahentem": the packaging one contractor holds, with its
// entry form TForma134, "Dodaj / Zmień dane w pozycji" (issued and returned pieces give the new
// balance; only the balance is stored).
#include "ui/editor_form.h"
#include "ui/list_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class TForma133 : public ui::ListForm {
    Q_OBJECT
public:
    TForma133(QWidget* parent, qint64 kontrahent);
    static TForma133* open(QWidget* opener, qint64 kontrahent);

    qint64 kontrahent() const { return kontrahent_; }
    QLineEdit* contractorField(const char* which) const;
    // The product chooser or entry form opened from here (tests); nullptr when none.
    QWidget* openChild() const { return child_; }
    // What the product chooser hands over on F4; false refuses a kind the contractor has.
    bool pickPackaging(const QString& indeks, const QString& tkod, const QString& nazwa);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;

private:
    void edit(const QString& idopak, const QString& tkod, const QString& nazwa, double bo, bool adding);

    qint64 kontrahent_;
    QPointer<QWidget> child_;
};

class TForma134 : public ui::EditorForm {
    Q_OBJECT
public:
    TForma134(QWidget* parent, qint64 kontrahent, const QString& idopak, const QString& tkod, const QString& nazwa,
              double bo, bool adding);

    QLineEdit* wydanoField() const { return wydano_; }
    QLineEdit* zwroconoField() const { return zwrocono_; }
    QLineEdit* boField() const { return bo_; }
    QLineEdit* bzField() const { return bz_; }
    const QString& idopak() const { return idopak_; }

protected:
    bool save() override;

private:
    void recompute();

    qint64 kontrahent_;
    QString idopak_;
    double boValue_;
    bool adding_;
    QLineEdit* bo_ = nullptr;
    QLineEdit* wydano_ = nullptr;
    QLineEdit* zwrocono_ = nullptr;
    QLineEdit* bz_ = nullptr;
};
