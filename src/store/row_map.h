#pragma once
// Reading a struct from rows by column name, declared once beside the struct:
//
//   const store::RowMap<Transakcja>& transakcjaRow() {
//       static const store::RowMap<Transakcja> m{
//           {"id", &Transakcja::id}, {"typ", &Transakcja::typ, store::Trimmed}, {"data_w", &Transakcja::dataW}};
//       return m;
//   }
//   QSqlQuery q = store::exec(u"SELECT %1 FROM tarn.dok_trans WHERE ..."_s.arg(transakcjaRow().columns()));
//   const std::vector<Transakcja> rows = transakcjaRow().all(q);
//
// The select list comes from the same declaration as the reading, and each column is found by its
// name in the query's record (once per query, not once per row), so a column added, dropped or
// moved in a SELECT can never fill the wrong member. A member is converted by its type: QString,
// double, int, qint64, bool, QDate (stored as ISO text), QVariant.
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace store {

// How a text column is taken: as stored, or with the padding of the old fixed-width fields cut.
enum TextCut { AsStored, Trimmed };

template <class T>
class RowMap {
public:
    struct Field {
        template <class M>
        Field(const char* column, M T::*member, TextCut cut = AsStored)
            : name(QString::fromLatin1(column)), set([member, cut](T& row, const QVariant& v) {
                  row.*member = convert<M>(v, cut);
              }) {}
        QString name;
        std::function<void(T&, const QVariant&)> set;
    };

    RowMap(std::initializer_list<Field> fields) : fields_(fields) {}

    // The columns for a select list, each with the prefix when given ("d." for a joined table).
    QString columns(const QString& prefix = {}) const {
        QStringList out;
        for (const Field& f : fields_) out << prefix + f.name;
        return out.join(QStringLiteral(", "));
    }

    // Every remaining row of the query.
    std::vector<T> all(QSqlQuery& q) const {
        std::vector<T> out;
        const std::vector<int> at = positions(q);
        while (q.next()) out.push_back(fill(q, at));
        return out;
    }
    // The next row of the query, or nothing when there is none.
    std::optional<T> one(QSqlQuery& q) const {
        const std::vector<int> at = positions(q);
        if (!q.next()) return std::nullopt;
        return fill(q, at);
    }
    // The row the query stands on (a loop that reads other values of the row as well).
    T current(const QSqlQuery& q) const { return fill(q, positions(q)); }

private:
    template <class M>
    static M convert(const QVariant& v, TextCut cut) {
        if constexpr (std::is_same_v<M, QString>) {
            return cut == Trimmed ? v.toString().trimmed() : v.toString();
        } else if constexpr (std::is_same_v<M, QDate>) {
            return v.toDate();
        } else if constexpr (std::is_same_v<M, bool>) {
            return v.toInt() != 0;
        } else if constexpr (std::is_same_v<M, double>) {
            return v.toDouble();
        } else if constexpr (std::is_same_v<M, int>) {
            return v.toInt();
        } else if constexpr (std::is_same_v<M, qint64>) {
            return v.toLongLong();
        } else if constexpr (std::is_same_v<M, QVariant>) {
            return v;
        } else {
            static_assert(std::is_same_v<M, QVariant>, "a member type the row map does not convert");
        }
    }

    std::vector<int> positions(const QSqlQuery& q) const {
        const QSqlRecord r = q.record();
        std::vector<int> at;
        at.reserve(fields_.size());
        for (const Field& f : fields_) {
            const int i = r.indexOf(f.name);
            if (i < 0) throw std::logic_error("brak kolumny " + f.name.toStdString() + " w zapytaniu");
            at.push_back(i);
        }
        return at;
    }

    T fill(const QSqlQuery& q, const std::vector<int>& at) const {
        T row{};
        for (size_t i = 0; i < fields_.size(); ++i) fields_[i].set(row, q.value(at[i]));
        return row;
    }

    std::vector<Field> fields_;
};

}  // namespace store
