// TForm21, "Konfiguracja programu": six pages over the configuration row, the print schemes and
// letter conversion rules, konfig.ini and the installation-wide settings; F6 saves, F7 discards.
#include "base/forms/config_form.h"

#include "store/catalogue.h"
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

using store::Alias;
using base::Record;

namespace {

// Looks up the declared width of a column of the named table under the given alias, turning the C
// table name into a QString. The text fields use a positive result as their maximum length, and
// the number fields use it as their digit count.
int declaredWidth(Alias a, const char* table, const QString& column) {
    return store::columnWidth(a, QString::fromLatin1(table), column);
}

// Each button made here has auto-default switched off. A "..." picker button is narrowed to the
// width of its caption plus 24 pixels, so it sits snugly beside the field it fills.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);  // Enter in a field never presses a button of the page
    if (caption == QLatin1String("...")) b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

// A whole-number field: empty stays empty (null).
QLineEdit* wholeNumberEdit(int digits, QWidget* parent) {
    // The validator accepts an optional minus sign and then up to `digits` digits. The maximum
    // length is one more than `digits` to leave room for the sign: with digits 3, "-123", "45",
    // "-" and "" are all accepted, but "1234" is not.
    auto* e = new QLineEdit(parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(digits)), e));
    e->setMaxLength(digits + 1);
    e->setMaximumWidth(90);
    return e;
}

// Reads a whole-number field as the value to store. An empty field or a lone "-" (which the
// validator lets through) gives a null variant, so the column stays null rather than becoming 0.
// Anything else is read as a 64-bit integer, for example "-12" gives -12.
QVariant numberValue(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-")) return {};
    return t.toLongLong();
}

// The inverse of numberValue for display: a null value shows as an empty field instead of "0", so
// an unset column stays visibly unset.
QString numberText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Cells of the code grid: each column no longer than the table column.
class WidthDelegate : public QStyledItemDelegate {
public:
    // Both vectors are indexed by grid column. They are built from kPolishCodeColumns in the same
    // order, so there is one entry for each of the four columns; `at` throws if a column beyond
    // them is edited.
    WidthDelegate(std::vector<int> widths, std::vector<bool> numeric, QObject* parent)
        : QStyledItemDelegate(parent), widths_(std::move(widths)), numeric_(std::move(numeric)) {}
    // A numeric column gets a whole-number editor whose digit count is the column width. Any other
    // column gets a plain line edit capped at the column width, so a cell can never hold more than
    // the table column stores.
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

// The grid columns of the code rules in display order. fillPolishCodes, takePolishCodes and the
// delegate's widths all follow this order, and only "kod" is treated as a number.
const char* const kPolishCodeColumns[] = {"zz", "nz1", "kod", "nz2"};

}  // namespace

// The edit data is loaded before the pages are built, and load() runs only after all six pages
// exist. This order matters because load() fills every widget that the page builders registered in
// checks_, texts_, numbers_ and choices_. The tab captions "&1" to "&6" give each page an
// Alt+digit shortcut.
TForm21::TForm21(QWidget* parent) : ui::EditorForm(parent, QStringLiteral("Konfiguracja programu")) {
    setObjectName(QStringLiteral("TForm21"));
    edit_ = base::loadConfigEdit();
    pages_ = new QTabWidget(this);
    pages_->addTab(generalPage(), QStringLiteral("&1"));
    pages_->addTab(documentsPage(), QStringLiteral("&2"));
    pages_->addTab(invoicesPage(), QStringLiteral("&3"));
    pages_->addTab(printersPage(), QStringLiteral("&4"));
    pages_->addTab(headerPage(), QStringLiteral("&5"));
    pages_->addTab(accountsPage(), QStringLiteral("&6"));
    body()->addWidget(pages_);
    load();
}

// ---- building the pages -------------------------------------------------------------------

QCheckBox* TForm21::check(const char* column, const QString& caption, QWidget* parent) {
    auto* cb = new QCheckBox(caption, parent);
    checks_[QString::fromLatin1(column)] = cb;
    return cb;
}

// The text field is capped at the declared width of the konfig column only when that width is
// positive; otherwise the line edit keeps its default limit. It is registered in texts_ for
// load/collect.
QLineEdit* TForm21::text(const char* column, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    const QString col = QString::fromLatin1(column);
    if (const int w = declaredWidth(Alias::Tarn, "konfig", col); w > 0) e->setMaxLength(w);
    texts_[col] = e;
    return e;
}

// A number field whose digit count is the column's declared width. It is registered in numbers_,
// so load shows it through numberText and collect reads it through numberValue; offset and
// stdokres are the exception.
QLineEdit* TForm21::number(const char* column, QWidget* parent) {
    const QString col = QString::fromLatin1(column);
    auto* e = wholeNumberEdit(declaredWidth(Alias::Tarn, "konfig", col), parent);
    numbers_[col] = e;
    return e;
}

// Each item carries the stored column value as its data, for example caption "nazwy" with value
// "N". load() selects by that data and collect() writes it back, so the captions can change
// without touching the stored values.
QComboBox* TForm21::choice(const char* column, const std::vector<std::pair<QString, QString>>& items,
                           QWidget* parent) {
    auto* c = new QComboBox(parent);
    for (const auto& [caption, value] : items) c->addItem(caption, value);
    choices_[QString::fromLatin1(column)] = c;
    return c;
}

// The page is split into a left column and a right column, with stretch factors 3 and 2.
QWidget* TForm21::generalPage() {
    auto* page = new QWidget;
    auto* cols = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    cols->addLayout(left, 3);
    cols->addLayout(right, 2);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Reklama:"), text("reklama", page));
    form->addRow(QStringLiteral("Wyszukiwanie wg:"),
                 choice("szukaj",
                        {{QStringLiteral("kodu"), QStringLiteral("K")},
                         {QStringLiteral("nazwy"), QStringLiteral("N")},
                         {QStringLiteral("indeksu"), QStringLiteral("I")}},
                        page));
    form->addRow(QString(), check("czyfraza", QStringLiteral("Wyszukiwanie dowolnej frazy"), page));
    form->addRow(QStringLiteral("Standardowy system pracy:"),
                 choice("system",
                        {{QStringLiteral("Tydzień"), QStringLiteral("T")},
                         {QStringLiteral("Weekend"), QStringLiteral("W")},
                         {QStringLiteral("Dzień"), QStringLiteral("D")}},
                        page));
    form->addRow(QStringLiteral("Kontrola stanów magazynowych:"),
                 choice("stany", {{QStringLiteral("TAK"), QStringLiteral("TAK")}, {QStringLiteral("NIE"), QStringLiteral("NIE")}},
                        page));
    left->addLayout(form);

    auto* indeks = new QGroupBox(QStringLiteral(" Indeksowanie bazy: TOWARY "), page);
    auto* il = new QHBoxLayout(indeks);
    // The radio buttons get ids 1 to 3, so an id of 0 or -1 means nothing is chosen. load() checks
    // the button whose id equals indeks_tow, and collect() writes indeks_tow only when an id above
    // 0 is checked.
    indeksTow_ = new QButtonGroup(this);
    int id = 1;
    for (const QString& t : {QStringLiteral("wg. indeksu"), QStringLiteral("wg. kodu"), QStringLiteral("wg. nazwy")}) {
        auto* rb = new QRadioButton(t, indeks);
        indeksTow_->addButton(rb, id++);
        il->addWidget(rb);
    }
    left->addWidget(indeks);

    auto* kursy = new QGroupBox(QStringLiteral("Kursy:"), page);
    auto* kl = new QGridLayout(kursy);
    // There are six courses and each may take shift 1 to 3. The caption beside each spin box
    // follows its value through shiftCaption.
    for (int i = 0; i < 6; ++i) {
        auto* spin = new QSpinBox(kursy);
        spin->setRange(1, 3);
        auto* lbl = new QLabel(QStringLiteral("Kurs %1 = Zmiana:").arg(i + 1), kursy);
        lbl->setBuddy(spin);
        auto* name = new QLabel(kursy);
        name->setMinimumWidth(110);
        connect(spin, &QSpinBox::valueChanged, name, [name](int v) { name->setText(base::shiftCaption(v)); });
        // Courses 1–3 fill rows 0–2 of grid columns 0–2, and courses 4–6 fill the same rows
        // shifted three columns right. For example, i=4 gives row 1 and column 3, so its label
        // goes in column 3, its spin box in column 4 and its caption in column 5.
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
    archiwum_->setMaxLength(declaredWidth(Alias::Konfig, "ustawienia", QStringLiteral("archiwum")));
    auto* archLabel = new QLabel(QStringLiteral("Miejsce przechowywania archiwum:"), page);
    archLabel->setBuddy(archiwum_);
    auto* archPick = button(QStringLiteral("..."), page);
    archPick->setToolTip(QStringLiteral("Wybierz katalog"));
    // The directory dialog opens at the path already typed. A chosen directory is shown with
    // native separators, and collect() converts it back to '/' before it is stored; a cancelled
    // dialog leaves the field as it was.
    connect(archPick, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Miejsce przechowywania archiwum:"),
                                                            archiwum_->text());
        if (!d.isEmpty()) archiwum_->setText(QDir::toNativeSeparators(d));
    });
    left->addWidget(archLabel);
    arch->addWidget(archiwum_, 1);
    arch->addWidget(archPick);
    left->addLayout(arch);
    // This box and the archive field belong to the installation-wide settings, not to the konfig
    // row. That is why they are made directly instead of through check()/text(), and load/collect
    // handle them by hand.
    f8nazwa_ = new QCheckBox(QStringLiteral("Klawisz F8 wpisuje tylko nazwę administratora (hasło trzeba wpisać)"), page);
    left->addWidget(f8nazwa_);
    left->addStretch();

    // These boxes are konfig flag columns registered through check(), so their loading and saving
    // needs no further code.
    right->addWidget(check("sortekran", QStringLiteral("Sortowanie na ekranie wg nazwy"), page));
    right->addWidget(check("sortlp", QStringLiteral("Sort. wg kolejnosci wprow."), page));
    right->addWidget(check("trasy", QStringLiteral("Uwzględnianie tras"), page));
    right->addWidget(check("opak", QStringLiteral("Rozliczanie opakowań"), page));
    right->addWidget(check("cenyp", QStringLiteral("Stosowanie jednakowych cen we wszystkich sklepach własnych !"), page));
    right->addWidget(
        check("ceny", QStringLiteral("Podczas wprowadzania nowej pozycji - pytać o cenę specjalną ?"), page));
    right->addWidget(
        check("cenysp", QStringLiteral("Przy sprzedaży, ceny w 3-miejscach po przecinku (standardowo 2)"), page));
    right->addStretch();
    return page;
}

QWidget* TForm21::documentsPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Offset jednorazowego wyświetlania dowodów dostaw:"), number("offset", page));
    form->addRow(QStringLiteral("Standardowy okres rozliczeniowy:"), number("stdokres", page));
    // Both are days; a fraction typed here is rounded to whole days when saved.
    for (const char* c : {"offset", "stdokres"}) {
        QLineEdit* e = numbers_.at(QString::fromLatin1(c));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}([.,]\\d{0,2})?")), e));
        e->setMaxLength(7);
    }
    // The position of the chosen item is stored as the number in konfig.konwersja, so these four
    // entries must keep their order, which matches the stored values 0 to 3.
    konwersja_ = new QComboBox(page);
    konwersja_->addItems({QStringLiteral("Bez polskich znaków"), QStringLiteral("Polskie ze znaków ASCII"),
                          QStringLiteral("LATIN 2"), QStringLiteral("MAZOVIA")});
    form->addRow(QStringLiteral("Drukuj w standardzie:"), konwersja_);
    auto* ed = new QHBoxLayout;
    edytor_ = new QLineEdit(page);
    edytor_->setMaxLength(declaredWidth(Alias::Konfig, "ustawienia", QStringLiteral("edytor")));
    // The placeholder stands for the empty value, under which screen printouts use the program's
    // own viewer.
    edytor_->setPlaceholderText(QStringLiteral("(podgląd programu Rogal)"));
    auto* edPick = button(QStringLiteral("..."), page);
    edPick->setToolTip(QStringLiteral("Wybierz program"));
    // The program picker offers only .exe files on Windows and any file elsewhere. A chosen path
    // is shown with native separators and stored with '/'.
    connect(edPick, &QPushButton::clicked, this, [this] {
#ifdef Q_OS_WIN
        const QString filter = QStringLiteral("Edytory tekstu (*.exe)");
#else
        const QString filter = QStringLiteral("Edytory tekstu (*)");
#endif
        const QString f =
            QFileDialog::getOpenFileName(this, QStringLiteral("Wydruki na ekran za pomocą programu:"), edytor_->text(), filter);
        if (!f.isEmpty()) edytor_->setText(QDir::toNativeSeparators(f));
    });
    ed->addWidget(edytor_, 1);
    ed->addWidget(edPick);
    form->addRow(QStringLiteral("Wydruki na ekran za pomocą programu:"), ed);
    top->addLayout(form);

    auto* grid = new QGridLayout;
    // Each pair names a konfig flag column and its caption. The 14 boxes are laid out two to a
    // row, with box i going to row i/2 and column i%2.
    const std::pair<const char*, QString> boxes[] = {
        {"ddpl", QStringLiteral("Zapisywanie dowodów dostaw do Płatności")},
        {"ddokres", QStringLiteral("Pobieraj dane z dowodów tylko za okres sprzedaży")},
        {"kodowanie", QStringLiteral("Specyfikacja kodowania wyr. gotowych na dokumentach")},
        {"czyskrot", QStringLiteral("Podczas wydruku dokumentu - drukuj skrót kontrahenta")},
        {"przerwa", QStringLiteral("Przerwa pomiędzy pozycjami na dokumentach")},
        {"tylkoplik", QStringLiteral("Wydruk tylko do pliku (wydruki tekstowe)")},
        {"wydruk_txt", QStringLiteral("Tekstowa postać wydruku (drukarka igłowa)")},
        {"podglad", QStringLiteral("Podgląd wydruku (tylko wydruki graficzne)")},
        {"wysuwdd", QStringLiteral("Wysuw strony dla wydruków innych niż FaVat")},
        {"okopia", QStringLiteral("Drukuj w trybie ORYGINAŁ / KOPIA")},
        {"pkwiudd", QStringLiteral("Drukuj PKWiU na dowodach dostaw")},
        {"zeradd", QStringLiteral("Drukuj zera po przecinku dla wartości całkowitych")},
        {"skrotdd", QStringLiteral("Skrócona wersja wydruku")},
        {"zwrotydd", QStringLiteral("Drukuj zwroty na dowodach dostaw")},
    };
    int i = 0;
    for (const auto& [col, caption] : boxes) {
        grid->addWidget(check(col, caption, page), i / 2, i % 2);
        ++i;
    }
    // This box lands after the 14 konfig boxes, at i=14, which is row 7, column 0. It is kept
    // outside checks_ because its value goes to konfig.ini through edit_.ddDrukZam, not to the
    // konfig row.
    ddDrukZam_ = new QCheckBox(QStringLiteral("Drukuj pozostałe pozycje zamówienia"), page);
    grid->addWidget(ddDrukZam_, i / 2, i % 2);
    top->addLayout(grid);
    top->addStretch();
    return page;
}

QWidget* TForm21::invoicesPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // The invoice series choices are added in load(), from the separators read with the rest of
    // the edit data.
    sepstand_ = new QComboBox(page);
    form->addRow(QStringLiteral("Separator standardowy dla FA:"), sepstand_);
    vvat_ = new QComboBox(page);
    // The chosen index is stored as vvat: 0 is the 3/7/22 register and 1 is the 5/8/23 register.
    vvat_->addItems({QStringLiteral("3% / 7% / 22%"), QStringLiteral("5% / 8% / 23%")});
    form->addRow(QStringLiteral("Wersja rejestru VAT:"), vvat_);
    top->addLayout(form);
    const std::pair<const char*, QString> boxes[] = {
        {"sort_fa", QStringLiteral("Sortowanie danych na wydruku wg \"nazwy\"")},
        {"pozminfa", QStringLiteral("Uwzględniaj pozycje minusowe na FaVAT")},
        {"autokor", QStringLiteral("Automatyczne generowanie FaVat-Korekta dla pozycji minusowych")},
        {"zwrotyfa", QStringLiteral("Rozliczaj zwroty na FaVAT")},
        {"cenydd", QStringLiteral("Podczas tworzenia FaVAT zbiorczych - pobieraj ceny z dowodów")},
        {"rozldd", QStringLiteral("Drukuj rozliczenie z DD na FaVat")},
        {"dowody", QStringLiteral("Drukuj numery dowodów dostaw na FaVat")},
        {"wysuwfa", QStringLiteral("Wysuw strony po wydruku Faktury (wydruki tekstowe)")},
        {"czydekret", QStringLiteral("Drukuj dekretację na kopii FaVat")},
        {"update", QStringLiteral("Update pozycji FaVat podczas wydruku")},
        {"rlicznikaf", QStringLiteral("Reset licznika faktur co 1m-c")},
    };
    for (const auto& [col, caption] : boxes) top->addWidget(check(col, caption, page));
    top->addStretch();
    return page;
}

QWidget* TForm21::printersPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);

    auto* prn = new QGroupBox(QStringLiteral("Kody drukujące:"), page);
    auto* pl = new QHBoxLayout(prn);
    // The scheme grid is only for browsing and choosing a row. Editing happens in the fields on
    // its right, and onPrinterSave copies them back into edit_.printers.
    printerGrid_ = new QTableWidget(0, 2, prn);
    printerGrid_->setHorizontalHeaderLabels({QStringLiteral("Schemat"), QStringLiteral("Port")});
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
    // Registers a field under its konfigprn column and connects textEdited to onPrinterEdited.
    // textEdited fires only on user typing, not on setText, so filling the fields never starts an
    // edit by itself.
    const auto bind = [&](const char* col, QLineEdit* e) {
        printerFields_[QString::fromLatin1(col)] = e;
        connect(e, &QLineEdit::textEdited, this, &TForm21::onPrinterEdited);
        return e;
    };
    auto* nazwa = bind("nazwa", new QLineEdit(prn));
    nazwa->setMaxLength(declaredWidth(Alias::Tarn, "konfigprn", QStringLiteral("nazwa")));
    form->addRow(QStringLiteral("Schemat:"), nazwa);
    auto* lpt = bind("lpt", new QLineEdit(prn));
    lpt->setMaxLength(declaredWidth(Alias::Tarn, "konfigprn", QStringLiteral("lpt")));
    form->addRow(QStringLiteral("Port:"), lpt);
    form->addRow(QStringLiteral("Wypełnij na:"), bind("wypelnij", wholeNumberEdit(3, prn)));
    editor->addLayout(form);
    auto* codes = new QGridLayout;
    // There are four code groups of six fields each, 24 fields in all. Each column is named by the
    // group letter and the field number, for example 'p' and 4 give "p4", and each field holds up
    // to three digits.
    const std::pair<char, QString> groups[] = {{'n', QStringLiteral("Normalny:")},
                                               {'p', QStringLiteral("Podwójny:")},
                                               {'w', QStringLiteral("Wąski:")},
                                               {'g', QStringLiteral("Tłusty:")}};
    int row = 0;
    for (const auto& [g, caption] : groups) {
        auto* lbl = new QLabel(caption, prn);
        codes->addWidget(lbl, row, 0);
        for (int i = 1; i <= 6; ++i) {
            const QByteArray col = QByteArray(1, g) + QByteArray::number(i);
            auto* e = bind(col.constData(), wholeNumberEdit(3, prn));
            e->setMaximumWidth(48);
            if (i == 1) lbl->setBuddy(e);
            codes->addWidget(e, row, i);
        }
        ++row;
    }
    // Column 7 lies past the six code columns, so the extra width goes there and the codes stay
    // packed next to their captions.
    codes->setColumnStretch(7, 1);  // the codes stay next to their captions
    editor->addLayout(codes);
    auto* buttons = new QHBoxLayout;
    prnAdd_ = button(QStringLiteral("&Dodaj"), prn);
    prnSave_ = button(QStringLiteral("&Zapisz"), prn);
    prnCancel_ = button(QStringLiteral("&Anuluj"), prn);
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
    // Moving in the grid shows the chosen scheme's values. showPrinter ignores the call while a
    // row is being added or edited, and the grid is disabled then anyway.
    connect(printerGrid_, &QTableWidget::currentCellChanged, this,
            [this](int r, int, int, int) { showPrinter(r); });

    auto* pol = new QGroupBox(QStringLiteral("Konwersja polskich znaków:"), page);
    auto* pol2 = new QHBoxLayout(pol);
    polishGrid_ = new QTableWidget(0, 2, pol);
    polishGrid_->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Nazwa")});
    polishGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    polishGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    polishGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    polishGrid_->verticalHeader()->hide();
    polishGrid_->horizontalHeader()->setStretchLastSection(true);
    polishGrid_->setTabKeyNavigation(false);
    pol2->addWidget(polishGrid_, 2);
    auto* codesBox = new QVBoxLayout;
    // Unlike the other two grids, this one keeps Qt's default edit triggers, so rules are edited
    // in place. The WidthDelegate caps each cell at its table column's width.
    polishCodeGrid_ = new QTableWidget(0, 4, pol);
    polishCodeGrid_->setHorizontalHeaderLabels(
        {QStringLiteral("Zastęp."), QStringLiteral("Nowy #1"), QStringLiteral("Kod"), QStringLiteral("Nowy #2")});
    polishCodeGrid_->verticalHeader()->hide();
    polishCodeGrid_->setTabKeyNavigation(false);
    std::vector<int> widths;
    std::vector<bool> numeric;
    for (const char* c : kPolishCodeColumns) {
        widths.push_back(declaredWidth(Alias::Tarn, "polishcode", QString::fromLatin1(c)));
        numeric.push_back(qstrcmp(c, "kod") == 0);
    }
    polishCodeGrid_->setItemDelegate(new WidthDelegate(widths, numeric, polishCodeGrid_));
    codesBox->addWidget(polishCodeGrid_);
    auto* addCode = button(QStringLiteral("Dodaj regułę"), pol);
    codesBox->addWidget(addCode, 0, Qt::AlignLeft);
    pol2->addLayout(codesBox, 3);
    top->addWidget(pol, 2);
    connect(addCode, &QPushButton::clicked, this, &TForm21::addPolishCode);
    // When another scheme is chosen, the rules shown for the old scheme are written back first,
    // while shownCodes_ still points at them. Only then is the new scheme's id taken and the grid
    // refilled; doing it the other way round would drop the edits made in the grid. A row outside
    // the scheme list gives a null id and an empty grid.
    connect(polishGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        takePolishCodes();
        currentPolishId_ = r >= 0 && r < static_cast<int>(edit_.polishSchemes.size())
                               ? edit_.polishSchemes[static_cast<size_t>(r)].value(QStringLiteral("id"))
                               : QVariant();
        fillPolishCodes();
    });
    return page;
}

QWidget* TForm21::headerPage() {
    auto* page = new QWidget;
    auto* top = new QVBoxLayout(page);
    auto* firma = new QGroupBox(QStringLiteral("Nagłówek firmy:"), page);
    auto* ff = new QFormLayout(firma);
    // Header lines one to six are the konfig text columns firma1 to firma6.
    for (int i = 1; i <= 6; ++i) {
        const QByteArray col = "firma" + QByteArray::number(i);
        ff->addRow(QStringLiteral("Wiersz %1:").arg(i), text(col.constData(), firma));
    }
    top->addWidget(firma);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Miasto:"), text("miasto", page));
    top->addLayout(form);
    auto* osoba = new QGroupBox(QStringLiteral("Osoba wystaw. dokument:"), page);
    auto* of = new QFormLayout(osoba);
    of->addRow(QStringLiteral("Imię i nazwisko:"), text("osoba", osoba));
    top->addWidget(osoba);
    auto* form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Dodatkowa informacja na FaVat i Dow. Dost.:"), text("fatekst", page));
    top->addLayout(form2);
    top->addWidget(check("logo", QStringLiteral("Logo firmowe na fakturze  (tylko graficzna postać wydruku !)"), page));
    auto* logo = new QHBoxLayout;
    auto* logoLabel = new QLabel(QStringLiteral("Plik z logo:"), page);
    // The logo file path is an ordinary konfig text column; the picker only fills the field.
    QLineEdit* logoFile = text("logo_sc", page);
    logoLabel->setBuddy(logoFile);
    auto* logoPick = button(QStringLiteral("..."), page);
    logoPick->setToolTip(QStringLiteral("Wybierz plik"));
    // The image picker opens at the path already typed and writes back a chosen file with native
    // separators. Unlike the archive and editor paths, this text is stored exactly as shown.
    connect(logoPick, &QPushButton::clicked, this, [this, logoFile] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Plik z logo:"), logoFile->text(),
                                                       QStringLiteral("Obrazy (*.jpg *.jpeg *.bmp)"));
        if (!f.isEmpty()) logoFile->setText(QDir::toNativeSeparators(f));
    });
    logo->addWidget(logoLabel);
    logo->addWidget(logoFile, 1);
    logo->addWidget(logoPick);
    top->addLayout(logo);
    auto* dims = new QGroupBox(QStringLiteral(" Wymiary logo na ekranie: "), page);
    auto* dl = new QFormLayout(dims);
    dl->addRow(QStringLiteral("Wysokość:"), number("wys_logo", dims));
    dl->addRow(QStringLiteral("Szerokość:"), number("szer_logo", dims));
    top->addWidget(dims);
    top->addStretch();
    return page;
}

// Every field on this page is a konfig text column, grouped into five boxes in a two-column grid.
// Row 3 takes the spare height so the boxes stay at the top.
QWidget* TForm21::accountsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Builds one titled box with a labelled konfig text field for each column/caption pair.
    const auto group = [&](const QString& title, std::initializer_list<std::pair<const char*, QString>> rows) {
        auto* g = new QGroupBox(title, page);
        auto* f = new QFormLayout(g);
        for (const auto& [col, caption] : rows) f->addRow(caption, text(col, g));
        return g;
    };
    grid->addWidget(group(QStringLiteral("Kontrahenci:"), {{"kkz", QStringLiteral("konto zobowiązań:")},
                                                          {"kkn", QStringLiteral("konto należności:")}}),
                    0, 0);
    grid->addWidget(group(QStringLiteral("Płatności:"), {{"k_rb", QStringLiteral("konto rachunku bankowego:")},
                                                        {"k_rk", QStringLiteral("kasa:")}}),
                    0, 1);
    grid->addWidget(group(QStringLiteral("Sprzedaż:"), {{"swg", QStringLiteral("wyroby gotowe:")},
                                                       {"sm", QStringLiteral("materiały:")},
                                                       {"st", QStringLiteral("towary:")},
                                                       {"so", QStringLiteral("opakowania:")}}),
                    1, 0);
    grid->addWidget(group(QStringLiteral("Zakup:"), {{"zm", QStringLiteral("materiały:")},
                                                    {"zt", QStringLiteral("towary:")},
                                                    {"zu", QStringLiteral("koszty:")},
                                                    {"zo", QStringLiteral("opakowania:")}}),
                    1, 1);
    grid->addWidget(group(QStringLiteral("VAT:"), {{"vatn1", QStringLiteral("należny:")},
                                                  {"vatn2", QStringLiteral("naliczony:")},
                                                  {"vatkn1", QStringLiteral("korekta-należny:")},
                                                  {"vatkn2", QStringLiteral("korekta-naliczony:")}}),
                    2, 0);
    grid->setRowStretch(3, 1);
    return page;
}

// ---- loading and collecting ---------------------------------------------------------------

void TForm21::load() {
    // Each map of registered widgets is filled from the konfig column of the same name. A choice
    // whose trimmed stored value matches no item's data gets index -1, which shows as no
    // selection, and collect() then writes null.
    const base::Konfig& k = edit_.konfig;
    for (const auto& [col, cb] : checks_) cb->setChecked(k.flag(col));
    for (const auto& [col, e] : texts_) e->setText(k.text(col));
    for (const auto& [col, e] : numbers_) e->setText(numberText(k.value(col)));
    for (const auto& [col, c] : choices_) c->setCurrentIndex(c->findData(k.text(col).trimmed()));
    // Stored indexes are clamped to the list: a konwersja of 7 shows as item 3 and a negative one
    // as item 0. Likewise a vvat of 5 selects the second register.
    konwersja_->setCurrentIndex(qBound(0, k.number(QStringLiteral("konwersja")), konwersja_->count() - 1));
    vvat_->setCurrentIndex(qBound(0, k.vvat(), vvat_->count() - 1));
    // A stored separator that is no longer among the invoice series is appended so it shows and is
    // saved back unchanged. When no item has the stored text, findText gives -1 and nothing is
    // selected, and collect() then writes null.
    sepstand_->addItems(edit_.separators);
    const QString sep = k.text(QStringLiteral("sepstand"));
    if (!sep.isEmpty() && sepstand_->findText(sep) < 0) sepstand_->addItem(sep);  // shown, not lost
    sepstand_->setCurrentIndex(sepstand_->findText(sep));
    // setValue clamps to 1–3, so an empty kz column shows as shift 1. The caption is set
    // explicitly from the clamped value because valueChanged does not fire when the value is
    // already 1.
    for (int i = 0; i < 6; ++i) {
        const int v = k.number(QStringLiteral("kz%1").arg(i + 1));
        shifts_[static_cast<size_t>(i)]->setValue(v);
        shiftLabels_[static_cast<size_t>(i)]->setText(base::shiftCaption(shifts_[static_cast<size_t>(i)]->value()));
    }
    // button() gives null for an id of 0 or one above 3, and then no radio button is checked.
    if (QAbstractButton* b = indeksTow_->button(k.number(QStringLiteral("indeks_tow")))) b->setChecked(true);
    ddDrukZam_->setChecked(edit_.ddDrukZam);
    f8nazwa_->setChecked(edit_.settings.f8nazwa);
    archiwum_->setText(QDir::toNativeSeparators(edit_.settings.archiwum));
    edytor_->setText(QDir::toNativeSeparators(edit_.settings.edytor));

    // The first scheme is selected when there is one, and its values are shown. The editor then
    // starts in Browse, with Save and Cancel hidden.
    fillPrinterGrid();
    printerGrid_->setCurrentCell(edit_.printers.empty() ? -1 : 0, 0);
    showPrinter(printerGrid_->currentRow());
    setPrinterState(PrinterState::Browse);

    polishGrid_->setRowCount(static_cast<int>(edit_.polishSchemes.size()));
    for (size_t i = 0; i < edit_.polishSchemes.size(); ++i) {
        const Record& r = edit_.polishSchemes[i];
        polishGrid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(r.text(QStringLiteral("id"))));
        polishGrid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(r.text(QStringLiteral("nazwa"))));
    }
    // Selecting the first scheme fires the grid handler, which takes the scheme's id and fills its
    // rules. The following fillPolishCodes fills the rule grid for whatever scheme is current,
    // including when no scheme row was selected.
    if (!edit_.polishSchemes.empty()) polishGrid_->setCurrentCell(0, 0);
    fillPolishCodes();
}

// Writes every widget back into edit_, mirroring load(). Checkboxes become 1/0 and texts are
// stored untrimmed. Number fields become integers or null, except offset and stdokres, which stay
// as their trimmed text (for example "12,5") or null.
void TForm21::collect() {
    base::Konfig& k = edit_.konfig;
    for (const auto& [col, cb] : checks_) k.set(col, cb->isChecked() ? 1 : 0);
    for (const auto& [col, e] : texts_) k.set(col, e->text());
    for (const auto& [col, e] : numbers_) {
        if (col == QLatin1String("offset") || col == QLatin1String("stdokres"))
            k.set(col, e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed()));  // rounded when saved
        else
            k.set(col, numberValue(e));
    }
    // With no selection the column becomes null. The konwersja and vvat lists store their index,
    // and the separator stores its text.
    for (const auto& [col, c] : choices_) k.set(col, c->currentIndex() < 0 ? QVariant() : c->currentData());
    k.set(QStringLiteral("konwersja"), konwersja_->currentIndex());
    k.set(QStringLiteral("vvat"), vvat_->currentIndex());
    k.set(QStringLiteral("sepstand"), sepstand_->currentIndex() < 0 ? QVariant() : QVariant(sepstand_->currentText()));
    // Every course's shift is written, always as a value from 1 to 3. indeks_tow keeps its loaded
    // value when no radio button is checked.
    for (int i = 0; i < 6; ++i) k.set(QStringLiteral("kz%1").arg(i + 1), shifts_[static_cast<size_t>(i)]->value());
    if (indeksTow_->checkedId() > 0) k.set(QStringLiteral("indeks_tow"), indeksTow_->checkedId());
    edit_.ddDrukZam = ddDrukZam_->isChecked();
    edit_.settings.f8nazwa = f8nazwa_->isChecked();
    // The archive and editor paths are trimmed and stored with '/' separators; an empty path means
    // no archive directory or the built-in viewer.
    edit_.settings.archiwum = QDir::fromNativeSeparators(archiwum_->text().trimmed());
    edit_.settings.edytor = QDir::fromNativeSeparators(edytor_->text().trimmed());
    // A scheme row still being added or edited is committed as if Save had been pressed, so
    // closing the form with F6 does not lose it. The shown code rules are then written back too.
    if (prnState_ != PrinterState::Browse) onPrinterSave();  // a printer row being edited is kept
    takePolishCodes();
}

// Collects the fields into edit_ and hands them to the configuration save. ui::question takes the
// text before the title, hence the swapped order in the call. The result is true whatever the
// answer to the stock question, since the configuration is saved either way.
bool TForm21::save() {
    collect();
    base::ZapiszKonfiguracje(edit_, [this](const QString& title, const QString& question) {
        return ui::question(this, question, title);
    });
    return true;
}

// ---- print schemes ------------------------------------------------------------------------

void TForm21::fillPrinterGrid() {
    // Rebuilds the two visible columns from edit_.printers. Grid row i always shows record i, so a
    // grid row number can be used directly as an index into edit_.printers.
    printerGrid_->setRowCount(static_cast<int>(edit_.printers.size()));
    for (size_t i = 0; i < edit_.printers.size(); ++i) {
        const Record& r = edit_.printers[i];
        printerGrid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(r.text(QStringLiteral("nazwa"))));
        printerGrid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(r.text(QStringLiteral("lpt"))));
    }
}

// Nothing happens while a row is being added or edited, so typed values are not overwritten. A row
// outside edit_.printers, for example -1 when there are no schemes, clears every field.
// loadingPrinter_ is set while filling, and onPrinterEdited ignores changes while it is set.
void TForm21::showPrinter(int row) {
    if (prnState_ != PrinterState::Browse) return;
    loadingPrinter_ = true;
    const bool valid = row >= 0 && row < static_cast<int>(edit_.printers.size());
    for (const auto& [col, e] : printerFields_) {
        const QVariant v = valid ? edit_.printers[static_cast<size_t>(row)].value(col) : QVariant();
        e->setText(v.isNull() ? QString() : v.toString());
    }
    loadingPrinter_ = false;
}

// While editing, Save and Cancel are shown, and Add and the grid are disabled. This keeps the
// grid's current row fixed, and onPrinterSave relies on that row in Edit mode.
void TForm21::setPrinterState(PrinterState s) {
    prnState_ = s;
    const bool editing = s != PrinterState::Browse;
    prnSave_->setVisible(editing);
    prnCancel_->setVisible(editing);
    prnAdd_->setEnabled(!editing);
    printerGrid_->setEnabled(!editing);
}

// The first keystroke in a field of an existing row switches to Edit. With no row selected, typing
// leaves the state at Browse, so those values are never stored.
void TForm21::onPrinterEdited() {
    if (loadingPrinter_ || prnState_ != PrinterState::Browse) return;
    if (printerGrid_->currentRow() < 0) return;  // nothing to change: "&Dodaj" starts a row
    setPrinterState(PrinterState::Edit);
}

// No record is added yet; one is appended only when Save is pressed. Cancel therefore leaves
// edit_.printers untouched.
void TForm21::onPrinterAdd() {
    setPrinterState(PrinterState::Insert);
    for (const auto& [col, e] : printerFields_) e->clear();
    printerFields_.at(QStringLiteral("nazwa"))->setFocus();
}

// Insert appends a new record with row key 0, which the save stores as a new row. Edit writes into
// the record of the current row, and Browse does nothing. nazwa and lpt are kept as text, and
// every code field becomes an integer or null.
void TForm21::onPrinterSave() {
    Record* r = nullptr;
    if (prnState_ == PrinterState::Insert) {
        edit_.printers.emplace_back();
        r = &edit_.printers.back();
    } else if (prnState_ == PrinterState::Edit) {
        r = &edit_.printers[static_cast<size_t>(printerGrid_->currentRow())];
    } else {
        return;
    }
    for (const auto& [col, e] : printerFields_) {
        if (col == QLatin1String("nazwa") || col == QLatin1String("lpt"))
            r->set(col, e->text());
        else
            r->set(col, numberValue(e));
    }
    // The target row is worked out before the state goes back to Browse, because it depends on
    // whether this was an Insert. For example, with three schemes a new one lands in row 3.
    const int row = prnState_ == PrinterState::Insert ? static_cast<int>(edit_.printers.size()) - 1
                                                      : printerGrid_->currentRow();
    // Browse must be set before showPrinter, which returns early in any other state. The grid is
    // rebuilt so a new or renamed scheme shows, and its row is selected.
    setPrinterState(PrinterState::Browse);
    fillPrinterGrid();
    printerGrid_->setCurrentCell(row, 0);
    showPrinter(row);
}

// Typed values are discarded by reloading the current record into the fields. After an Add, the
// previously selected scheme (or blank fields) is shown again.
void TForm21::onPrinterCancel() {
    setPrinterState(PrinterState::Browse);
    showPrinter(printerGrid_->currentRow());
}

// ---- letter conversion rules --------------------------------------------------------------

void TForm21::fillPolishCodes() {
    // shownCodes_ maps each grid row to an index in edit_.polishCodes. Only rules whose id equals
    // the current scheme's id are listed: with rule ids 1, 2, 1 and scheme 1, shownCodes_ is {0,
    // 2}. With a null scheme id the grid is empty.
    shownCodes_.clear();
    for (size_t i = 0; i < edit_.polishCodes.size(); ++i)
        if (!currentPolishId_.isNull() &&
            edit_.polishCodes[i].value(QStringLiteral("id")).toLongLong() == currentPolishId_.toLongLong())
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

// Copies every shown grid row back into the record it came from. A cell without an item reads as
// empty. kod becomes an integer, or null when empty, and the other columns keep their raw text.
// This must run before shownCodes_ is rebuilt, or grid edits are lost.
void TForm21::takePolishCodes() {
    for (size_t row = 0; row < shownCodes_.size(); ++row) {
        Record& r = edit_.polishCodes[shownCodes_[row]];
        int col = 0;
        for (const char* c : kPolishCodeColumns) {
            const QTableWidgetItem* it = polishCodeGrid_->item(static_cast<int>(row), col++);
            const QString t = it ? it->text() : QString();
            const QString name = QString::fromLatin1(c);
            if (name == QLatin1String("kod"))
                r.set(name, t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().toLongLong()));
            else
                r.set(name, t);
        }
    }
}

// A rule can be added only while a scheme is chosen. Pending grid edits are taken first because
// the refill rebuilds the grid from the records. The new record has row key 0 and the scheme's id,
// so it appears as the grid's last row, which is then selected for typing.
void TForm21::addPolishCode() {
    if (currentPolishId_.isNull()) return;
    takePolishCodes();
    Record r;
    r.set(QStringLiteral("id"), currentPolishId_);  // the rule belongs to the scheme chosen on the left
    edit_.polishCodes.push_back(r);
    fillPolishCodes();
    polishCodeGrid_->setCurrentCell(polishCodeGrid_->rowCount() - 1, 0);
    polishCodeGrid_->setFocus();
}

// ---- tests ---------------------------------------------------------------------------------

QWidget* TForm21::field(const QString& column) const {
    // Finds the widget behind a konfig column for tests. It checks the registered maps first, then
    // the lists that store an index or text, then the course spin boxes.
    if (auto it = checks_.find(column); it != checks_.end()) return it->second;
    if (auto it = texts_.find(column); it != texts_.end()) return it->second;
    if (auto it = numbers_.find(column); it != numbers_.end()) return it->second;
    if (auto it = choices_.find(column); it != choices_.end()) return it->second;
    if (column == QLatin1String("konwersja")) return konwersja_;
    if (column == QLatin1String("vvat")) return vvat_;
    if (column == QLatin1String("sepstand")) return sepstand_;
    // Only "kz1" to "kz6" map to spin boxes: the length check excludes "kz10", and the range check
    // excludes "kz0" and "kz7".
    if (column.startsWith(QLatin1String("kz")) && column.size() == 3) {
        const int i = column.mid(2).toInt();
        if (i >= 1 && i <= 6) return shifts_[static_cast<size_t>(i - 1)];
    }
    // indeks_tow gives the checked radio button, or null when none is checked.
    if (column == QLatin1String("indeks_tow")) return indeksTow_->checkedButton();
    return nullptr;
}
