/*
 * Builds the group box for a typed code list and turns its state into a CodeFilter. The line edit
 * carries the field's name as its object name, and filter() passes that name to parseCodeList so a
 * refusal can point at the field; the two radio buttons share one button group and give the mode.
 */
#include "reports/forms/code_list_box.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

CodeListBox::CodeListBox(const QString& caption, const QString& note, const QString& only, const QString& except,
                         const QString& field, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* l = new QVBoxLayout(this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(field);
    l->addWidget(edit_);
    l->addWidget(new QLabel(note, this));
    only_ = new QRadioButton(only, this);
    except_ = new QRadioButton(except, this);
    auto* group = new QButtonGroup(this);
    group->addButton(only_);
    group->addButton(except_);
    l->addWidget(only_);
    l->addWidget(except_);
}

CodeFilter CodeListBox::filter(CodeKind kind) const {
    // With neither option checked the mode is CodeMode::None.
    const CodeMode mode = only_->isChecked() ? CodeMode::Only : except_->isChecked() ? CodeMode::Except : CodeMode::None;
    return parseCodeList(edit_->text(), mode, kind, edit_->objectName());
}

}  // namespace reports
