#pragma once
// Checks JSON bodies against the schemas of the interface's OpenAPI description: type, required,
// properties, enum, format (date-time, byte, int32, int64, uri), lengths, minimum and maximum,
// with $ref, allOf and nullable followed.
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace ksef_test {

// The problems of `body` against the request schema of the operation (method, path template as
// in the description, e.g. "/sessions/online/{referenceNumber}/invoices"); empty when it fits.
QStringList checkRequest(const QString& method, const QString& pathTemplate, const QJsonValue& body);
// The same for an answer with the given status code.
QStringList checkResponse(const QString& method, const QString& pathTemplate, int status, const QJsonValue& body);

}  // namespace ksef_test
