// TForm42, the specyfikacja of a saved delivery note, and TForm14, its line form.
#include "delivery/forms/note_specyfikacja.h"

#include "delivery/forms/packaging_register.h"
#include "delivery/forms/widgets.h"
#include "delivery/notes.h"
#include "ui/button_rows.h"
#include "ui/fields.h"
#include "ui/grid_formats.h"
#include "ui/messages.h"
#include "ui/vat_totals_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using delivery::forms::valueField;

namespace {
// The product chooser's mode for the lines of a saved note.
constexpr int kProductModeSavedNote = 10;
}  // namespace

// Builds the bold header labels, the totals panel and the OPAKOWANIA button, then sets the query.
// The labels stay empty until the list signals loaded and showHeader fills them. Settings are read
// once here, so the first column and the price rounding stay as they were when the window opened.
TForm42::TForm42(QWidget* parent, qint64 numer)
    : ui::ListForm(parent, QString::fromUtf8(delivery::kCaptionSpecyfikacja)), numer_(numer),
      settings_(delivery::NoteSettings::read()) {
    setObjectName(u"TForm42"_s);
    auto* head = new QVBoxLayout;
    // Each value label is named by the string passed in; headerLabel looks it up by that name
    // later, so the names given to row() must match the ones showHeader asks for.
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // Each pair becomes a caption, an empty value label named by the pair's second element, and 16
    // px of spacing; the finished row is appended to head.
    const auto row = [&](std::initializer_list<std::pair<QString, const char*>> pairs) {
        auto* r = new QHBoxLayout;
        for (const auto& [caption, name] : pairs) {
            r->addWidget(new QLabel(caption, this));
            r->addWidget(label(name));
            r->addSpacing(16);
        }
        r->addStretch();
        head->addLayout(r);
    };
    row({{u"Dowód dostawy numer:"_s, "numer"}, {u"z dnia: "_s, "data"}, {u"znajduje się na dokumencie numer:"_s, "nr_fa"}});
    row({{u"Kontrahent numer:"_s, "nr_kontr"}, {u"Nazwa kontrahenta:"_s, "nzw_kontr"}});
    // Inserting at index 0 places the header block above whatever the body already holds.
    body()->insertLayout(0, head);

    totals_ = new ui::VatTotalsPanel(this);
    body()->addWidget(totals_);
    QHBoxLayout* buttons = ui::addButtonRow(this);
    // header_ is filled only by showHeader; until the first load has run, the button passes the
    // contractor number of a default-constructed header.
    packaging_ = ui::addRowButton(this, buttons, u"OPAKOWANIA"_s, [this] {
        child_ = TForma133::open(this, header_.nrKontr);
    });
    buttons->addStretch();

    // With szukaj 'K' the first column shows the product code (tskrot, "Kod"); any other value
    // shows nr_wyrobu.
    const bool byCode = settings_.szukaj == QLatin1Char('K');
    const orders::ListQuery q = delivery::specyfikacjaQuery(numer_, settings_);
    // The header and totals are read again each time the list signals loaded. A refresh after
    // TForm14 saves therefore also updates them.
    connect(this, &ui::ListForm::loaded, this, [this] { ui::guarded(this, [this] { showHeader(); }); });
    setQuery(q.sql, q.params,
             {{byCode ? u"tskrot"_s : u"nr_wyrobu"_s, byCode ? u"Kod"_s : u"NR WYROBU"_s, 90},
              {u"nzw_wyrobu"_s, u"NAZWA WYROBU"_s, 330},
              {u"ilosc"_s, u"WYDANO"_s, 85},
              {u"zwrot"_s, u"ZWRÓCONO"_s, 85},
              {u"suma"_s, u"RÓŻNICA"_s, 85},
              {u"cena_n"_s, u"CENA NETTO"_s, 95},
              {u"wrt_n"_s, u"WRT. NET."_s, 100, 2}});
    // The price the line is billed at (the price as set may carry a third decimal).
    const bool cenysp = settings_.cenysp;
    // Index 5 counts from 0 in the column list above, so it is cena_n; reordering those columns
    // means changing this index.
    ui::showPriceColumn(grid(), 5, [cenysp](double cenaN) { return delivery::billedPrice(cenaN, cenysp); });
    resize(1000, 640);
    grid()->setFocus();
}

// Finds the label by object name; a name that is not one of the five header labels gives nullptr.
QLabel* TForm42::headerLabel(const char* which) const { return findChild<QLabel*>(QString::fromLatin1(which)); }

// Reloads the whole note. When loadNote returns nothing, the labels and totals keep their previous
// contents and header_ is not changed. The totals are computed from the loaded lines using cenysp
// and vvat.
void TForm42::showHeader() {
    const auto note = delivery::loadNote(numer_);
    if (!note) return;
    header_ = note->header;
    headerLabel("numer")->setText(QString::number(header_.numer));
    headerLabel("data")->setText(header_.data.toString(u"dd-MM-yyyy"_s));
    headerLabel("nr_fa")->setText(header_.nrFa);
    headerLabel("nr_kontr")->setText(QString::number(header_.nrKontr));
    headerLabel("nzw_kontr")->setText(header_.nzwKontr);
    totals_->setTotals(delivery::entryTotals(note->lines, settings_.cenysp, settings_.vvat), settings_.vvat);
}

// The header is read fresh on every call, so a note that was invoiced or approved after the window
// opened is still refused. A missing note gives kMsgBrakDowodu; otherwise an empty refusal text
// means the lines may change.
bool TForm42::mayChange() {
    const auto h = delivery::loadHeader(numer_);
    if (!h) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgBrakDowodu));
        return false;
    }
    const QString refusal = delivery::specyfikacjaRefusal(*h, settings_);
    if (refusal.isEmpty()) return true;
    ui::warning(this, refusal);
    return false;
}

void TForm42::onAdd() {
    if (mayChange()) edit(std::nullopt);
}

// The line is identified by its row key id_w from the current row.
void TForm42::onChange() {
    if (mayChange()) edit(current(u"id_w"_s).toLongLong());
}

// The check runs first, so for a refused note the deletion question is never asked.
bool TForm42::confirmDelete() {
    return mayChange() && ui::question(this, QString::fromUtf8(delivery::kMsgUsunPozycjeSpec),
                                       QString::fromUtf8(delivery::kTitleUsunDokument));
}

// The line is removed by note number and its id_w row key.
void TForm42::onDelete(const QSqlRecord& rec) { delivery::deleteSpecyfikacjaLine(numer_, rec.value(u"id_w"_s).toLongLong()); }

// A nullopt key opens TForm14 for adding; a key passes the current record so the form can show the
// line as listed. child_ is a QPointer, so it reads null once the form is destroyed. On accept the
// saved row key is read before the refresh, and the list then moves to that line.
void TForm42::edit(std::optional<qint64> rowKey) {
    auto* f = new TForm14(this, numer_, rowKey, rowKey ? currentRecord() : QSqlRecord());
    child_ = f;
    connect(f, &QDialog::accepted, this, [this, f] {
        const qint64 saved = f->savedLine();
        ui::guarded(this, [this, saved] {
            refresh();
            locate(u"id_w"_s, saved);
        });
    });
    ui::openModal(f);
}

// closing_ makes sure closeSpecyfikacja is called at most once, even if done is called again.
void TForm42::done(int r) {
    // Closing writes the note's totals from its lines as they are now.
    if (!closing_) {
        closing_ = true;
        ui::guarded(this, [this] { delivery::closeSpecyfikacja(numer_); });
    }
    ui::ListForm::done(r);
}

// ---- TForm14 ---------------------------------------------------------------------------------

TForm14::TForm14(QWidget* parent, qint64 numer, std::optional<qint64> rowKey, const QSqlRecord& line)
    : ui::EditorForm(parent, u"Dodaj / Zmień ilość na dziennym dowodzie dostawy"_s), numer_(numer), rid_(rowKey) {
    // The product fields are filled either from the line record or by pickProduct. lista_ is shown
    // only when adding, so an existing line cannot change its product.
    setObjectName(u"TForm14"_s);
    auto* form = new QFormLayout;
    auto* indeksRow = new QHBoxLayout;
    indeksRow->addWidget(valueField(this, "nr_wyrobu", 6));
    indeksRow->addWidget(new QLabel(u"Kod:"_s, this));
    indeksRow->addWidget(valueField(this, "tskrot", 9));
    indeksRow->addStretch();
    lista_ = new QPushButton(u"&Lista"_s, this);
    lista_->setAutoDefault(false);
    lista_->setVisible(adding());
    indeksRow->addWidget(lista_);
    form->addRow(u"Indeks wyrobu:"_s, indeksRow);
    form->addRow(u"Nazwa wyrobu:"_s, valueField(this, "nzw_wyrobu", 40));
    auto* details = new QHBoxLayout;
    details->addWidget(valueField(this, "jm", 5));
    details->addWidget(new QLabel(u"VAT:"_s, this));
    details->addWidget(valueField(this, "vat", 3));
    details->addWidget(new QLabel(u"PKWiU:"_s, this));
    details->addWidget(valueField(this, "sww", 14));
    details->addStretch();
    form->addRow(u"J.m.:"_s, details);
    // One width is shared by the three number fields: the advance of a ten-digit, four-decimal
    // sample plus 16 px.
    const int w = fontMetrics().horizontalAdvance(u"0000000000.0000"_s) + 16;
    ilosc_ = ui::numberEdit(this, 14, 4);
    ilosc_->setObjectName(u"ilosc"_s);
    ilosc_->setMaximumWidth(w);
    form->addRow(u"Ilość wydana:"_s, ilosc_);
    zwrot_ = ui::numberEdit(this, 14, 4);
    zwrot_->setObjectName(u"zwrot"_s);
    zwrot_->setMaximumWidth(w);
    form->addRow(u"Ilość zwrócona:"_s, zwrot_);
    odswiez_ = new QCheckBox(u"Odswież cenę !"_s, this);
    odswiez_->setObjectName(u"odswiez"_s);
    form->addRow(QString(), odswiez_);
    cenaRow_ = new QWidget(this);
    auto* cenaLayout = new QHBoxLayout(cenaRow_);
    cenaLayout->setContentsMargins(0, 0, 0, 0);
    cenaLayout->addWidget(new QLabel(u"Cena sprzedaży (netto):"_s, cenaRow_));
    cena_ = ui::numberEdit(cenaRow_, 14, 4);
    cena_->setObjectName(u"cena"_s);
    cena_->setMaximumWidth(w);
    cenaLayout->addWidget(cena_);
    cenaLayout->addStretch();
    form->addRow(cenaRow_);
    body()->addLayout(form);

    // Checking "Odswież cenę !" hides the price: the contractor price replaces it on F6.
    connect(odswiez_, &QCheckBox::toggled, this, [this](bool on) { cenaRow_->setVisible(!on); });
    connect(lista_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { openProducts(); }); });

    // When changing, the fields are copied from the listed record and the price box is unchecked,
    // so the stored price shows and is kept unless the box is checked. When adding, both
    // quantities start at 0 and the box is checked.
    if (rid_) {
        indeks_ = line.value(u"nr_wyrobu"_s).toString();
        field("nr_wyrobu")->setText(indeks_);
        for (const char* c : {"tskrot", "nzw_wyrobu", "jm", "vat", "sww"})
            field(c)->setText(line.value(QString::fromLatin1(c)).toString());
        ui::setNumber(ilosc_, line.value(u"ilosc"_s).toDouble(), 4, 0);
        ui::setNumber(zwrot_, line.value(u"zwrot"_s).toDouble(), 4, 0);
        ui::setNumber(cena_, line.value(u"cena_n"_s).toDouble(), 4, 2);
        odswiez_->setChecked(false);
    } else {
        ilosc_->setText(u"0"_s);
        zwrot_->setText(u"0"_s);
        odswiez_->setChecked(true);
    }
    // setChecked only emits toggled when the state changes. In the change case the box was already
    // unchecked and nothing fires, so visibility is set here directly for both cases.
    cenaRow_->setVisible(!odswiez_->isChecked());
    ilosc_->setFocus();
}

QLineEdit* TForm14::field(const char* which) const { return findChild<QLineEdit*>(QString::fromLatin1(which)); }

// The header is reread for the contractor number, with 0 used when the note is missing. The
// chooser's callback returns pickProduct's result.
void TForm14::openProducts() {
    const auto h = delivery::loadHeader(numer_);
    delivery::forms::chooseProduct(this, QLatin1Char('W'), kProductModeSavedNote, h ? h->nrKontr : 0,
                                   [this](const QSqlRecord& r) { return pickProduct(r.value(u"indeks"_s).toString()); });
}

// The note's lines are reloaded to refuse a product that is already on it. A product that
// productForNote cannot find is refused without a message. On success, the fields and the price
// come from the product, and the price box is checked.
bool TForm14::pickProduct(const QString& indeks) {
    const auto note = delivery::loadNote(numer_);
    if (note && std::any_of(note->lines.begin(), note->lines.end(),
                            [&](const delivery::NoteLine& l) { return l.nrWyrobu == indeks; })) {
        ui::warning(this, QString::fromUtf8(delivery::kMsgPozycjaJuzJest));
        return false;
    }
    const auto p = delivery::productForNote(indeks);
    if (!p) return false;
    indeks_ = p->indeks;
    field("nr_wyrobu")->setText(p->indeks);
    field("tskrot")->setText(p->tkod);
    field("nzw_wyrobu")->setText(p->nazwa);
    field("jm")->setText(p->jmZ);
    field("vat")->setText(p->grPod);
    field("sww")->setText(p->sww);
    ui::setNumber(cena_, p->cenaSp, 4, 2);
    odswiez_->setChecked(true);
    ilosc_->setFocus();
    return true;
}

// Returning false keeps the form open. saved_ is set only on success, so TForm42 can locate the
// saved line after the refresh.
bool TForm14::save() {
    delivery::SavedLineInput in;
    in.ilosc = ui::numberValue(ilosc_);
    in.zwrot = ui::numberValue(zwrot_);
    in.cena = ui::numberValue(cena_);
    // Quantities of 0 and 0 ask for confirmation, while 0 issued and 2 returned pass without a
    // question.
    if (in.ilosc == 0 && in.zwrot == 0 && !ui::confirmZeroQuantity(this, ilosc_)) return false;
    in.odswiezCene = odswiez_->isChecked();
    if (rid_) {
        delivery::changeSpecyfikacjaLine(numer_, *rid_, in);
        saved_ = *rid_;
    } else {
        // Adding without a picked product warns and reopens the chooser instead of saving.
        if (indeks_.isEmpty()) {
            ui::warning(this, QString::fromUtf8(delivery::kMsgBrakWyrobu));
            openProducts();
            return false;
        }
        saved_ = delivery::addSpecyfikacjaLine(numer_, indeks_, in);
    }
    return true;
}
