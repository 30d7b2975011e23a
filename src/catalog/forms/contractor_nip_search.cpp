// TForma110, "NIP:": the NIP search of the contractor list.
#include "catalog/forms/contractor_nip_search.h"

#include "catalog/forms/contractor_list.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The panel is framed and its text can be selected but not edited. It is sized for the five lines
// that describe() produces, at about thirty wide characters.
QLabel* panel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setMinimumHeight(l->fontMetrics().height() * 5 + 12);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

// The "current contractor" panel is filled once, at opening. It does not follow the list's cursor
// as the search later moves it.
TForma110::TForma110(TForm2* list) : ui::Form(list, u"NIP:"_s), list_(list) {
    setObjectName(u"TForma110"_s);
    auto* currentBox = new QGroupBox(u"Bieżący kontrahent:"_s, this);
    auto* cl = new QVBoxLayout(currentBox);
    QLabel* current = panel(currentBox, "biezacy");
    current->setText(describe(list->current(u"nazwa1"_s), list->current(u"nazwa2"_s),
                              list->current(u"nazwa3"_s), list->current(u"kod"_s),
                              list->current(u"miasto"_s), list->current(u"ulica"_s)));
    cl->addWidget(current);

    auto* form = new QFormLayout;
    nip_ = new QLineEdit(this);
    nip_->setObjectName(u"nip"_s);
    form->addRow(u"Wprowadź szukany nip:"_s, nip_);

    auto* foundBox = new QGroupBox(u"Znaleziono:"_s, this);
    auto* fl = new QVBoxLayout(foundBox);
    found_ = panel(foundBox, "znaleziono");
    fl->addWidget(found_);

    body()->addWidget(currentBox);
    body()->addLayout(form);
    body()->addWidget(foundBox);
    keyBar()->addStretch();
    addKeyButton(u"F10 - Wybierz"_s, QKeySequence(Qt::Key_F10), [this] { chooseFound(); });
    addKeyButton(u"Esc - Powrót"_s, QKeySequence(Qt::Key_Escape), [this] { reject(); });
    // Every edit of the text searches again, and a match moves the list's cursor at once.
    connect(nip_, &QLineEdit::textChanged, this, [this] { search(); });
    nip_->setFocus();
}

// Postal code and town share one line, trimmed after joining. For example, kod "" and miasto
// "Łódź" give "Łódź" with no leading space. Empty names still leave empty lines.
QString TForma110::describe(const QVariant& nazwa1, const QVariant& nazwa2, const QVariant& nazwa3, const QVariant& kod,
                            const QVariant& miasto, const QVariant& ulica) {
    return QStringList{nazwa1.toString().trimmed(), nazwa2.toString().trimmed(), nazwa3.toString().trimmed(),
                       (kod.toString().trimmed() + QLatin1Char(' ') + miasto.toString().trimmed()).trimmed(),
                       ulica.toString().trimmed()}
        .join(QLatin1Char('\n'));
}

// haveFound_ records the latest result for F10. On no match the list's cursor stays where it was.
void TForma110::search() {
    haveFound_ = list_->locateNip(nip_->text());
    if (!haveFound_) {
        found_->setText(u"Nie znaleziono kontrahenta !!!"_s);
        return;
    }
    found_->setText(describe(list_->current(u"nazwa1"_s), list_->current(u"nazwa2"_s),
                             list_->current(u"nazwa3"_s), list_->current(u"kod"_s),
                             list_->current(u"miasto"_s), list_->current(u"ulica"_s)));
}

// F10: closes the search and chooses the found contractor as F10 in the list does (nothing more in
// the catalogue, where the list's F10 is disabled).
void TForma110::chooseFound() {
    // The flag and the list are read before accept(). The list's F10 is then clicked only when
    // something was found and that button is both enabled and visible.
    const bool found = haveFound_;
    TForm2* list = list_;
    accept();
    if (found && list->chooseButton()->isEnabled() && list->chooseButton()->isVisible()) list->chooseButton()->click();
}
