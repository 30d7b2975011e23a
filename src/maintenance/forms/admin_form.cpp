// TForma114, "Funkcje Administratora systemu:": the administrator's repair functions, one panel
// each, and the consistency check of the company database with its findings listed.
#include "maintenance/forms/admin_form.h"

#include "maintenance/admin.h"
#include "maintenance/consistency.h"
#include "maintenance/forms/form_parts.h"
#include "ui/messages.h"
#include "ui/report_preview.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace maintenance;

namespace {
const QString kCaption = u"Funkcje Administratora systemu:"_s;
// Label of every panel's button and of the consistency check button.
const QString kUruchom = u"Uruchom tę funkcję"_s;
}  // namespace

// One panel: what it says, whether it counts rows, what it says at the end. Every function asks
// before it runs: each one rewrites or deletes data of the whole company.
struct TForma114::Function {
    QString title;
    QString description;
    // When true, the progress callback built in runFunction shows the row counter in the caption;
    // when false it does nothing.
    bool rows = false;
    QString done;               // the end message; empty: none
    bool scriptError = false;   // errors as "Błąd uruchomienia skryptu: " + text
    // The work itself. It gets the progress callback, but only the functions with rows set pass it
    // on to their worker.
    std::function<void(const RowProgress&)> run;
    // Every entry in the constructor's list leaves this at the default, because each initializer
    // gives only the members before it.
    QString button = kUruchom;
};

// The panels sit in a scrolling widget. panels_ and its vertical layout must exist before addPanel
// runs, because addPanel appends each group to that layout.
TForma114::TForma114(QWidget* parent) : ui::Form(parent, kCaption) {
    setObjectName(u"TForma114"_s);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    panels_ = new QWidget(scroll);
    auto* list = new QVBoxLayout(panels_);
    scroll->setWidget(panels_);
    body()->addWidget(scroll, 1);

    // Each entry is title, description, rows, done, scriptError and run, in field order. An empty
    // done ({}) means no end message. scriptError true sends a DbError to the script-error message
    // instead of through ui::guarded.
    const std::vector<Function> functions{
        {u"Zerowanie wpłat za dokumenty"_s,
         u"Funkcja zeruje wszystkie wpłaty za dokumenty FA-VAT / FA-VAT KOR. / DD / ZAKUPY."_s, false,
         kWykonanaPomyslnie, false, [](const RowProgress&) { ZerujWplaty(); }},
        {u"Aktualizacja bazy FAKTUR o numer FA_STR"_s,
         u"Funkcja aktualizuje bazę FA-SPRZEDAŻ o numer w formacie nnnnn/RRRR"_s, false, kWykonanaPomyslnie,
         false, [](const RowProgress&) { AktualizujNrStr(); }},
        {u"Aktualizacja bazy Dowodów o PL_DD"_s,
         u"Funkcja aktualizuje bazę DOWODÓW DOSTAW o informację czy kontrahent\r\nznajdujący się na dowodzie dostaw "
         "ma ustawioną płatność na podstawie dowodów\r\ndostaw czy też na podstawie FAKTUR."_s,
         true, kWykonanaPomyslnie, false, [](const RowProgress& p) { AktualizujPlDd(p); }},
        {u"Aktualizacja daty rejestru dla dokumentów sprzedaży"_s,
         u"Funkcja aktualizuje datę rejestru dla dokumentu sprzedaży typu FAVAT - wpisując\r\ndo jej zawartości datę "
         "wystawienia dokumentu"_s,
         false, {}, false, [](const RowProgress&) { AktualizujDateRejestru(); }},
        {u"Usunięcie \"pustych rekordów\" w bazie faktur VAT"_s,
         u"Funkcja usuwa puste rekordy (jeśli istnieją) w tabeli faktur VAT. Skutkiem\r\npustych rekordów może być "
         "wyskakujący błąd podczas filtrowania tabeli."_s,
         false, {}, false, [](const RowProgress&) { UsunPusteFaktury(); }},
        {u"Poprawa receptur"_s,
         u"Funkcja kopiuje wartosc z pola ilosc do pola ilosc_tmp oraz\r\nprzypisuje polu ile_jm wartosc: 1 dla "
         "półproduktów"_s,
         false, kWykonano, true, [](const RowProgress&) { PoprawReceptury(); }},
        {u"Poprawa cen hurtowych brutto na hurtowe netto w bazie pozycji, dokumentu WW"_s,
         u"Funkcja koryguje ceny w bazie pozycji dla dokumentów WW na bieżące (ze słownika)."_s, false,
         kWykonano, true, [](const RowProgress&) { PoprawCenyWW(); }},
        {u"Aktualizacja raportów produkcyjnych"_s,
         u"Funkcja aktualizuje pozycje raportów produkcyjnych o pole TKOD pobrane ze slownika w.gotowych."_s, true,
         kWykonanaPomyslnie, false, [](const RowProgress& p) { AktualizujRaportyProdukcyjne(p); }},
        {u"Aktualizacja historii stanów magazynowych"_s,
         u"Funkcja aktualizuje stan partii na zgodny ze stanem \"PO\"."_s, false, kWykonanno, false,
         [](const RowProgress&) { AktualizujHistorieStanow(); }},
    };
    // addPanel copies each entry into its button's handler, so this local list can end with the
    // constructor.
    for (const Function& f : functions) addPanel(f);

    // The VAT rate change has its own fields and question.
    auto* vat = new QGroupBox(u"Aktualizacja stawek VAT"_s, panels_);
    auto* vl = new QVBoxLayout(vat);
    vl->addWidget(new QLabel(u"Funkcja umożliwia szybką zmianę stawki VAT w słownikach wyrobów/towarów/etc...."_s, vat));
    auto* vr = new QHBoxLayout;
    zStawki_ = new QLineEdit(vat);
    zStawki_->setObjectName(u"z_stawki"_s);
    // Only two characters are accepted per rate. The text goes to ZmienStawkeVat as typed, with no
    // check here.
    zStawki_->setMaxLength(2);
    zStawki_->setMaximumWidth(60);
    naStawke_ = new QLineEdit(vat);
    naStawke_->setObjectName(u"na_stawke"_s);
    naStawke_->setMaxLength(2);
    naStawke_->setMaximumWidth(60);
    auto* wykonaj = new QPushButton(u"Wykonaj"_s, vat);
    wykonaj->setAutoDefault(false);
    // The object name is the group's title, so przycisk finds this button the same way as the
    // panel buttons.
    wykonaj->setObjectName(u"Aktualizacja stawek VAT"_s);
    vr->addWidget(new QLabel(u"Zmień stawkę z:"_s, vat));
    vr->addWidget(zStawki_);
    vr->addWidget(new QLabel(u"na stawkę:"_s, vat));
    vr->addWidget(naStawke_);
    vr->addStretch();
    vr->addWidget(wykonaj);
    vl->addLayout(vr);
    list->addWidget(vat);
    connect(wykonaj, &QPushButton::clicked, this, [this] {
        if (!ui::question(this, kCzyWykonacVat, kZmianaStawekTitle)) return;
        bool ok = false;
        {
            // The busy scope closes before the success message, so the caption is back and the
            // window enabled when it shows.
            BusyCaption busy(this, kOperacjaWToku);
            ok = ui::guarded(this, [this] { ZmienStawkeVat(zStawki_->text(), naStawke_->text()); });
        }
        if (ok) ui::info(this, kWykonanoPoprawnie);
    });

    // The consistency check of the company database, its findings listed here.
    auto* check = new QGroupBox(u"Sprawdzenie spójności danych"_s, panels_);
    auto* cl = new QVBoxLayout(check);
    auto* cr = new QHBoxLayout;
    // The label text is written with Windows line ends and turned into plain newlines for QLabel.
    cr->addWidget(new QLabel(u"Funkcja sprawdza zgodność stanów, historii, dokumentów, liczników i rozliczeń\r\n"
                             "w bazie danych firmy i wypisuje znalezione niezgodności."_s.replace(u"\r\n"_s, u"\n"_s),
                             check),
                  1);
    auto* sprawdz = new QPushButton(kUruchom, check);
    sprawdz->setAutoDefault(false);
    sprawdz->setObjectName(u"Sprawdzenie spójności danych"_s);
    cr->addWidget(sprawdz);
    cl->addLayout(cr);
    wynik_ = new QPlainTextEdit(check);
    wynik_->setObjectName(u"wynik"_s);
    wynik_->setReadOnly(true);
    wynik_->setMinimumHeight(90);
    cl->addWidget(wynik_);
    list->addWidget(check);
    connect(sprawdz, &QPushButton::clicked, this, [this] { runCheck(); });
    list->addStretch();

    auto* uwaga = boldLabel(u"UWAGA !!! - PRZED UŻYCIEM JEDNEJ Z POWYŻSZYCH FUNKCJI - NIEZBĘDNE JEST ZAKOŃCZENIE PRACY\n"
                            "NA POZOSTAŁYCH STANOWISKACH !!!"_s,
                            this);
    uwaga->setStyleSheet(u"color: #b00000;"_s);
    body()->addWidget(uwaga);
    keyBar()->addStretch();
    // Esc and the default button both close the window. None of the function buttons is
    // auto-default, so Enter never starts a repair.
    QPushButton* back = addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    back->setDefault(true);
    // The window opens with the cursor on it too: Enter on a focused button presses that button.
    back->setFocus();
    resize(860, 660);
}

void TForma114::addPanel(const Function& f) {
    auto* box = new QGroupBox(f.title, panels_);
    auto* row = new QHBoxLayout(box);
    // Descriptions carry "\r\n" breaks; they become "\n" so the label breaks lines once each.
    auto* text = new QLabel(QString(f.description).replace(u"\r\n"_s, u"\n"_s), box);
    row->addWidget(text, 1);
    auto* button = new QPushButton(f.button, box);
    // przycisk(title) looks the button up by this name. With two equal titles, findChild would
    // return only one of them.
    button->setObjectName(f.title);
    // Enter runs none of them: the window's default button is "Esc - Powrót".
    button->setAutoDefault(false);
    row->addWidget(button);
    // The cast relies on panels_ having been given a QVBoxLayout in the constructor before any
    // panel is added.
    static_cast<QVBoxLayout*>(panels_->layout())->addWidget(box);
    // f is captured by value, so the handler keeps its own copy of the title, messages and run.
    connect(button, &QPushButton::clicked, this, [this, f] { runFunction(f); });
}

// findChild searches all descendants by object name and gives nullptr when no button has that
// name. This includes the VAT and consistency buttons.
QPushButton* TForma114::przycisk(const QString& title) const { return findChild<QPushButton*>(title); }

// Asks first, then runs the function under the busy caption. Depending on scriptError, a DbError
// is either kept for the script-error message or handled by ui::guarded. Messages appear only
// after the caption is restored.
void TForma114::runFunction(const Function& f) {
    if (!ui::question(this, kCzyUruchomic, kCzyUruchomicTitle)) return;
    QString scriptError;
    bool ok = false;
    {
        BusyCaption busy(this, kOperacjaWToku);
        const RowProgress rows = [this, &f](int row, int count) {
            if (!f.rows) return;
            // Updates on row 1 and every 50 rows after it, and on the last row. With count 120 the
            // caption shows 1, 51, 101 and 120.
            if (row % 50 != 1 && row != count) return;
            setWindowTitle(kOperacjaWToku + u"....Przetworzono: "_s + QString::number(row) + u" / "_s +
                           QString::number(count));
            // Repaints the caption without handling clicks or keys in the middle of the work.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        if (f.scriptError) {
            // Only store::DbError is caught here. Any other exception leaves runFunction, with
            // BusyCaption still restoring the window.
            try {
                f.run(rows);
                ok = true;
            } catch (const store::DbError& e) {
                scriptError = e.message();
            }
        } else {
            ok = ui::guarded(this, [&] { f.run(rows); });
        }
    }
    // Shown after the busy scope, so the window is enabled again.
    if (!scriptError.isEmpty()) ui::error(this, kBladSkryptu + scriptError);
    if (ok && !f.done.isEmpty()) ui::info(this, f.done);
}

// Runs checkConsistency under the busy caption. If it fails, ui::guarded reports it and the result
// box keeps its previous text.
void TForma114::runCheck() {
    store::CheckReport report;
    {
        BusyCaption busy(this, kOperacjaWToku);
        if (!ui::guarded(this, [&] { report = checkConsistency(); })) return;
    }
    // Example: three findings give "Znalezione niezgodności: 3" followed by the three lines, one
    // per line.
    wynik_->setPlainText(report.clean() ? u"Nie znaleziono niezgodności - dane są spójne !!!"_s
                                        : u"Znalezione niezgodności: %1\n"_s.arg(report.violations.size()) +
                                              report.violations.join(QLatin1Char('\n')));
    // A clean result needs only the line above; no preview opens.
    if (report.clean()) return;
    // The whole list in a window of its own that can be enlarged, printed and saved.
    auto* doc = new QTextDocument;
    doc->setHtml(checkReportHtml(report));
    ui::openModal(new ui::ReportPreview(this, u"Niezgodności danych"_s, doc, QPageLayout::Landscape));
}
