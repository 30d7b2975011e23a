// TForma99, "Dodaj / Zmiana danych użytkownika": the editor of one user and its rights.
#include "shell/forms/user_editor.h"

#include "shell/users.h"
#include "store/catalogue.h"
#include "ui/fields.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Reads the width of a column of the uzytkownicy table under the Tarn alias. It becomes the edit's
// maximum length, so typed text cannot be longer than the column.
int columnWidth(const char* column) {
    return store::columnWidth(store::Alias::Tarn, u"uzytkownicy"_s, QString::fromLatin1(column));
}

// Creates a line edit owned by the parent. It carries the given object name and accepts at most
// maxLength characters.
QLineEdit* field(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

}  // namespace

// Builds the four fields and the rights list, then loads the stored user when an id is given. Row
// i of the rights list always stands for kRights[i], and loading and save() both rely on that
// order.
TForma99::TForma99(QWidget* parent, std::optional<qint64> id)
    : ui::EditorForm(parent, u"Dodaj / Zmiana danych użytkownika"_s), id_(id) {
    setObjectName(u"TForma99"_s);
    imie_ = field(this, "imie", columnWidth("imie"));
    nazwisko_ = field(this, "nazwisko", columnWidth("nazwisko"));
    nazwa_ = field(this, "nazwa", shell::kUserNameLength);
    haslo_ = field(this, "haslo", 64);
    haslo_->setEchoMode(QLineEdit::Password);
    ui::upperCase(nazwa_);
    ui::upperCase(haslo_);

    auto* fields = new QFormLayout;
    fields->addRow(u"Imię:"_s, imie_);
    fields->addRow(u"Nazwisko:"_s, nazwisko_);
    fields->addRow(u"Nazwa użytkownika:"_s, nazwa_);
    fields->addRow(u"Hasło:"_s, haslo_);
    imie_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);

    rights_ = new QListWidget(this);
    rights_->setObjectName(u"prawa"_s);
    // Every right becomes a checkable item that starts unchecked, in the order of kRights.
    for (const shell::Right& r : shell::kRights) {
        auto* item = new QListWidgetItem(r.caption(), rights_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    rights_->setCurrentRow(0);
    rights_->setMinimumWidth(rights_->sizeHintForColumn(0) + 40);
    // The list is made tall enough to show every right without scrolling. For example, a row
    // height of 18, 10 rights and a frame of 1 give 180 + 2 + 4 = 186 pixels.
    rights_->setMinimumHeight(rights_->sizeHintForRow(0) * shell::kRightCount + 2 * rights_->frameWidth() + 4);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch();
    auto* right = new QVBoxLayout;
    auto* label = new QLabel(u"Dostęp do opcji:"_s, this);
    label->setBuddy(rights_);
    right->addWidget(label);
    right->addWidget(rights_, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(right);
    body()->addLayout(row);

    if (id_) {
        // A change: the stored data and rights, never the stored password; the name stays.
        const std::optional<shell::UserData> u = shell::loadUser(*id_);
        // If the row has gone since the list was shown, the constructor throws DbError, so the
        // form is never built.
        if (!u) throw store::DbError(u"Użytkownik został usunięty !!!"_s);
        imie_->setText(u->imie);
        nazwisko_->setText(u->nazwisko);
        nazwa_->setText(u->nazwa);
        // On a change the user name cannot be edited or reached with Tab.
        nazwa_->setReadOnly(true);
        nazwa_->setFocusPolicy(Qt::NoFocus);
        // Copies the stored rights onto the list by index.
        for (int i = 0; i < shell::kRightCount; ++i)
            rights_->item(i)->setCheckState(u->rights[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        haslo_->setPlaceholderText(u"(bez zmian)"_s);
    }
    setTabOrder(imie_, nazwisko_);
    setTabOrder(nazwisko_, nazwa_);
    setTabOrder(nazwa_, haslo_);
    setTabOrder(haslo_, rights_);
    imie_->setFocus();
}

// Collects the fields into a UserData, reading rights[i] from row i of the list. It then calls
// changeUser for an existing id or addUser for a new one. savedId_ is set only when that call
// returns. A store::Refusal shows its message and returns false. Any other exception leaves save()
// uncaught.
bool TForma99::save() {
    shell::UserData u;
    u.imie = imie_->text();
    u.nazwisko = nazwisko_->text();
    u.nazwa = nazwa_->text();
    u.haslo = haslo_->text();
    for (int i = 0; i < shell::kRightCount; ++i) u.rights[static_cast<size_t>(i)] = rights_->item(i)->checkState() == Qt::Checked;
    try {
        if (id_) {
            shell::changeUser(*id_, u);
            savedId_ = id_;
        } else {
            savedId_ = shell::addUser(u);
        }
    } catch (const store::Refusal& e) {
        ui::warning(this, e.message());
        // On a change the name field is read-only, so focus goes back to the first name. For a new
        // user it goes to the name.
        QLineEdit* back = id_ ? imie_ : nazwa_;
        back->setFocus();
        back->selectAll();
        return false;
    }
    return true;
}
