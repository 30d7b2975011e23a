#pragma once
// What keeps the labels true to the recipes: the labels printed are remembered, so that a change
// of a recipe, a dough or a raw material's food data shows which labels changed; and the
// consistency check names the finished goods whose recipe uses a raw material without food data
// (once the bakery keeps food data at all: a bakery that does not label is not flooded).
#include "labels/label.h"
#include "store/check_report.h"

#include <QDate>
#include <vector>

namespace labels {

// The part of a label that its recipe and data decide (everything but the best-before date).
QString labelContent(const Label& l);

// Remembers the labels as printed on the day, in one transaction.
void rememberPrinted(const std::vector<Label>& printed, const QDate& day);

struct LabelChange {
    QString indeks;
    QString nazwa;
    QString powod;  // "zmieniony skład lub wartość odżywcza", "brak danych do etykiety"
};
// The printed labels that are no longer what the recipe gives, in Polish order of name.
std::vector<LabelChange> changedLabels(const LabelData& data);

// The raw materials (through semi-products) of each finished good's recipe that lack food data.
void checkLabelData(store::CheckReport& r);

}  // namespace labels
