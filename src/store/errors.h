#pragma once
// The one exception type of the domain: a failed database operation or a refused input.
#include <QString>
#include <stdexcept>

namespace store {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& sql = {})
        : std::runtime_error((sql.isEmpty() ? message : message + QStringLiteral("\nSQL: ") + sql).toStdString()),
          message_(message), sql_(sql) {}
    // The engine's (or our) message without the SQL text.
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
    // Message and SQL, for the general error box.
    QString text() const { return QString::fromStdString(what()); }

private:
    QString message_;
    QString sql_;
};

}  // namespace store
