#pragma once
// TForm4, "Numery:": the counters of `numery` with the accounting year, and the two buttons that
// open the invoice series of FA and KOR.
#include "base/numbering.h"
#include "ui/editor_form.h"

#include <QMap>

class QLineEdit;
class QPushButton;

class TForm4 : public ui::EditorForm {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The field of a column of `numery` (a counter or "rok").
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QPushButton* seriesFaButton() const { return seriesFa_; }
    QPushButton* seriesKorButton() const { return seriesKor_; }

protected:
    bool save() override;

private:
    void openSeries(const QString& typ);

    QMap<QString, QLineEdit*> fields_;
    base::NumeryValues original_;
    QPushButton* seriesFa_ = nullptr;
    QPushButton* seriesKor_ = nullptr;
};
