// TForm21, "Konfiguracja programu": six pages over the configuration row, the print schemes and
// letter conversion rules, konfig.ini and the installation-wide settings; F6 saves, F7 discards.
#include "shell/forms/config_form.h"

#include "store/catalogue.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using store::Alias;
using base::Record;

namespace {

// Returns the declared width of a table column; the callers use it as a field's maximum length or
// digit count.
int declaredWidth(Alias a, const char* table, const QString& column) {
    return store::columnWidth(a, QString::fromLatin1(table), column);
}

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);  // Enter in a field never presses a button of the page
    // Buttons captioned "..." are narrowed to their text plus 24 pixels of margin.
    if (caption == QLatin1String("...")) b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

// A whole-number field: empty stays empty (null).
QLineEdit* wholeNumberEdit(int digits, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    // The validator allows an optional minus sign and up to `digits` digits, so with 3 it accepts
    // "-123", "12", "-" and an empty text. The maximum length of digits + 1 leaves room for the
    // sign.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,%1}"_s.arg(digits)), e));
    e->setMaxLength(digits + 1);
    e->setMaximumWidth(90);
    return e;
}

// A lone minus sign, which the validator lets through while typing, counts as empty like a blank
// field; "-12" gives -12.
QVariant numberValue(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-")) return {};
    return t.toLongLong();
}

// Null shows as an empty field, so numberValue and numberText turn a blank back into null and null
// back into a blank.
QString numberText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Cells of the code grid: each column no longer than the table column.
class WidthDelegate : public QStyledItemDelegate {
public:
    WidthDelegate(std::vector<int> widths, std::vector<bool> numeric, QObject* parent)
        : QStyledItemDelegate(parent), widths_(std::move(widths)), numeric_(std::move(numeric)) {}
    // Numeric columns get a whole-number editor whose digit count is the column width; other
    // columns get a plain line edit limited to that width. The column index must be inside the
    // vectors given, or at() throws.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto col = static_cast<size_t>(index.column());
        if (numeric_.at(col)) return wholeNumberEdit(widths_.at(col), parent);
        auto* e = new QLineEdit(parent);
        e->setMaxLength(widths_.at(col));
        return e;
    }

private:
    std::vector<int> widths_;
    std::vector<bool> numeric_;
};

// The order matches the four columns of the code grid: fillPolishCodes and takePolishCodes map
// grid column n to element n.
const char* const kPolishCodeColumns[] = {"zz", "nz1", "kod", "nz2"};

}  // namespace

// edit_ holds the whole configuration being edited. The pages only build widgets and register them
// in the column maps, and load() fills them once every page exists. Nothing reaches the database
// before save.
TForm21::TForm21(QWidget* parent) : ui::EditorForm(parent, u"Konfiguracja programu"_s) {
    setObjectName(u"TForm21"_s);
    edit_ = base::loadConfigEdit();
    pages_ = new QTabWidget(this);
    pages_->addTab(generalPage(), u"&1"_s);
    pages_->addTab(documentsPage(), u"&2"_s);
    pages_->addTab(invoicesPage(), u"&3"_s);
    pages_->addTab(printersPage(), u"&4"_s);
    pages_->addTab(headerPage(), u"&5"_s);
    pages_->addTab(accountsPage(), u"&6"_s);
    body()->addWidget(pages_);
    load();
}

// ---- building the pages -------------------------------------------------------------------

QCheckBox* TForm21::check(const char* column, const QString& caption, QWidget* parent) {
    // Each builder registers its widget under the column name. load() and collect() walk these
    // maps, so a field built through them is loaded and saved without more code. A column
    // registered twice keeps only the last widget.
    auto* cb = new QCheckBox(caption, parent);
    checks_[QString::fromLatin1(column)] = cb;
    return cb;
}

QLineEdit* TForm21::text(const char* column, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    const QString col = QString::fromLatin1(column);
    // A width that is not positive leaves the field without a length limit.
    if (const int w = declaredWidth(Alias::Tarn, "konfig", col); w > 0) e->setMaxLength(w);
    texts_[col] = e;
    return e;
}

QLineEdit* TForm21::number(const char* column, QWidget* parent) {
    const QString col = QString::fromLatin1(column);
    // The declared width of the configuration column becomes the number of digits allowed.
    auto* e = wholeNumberEdit(declaredWidth(Alias::Tarn, "konfig", col), parent);
    numbers_[col] = e;
    return e;
}

QComboBox* TForm21::choice(const char* column, const std::vector<std::pair<QString, QString>>& items,
                           QWidget* parent) {
    auto* c = new QComboBox(parent);
    // The item data, not the caption, is loaded and saved: choosing "kodu" stores "K".
    for (const auto& [caption, value] : items) c->addItem(caption, value);
    choices_[QString::fromLatin1(column)] = c;
    return c;
}

QWidget* TForm21::generalPage() {
    auto* page = new QWidget;
    auto* cols = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    cols->addLayout(left, 3);
    cols->addLayout(right, 2);

    auto* form = new QFormLayout;
    form->addRow(u"Reklama:"_s, text("reklama", page));
    form->addRow(u"Wyszukiwanie wg:"_s,
                 choice("szukaj",
                        {{u"kodu"_s, u"K"_s},
                         {u"nazwy"_s, u"N"_s},
                         {u"indeksu"_s, u"I"_s}},
                        page));
    form->addRow(QString(), check("czyfraza", u"Wyszukiwanie dowolnej frazy"_s, page));
    form->addRow(u"Standardowy system pracy:"_s,
                 choice("system",
                        {{u"Tydzień"_s, u"T"_s},
                         {u"Weekend"_s, u"W"_s},
                         {u"Dzień"_s, u"D"_s}},
                        page));
    form->addRow(u"Kontrola stanów magazynowych:"_s,
                 choice("stany", {{u"TAK"_s, u"TAK"_s}, {u"NIE"_s, u"NIE"_s}},
                        page));
    left->addLayout(form);

    auto* indeks = new QGroupBox(u" Indeksowanie bazy: TOWARY "_s, page);
    auto* il = new QHBoxLayout(indeks);
    indeksTow_ = new QButtonGroup(this);
    // Button ids 1 to 3 are the stored indeks_tow values: load() checks a button by id, and
    // collect() stores checkedId.
    int id = 1;
    for (const QString& t : {u"wg. indeksu"_s, u"wg. kodu"_s, u"wg. nazwy"_s}) {
        auto* rb = new QRadioButton(t, indeks);
        indeksTow_->addButton(rb, id++);
        il->addWidget(rb);
    }
    left->addWidget(indeks);

    auto* kursy = new QGroupBox(u"Kursy:"_s, page);
    auto* kl = new QGridLayout(kursy);
    // Six spinners in a three-row grid: kurs i goes to row i%3 and the column block (i/3)*3, so
    // kurs 4 sits in row 0, columns 3 to 5. Each value is limited to 1 to 3.
    for (int i = 0; i < 6; ++i) {
        auto* spin = new QSpinBox(kursy);
        spin->setRange(1, 3);
        auto* lbl = new QLabel(u"Kurs %1 = Zmiana:"_s.arg(i + 1), kursy);
        lbl->setBuddy(spin);
        auto* name = new QLabel(kursy);
        name->setMinimumWidth(110);
        // The caption beside each spinner follows its value through base::shiftCaption.
        connect(spin, &QSpinBox::valueChanged, name, [name](int v) { name->setText(base::shiftCaption(v)); });
        const int r = i % 3, c = (i / 3) * 3;
        kl->addWidget(lbl, r, c);
        kl->addWidget(spin, r, c + 1);
        kl->addWidget(name, r, c + 2);
        shifts_.push_back(spin);
        shiftLabels_.push_back(name);
    }
    left->addWidget(kursy);

    auto* arch = new QHBoxLayout;
    archiwum_ = new QLineEdit(page);
    // The archive path is a column of the installation-wide settings table, not of the
    // configuration row, so it is kept outside the column maps.
    archiwum_->setMaxLength(declaredWidth(Alias::Konfig, "ustawienia", u"archiwum"_s));
    auto* archLabel = new QLabel(u"Miejsce przechowywania archiwum:"_s, page);
    archLabel->setBuddy(archiwum_);
    auto* archPick = button(u"..."_s, page);
    archPick->setToolTip(u"Wybierz katalog"_s);
    connect(archPick, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, u"Miejsce przechowywania archiwum:"_s,
                                                            archiwum_->text());
        if (!d.isEmpty()) archiwum_->setText(QDir::toNativeSeparators(d));
    });
    left->addWidget(archLabel);
    arch->addWidget(archiwum_, 1);
    arch->addWidget(archPick);
    left->addLayout(arch);
    // This flag belongs to the installation settings, not the configuration row, so load() and
    // collect() handle it by hand.
    f8nazwa_ = new QCheckBox(u"Klawisz F8 wpisuje tylko nazwę administratora (hasło trzeba wpisać)"_s, page);
    left->addWidget(f8nazwa_);
    left->addStretch();

    right->addWidget(check("sortekran", u"Sortowanie na ekranie wg nazwy"_s, page));
    right->addWidget(check("sortlp", u"Sort. wg kolejnosci wprow."_s, page));
    right->addWidget(check("trasy", u"Uwzględnianie tras"_s, page));
    right->addWidget(check("opak", u"Rozliczanie opakowań"_s, page));
    right->addWidget(check("cenyp", u"Stosowanie jednakowych cen we wszystkich sklepach własnych !"_s, page));
    right->addWidget(
        check("ceny", u"Podczas wprowadzania nowej pozycji - pytać o cenę specjalną ?"_s, page));
    right->addWidget(
        check("cenysp", u"Przy sprzedaży, ceny w 3-miejscach po przecinku (standardowo 2)"_s, page));
    right->addStretch();
    return page;
}

QWidget* TForm21::documentsPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    form->addRow(u"Offset jednorazowego wyświetlania dowodów dostaw:"_s, number("offset", page));
    form->addRow(u"Standardowy okres rozliczeniowy:"_s, number("stdokres", page));
    // Both are days; a fraction typed here is rounded to whole days when saved.
    for (const char* c : {"offset", "stdokres"}) {
        QLineEdit* e = numbers_.at(QString::fromLatin1(c));
        // Replaces the whole-number validator: up to four digits with up to two decimals after a
        // point or comma, such as "12,5". A length of 7 fits "1234.56".
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}([.,]\\d{0,2})?"_s), e));
        e->setMaxLength(7);
    }
    konwersja_ = new QComboBox(page);
    // The combo index itself is stored as konwersja, so the order of the entries is the stored
    // code.
    konwersja_->addItems({u"Bez polskich znaków"_s, u"Polskie ze znaków ASCII"_s,
                          u"LATIN 2"_s, u"MAZOVIA"_s});
    form->addRow(u"Drukuj w standardzie:"_s, konwersja_);
    auto* ed = new QHBoxLayout;
    edytor_ = new QLineEdit(page);
    edytor_->setMaxLength(declaredWidth(Alias::Konfig, "ustawienia", u"edytor"_s));
    edytor_->setPlaceholderText(u"(podgląd programu Rogal)"_s);
    auto* edPick = button(u"..."_s, page);
    edPick->setToolTip(u"Wybierz program"_s);
    connect(edPick, &QPushButton::clicked, this, [this] {
#ifdef Q_OS_WIN
        const QString filter = u"Edytory tekstu (*.exe)"_s;
#else
        const QString filter = u"Edytory tekstu (*)"_s;
#endif
        const QString f =
            QFileDialog::getOpenFileName(this, u"Wydruki na ekran za pomocą programu:"_s, edytor_->text(), filter);
        if (!f.isEmpty()) edytor_->setText(QDir::toNativeSeparators(f));
    });
    ed->addWidget(edytor_, 1);
    ed->addWidget(edPick);
    form->addRow(u"Wydruki na ekran za pomocą programu:"_s, ed);
    top->addLayout(form);

    auto* grid = new QGridLayout;
    const std::pair<const char*, QString> boxes[] = {
        {"ddpl", u"Zapisywanie dowodów dostaw do Płatności"_s},
        {"ddokres", u"Pobieraj dane z dowodów tylko za okres sprzedaży"_s},
        {"kodowanie", u"Specyfikacja kodowania wyr. gotowych na dokumentach"_s},
        {"czyskrot", u"Podczas wydruku dokumentu - drukuj skrót kontrahenta"_s},
        {"przerwa", u"Przerwa pomiędzy pozycjami na dokumentach"_s},
        {"tylkoplik", u"Wydruk tylko do pliku (wydruki tekstowe)"_s},
        {"wydruk_txt", u"Tekstowa postać wydruku (drukarka igłowa)"_s},
        {"podglad", u"Podgląd wydruku (tylko wydruki graficzne)"_s},
        {"wysuwdd", u"Wysuw strony dla wydruków innych niż FaVat"_s},
        {"okopia", u"Drukuj w trybie ORYGINAŁ / KOPIA"_s},
        {"pkwiudd", u"Drukuj PKWiU na dowodach dostaw"_s},
        {"zeradd", u"Drukuj zera po przecinku dla wartości całkowitych"_s},
        {"skrotdd", u"Skrócona wersja wydruku"_s},
        {"zwrotydd", u"Drukuj zwroty na dowodach dostaw"_s},
    };
    int i = 0;
    // The boxes fill two columns row by row: box i goes to row i/2, column i%2, so box 5 lands in
    // row 2, column 1.
    for (const auto& [col, caption] : boxes) {
        grid->addWidget(check(col, caption, page), i / 2, i % 2);
        ++i;
    }
    // ddDrukZam is kept in edit_ apart from the configuration row, so it is not in checks_; it
    // takes the next free cell.
    ddDrukZam_ = new QCheckBox(u"Drukuj pozostałe pozycje zamówienia"_s, page);
    grid->addWidget(ddDrukZam_, i / 2, i % 2);
    top->addLayout(grid);
    top->addStretch();
    return page;
}

QWidget* TForm21::invoicesPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // Left empty here; load() fills it from edit_.separators.
    sepstand_ = new QComboBox(page);
    form->addRow(u"Separator standardowy dla FA:"_s, sepstand_);
    vvat_ = new QComboBox(page);
    // The index is stored as vvat: 0 for 3/7/22 % and 1 for 5/8/23 %.
    vvat_->addItems({u"3% / 7% / 22%"_s, u"5% / 8% / 23%"_s});
    form->addRow(u"Wersja rejestru VAT:"_s, vvat_);
    top->addLayout(form);
    const std::pair<const char*, QString> boxes[] = {
        {"sort_fa", u"Sortowanie danych na wydruku wg \"nazwy\""_s},
        {"pozminfa", u"Uwzględniaj pozycje minusowe na FaVAT"_s},
        {"autokor", u"Automatyczne generowanie FaVat-Korekta dla pozycji minusowych"_s},
        {"zwrotyfa", u"Rozliczaj zwroty na FaVAT"_s},
        {"cenydd", u"Podczas tworzenia FaVAT zbiorczych - pobieraj ceny z dowodów"_s},
        {"rozldd", u"Drukuj rozliczenie z DD na FaVat"_s},
        {"dowody", u"Drukuj numery dowodów dostaw na FaVat"_s},
        {"wysuwfa", u"Wysuw strony po wydruku Faktury (wydruki tekstowe)"_s},
        {"czydekret", u"Drukuj dekretację na kopii FaVat"_s},
        {"update", u"Aktualizuj wartości pozycji faktury VAT podczas wydruku"_s},
        {"rlicznikaf", u"Reset licznika faktur co 1m-c"_s},
    };
    for (const auto& [col, caption] : boxes) top->addWidget(check(col, caption, page));
    top->addStretch();
    return page;
}

QWidget* TForm21::printersPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);

    auto* prn = new QGroupBox(u"Kody drukujące:"_s, page);
    auto* pl = new QHBoxLayout(prn);
    // The grid is read-only. A scheme is edited in the fields beside it, under a Browse, Edit or
    // Insert state.
    printerGrid_ = new QTableWidget(0, 2, prn);
    printerGrid_->setHorizontalHeaderLabels({u"Schemat"_s, u"Port"_s});
    printerGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    printerGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    printerGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    printerGrid_->verticalHeader()->hide();
    printerGrid_->horizontalHeader()->setStretchLastSection(true);
    printerGrid_->setWordWrap(false);
    printerGrid_->setColumnWidth(0, 170);
    printerGrid_->setMinimumWidth(260);
    printerGrid_->setTabKeyNavigation(false);
    pl->addWidget(printerGrid_, 2);

    auto* editor = new QVBoxLayout;
    auto* form = new QFormLayout;
    // bind registers a field under its konfigprn column and connects typing in it to
    // onPrinterEdited, which switches an existing row into editing.
    const auto bind = [&](const char* col, QLineEdit* e) {
        printerFields_[QString::fromLatin1(col)] = e;
        connect(e, &QLineEdit::textEdited, this, &TForm21::onPrinterEdited);
        return e;
    };
    auto* nazwa = bind("nazwa", new QLineEdit(prn));
    nazwa->setMaxLength(declaredWidth(Alias::Tarn, "konfigprn", u"nazwa"_s));
    form->addRow(u"Schemat:"_s, nazwa);
    auto* lpt = bind("lpt", new QLineEdit(prn));
    lpt->setMaxLength(declaredWidth(Alias::Tarn, "konfigprn", u"lpt"_s));
    form->addRow(u"Port:"_s, lpt);
    form->addRow(u"Wypełnij na:"_s, bind("wypelnij", wholeNumberEdit(3, prn)));
    editor->addLayout(form);
    auto* codes = new QGridLayout;
    const std::pair<char, QString> groups[] = {{'n', u"Normalny:"_s},
                                               {'p', u"Podwójny:"_s},
                                               {'w', u"Wąski:"_s},
                                               {'g', u"Tłusty:"_s}};
    int row = 0;
    for (const auto& [g, caption] : groups) {
        auto* lbl = new QLabel(caption, prn);
        codes->addWidget(lbl, row, 0);
        for (int i = 1; i <= 6; ++i) {
            // The field columns are the group letter followed by 1 to 6: n1 to n6, p1 to p6, w1 to
            // w6 and g1 to g6.
            const QByteArray col = QByteArray(1, g) + QByteArray::number(i);
            auto* e = bind(col.constData(), wholeNumberEdit(3, prn));
            e->setMaximumWidth(48);
            if (i == 1) lbl->setBuddy(e);
            codes->addWidget(e, row, i);
        }
        ++row;
    }
    codes->setColumnStretch(7, 1);  // the codes stay next to their captions
    editor->addLayout(codes);
    auto* buttons = new QHBoxLayout;
    prnAdd_ = button(u"&Dodaj"_s, prn);
    prnSave_ = button(u"&Zapisz"_s, prn);
    prnCancel_ = button(u"&Anuluj"_s, prn);
    buttons->addWidget(prnAdd_);
    buttons->addWidget(prnSave_);
    buttons->addWidget(prnCancel_);
    buttons->addStretch();
    editor->addLayout(buttons);
    editor->addStretch();
    pl->addLayout(editor, 3);
    top->addWidget(prn, 3);
    connect(prnAdd_, &QPushButton::clicked, this, &TForm21::onPrinterAdd);
    connect(prnSave_, &QPushButton::clicked, this, &TForm21::onPrinterSave);
    connect(prnCancel_, &QPushButton::clicked, this, &TForm21::onPrinterCancel);
    // Moving in the grid shows that scheme; showPrinter ignores the move while a row is edited,
    // and the grid is disabled then anyway.
    connect(printerGrid_, &QTableWidget::currentCellChanged, this,
            [this](int r, int, int, int) { showPrinter(r); });

    auto* pol = new QGroupBox(u"Konwersja polskich znaków:"_s, page);
    auto* pol2 = new QHBoxLayout(pol);
    polishGrid_ = new QTableWidget(0, 2, pol);
    polishGrid_->setHorizontalHeaderLabels({u"Id"_s, u"Nazwa"_s});
    polishGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    polishGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    polishGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    polishGrid_->verticalHeader()->hide();
    polishGrid_->horizontalHeader()->setStretchLastSection(true);
    polishGrid_->setTabKeyNavigation(false);
    pol2->addWidget(polishGrid_, 2);
    auto* codesBox = new QVBoxLayout;
    polishCodeGrid_ = new QTableWidget(0, 4, pol);
    polishCodeGrid_->setHorizontalHeaderLabels(
        {u"Zastęp."_s, u"Nowy #1"_s, u"Kod"_s, u"Nowy #2"_s});
    polishCodeGrid_->verticalHeader()->hide();
    polishCodeGrid_->setTabKeyNavigation(false);
    // Each column of kPolishCodeColumns contributes its declared width and a numeric flag; only
    // kod is numeric.
    std::vector<int> widths;
    std::vector<bool> numeric;
    for (const char* c : kPolishCodeColumns) {
        widths.push_back(declaredWidth(Alias::Tarn, "polishcode", QString::fromLatin1(c)));
        numeric.push_back(qstrcmp(c, "kod") == 0);
    }
    polishCodeGrid_->setItemDelegate(new WidthDelegate(widths, numeric, polishCodeGrid_));
    codesBox->addWidget(polishCodeGrid_);
    auto* addCode = button(u"Dodaj regułę"_s, pol);
    codesBox->addWidget(addCode, 0, Qt::AlignLeft);
    pol2->addLayout(codesBox, 3);
    top->addWidget(pol, 2);
    connect(addCode, &QPushButton::clicked, this, &TForm21::addPolishCode);
    // Before the scheme changes, the shown rules are written back into edit_.polishCodes while
    // shownCodes_ still maps the old rows. Then the new scheme's rules are shown; a row outside
    // the list gives a null id and an empty grid.
    connect(polishGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        takePolishCodes();
        currentPolishId_ = r >= 0 && r < static_cast<int>(edit_.polishSchemes.size())
                               ? edit_.polishSchemes[static_cast<size_t>(r)].value(u"id"_s)
                               : QVariant();
        fillPolishCodes();
    });
    return page;
}

QWidget* TForm21::headerPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* firma = new QGroupBox(u"Nagłówek firmy:"_s, page);
    auto* ff = new QFormLayout(firma);
    for (int i = 1; i <= 6; ++i) {
        // Builds the column names firma1 to firma6, one header line each.
        const QByteArray col = "firma" + QByteArray::number(i);
        ff->addRow(u"Wiersz %1:"_s.arg(i), text(col.constData(), firma));
    }
    top->addWidget(firma);
    auto* form = new QFormLayout;
    form->addRow(u"Miasto:"_s, text("miasto", page));
    top->addLayout(form);
    auto* osoba = new QGroupBox(u"Osoba wystaw. dokument:"_s, page);
    auto* of = new QFormLayout(osoba);
    of->addRow(u"Imię i nazwisko:"_s, text("osoba", osoba));
    top->addWidget(osoba);
    auto* form2 = new QFormLayout;
    form2->addRow(u"Dodatkowa informacja na FaVat i Dow. Dost.:"_s, text("fatekst", page));
    top->addLayout(form2);
    top->addWidget(check("logo", u"Logo firmowe na fakturze  (tylko graficzna postać wydruku !)"_s, page));
    auto* logo = new QHBoxLayout;
    auto* logoLabel = new QLabel(u"Plik z logo:"_s, page);
    QLineEdit* logoFile = text("logo_sc", page);
    logoLabel->setBuddy(logoFile);
    auto* logoPick = button(u"..."_s, page);
    logoPick->setToolTip(u"Wybierz plik"_s);
    connect(logoPick, &QPushButton::clicked, this, [this, logoFile] {
        const QString f = QFileDialog::getOpenFileName(this, u"Plik z logo:"_s, logoFile->text(),
                                                       u"Obrazy (*.jpg *.jpeg *.bmp)"_s);
        if (!f.isEmpty()) logoFile->setText(QDir::toNativeSeparators(f));
    });
    logo->addWidget(logoLabel);
    logo->addWidget(logoFile, 1);
    logo->addWidget(logoPick);
    top->addLayout(logo);
    auto* dims = new QGroupBox(u" Wymiary logo na ekranie: "_s, page);
    auto* dl = new QFormLayout(dims);
    dl->addRow(u"Wysokość:"_s, number("wys_logo", dims));
    dl->addRow(u"Szerokość:"_s, number("szer_logo", dims));
    top->addWidget(dims);
    top->addStretch();
    return page;
}

QWidget* TForm21::accountsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Each account field is a text column of the configuration row, registered through text() like
    // the other pages.
    const auto group = [&](const QString& title, std::initializer_list<std::pair<const char*, QString>> rows) {
        auto* g = new QGroupBox(title, page);
        auto* f = new QFormLayout(g);
        for (const auto& [col, caption] : rows) f->addRow(caption, text(col, g));
        return g;
    };
    grid->addWidget(group(u"Kontrahenci:"_s, {{"kkz", u"konto zobowiązań:"_s},
                                                          {"kkn", u"konto należności:"_s}}),
                    0, 0);
    grid->addWidget(group(u"Płatności:"_s, {{"k_rb", u"konto rachunku bankowego:"_s},
                                                        {"k_rk", u"kasa:"_s}}),
                    0, 1);
    grid->addWidget(group(u"Sprzedaż:"_s, {{"swg", u"wyroby gotowe:"_s},
                                                       {"sm", u"materiały:"_s},
                                                       {"st", u"towary:"_s},
                                                       {"so", u"opakowania:"_s}}),
                    1, 0);
    grid->addWidget(group(u"Zakup:"_s, {{"zm", u"materiały:"_s},
                                                    {"zt", u"towary:"_s},
                                                    {"zu", u"koszty:"_s},
                                                    {"zo", u"opakowania:"_s}}),
                    1, 1);
    grid->addWidget(group(u"VAT:"_s, {{"vatn1", u"należny:"_s},
                                                  {"vatn2", u"naliczony:"_s},
                                                  {"vatkn1", u"korekta-należny:"_s},
                                                  {"vatkn2", u"korekta-naliczony:"_s}}),
                    2, 0);
    grid->setRowStretch(3, 1);
    return page;
}

// ---- loading and collecting ---------------------------------------------------------------

void TForm21::load() {
    const base::Konfig& k = edit_.konfig;
    // The maps go first, so every registered widget gets its column's stored value.
    for (const auto& [col, cb] : checks_) cb->setChecked(k.flag(col));
    for (const auto& [col, e] : texts_) e->setText(k.text(col));
    for (const auto& [col, e] : numbers_) e->setText(numberText(k.value(col)));
    // A stored value missing from the items, or an empty one, makes findData return -1 and leaves
    // no selection; collect() then stores null.
    for (const auto& [col, c] : choices_) c->setCurrentIndex(c->findData(k.text(col).trimmed()));
    // Stored values out of range are clamped: konwersja 7 shows as the last entry (index 3), and
    // that index is what collect() would save.
    konwersja_->setCurrentIndex(qBound(0, k.number(u"konwersja"_s), konwersja_->count() - 1));
    vvat_->setCurrentIndex(qBound(0, k.vvat(), vvat_->count() - 1));
    // The separators are appended here, so the combo holds them only once as long as load() runs
    // once, as it does from the constructor.
    sepstand_->addItems(edit_.separators);
    const QString sep = k.text(u"sepstand"_s);
    if (!sep.isEmpty() && sepstand_->findText(sep) < 0) sepstand_->addItem(sep);  // shown, not lost
    // An empty stored separator matches no item and leaves no selection, which collect() stores as
    // null.
    sepstand_->setCurrentIndex(sepstand_->findText(sep));
    for (int i = 0; i < 6; ++i) {
        const int v = k.number(u"kz%1"_s.arg(i + 1));
        // The spinner's range clamps the stored value to 1 to 3, and the caption is built from the
        // clamped value, so a stored 0 shows as 1 with its caption.
        shifts_[static_cast<size_t>(i)]->setValue(v);
        shiftLabels_[static_cast<size_t>(i)]->setText(base::shiftCaption(shifts_[static_cast<size_t>(i)]->value()));
    }
    // An indeks_tow outside 1 to 3 checks no button, and collect() then leaves the stored value
    // unchanged.
    if (QAbstractButton* b = indeksTow_->button(k.number(u"indeks_tow"_s))) b->setChecked(true);
    ddDrukZam_->setChecked(edit_.ddDrukZam);
    f8nazwa_->setChecked(edit_.settings.f8nazwa);
    // Paths are shown with native separators and stored with forward slashes by collect().
    archiwum_->setText(QDir::toNativeSeparators(edit_.settings.archiwum));
    edytor_->setText(QDir::toNativeSeparators(edit_.settings.edytor));

    fillPrinterGrid();
    // With no printers the current cell is -1, and showPrinter then clears every field.
    printerGrid_->setCurrentCell(edit_.printers.empty() ? -1 : 0, 0);
    showPrinter(printerGrid_->currentRow());
    setPrinterState(PrinterState::Browse);

    polishGrid_->setRowCount(static_cast<int>(edit_.polishSchemes.size()));
    for (size_t i = 0; i < edit_.polishSchemes.size(); ++i) {
        const Record& r = edit_.polishSchemes[i];
        polishGrid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(r.text(u"id"_s)));
        polishGrid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(r.text(u"nazwa"_s)));
    }
    // Selecting row 0 fires currentCellChanged, which sets currentPolishId_ and fills the rules.
    // The call below covers the empty list, where no signal fires and the code grid must still be
    // cleared.
    if (!edit_.polishSchemes.empty()) polishGrid_->setCurrentCell(0, 0);
    fillPolishCodes();
}

void TForm21::collect() {
    base::Konfig& k = edit_.konfig;
    // Flags are stored as 1 or 0.
    for (const auto& [col, cb] : checks_) k.set(col, cb->isChecked() ? 1 : 0);
    for (const auto& [col, e] : texts_) k.set(col, e->text());
    for (const auto& [col, e] : numbers_) {
        // offset and stdokres keep the typed text, such as "12,5", so the saving code can round
        // it. Other numbers go through numberValue, where blank becomes null.
        if (col == QLatin1String("offset") || col == QLatin1String("stdokres"))
            k.set(col, e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed()));  // rounded when saved
        else
            k.set(col, numberValue(e));
    }
    // A combo with no selection stores null rather than an index.
    for (const auto& [col, c] : choices_) k.set(col, c->currentIndex() < 0 ? QVariant() : c->currentData());
    k.set(u"konwersja"_s, konwersja_->currentIndex());
    k.set(u"vvat"_s, vvat_->currentIndex());
    k.set(u"sepstand"_s, sepstand_->currentIndex() < 0 ? QVariant() : QVariant(sepstand_->currentText()));
    for (int i = 0; i < 6; ++i) k.set(u"kz%1"_s.arg(i + 1), shifts_[static_cast<size_t>(i)]->value());
    // With no radio button checked, the stored indeks_tow is left as it was.
    if (indeksTow_->checkedId() > 0) k.set(u"indeks_tow"_s, indeksTow_->checkedId());
    edit_.ddDrukZam = ddDrukZam_->isChecked();
    edit_.settings.f8nazwa = f8nazwa_->isChecked();
    edit_.settings.archiwum = QDir::fromNativeSeparators(archiwum_->text().trimmed());
    edit_.settings.edytor = QDir::fromNativeSeparators(edytor_->text().trimmed());
    if (prnState_ != PrinterState::Browse) onPrinterSave();  // a printer row being edited is kept
    // Edits in the code grid exist only in the widget until taken, so they are copied into edit_
    // last.
    takePolishCodes();
}

bool TForm21::save() {
    // save() always returns true; a failure inside ZapiszKonfiguracje can only leave through an
    // exception. Its questions are asked over this form.
    collect();
    const auto on = [](const QString& stany) { return stany.trimmed().compare(u"TAK"_s, Qt::CaseInsensitive) == 0; };
    // The state before the save comes from rememberedStany, because after collect() the
    // configuration row already holds the new value.
    const bool wasOn = on(edit_.rememberedStany);
    base::ZapiszKonfiguracje(edit_, [this](const QString& title, const QString& question) {
        return ui::question(this, question, title);
    });
    // Stock control switched on: the warehouse offers to open the stock, so that the documents
    // saved without control and those to come stay consistent.
    if (!wasOn && on(edit_.konfig.stany()) && ui::isLent(QString::fromLatin1(ui::lent::kStockOpening)))
        ui::openLent(QString::fromLatin1(ui::lent::kStockOpening), this);
    return true;
}

// ---- print schemes ------------------------------------------------------------------------

void TForm21::fillPrinterGrid() {
    // Grid row n shows printer n of edit_.printers, so a grid row index is also a vector index.
    printerGrid_->setRowCount(static_cast<int>(edit_.printers.size()));
    for (size_t i = 0; i < edit_.printers.size(); ++i) {
        const Record& r = edit_.printers[i];
        printerGrid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(r.text(u"nazwa"_s)));
        printerGrid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(r.text(u"lpt"_s)));
    }
}

void TForm21::showPrinter(int row) {
    // While a row is edited or inserted, the fields are not overwritten, which keeps typed values
    // if the current cell moves.
    if (prnState_ != PrinterState::Browse) return;
    // loadingPrinter_ is raised while the fields are filled, so onPrinterEdited ignores these
    // changes. An invalid row such as -1 clears every field.
    loadingPrinter_ = true;
    const bool valid = row >= 0 && row < static_cast<int>(edit_.printers.size());
    for (const auto& [col, e] : printerFields_) {
        const QVariant v = valid ? edit_.printers[static_cast<size_t>(row)].value(col) : QVariant();
        e->setText(v.isNull() ? QString() : v.toString());
    }
    loadingPrinter_ = false;
}

void TForm21::setPrinterState(PrinterState s) {
    prnState_ = s;
    // Editing shows Save and Cancel and disables Add and the grid, so the current row cannot
    // change under an edit.
    const bool editing = s != PrinterState::Browse;
    prnSave_->setVisible(editing);
    prnCancel_->setVisible(editing);
    prnAdd_->setEnabled(!editing);
    printerGrid_->setEnabled(!editing);
}

void TForm21::onPrinterEdited() {
    // Typing on an existing row in Browse switches to Edit; typing during Insert or Edit changes
    // nothing more.
    if (loadingPrinter_ || prnState_ != PrinterState::Browse) return;
    if (printerGrid_->currentRow() < 0) return;  // nothing to change: "&Dodaj" starts a row
    setPrinterState(PrinterState::Edit);
}

void TForm21::onPrinterAdd() {
    setPrinterState(PrinterState::Insert);
    for (const auto& [col, e] : printerFields_) e->clear();
    printerFields_.at(u"nazwa"_s)->setFocus();
}

void TForm21::onPrinterSave() {
    Record* r = nullptr;
    // Insert appends a new record, and Edit writes into the current row's record; in Browse there
    // is nothing to save.
    if (prnState_ == PrinterState::Insert) {
        edit_.printers.emplace_back();
        r = &edit_.printers.back();
    } else if (prnState_ == PrinterState::Edit) {
        r = &edit_.printers[static_cast<size_t>(printerGrid_->currentRow())];
    } else {
        return;
    }
    for (const auto& [col, e] : printerFields_) {
        // nazwa and lpt are stored as text; every other field is a number, with a blank stored as
        // null.
        if (col == QLatin1String("nazwa") || col == QLatin1String("lpt"))
            r->set(col, e->text());
        else
            r->set(col, numberValue(e));
    }
    // The row to reselect is taken before the state returns to Browse; an inserted printer is the
    // last row.
    const int row = prnState_ == PrinterState::Insert ? static_cast<int>(edit_.printers.size()) - 1
                                                      : printerGrid_->currentRow();
    // Browse is restored before showPrinter, which does nothing in the other states.
    setPrinterState(PrinterState::Browse);
    fillPrinterGrid();
    printerGrid_->setCurrentCell(row, 0);
    showPrinter(row);
}

void TForm21::onPrinterCancel() {
    // Restoring Browse first lets showPrinter reload the stored values over the discarded edits;
    // an insert that was never saved leaves no record.
    setPrinterState(PrinterState::Browse);
    showPrinter(printerGrid_->currentRow());
}

// ---- letter conversion rules --------------------------------------------------------------

void TForm21::fillPolishCodes() {
    // shownCodes_ maps grid rows to indexes of edit_.polishCodes. With rules of schemes 1, 2 and 1
    // and scheme 1 chosen, it holds 0 and 2. With no scheme chosen the grid is empty.
    shownCodes_.clear();
    for (size_t i = 0; i < edit_.polishCodes.size(); ++i)
        if (!currentPolishId_.isNull() &&
            edit_.polishCodes[i].value(u"id"_s).toLongLong() == currentPolishId_.toLongLong())
            shownCodes_.push_back(i);
    polishCodeGrid_->setRowCount(static_cast<int>(shownCodes_.size()));
    for (size_t row = 0; row < shownCodes_.size(); ++row) {
        const Record& r = edit_.polishCodes[shownCodes_[row]];
        int col = 0;
        for (const char* c : kPolishCodeColumns)
            polishCodeGrid_->setItem(static_cast<int>(row), col++,
                                     new QTableWidgetItem(numberText(r.value(QString::fromLatin1(c)))));
    }
}

void TForm21::takePolishCodes() {
    for (size_t row = 0; row < shownCodes_.size(); ++row) {
        // This must run while the grid still shows the rows shownCodes_ refers to, since a refill
        // changes that mapping.
        Record& r = edit_.polishCodes[shownCodes_[row]];
        int col = 0;
        for (const char* c : kPolishCodeColumns) {
            const QTableWidgetItem* it = polishCodeGrid_->item(static_cast<int>(row), col++);
            const QString t = it ? it->text() : QString();
            const QString name = QString::fromLatin1(c);
            // kod is stored as a whole number, or null when blank; the other columns are stored as
            // typed.
            if (name == QLatin1String("kod"))
                r.set(name, t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().toLongLong()));
            else
                r.set(name, t);
        }
    }
}

void TForm21::addPolishCode() {
    // With no scheme chosen there is nothing to attach a rule to.
    if (currentPolishId_.isNull()) return;
    // The shown rules are taken first, because fillPolishCodes rebuilds the grid and would drop
    // text that was typed but not taken.
    takePolishCodes();
    Record r;
    r.set(u"id"_s, currentPolishId_);  // the rule belongs to the scheme chosen on the left
    edit_.polishCodes.push_back(r);
    fillPolishCodes();
    // The new, empty rule is the last row for this scheme, and it is selected for typing.
    polishCodeGrid_->setCurrentCell(polishCodeGrid_->rowCount() - 1, 0);
    polishCodeGrid_->setFocus();
}

// ---- tests ---------------------------------------------------------------------------------

QWidget* TForm21::field(const QString& column) const {
    // Searches every registered widget map, then the fields kept apart; an unknown name gives
    // nullptr.
    if (auto it = checks_.find(column); it != checks_.end()) return it->second;
    if (auto it = texts_.find(column); it != texts_.end()) return it->second;
    if (auto it = numbers_.find(column); it != numbers_.end()) return it->second;
    if (auto it = choices_.find(column); it != choices_.end()) return it->second;
    if (column == QLatin1String("konwersja")) return konwersja_;
    if (column == QLatin1String("vvat")) return vvat_;
    if (column == QLatin1String("sepstand")) return sepstand_;
    // kz1 to kz6 map to the six spinners; names such as "kz0" or "kz7" give nullptr.
    if (column.startsWith(QLatin1String("kz")) && column.size() == 3) {
        const int i = column.mid(2).toInt();
        if (i >= 1 && i <= 6) return shifts_[static_cast<size_t>(i - 1)];
    }
    // Returns the checked radio button, or nullptr when none is checked.
    if (column == QLatin1String("indeks_tow")) return indeksTow_->checkedButton();
    return nullptr;
}
