// TForma87, "Dodaj / Edytuj rodzaj ciasta:": a dough's name and mixing parameters.
#include "recipes/forms/dough_editor.h"

#include "recipes/forms/widgets.h"
#include "recipes/recipes.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Maps a column name to the Dough field it edits and gives null for any other name; save() looks
// fields up by each edit's object name, so the numeric edits must carry their column names.
double* member(recipes::Dough& d, const QString& c) {
    if (c == QLatin1String("tem_woda")) return &d.tem_woda;
    if (c == QLatin1String("tem_ciasto")) return &d.tem_ciasto;
    if (c == QLatin1String("czas_mies1")) return &d.czas_mies1;
    if (c == QLatin1String("czas_mies2")) return &d.czas_mies2;
    return nullptr;
}

}  // namespace

TForma87::TForma87(QWidget* parent, const recipes::Dough& dough)
    : ui::EditorForm(parent, u"Dodaj / Edytuj rodzaj ciasta:"_s), d_(dough) {
    setObjectName(u"TForma87"_s);
    auto* form = new QFormLayout;
    id_ = recipes::forms::valueLabel(this, "id", 80);
    id_->setText(QString::number(d_.id));
    nazwa_ = recipes::forms::columnTextEdit(this, "ciasta", "nazwa");
    // Wide enough for 26 capital W's, the widest letter, at the current font.
    nazwa_->setMinimumWidth(nazwa_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 26);
    nazwa_->setText(d_.nazwa);
    ui::upperCase(nazwa_);  // dough names are kept in capitals
    form->addRow(u"Numer receptury:"_s, id_);
    form->addRow(u"Nazwa receptury ciasta (nazwa ciasta):"_s, nazwa_);
    const std::pair<const char*, const char*> fields[] = {{"tem_woda", "Temperatura wody:"},
                                                          {"tem_ciasto", "Temperatura ciasta:"},
                                                          {"czas_mies1", "Czas miesiania (wolno):"},
                                                          {"czas_mies2", "Czas miesiania (szybko):"}};
    // The four numeric fields show the dough's values with the decimals their column defines, and
    // are kept in numbers_ for field() and save().
    for (const auto& [column, caption] : fields) {
        QLineEdit* e = recipes::forms::columnNumberEdit(this, "ciasta", column);
        recipes::forms::showNumber(e, *member(d_, QString::fromLatin1(column)), recipes::forms::columnDecimals("ciasta", column));
        form->addRow(QString::fromUtf8(caption), e);
        numbers_ << e;
    }
    body()->addLayout(form);

    // The popup offers the same two actions as the key bar.
    popup_ = new QMenu(this);
    // The popup clicks the key bar's buttons, so both paths run the same handlers.
    popup_->addAction(u"Zapisz"_s, this, [this] { saveButton()->click(); });
    popup_->addAction(u"Anuluj"_s, this, [this] { cancelButton()->click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { popup_->popup(mapToGlobal(pos)); });
    nazwa_->setFocus();
}

QLineEdit* TForma87::field(const char* column) const {
    if (qstrcmp(column, "nazwa") == 0) return nazwa_;
    for (QLineEdit* e : numbers_)
        if (e->objectName() == QLatin1String(column)) return e;
    return nullptr;
}

bool TForma87::save() {
    // The name and the four numbers are copied into d_ before saving, so a refused save keeps the
    // entered values for another attempt.
    d_.nazwa = nazwa_->text().trimmed();
    for (QLineEdit* e : numbers_) *member(d_, e->objectName()) = ui::numberValue(e);
    try {
        recipes::saveDough(d_);
        // A new dough's id is drawn during the save and may differ from the one proposed, so the
        // label is refreshed.
        id_->setText(QString::number(d_.id));
    } catch (const store::Refusal& r) {
        ui::showRefusal(this, r);
        nazwa_->setFocus();
        return false;
    }
    return true;
}
