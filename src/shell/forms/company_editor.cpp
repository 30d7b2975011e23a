// TForma126, "Wprowadzanie / Aktualizacja danych firmy": the editor of one registered company.
#include "shell/forms/company_editor.h"

#include "shell/companies.h"
#include "base/run_state.h"
#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Uses the same width lookup as the register functions, so a field cannot accept more characters
// than dodajFirme or zmienNazweFirmy allow.
int columnWidth(const char* column) {
    return store::columnWidth(store::Alias::Konfig, u"firmy"_s, QString::fromLatin1(column));
}

}  // namespace

TForma126::TForma126(QWidget* parent, std::optional<qint64> id)
    : ui::EditorForm(parent, u"Wprowadzanie / Aktualizacja danych firmy"_s), id_(id) {
    setObjectName(u"TForma126"_s);
    numer_ = new QLabel(this);
    numer_->setObjectName(u"id"_s);
    skrot_ = new QLineEdit(this);
    skrot_->setObjectName(u"skrot"_s);
    skrot_->setMaxLength(columnWidth("skrot"));
    ui::upperCase(skrot_);
    nazwa_ = new QLineEdit(this);
    nazwa_->setObjectName(u"nazwa"_s);
    nazwa_->setMaxLength(columnWidth("nazwa"));
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    postep_ = new QProgressBar(this);
    postep_->setObjectName(u"postep"_s);
    // A range of 0 to 1 at value 0 shows an empty bar until a save reports copy progress.
    postep_->setRange(0, 1);
    postep_->setValue(0);

    auto* fields = new QFormLayout;
    fields->addRow(u"Numer identyfikacyjny firmy w systemie:"_s, numer_);
    fields->addRow(u"Skrócona nazwa firmy:"_s, skrot_);
    fields->addRow(u"Pełna nazwa firmy:"_s, nazwa_);
    body()->addLayout(fields);
    body()->addWidget(postep_);
    body()->addStretch();

    if (id_) {
        const std::optional<shell::Firma> f = shell::wczytajFirme(*id_);
        // When the id's row was deleted after the list was read, for example by another
        // workstation, construction stops with DbError.
        if (!f) throw store::DbError(u"Firma została usunięta z rejestru !!!"_s);
        numer_->setText(QString::number(f->id));
        skrot_->setText(f->skrot);
        // The short name names the company's directories: it is given once, when registering.
        skrot_->setReadOnly(true);
        skrot_->setFocusPolicy(Qt::NoFocus);
        nazwa_->setText(f->nazwa);
        nazwa_->setFocus();
    } else {
        // The number shown is what the company would get now; it is drawn again when saving.
        numer_->setText(QString::number(shell::nastepnyNumerFirmy()));
        skrot_->setFocus();
    }
    setTabOrder(skrot_, nazwa_);
}

// Only Refusal is caught, which keeps the form open with the offending field selected. A DbError
// from the file copy propagates out of save.
bool TForma126::save() {
    try {
        if (id_) {
            shell::zmienNazweFirmy(*id_, nazwa_->text());
            savedId_ = id_;
        } else {
            const shell::Firma f = shell::dodajFirme(skrot_->text(), nazwa_->text(), base::run().rok,
                                                     [this](int value, int maximum) {
                                                         // qMax keeps the range from being empty: with one
                                                         // file the maximum is 0, and the range becomes 0 to
                                                         // 1.
                                                         postep_->setRange(0, qMax(maximum, 1));
                                                         postep_->setValue(value);
                                                         // The copy runs inside save on the GUI thread, so
                                                         // the bar is repainted at once rather than on the
                                                         // next event loop pass.
                                                         postep_->repaint();
                                                     });
            // The id drawn in the transaction can differ from the one shown when the form opened.
            numer_->setText(QString::number(f.id));
            savedId_ = f.id;
        }
    } catch (const store::Refusal& e) {
        ui::warning(this, e.message());
        // Focus returns to the full name when changing and to the short name when adding, even
        // when the refusal was about the full name's length.
        QLineEdit* back = id_ ? nazwa_ : skrot_;
        back->setFocus();
        back->selectAll();
        return false;
    }
    return true;
}
