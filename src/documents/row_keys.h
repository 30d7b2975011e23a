#pragma once
// Row keys (`id_w`) for the rows a document inserts: the table's highest key + 1, read once inside
// the writing transaction and handed out one after another, so a document of many lines costs one
// look-up. Inside BEGIN IMMEDIATE no other workstation inserts meanwhile, so the keys are unique.
#include <QString>

namespace documents {

class RowKeys {
public:
    // `table` is schema-qualified ("tarn.poz_dowod"); a fixed name of the code, never input.
    explicit RowKeys(const QString& table);
    qint64 next();

private:
    QString table_;
    qint64 next_ = 0;
};

}  // namespace documents
