#pragma once
// A document operation refused by a rule (documents::Refused): its text in a warning box, then
// the cursor in the field it names (the widget of the window whose objectName is the field).
#include "documents/refusal.h"

class QWidget;

namespace ui {

void showRefusal(QWidget* form, const documents::Refused& r);

}  // namespace ui
