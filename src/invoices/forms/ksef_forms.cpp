// The seller's data of the e-invoices, the KSeF number of a document and the register's e-invoice
// menu.
#include "invoices/forms/ksef_forms.h"

#include "invoices/ksef_seller.h"
#include "invoices/ksef_store.h"
#include "store/errors.h"
#include "ui/lent_forms.h"
#include "ui/messages.h"
#include "ui/period_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

// Each document is tried on its own. A store::DbError adds its message to the refused list and the
// loop goes on; any other exception leaves the loop. For example, three documents with one refused
// give "Zapisano plików XML: 2", then the two paths, then a blank line, "Nie zapisano:" and the
// one message.
QString saveChosenXml(const std::vector<DocumentKey>& docs, const QString& folder) {
    QStringList written, refused;
    for (const DocumentKey& d : docs) {
        try {
            // The path returned by saveXmlFile is shown with the platform's separators.
            written << QDir::toNativeSeparators(saveXmlFile(d.numer, d.korekta, folder));
        } catch (const store::DbError& e) {
            refused << e.message();
        }
    }
    QString text = u"Zapisano plików XML: %1"_s.arg(written.size());
    if (!written.isEmpty()) text += u"\n"_s + written.join(u"\n"_s);
    if (!refused.isEmpty()) text += u"\n\nNie zapisano:\n"_s + refused.join(u"\n"_s);
    return text;
}

// exportPeriodZip gives one result per document of the period, and a result counts as saved when
// its problem text is empty. For example, 5 results with 2 problems give "dokumentów w okresie 5,
// zapisanych 3", then two refused lines.
QString savePeriodZip(const QDate& from, const QDate& to, const QString& zipPath) {
    const std::vector<ExportResult> results = exportPeriodZip(from, to, zipPath);
    QStringList refused;
    int ok = 0;
    for (const ExportResult& r : results) {
        if (r.problem.isEmpty())
            ++ok;
        else
            refused << (r.doc.korekta == u"KOR"_s ? u"Korekta "_s : u"Faktura "_s) + r.doc.nrStr + u": "_s + r.problem;
    }
    QString text = u"Archiwum %1: dokumentów w okresie %2, zapisanych %3."_s.arg(QDir::toNativeSeparators(zipPath))
                       .arg(results.size())
                       .arg(ok);
    if (!refused.isEmpty()) text += u"\n\nNie zapisano:\n"_s + refused.join(u"\n"_s);
    return text;
}

// Builds the button and its menu, adds the button to the row and returns it. Which lent actions
// appear is decided once, here, from ui::isLent at build time.
QPushButton* addEInvoiceMenu(QWidget* form, QHBoxLayout* row, std::function<std::vector<DocumentKey>()> chosen,
                             std::function<void()> refresh) {
    auto* button = new QPushButton(u"E-faktura (KSeF)"_s, form);
    button->setObjectName(u"ksef"_s);
    // Keeps the button from becoming the form's default button when it has focus, so Enter does
    // not press it.
    button->setAutoDefault(false);
    auto* menu = new QMenu(button);
    // Every action runs through ui::guarded with the form. Because the form is the connection's
    // context, the connection ends when the form is destroyed. The Latin-1 name becomes the
    // action's object name.
    auto act = [form, menu](const QString& caption, const char* name, std::function<void()> action) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, form, [form, action] { ui::guarded(form, action); });
    };
    act(u"Zapisz XML wybranych dokumentów..."_s, "ksef_xml", [form, chosen, refresh] {
        const std::vector<DocumentKey> docs = chosen();
        // With nothing chosen, no dialog is shown.
        if (docs.empty()) return;
        const QString folder = QFileDialog::getExistingDirectory(
            form, u"Folder na pliki XML e-faktur"_s, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // A cancelled folder dialog returns an empty string, so nothing is written.
        if (folder.isEmpty()) return;
        const QString summary = saveChosenXml(docs, folder);
        // The register is read again before the summary is shown.
        refresh();
        ui::info(form, summary);
    });
    act(u"Zapisz XML dokumentów z okresu do archiwum ZIP..."_s, "ksef_zip", [form, refresh] {
        // The proposed period runs from day 1 of the current month to today.
        QDate od(QDate::currentDate().year(), QDate::currentDate().month(), 1), doDnia = QDate::currentDate();
        // The action goes on only when the period dialog returns 1.
        if (TfOkres::wybierz(form, od, doDnia) != 1) return;
        // The refusal is thrown before any file dialog opens, so no archive is started for a
        // reversed period.
        if (doDnia < od) throw store::Refusal(u"Data końcowa okresu jest wcześniejsza niż początkowa !"_s);
        // The proposed file sits in the documents folder and is named from both dates in ISO form,
        // as "e-faktury_<from>_<to>.zip".
        const QString zip = QFileDialog::getSaveFileName(
            form, u"Archiwum ZIP e-faktur"_s,
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(u"e-faktury_%1_%2.zip"_s.arg(od.toString(Qt::ISODate), doDnia.toString(Qt::ISODate))),
            u"Archiwum ZIP (*.zip)"_s);
        if (zip.isEmpty()) return;
        const QString summary = savePeriodZip(od, doDnia, zip);
        refresh();
        ui::info(form, summary);
    });
    menu->addSeparator();
    // The sending windows belong to the sending of e-invoices, which lends them; they get the
    // chosen documents.
    const auto lentForChosen = [form, chosen, refresh](const char* key) {
        // Every chosen document is passed under "documents" as a map of numer, korekta and nr_str.
        // refresh runs once openLent returns.
        QVariantList docs;
        for (const DocumentKey& d : chosen())
            docs << QVariantMap{{u"numer"_s, d.numer}, {u"korekta"_s, d.korekta}, {u"nr_str"_s, d.nrStr}};
        ui::FormRequest r;
        r.caller = form;
        r.args = {{u"documents"_s, docs}};
        ui::openLent(QString::fromLatin1(key), r);
        refresh();
    };
    // Each sending action is added only when its key is lent.
    if (ui::isLent(QString::fromLatin1(ui::lent::kKsefSend)))
        act(u"Wyślij do KSeF..."_s, "ksef_wyslij", [lentForChosen] { lentForChosen(ui::lent::kKsefSend); });
    if (ui::isLent(QString::fromLatin1(ui::lent::kKsefOffline)))
        act(u"Wystaw w trybie offline (offline24)"_s, "ksef_offline", [lentForChosen] { lentForChosen(ui::lent::kKsefOffline); });
    if (ui::isLent(QString::fromLatin1(ui::lent::kKsefTechnicalCorrection)))
        act(u"Wyślij korektę techniczną faktury offline"_s, "ksef_korekta_techniczna",
            [lentForChosen] { lentForChosen(ui::lent::kKsefTechnicalCorrection); });
    // These actions need exactly one chosen document; with none or several they do nothing. They
    // do not read the register again.
    const auto lentForDocument = [form, chosen](const char* key) {
        const std::vector<DocumentKey> docs = chosen();
        if (docs.size() != 1) return;
        ui::FormRequest r;
        r.caller = form;
        r.args = {{u"numer"_s, docs[0].numer}, {u"korekta"_s, docs[0].korekta}, {u"nr_str"_s, docs[0].nrStr}};
        ui::openLent(QString::fromLatin1(key), r);
    };
    if (ui::isLent(QString::fromLatin1(ui::lent::kKsefReceipt)))
        act(u"Pobierz UPO..."_s, "ksef_upo", [lentForDocument] { lentForDocument(ui::lent::kKsefReceipt); });
    if (ui::isLent(QString::fromLatin1(ui::lent::kKsefHistory)))
        act(u"Pokaż historię wysyłki"_s, "ksef_historia", [lentForDocument] { lentForDocument(ui::lent::kKsefHistory); });
    act(u"Oznacz jako wystawioną w KSeF"_s, "ksef_wystawiona", [form, chosen, refresh] {
        const std::vector<DocumentKey> docs = chosen();
        // Needs exactly one document. It is marked only after the user confirms, and the register
        // is then read again.
        if (docs.size() != 1) return;
        if (!ui::question(form, u"Dokument wystawiony w KSeF nie może być już zmieniony ani usunięty - zmienia go tylko "
                                "faktura korygująca.\nOznaczyć dokument jako wystawiony ?"_s))
            return;
        markIssued(docs.front().numer, docs.front().korekta);
        refresh();
    });
    act(u"Wpisz numer KSeF..."_s, "ksef_numer", [form, chosen, refresh] {
        const std::vector<DocumentKey> docs = chosen();
        if (docs.size() != 1) return;
        // The empty nrStr means the number form shows no "Dokument:" row. The register is read
        // again only if that form is accepted.
        auto* f = new TfNumerKsef(form, docs.front().numer, docs.front().korekta, {});
        QObject::connect(f, &QDialog::accepted, form, [refresh] { refresh(); });
        ui::openModal(f);
    });
    menu->addSeparator();
    // The seller's data form is opened modal and nothing is refreshed afterwards.
    act(u"Dane sprzedawcy do e-faktur..."_s, "ksef_sprzedawca", [form] { ui::openModal(new TfDaneKsef(form)); });
    button->setMenu(menu);
    row->addWidget(button);
    return button;
}

}  // namespace invoices::ksef

// ---- TfDaneKsef -----------------------------------------------------------------------------

TfDaneKsef::TfDaneKsef(QWidget* parent) : ui::Form(parent, u"Dane sprzedawcy do e-faktur"_s) {
    setObjectName(u"TfDaneKsef"_s);
    const invoices::ksef::Seller s = invoices::ksef::readSeller();
    auto* f = new QFormLayout;
    // maxLength caps how many characters can be typed. The minimum width is the font's average
    // character width times chars. The field is stored in fields_ under its name, which save()
    // uses to read it back.
    const auto add = [&](const char* name, const QString& caption, const QString& value, int maxLength, int chars) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars);
        fields_.insert(QString::fromLatin1(name), e);
        f->addRow(caption, e);
    };
    add("nip", u"NIP:"_s, s.nip, 20, 16);
    add("nazwa", u"Pełna nazwa:"_s, s.nazwa, 240, 60);
    add("kraj", u"Kod kraju:"_s, s.kraj, 2, 4);
    add("adres1", u"Adres (ulica i numer):"_s, s.adres1, 240, 60);
    add("adres2", u"Adres (kod i miejscowość):"_s, s.adres2, 240, 60);
    add("email", u"E-mail:"_s, s.email, 120, 40);
    add("telefon", u"Telefon:"_s, s.telefon, 16, 18);
    add("konto", u"Rachunek bankowy:"_s, s.konto, 40, 36);
    add("bank", u"Nazwa banku:"_s, s.bank, 60, 40);
    add("zwolnienie", u"Podstawa zwolnienia z VAT (sprzedaż ZW):"_s, s.zwolnienie, 240, 60);
    // The system's address comes from systemAddress, not from the Seller record, and save() hands
    // it on separately.
    add("adres", u"Adres systemu KSeF (kod QR):"_s, invoices::ksef::systemAddress(), 200, 60);
    body()->addLayout(f);
    auto* note = new QLabel(u"Adres testowy: %1"_s.arg(QString::fromLatin1(invoices::ksef::kTestAddress)), this);
    // A disabled label shows the test address only for reference.
    note->setEnabled(false);
    body()->addWidget(note);
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] { save(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    fields_.value(u"nip"_s)->setFocus();
}

// Every field is copied into a Seller. If saveSellerSettings throws, accept is not reached and the
// form stays open.
void TfDaneKsef::save() {
    invoices::ksef::Seller s;
    s.nip = fields_.value(u"nip"_s)->text();
    s.nazwa = fields_.value(u"nazwa"_s)->text();
    s.kraj = fields_.value(u"kraj"_s)->text();
    s.adres1 = fields_.value(u"adres1"_s)->text();
    s.adres2 = fields_.value(u"adres2"_s)->text();
    s.email = fields_.value(u"email"_s)->text();
    s.telefon = fields_.value(u"telefon"_s)->text();
    s.konto = fields_.value(u"konto"_s)->text();
    s.bank = fields_.value(u"bank"_s)->text();
    s.zwolnienie = fields_.value(u"zwolnienie"_s)->text();
    invoices::ksef::saveSellerSettings(s, fields_.value(u"adres"_s)->text());
    accept();
}

// ---- TfNumerKsef ----------------------------------------------------------------------------

TfNumerKsef::TfNumerKsef(QWidget* parent, qint64 numer, const QString& korekta, const QString& nrStr)
    : ui::Form(parent, u"Numer KSeF dokumentu"_s), numer_(numer), korekta_(korekta) {
    setObjectName(u"TfNumerKsef"_s);
    auto* f = new QFormLayout;
    // The document caption row appears only when nrStr is not empty.
    if (!nrStr.isEmpty()) f->addRow(u"Dokument:"_s, new QLabel(nrStr, this));
    number_ = new QLineEdit(this);
    number_->setObjectName(u"nr_ksef"_s);
    number_->setMaxLength(40);
    number_->setMinimumWidth(number_->fontMetrics().averageCharWidth() * 40);
    number_->setPlaceholderText(u"NNNNNNNNNN-RRRRMMDD-XXXXXXXXXXXX-KK"_s);
    f->addRow(u"Numer KSeF:"_s, number_);
    // An already stored e-invoice fills in its KSeF number; otherwise the field starts empty.
    if (const std::optional<invoices::ksef::EInvoice> e = invoices::ksef::storedEInvoice(numer, korekta))
        number_->setText(e->ksefNumber);
    body()->addLayout(f);
    // The number is stored for the numer and korekta given at construction, and the form is
    // accepted only if setKsefNumber returns without throwing.
    addKeyButton(u"F6 - Zapisz"_s, QKeySequence(Qt::Key_F6), [this] {
        invoices::ksef::setKsefNumber(numer_, korekta_, number_->text());
        accept();
    });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    number_->setFocus();
}
