#pragma once
// TForm2, the contractor list: the catalogue of contractors ("Lista kontrahentów"), of the own
// points of sale ("Punkty własne"), and the contractor chooser of the document editors.
//
// A document editor of another subsystem opens the chooser through the lent forms:
//     ui::openLentChooser(ui::lent::kContractors, this, mode, [this](const QSqlRecord& k) {
//         ... take k.value("numer"), k.value("kkod"), k.value("nazwa1") ...
//         return true;  // or show the refusal and return false: the list stays open
//     }, {{"which", catalog::kContractorsOrdinary}});
// The record is the whole `kontrah` row of the chosen contractor, read afresh when chosen. The
// modes are those of catalog::ContractorMode; the chooser lists active contractors only, and in
// the purchase mode suppliers only.
#include "catalog/contractors.h"
#include "catalog/list_search.h"
#include "ui/list_form.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class TForma110;

class TForm2 : public ui::ListForm {
    Q_OBJECT
public:
    // which: catalog::kContractorsOrdinary (1), kContractorsOwn (0) or kContractorsAll (3).
    explicit TForm2(QWidget* parent, int which = catalog::kContractorsOrdinary);

    int which() const { return which_; }
    QLabel* captionLabel() const { return caption_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* nipButton() const { return nip_; }
    // The editor or NIP search opened from the list (tests), nullptr when none is open.
    QWidget* openEditor() const { return editor_; }
    TForma110* nipSearch() const;

    // Moves the cursor to the first shown contractor whose `nip` begins with the text (case
    // matters); false when none does (the cursor stays).
    bool locateNip(const QString& text);

protected:
    void onAdd() override;
    void onChange() override;
    void onDelete(const QSqlRecord& rec) override;
    bool confirmDelete() override;
    QSqlRecord chosenRecord() const override;
    void chooserChanged() override;

private:
    void applyMode();
    void rebuildSearch();
    void filterChanged();
    void showStatus();
    void edit(bool isNew);
    void openNipSearch();

    int which_;
    catalog::SearchField field_ = catalog::SearchField::Kod;
    bool phrase_ = false;
    catalog::ListSearch searchIndex_;
    QLabel* caption_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* nip_ = nullptr;
    QPointer<QWidget> editor_;
    QPointer<TForma110> nipSearch_;
};
