// TfGrupyNovix and TfGrupyNovixEdycja: the point-of-sale product groups and their editor.
#include "pos_link/forms/group_forms.h"

#include "pos_link/connection.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace pos_link;

namespace {

// A database error of the group operations: the exception box with the driver's text.
template <typename F>
bool remote(QWidget* w, F&& f) {
    // Returns true only when f finished; a Refusal or DbError is shown in its box and yields
    // false, and any other exception passes through.
    try {
        f();
        return true;
    } catch (const store::Refusal& r) {
        ui::showRefusal(w, r);
    } catch (const store::DbError& e) {
        ui::showException(w, e);
    }
    return false;
}

}  // namespace

TfGrupyNovix::TfGrupyNovix(QWidget* parent, std::function<void(const PosGroup&)> onChosen)
    : ui::Form(parent, u"Grupy towarowe systemu Novix"_s), onChosen_(std::move(onChosen)) {
    setObjectName(u"TfGrupyNovix"_s);
    grid_ = new MemoryGrid(this, {{u"Id"_s, 60, true}, {u"Id Grupy nadrzędnej"_s, 150, true}, {u"Nazwa grupy"_s, 300},
                                  {u"nrZdjęcia"_s, 0}});
    QFont bold = grid_->font();
    bold.setBold(true);
    body()->addWidget(grid_);
    const auto button = [this](const QString& caption, const QString& name, std::function<void()> action) {
        return addBarButton(caption, name, std::move(action));
    };
    button(u"Dodaj"_s, u"dodaj"_s, [this] { edit(true); });
    button(u"Zmień"_s, u"zmien"_s, [this] { edit(false); });
    button(u"Usuń"_s, u"usun"_s, [this] { remove(); });
    button(u"do tyłu"_s, u"do_tylu"_s, [this] { move(-1); });
    button(u"do przodu"_s, u"do_przodu"_s, [this] { move(+1); });
    QPushButton* wybierz = button(u"Wybierz"_s, u"wybierz"_s, [this] {
        if (const auto g = currentGroup()) {
            onChosen_(*g);
            accept();
        }
    });
    // "Wybierz" works only when a chooser callback was given, and a double click goes through that
    // button, so in browse mode a double click does nothing.
    wybierz->setEnabled(static_cast<bool>(onChosen_));
    button(u"Powrót"_s, u"powrot"_s, [this] { reject(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this, wybierz] {
        if (wybierz->isEnabled()) wybierz->click();
    });
    resize(760, 460);
    reload();
    grid_->setFocus();
}

QPushButton* TfGrupyNovix::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

// Reads every group from the main database and rebuilds the grid; if the read throws, the box is
// shown and groups_ and the grid stay as they were.
void TfGrupyNovix::reload(qint64 id) {
    remote(this, [&] {
        groups_ = listGroups(mainDb());
        std::vector<QStringList> rows;
        int keep = 0;
        for (const PosGroup& g : groups_) {
            // The row of the wanted group becomes the cursor row; for example ids 5, 8, 12 with id
            // 8 give keep 1, and an id not found leaves keep 0.
            if (g.id == id) keep = int(rows.size());
            rows.push_back({QString::number(g.id), QString::number(g.idGrupy), g.nazwa, g.nrZdjecia});
        }
        grid_->setRows(rows, keep);
        // setRows makes new items on each reload, so the name column (2) is set bold and dark blue
        // again every time.
        for (int r = 0; r < grid_->rowCount(); ++r) {
            QFont f = grid_->font();
            f.setBold(true);
            grid_->item(r, 2)->setFont(f);
            grid_->item(r, 2)->setForeground(QColor(0, 0, 139));
        }
    });
}

std::optional<PosGroup> TfGrupyNovix::currentGroup() const {
    const int r = grid_->current();
    // An empty grid gives -1 and a row beyond groups_ has no group, so both give no current group.
    if (r < 0 || r >= int(groups_.size())) return std::nullopt;
    return groups_[size_t(r)];
}

void TfGrupyNovix::edit(bool adding) {
    // Adding opens an empty editor; changing needs a current group and otherwise does nothing.
    const std::optional<PosGroup> g = adding ? std::nullopt : currentGroup();
    if (!adding && !g) return;
    auto* ed = new TfGrupyNovixEdycja(this, g);
    // After a save the list is read again with the cursor on the saved group, whose id for a new
    // group comes from addGroup.
    connect(ed, &QDialog::accepted, this, [this, ed] { reload(ed->group().id); });
    ui::openModal(ed);
}

void TfGrupyNovix::remove() {
    const std::optional<PosGroup> g = currentGroup();
    if (!g) return;
    if (!ui::question(this, QString::fromUtf8(kMsgUsunGrupe), QString::fromUtf8(kTitleUsunGrupe))) return;
    // The list is read again only when the delete succeeded; the cursor then goes to the first
    // row.
    if (remote(this, [&] { deleteGroup(mainDb(), g->id); })) reload();
}

void TfGrupyNovix::move(int direction) {
    qint64 moved = 0;
    // moveGroup gives the id of the group it moved; 0 leaves the grid as it is, otherwise the
    // cursor follows that group.
    if (remote(this, [&] { moved = moveGroup(mainDb(), groups_, grid_->current(), direction); }) && moved != 0)
        reload(moved);
}

TfGrupyNovixEdycja::TfGrupyNovixEdycja(QWidget* parent, const std::optional<PosGroup>& group)
    : ui::Form(parent, u"Grupy Novix - [Dodaj / Zmień dane]"_s), g_(group.value_or(PosGroup{})), adding_(!group) {
    setObjectName(u"TfGrupyNovixEdycja"_s);
    auto* form = new QFormLayout;
    // When adding, the parent id field starts empty rather than showing the default group's
    // number.
    nadrzedna_ = new QLineEdit(adding_ ? QString() : QString::number(g_.idGrupy), this);
    nadrzedna_->setObjectName(u"idGrupy"_s);
    nazwa_ = new QLineEdit(g_.nazwa, this);
    nazwa_->setObjectName(u"nazwa"_s);
    nazwa_->setMaxLength(50);
    // The name field is made about 30 "N" widths wide, to fit its 50 characters.
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('N')) * 30);
    plik_ = new QLineEdit(g_.nrZdjecia, this);
    plik_->setObjectName(u"nrZdjecia"_s);
    plik_->setMaxLength(20);
    form->addRow(u"Id Grupy nadrzędnej:"_s, nadrzedna_);
    form->addRow(u"Nazwa grupy:"_s, nazwa_);
    form->addRow(u"Numer pliku:"_s, plik_);
    body()->addLayout(form);
    addBarButton(u"Zapisz"_s, u"zapisz"_s, [this] { save(); });
    addBarButton(u"Anuluj"_s, u"anuluj"_s, [this] { reject(); });
    nadrzedna_->setFocus();
}

void TfGrupyNovixEdycja::save() {
    // groupFromFields runs inside remote, so a field it rejects shows its box and the editor stays
    // open; accept is reached only after a successful write.
    remote(this, [&] {
        PosGroup g = groupFromFields(nadrzedna_->text(), nazwa_->text(), plik_->text());
        if (adding_) {
            // The group addGroup gives back is kept, so the list window reads its new id through
            // group().
            g_ = addGroup(mainDb(), g);
        } else {
            // The fields carry neither id nor order, so a change keeps both from the group being
            // edited.
            g.id = g_.id;
            g.orderG = g_.orderG;
            changeGroup(mainDb(), g);
            g_ = g;
        }
        accept();
    });
}
