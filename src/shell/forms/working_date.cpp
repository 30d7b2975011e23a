// TForm33, "Data pracy:": the working date chosen on a month calendar.
#include "shell/forms/working_date.h"

#include "base/run_state.h"
#include "shell/startup.h"
#include "shell/years.h"
#include "ui/messages.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TForm33::TForm33(QWidget* parent) : ui::EditorForm(parent, u"Data pracy:"_s) {
    setObjectName(u"TForm33"_s);
    kalendarz_ = new QCalendarWidget(this);
    kalendarz_->setObjectName(u"kalendarz"_s);
    kalendarz_->setLocale(QLocale(QLocale::Polish, QLocale::Poland));  // month and day names in Polish
    kalendarz_->setFirstDayOfWeek(Qt::Monday);
    kalendarz_->setMinimumWidth(kalendarz_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    kalendarz_->setGridVisible(true);
    kalendarz_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate d = base::workingDate();
    kalendarz_->setSelectedDate(d);
    body()->addWidget(kalendarz_);
    // A double click (or Enter) on a day saves like F6.
    connect(kalendarz_, &QCalendarWidget::activated, saveButton(), &QPushButton::click);
    kalendarz_->setFocus();
}

bool TForm33::save() {
    base::StartupHost host;
    host.ask = [this](const QString& title, const QString& text) { return ui::question(this, text, title); };
    host.warn = [this](const QString& text) { ui::warning(this, text); };
    host.setCaption = [](const QString&) {};
    shell::ZmienDatePracy(kalendarz_->selectedDate(), host);
    return true;
}
