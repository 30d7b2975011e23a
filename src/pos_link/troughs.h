#pragma once
// The register of kneading troughs (szarze): number, name and capacity of each trough.
#include <QString>
#include <vector>

namespace pos_link {

struct Trough {
    qint64 id = 0;
    QString nazwa;
    qint64 pojemnosc = 0;
    bool operator==(const Trough&) const = default;
};

inline constexpr int kTroughNameWidth = 50;

// The list's query: id, nazwa, pojemnosc in table order.
QString troughListSql();
std::vector<Trough> listTroughs();
// The number the next trough gets: the highest id + 1 (1 for an empty register).
qint64 nextTroughId();
// Adds a trough. Its id is drawn again inside the writing transaction, so two workstations
// adding at once get two numbers; returns the id it was saved under (the caller shows it when it
// differs from the one shown). A name longer than the column is refused (store::Refusal).
qint64 addTrough(const Trough& t);
// Changes name and capacity of trough t.id; store::Refusal when it is gone.
void changeTrough(const Trough& t);
// Deletes trough `id`; store::Refusal when it is gone.
void deleteTrough(qint64 id);

}  // namespace pos_link
