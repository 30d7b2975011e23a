// TForma149, "UWAGA !!!": the number an invoice would print already exists; shows the type, the
// series and the number by the numbering, lets the user change the series counter and save again.
#include "shell/forms/duplicate_warning.h"

#include "shell/forms/series_list.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit* shownField(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* warningText(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #b00000"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}  // namespace

TForma149::TForma149(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate, std::function<void()> onSave)
    : ui::Form(invoiceForm, QStringLiteral("UWAGA !!!")), typText_(duplicate.typ), separatorText_(duplicate.separator),
      issued_(duplicate.issued), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("TForma149"));
    body()->addWidget(warningText(this, "Stwierdzono niezgodność w numeracji wystawianego\r\ndokumentu !!!"));
    body()->addSpacing(6);
    body()->addWidget(warningText(this, "Dokument o takim numerze już istnieje !!!"));
    body()->addSpacing(10);
    typ_ = shownField(this, "typ", typText_);
    separator_ = shownField(this, "separator", separatorText_);
    numer_ = shownField(this, "numer", duplicate.nrStr);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Typ dokumentu:"), typ_);
    form->addRow(QStringLiteral("Separator dokumentu:"), separator_);
    form->addRow(QStringLiteral("Kolejny numer wg numerologii:"), numer_);
    body()->addLayout(form);

    keyBar()->addStretch();
    addKeyButton(QStringLiteral("F5 - Zmień"), QKeySequence(Qt::Key_F5), [this] { openSeries(); });
    addKeyButton(QStringLiteral("F6 - Zapisz"), QKeySequence(Qt::Key_F6), [this] {
        auto save = onSave_;
        accept();
        if (save) save();
    });
    addKeyButton(QStringLiteral("Esc - Powrót"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
}

TForma149* TForma149::pokaz(QWidget* invoiceForm, const base::DuplicateInvoiceNumber& duplicate,
                            std::function<void()> onSave) {
    auto* w = new TForma149(invoiceForm, duplicate, std::move(onSave));
    ui::openModal(w);
    return w;
}

void TForma149::openSeries() {
    auto* list = new TForma147(this, typText_);
    // Leaving the series list rebuilds the number with the series' counter as it now stands.
    connect(list, &QDialog::finished, this, [this] { ui::guarded(this, [this] { rebuildNumber(); }); });
    ui::openModal(list);
}

void TForma149::rebuildNumber() { numer_->setText(base::ZrobNumerFa(typText_, separatorText_, issued_).nrStr); }
