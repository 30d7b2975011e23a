#pragma once
// The group of a typed code list on the report forms: the field, the note under it and the two
// options ("Uwzględnij ..." / "Nie uwzględniaj ...").
#include "reports/code_list.h"

#include <QGroupBox>

class QLineEdit;
class QRadioButton;

namespace reports {

class CodeListBox : public QGroupBox {
    Q_OBJECT
public:
    CodeListBox(const QString& caption, const QString& note, const QString& only, const QString& except, const QString& field,
                QWidget* parent);
    // The parsed list; store::Refusal (naming the field) for a list the forms refuse.
    CodeFilter filter(CodeKind kind) const;
    QLineEdit* edit() const { return edit_; }
    QRadioButton* only() const { return only_; }
    QRadioButton* except() const { return except_; }

private:
    QLineEdit* edit_ = nullptr;
    QRadioButton* only_ = nullptr;
    QRadioButton* except_ = nullptr;
};

}  // namespace reports
