// TForm50, "Edycja pozycji": one contractor's own code and name of a product.
#include "catalog/forms/contractor_product_code_editor.h"

#include "catalog/forms/product_list.h"
#include "catalog/products.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A framed label at least `chars` wide characters across, used for the read-only original code and
// name.
QLabel* shown(QWidget* parent, const char* name, int chars) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('N')) * chars);
    return l;
}

}  // namespace

TForm50::TForm50(QWidget* parent, qint64 contractor, const QString& indeks)
    : ui::EditorForm(parent, u"Edycja pozycji"_s), contractor_(contractor) {
    setObjectName(u"TForm50"_s);
    auto* form = new QFormLayout;
    tkod_ = shown(this, "kod_oryginalny", 10);
    nazwa_ = shown(this, "nazwa_oryginalna", 40);
    nTkod_ = new QLineEdit(this);
    nTkod_->setObjectName(u"n_tkod"_s);
    // The two edits cap input at 8 and 50 characters, so save never receives longer text.
    nTkod_->setMaxLength(8);
    nTkod_->setMaximumWidth(nTkod_->fontMetrics().horizontalAdvance(QLatin1Char('N')) * 10 + 12);
    nTnazwa_ = new QLineEdit(this);
    nTnazwa_->setObjectName(u"n_tnazwa"_s);
    nTnazwa_->setMaxLength(50);
    nTnazwa_->setMinimumWidth(nTnazwa_->fontMetrics().horizontalAdvance(QLatin1Char('N')) * 40);
    form->addRow(u"Kod oryginalny:"_s, tkod_);
    form->addRow(u"Nazwa oryginalna:"_s, nazwa_);
    form->addRow(u"Nowy kod:"_s, nTkod_);
    form->addRow(u"Nowa nazwa:"_s, nTnazwa_);
    body()->addLayout(form);
    nTkod_->setFocus();
    // For an existing row the fields are filled right away, and no chooser is opened.
    if (!indeks.isEmpty()) {
        setProduct(indeks);
        return;
    }
    // A new row: the product is chosen at once, over the editor once it is shown.
    QTimer::singleShot(0, this, [this] {
        const bool opened = ui::guarded(this, [this] {
            // The chooser lists products of type 'G' for this contractor in mode 9. Choosing one
            // fills the editor through setProduct.
            ui::ListForm* chooser = ui::openChooser(new TForm5(this, QLatin1Char('G'), contractor_), 9, [this](const QSqlRecord& r) {
                setProduct(r.value(u"indeks"_s).toString());
                return true;
            });
            chooser_ = chooser;
            // Closing the chooser without a choice also closes the editor, so no row is saved
            // without a product.
            connect(chooser, &QDialog::rejected, this, [this] { reject(); });
        });
        // If opening the chooser fails inside ui::guarded, the editor is rejected as well.
        if (!opened) reject();
    });
}

// A product that cannot be read leaves the original code and name empty. The contractor's code is
// still looked up and overwrites whatever the two edits held.
void TForm50::setProduct(const QString& indeks) {
    indeks_ = indeks;
    const std::optional<catalog::Product> p = catalog::readProduct(indeks);
    tkod_->setText(p ? p->text(u"tkod"_s) : QString());
    nazwa_->setText(p ? p->text(u"nazwa"_s) : QString());
    const catalog::ContractorCode c = catalog::contractorCode(contractor_, indeks);
    nTkod_->setText(c.kod);
    nTnazwa_->setText(c.nazwa);
    nTkod_->setFocus();
}

// On a refusal the message is shown and false is returned; the editor reports a save only when
// saveProductCode does not throw.
bool TForm50::save() {
    try {
        catalog::saveProductCode({contractor_, indeks_, nTkod_->text(), nTnazwa_->text()});
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        return false;
    }
    return true;
}
