#pragma once
// Pieces the maintenance windows share: a bold label, the block naming the company and year a
// window works on, and a caption that shows "Proszę czekać !!!" while an operation runs.
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace maintenance {

QLabel* boldLabel(const QString& text, QWidget* parent, qreal scale = 1.0);

// `intro`, then "firmie:" and "roku:" with the run state's company and year (labels named
// "firma" and "rok").
void addCompanyYear(QVBoxLayout* layout, QWidget* parent, const QString& intro);

// Sets the window's caption for the life of the object and puts the old one back after.
class BusyCaption {
public:
    BusyCaption(QWidget* window, const QString& caption);
    ~BusyCaption();
    BusyCaption(const BusyCaption&) = delete;
    BusyCaption& operator=(const BusyCaption&) = delete;

private:
    QWidget* window_;
    QString old_;
};

}  // namespace maintenance
