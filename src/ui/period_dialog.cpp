// TfOkres, "Wprowadź okres": the period dialog the summaries and lists open.
#include "ui/period_dialog.h"

#include "ui/fields.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QDateEdit* dateField(const QDate& d, QWidget* parent) { return ui::dateEdit(parent, d); }
}  // namespace

// The dialog opens with the caller's two dates in its fields. Nothing here checks that the start
// comes before the end.
TfOkres::TfOkres(const QDate& od, const QDate& doDnia, QWidget* parent)
    : ui::EditorForm(parent, u"Wprowadź okres"_s) {
    setObjectName(u"TfOkres"_s);
    body()->addWidget(new QLabel(u"Podaj za jaki okres chcesz pobrać dane z dokumentów:"_s, this));
    auto* f = new QFormLayout;
    od_ = dateField(od, this);
    do_ = dateField(doDnia, this);
    f->addRow(u"od:"_s, od_);
    f->addRow(u"do:"_s, do_);
    body()->addLayout(f);
}

QDate TfOkres::od() const { return od_->date(); }
QDate TfOkres::doDaty() const { return do_->date(); }

// Blocks every window of the application until the dialog closes, and the result is 1 only when
// exec() reports Accepted. Both dates are written back however it closes, so a caller must test
// the result before using them.
int TfOkres::wybierz(QWidget* parent, QDate& od, QDate& doDnia) {
    TfOkres dlg(od, doDnia, parent);
    dlg.setWindowModality(Qt::ApplicationModal);
    const int r = dlg.exec() == QDialog::Accepted ? 1 : 0;
    od = dlg.od();
    doDnia = dlg.doDaty();
    return r;
}
