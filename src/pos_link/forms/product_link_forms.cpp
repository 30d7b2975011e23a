// TfTowaryNovix, TfTowaryNovixII and TfKontrahentNovix: a product's and a point's link to the
// point-of-sale system.
#include "pos_link/forms/product_link_forms.h"

#include "pos_link/forms/group_forms.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace pos_link;

// ---- TfTowaryNovix ---------------------------------------------------------------------------------

TfTowaryNovix::TfTowaryNovix(QWidget* parent, const QString& indeks)
    : ui::Form(parent, u"Powiązanie pozycji z systemem kasowym Novix"_s) {
    setObjectName(u"TfTowaryNovix"_s);
    // The link is loaded by index, but the VAT box starts from the product record's vatSL code
    // through vatLetterOfCode, not from link_.vatDR.
    link_ = loadProductLink(indeks);
    const QString gr_pod = productRecord(indeks).vatSL;

    auto* form = new QFormLayout;
    grupa_ = new QLineEdit(link_.grupaT, this);
    grupa_->setObjectName(u"grupaT"_s);
    // Read-only: the group changes only through setGroup, which sets the id and the name together.
    grupa_->setReadOnly(true);
    auto* lista = new QPushButton(u"Lista"_s, this);
    lista->setObjectName(u"lista_grup"_s);
    // Without this, Enter pressed in a field of the dialog could click the button.
    lista->setAutoDefault(false);
    connect(lista, &QPushButton::clicked, this, [this] { chooseGroup(); });
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(grupa_, 1);
    groupRow->addWidget(lista);
    form->addRow(u"Grupa towarowa:"_s, groupRow);

    vat_ = new QComboBox(this);
    vat_->setObjectName(u"vatDR"_s);
    // Seven entries, labelled by vatLetter; store() saves the chosen position as vatDR.
    for (int i = 0; i < 7; ++i) vat_->addItem(u"Stawka VAT: "_s + vatLetter(i));
    vat_->setCurrentIndex(vatLetterOfCode(gr_pod));
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(vat_);
    vatRow->addWidget(new QLabel(u"(dotyczy drukarki fiskalnej)"_s, this));
    vatRow->addStretch();
    form->addRow(u"Stawka VAT:"_s, vatRow);

    ean_ = new QLineEdit(link_.ean, this);
    ean_->setObjectName(u"ean"_s);
    // The PLU/EAN code is limited to 20 characters.
    ean_->setMaxLength(20);
    form->addRow(u"Kod PLU/Ean:"_s, ean_);
    body()->addLayout(form);

    auto* box = new QGroupBox(u" Powiązanie z punktem sprzedaży: "_s, this);
    auto* bl = new QVBoxLayout(box);
    all_ = new QRadioButton(u"Powiąż ze wszystkimi punktami sprzedaży"_s, box);
    one_ = new QRadioButton(u"Powiąż tylko z:"_s, box);
    all_->setChecked(true);
    pointList_ = new QPushButton(u"Lista"_s, box);
    pointList_->setObjectName(u"lista_punktow"_s);
    pointList_->setAutoDefault(false);
    // The point list button starts disabled, because "all points" is the starting choice.
    pointList_->setEnabled(false);
    pointName_ = new QLineEdit(box);
    pointName_->setReadOnly(true);
    auto* oneRow = new QHBoxLayout;
    oneRow->addWidget(one_);
    oneRow->addWidget(pointName_, 1);
    oneRow->addWidget(pointList_);
    bl->addWidget(all_);
    bl->addLayout(oneRow);
    body()->addWidget(box);
    // toggled passes the checked state straight to setEnabled, so the list button is usable only
    // while "Powiąż tylko z:" is chosen.
    connect(one_, &QRadioButton::toggled, pointList_, &QWidget::setEnabled);
    connect(pointList_, &QPushButton::clicked, this, [this] { choosePoint(); });

    // Powiąż saves first and opens the sending window only after a successful save; Zapisz closes
    // the form only when store() succeeds.
    addBarButton(u"Powiąż"_s, u"powiaz"_s, [this] { bind(); });
    addBarButton(u"Zapisz"_s, u"zapisz"_s, [this] {
        if (store()) accept();
    });
    addBarButton(u"Anuluj"_s, u"anuluj"_s, [this] { reject(); });
    resize(640, 300);
}

// Updates the link's group id and name together with the shown name, and is called back by the
// group list.
void TfTowaryNovix::setGroup(const PosGroup& g) {
    link_.idGrupy = g.id;
    link_.grupaT = g.nazwa;
    grupa_->setText(g.nazwa);
}

void TfTowaryNovix::chooseGroup() {
    // The group window calls back with the chosen group.
    ui::openModal(new TfGrupyNovix(this, [this](const PosGroup& g) { setGroup(g); }));
}

// Opens the contractor list in point-of-sale mode limited to own contractors. The chosen record's
// numer becomes point_ and its trimmed nazwa1 is shown.
void TfTowaryNovix::choosePoint() {
    ui::FormRequest r;
    r.caller = this;
    r.mode = catalog::contractor_mode::kPosLink;
    r.args.insert(u"which"_s, catalog::kContractorsOwn);
    r.onChosen = [this](const QSqlRecord& rec) {
        point_ = rec.value(u"numer"_s).toLongLong();
        pointName_->setText(rec.value(u"nazwa1"_s).toString().trimmed());
        return true;
    };
    ui::openLent(ui::lent::kContractors, r);
}

// Works on a copy; link_ is replaced only after saveProductLink returns, so a save that throws
// leaves link_ unchanged. The result of ui::guarded is passed back to the callers.
bool TfTowaryNovix::store() {
    ProductLink l = link_;
    l.vatDR = vat_->currentIndex();
    l.ean = ean_->text();
    return ui::guarded(this, [&] {
        saveProductLink(l);
        link_ = l;
    });
}

void TfTowaryNovix::bind() {
    // point_ stays 0 until a point is chosen, so "one point" with no choice is stopped here.
    if (one_->isChecked() && point_ == 0) {
        ui::warning(this, u"Wybierz punkt sprzedaży z listy !"_s);
        return;
    }
    if (!store()) return;
    ui::guarded(this, [&] {
        // 0 is passed when all points are wanted. The product record is read again after the save
        // so it matches what was stored.
        const std::vector<PosPoint> points = ownPoints(one_->isChecked() ? point_ : 0);
        ui::openModal(new TfTowaryNovixII(this, productRecord(link_.indeks), points));
    });
}

// ---- TfTowaryNovixII -------------------------------------------------------------------------------

TfTowaryNovixII::TfTowaryNovixII(QWidget* parent, const PosProductRecord& product, std::vector<PosPoint> points)
    : ui::Form(parent, u"Powiązanie pozycji z systemem kasowym Novix"_s), product_(product), points_(std::move(points)) {
    setObjectName(u"TfTowaryNovixII"_s);
    auto* pointsBox = new QGroupBox(u" Lista punktów sprzedaży: "_s, this);
    auto* pl = new QVBoxLayout(pointsBox);
    list_ = new QListWidget(pointsBox);
    // One ticked item per point, in the order of points_; start() relies on a row's position
    // matching its point.
    for (const PosPoint& p : points_) {
        auto* item = new QListWidgetItem(p.nazwa, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    pl->addWidget(list_);
    auto* logBox = new QGroupBox(u" Okno komunikatów: "_s, this);
    auto* ll = new QVBoxLayout(logBox);
    log_ = new QPlainTextEdit(logBox);
    log_->setReadOnly(true);
    ll->addWidget(log_);
    auto* row = new QHBoxLayout;
    row->addWidget(pointsBox, 1);
    row->addWidget(logBox, 2);
    body()->addLayout(row);
    addBarButton(u"Start"_s, u"start"_s, [this] { start(); });
    addBarButton(u"Anuluj"_s, u"anuluj"_s, [this] { reject(); });
    resize(900, 460);
}

void TfTowaryNovixII::start() {
    // The tick states are copied back to points_ by position before sending.
    for (int i = 0; i < list_->count(); ++i) points_[size_t(i)].zaznaczony = list_->item(i)->checkState() == Qt::Checked;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each log line is shown at once. processEvents repaints the window without handling user
    // input while sendProduct runs.
    sendProduct(product_, points_, [this](const QString& line) {
        log_->appendPlainText(line);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
}

// ---- TfKontrahentNovix -----------------------------------------------------------------------------

TfKontrahentNovix::TfKontrahentNovix(QWidget* parent, const catalog::PosConnection& c,
                                     std::function<void(const catalog::PosConnection&)> onSaved)
    : ui::Form(parent, u"Powiązanie z systemem kasowym Novix"_s), onSaved_(std::move(onSaved)) {
    setObjectName(u"TfKontrahentNovix"_s);
    // Builds a line edit with a trimmed starting value, an object name and a maximum length.
    const auto field = [this](const QString& name, const QString& value, int width) {
        auto* e = new QLineEdit(value.trimmed(), this);
        e->setObjectName(name);
        e->setMaxLength(width);
        return e;
    };
    auto* type = new QGroupBox(u" Typ połączenia: "_s, this);
    auto* tf = new QFormLayout(type);
    odbc_ = new QRadioButton(u"ODBC"_s, type);
    direct_ = new QRadioButton(u"Bezpośrednie z bazą danych"_s, type);
    dsn_ = field(u"nazwaODBC"_s, c.nazwaODBC, 60);
    serwer_ = field(u"iSQLserw"_s, c.iSQLserw, 60);
    baza_ = field(u"iSQLbaza"_s, c.iSQLbaza, 60);
    tf->addRow(odbc_);
    tf->addRow(u"Nazwa ODBC:"_s, dsn_);
    tf->addRow(direct_);
    tf->addRow(u"Serwer bazy:"_s, serwer_);
    tf->addRow(u"Baza danych:"_s, baza_);
    auto* auth = new QGroupBox(u" Uwierzytelnianie: "_s, this);
    auto* af = new QFormLayout(auth);
    nt_ = new QRadioButton(u"Uwierzytelnianie Windows NT"_s, auth);
    server_ = new QRadioButton(u"Uwierzytelnianie serwera MSSQL:"_s, auth);
    user_ = field(u"iSQLuser"_s, c.iSQLuser, 60);
    // The password is neither trimmed here nor in settings(), so leading and trailing blanks are
    // kept.
    pass_ = new QLineEdit(c.iSQLpass, this);
    pass_->setObjectName(u"iSQLpass"_s);
    pass_->setEchoMode(QLineEdit::Password);
    af->addRow(nt_);
    af->addRow(server_);
    af->addRow(u"Nazwa użytkownika:"_s, user_);
    af->addRow(u"Hasło użytkownika:"_s, pass_);
    (c.iODBC == 1 ? direct_ : odbc_)->setChecked(true);
    (c.iUwierzyt == 1 ? server_ : nt_)->setChecked(true);
    body()->addWidget(type);
    body()->addWidget(auth);
    // Any change of choice sets the fields again. The call after the connects sets them for the
    // starting choices, which were checked before any connection existed.
    for (QRadioButton* r : {odbc_, direct_, nt_, server_}) connect(r, &QRadioButton::toggled, this, [this] { enableFields(); });
    enableFields();
    // The callback is optional; the form closes either way.
    addBarButton(u"Zapisz"_s, u"zapisz"_s, [this] {
        if (onSaved_) onSaved_(settings());
        accept();
    });
    addBarButton(u"Anuluj"_s, u"anuluj"_s, [this] { reject(); });
    resize(520, 380);
}

// Each field is enabled only under its own choice. Disabled fields keep their text, and settings()
// still returns it.
void TfKontrahentNovix::enableFields() {
    dsn_->setEnabled(odbc_->isChecked());
    serwer_->setEnabled(direct_->isChecked());
    baza_->setEnabled(direct_->isChecked());
    user_->setEnabled(server_->isChecked());
    pass_->setEnabled(server_->isChecked());
}

// Maps back as the constructor reads: direct connection gives iODBC 1 and server authentication
// gives iUwierzyt 1; anything else gives 0.
catalog::PosConnection TfKontrahentNovix::settings() const {
    return {dsn_->text().trimmed(), direct_->isChecked() ? 1 : 0, server_->isChecked() ? 1 : 0, serwer_->text().trimmed(),
            baza_->text().trimmed(), user_->text().trimmed(), pass_->text()};
}
