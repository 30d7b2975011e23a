// TForma149, "UWAGA !!!": the number an invoice would print already exists; shows the type, the
// series and the number by the numbering, lets the user change the series counter and save again.
#include "shell/forms/duplicate_warning.h"

#include "shell/forms/series_list.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Converts the Latin-1 object name to a QString and passes it on to ui::shownField, so the
// constructor can name its fields with plain C strings.
QLineEdit* shownField(QWidget* parent, const char* name, const QString& text) {
    return ui::shownField(parent, QString::fromLatin1(name), text);
}

QLabel* warningText(QWidget* parent, const char* text) {
    // The text is read as UTF-8 because it holds Polish letters, and each "\r\n" becomes a single
    // "\n", so the label breaks the first warning into two lines at that point.
    auto* l = new QLabel(QString::fromUtf8(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(u"color: #b00000"_s);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}  // namespace

// The type, the separator and the issue date are kept as members because rebuildNumber needs all
// three again after the series list closes; the number itself is only put into its field.
TForma149::TForma149(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate, std::function<void()> onSave)
    : ui::Form(invoiceForm, u"UWAGA !!!"_s), typText_(duplicate.typ), separatorText_(duplicate.separator),
      issued_(duplicate.issued), onSave_(std::move(onSave)) {
    setObjectName(u"TForma149"_s);
    body()->addWidget(warningText(this, "Stwierdzono niezgodność w numeracji wystawianego\r\ndokumentu !!!"));
    body()->addSpacing(6);
    body()->addWidget(warningText(this, "Dokument o takim numerze już istnieje !!!"));
    body()->addSpacing(10);
    typ_ = shownField(this, "typ", typText_);
    separator_ = shownField(this, "separator", separatorText_);
    numer_ = shownField(this, "numer", duplicate.nrStr);
    auto* form = new QFormLayout;
    form->addRow(u"Typ dokumentu:"_s, typ_);
    form->addRow(u"Separator dokumentu:"_s, separator_);
    form->addRow(u"Kolejny numer wg numerologii:"_s, numer_);
    body()->addLayout(form);

    keyBar()->addStretch();
    addKeyButton(u"F5 - Zmień"_s, QKeySequence(Qt::Key_F5), [this] { openSeries(); });
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        // The warning is accepted before the invoice form's save runs again. The callback is
        // copied to a local first, so the call does not go through a member of the form that has
        // just been closed.
        auto save = onSave_;
        accept();
        if (save) save();
    });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

TForma149* TForma149::pokaz(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate,
                            std::function<void()> onSave) {
    // The form is created on the heap and opened modally. The pointer is returned so the caller
    // can reach the fields through typ(), separator() and numer().
    auto* w = new TForma149(invoiceForm, duplicate, std::move(onSave));
    ui::openModal(w);
    return w;
}

void TForma149::openSeries() {
    // The series list gets the same type, so it shows that type's series and counters.
    auto* list = new TForma147(this, typText_);
    // Leaving the series list rebuilds the number with the series' counter as it now stands.
    connect(list, &QDialog::finished, this, [this] { ui::guarded(this, [this] { rebuildNumber(); }); });
    ui::openModal(list);
}

// The number is built again from the same type, separator and issue date. With the counter changed
// in the series list, the field shows the next number as it now stands.
void TForma149::rebuildNumber() { numer_->setText(base::ZrobNumerFa(typText_, separatorText_, issued_).nrStr); }
