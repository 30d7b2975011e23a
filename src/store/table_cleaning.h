#pragma once
// Table cleaning, the mechanism: the window of the table cleaning ticks boxes by their captions,
// and every subsystem declares, beside its tables, which of its own tables each box empties and
// what else the box does to its data (a part). The parts are collected by the program's top,
// as the catalogue is; this layer names no subsystem.
#include "store/aliases.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace store {

struct CleaningPart {
    QString box;                   // the caption of the box this part belongs to
    Alias alias = Alias::Tarn;     // the database of the tables
    QStringList tables;            // emptied
    std::function<void()> also{};  // what else the owner does for the box (reset its counters, its balances)
};
using CleaningParts = std::vector<CleaningPart>;

// Every subsystem's parts, in the catalogue's order of the subsystems.
const CleaningParts& cleaningParts();

// Carries out the parts of each box in the order given, in one transaction: a failure leaves
// every table as it was.
void emptyBoxes(const QStringList& boxesInOrder);

}  // namespace store
