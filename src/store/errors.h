#pragma once
// The exception types of the domain: a failed database operation, and a refused input.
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

// An input refused by a rule of the domain; nothing has been written. message() is the text to
// show, `field` the column whose field takes the cursor (empty: none), `title` the caption of the
// message box (empty: the ordinary warning).
class Refusal : public DbError {
public:
    explicit Refusal(const QString& text, const QString& fieldName = {}, const QString& boxTitle = {})
        : DbError(text), field(fieldName), title(boxTitle) {}
    QString field;
    QString title;
};

}  // namespace store
