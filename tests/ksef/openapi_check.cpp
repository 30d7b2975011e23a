// The small JSON-schema checker the stand-in holds every request and answer to.
#include "ksef/openapi_check.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ksef_test {

namespace {

// Reads the OpenAPI description once, from the path compiled in as ROGAL_KSEF_OPENAPI. A missing
// file stops the whole run through qFatal; a file that is not a JSON object yields an empty
// object, so every operation is then reported as unknown.
const QJsonObject& description() {
    static const QJsonObject d = [] {
        QFile f(QStringLiteral(ROGAL_KSEF_OPENAPI));
        if (!f.open(QIODevice::ReadOnly)) qFatal("no OpenAPI description at %s", ROGAL_KSEF_OPENAPI);
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    return d;
}

// Follows one $ref by its last path segment into components/schemas, so "#/components/schemas/X"
// gives X; a schema without $ref is returned unchanged.
QJsonObject resolve(const QJsonObject& schema) {
    const QString ref = schema.value(u"$ref"_s).toString();
    if (ref.isEmpty()) return schema;
    return description().value(u"components"_s).toObject().value(u"schemas"_s).toObject().value(ref.section(u'/', -1)).toObject();
}

// The length must be a multiple of four, with only the Base64 alphabet and at most two trailing
// '='. An empty string passes.
bool isBase64(const QString& s) {
    static const QRegularExpression re(u"^[A-Za-z0-9+/]*={0,2}$"_s);
    return s.size() % 4 == 0 && re.match(s).hasMatch();
}

// Appends one message per mismatch to out, prefixed with where, a path such as "POST /x.items[2]".
// Checking does not stop at the first problem.
void check(const QJsonObject& raw, const QJsonValue& v, const QString& where, QStringList& out) {
    const QJsonObject s = resolve(raw);
    // Null is allowed if either the referring or the referenced schema is nullable; an empty
    // schema accepts null.
    if (v.isNull() || v.isUndefined()) {
        if (!s.value(u"nullable"_s).toBool() && !raw.value(u"nullable"_s).toBool() && !s.isEmpty())
            out << where + u": null where a value is required"_s;
        return;
    }
    // Each allOf part is checked against the same value before the schema's own type.
    for (const QJsonValue& part : s.value(u"allOf"_s).toArray()) check(part.toObject(), v, where, out);
    const QString type = s.value(u"type"_s).toString();
    const QString format = s.value(u"format"_s).toString();
    // A schema counts as an object even without a type, as long as it has properties or required.
    if (type == u"object"_s || s.contains(u"properties"_s) || s.contains(u"required"_s)) {
        if (!v.isObject()) {
            out << where + u": not an object"_s;
            return;
        }
        const QJsonObject o = v.toObject();
        for (const QJsonValue& r : s.value(u"required"_s).toArray())
            if (!o.contains(r.toString())) out << where + u": required \""_s + r.toString() + u"\" missing"_s;
        const QJsonObject props = s.value(u"properties"_s).toObject();
        // A key not among the properties is checked against additionalProperties when that is an
        // object. Otherwise it is reported only if properties are listed, so a bare object accepts
        // any keys.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (props.contains(it.key())) check(props.value(it.key()).toObject(), it.value(), where + u"."_s + it.key(), out);
            else if (s.contains(u"additionalProperties"_s) && s.value(u"additionalProperties"_s).isObject())
                check(s.value(u"additionalProperties"_s).toObject(), it.value(), where + u"."_s + it.key(), out);
            else if (!props.isEmpty()) out << where + u": unknown property \""_s + it.key() + u"\""_s;
        }
    } else if (type == u"array"_s) {
        if (!v.isArray()) {
            out << where + u": not an array"_s;
            return;
        }
        const QJsonArray a = v.toArray();
        if (s.contains(u"minItems"_s) && a.size() < s.value(u"minItems"_s).toInt()) out << where + u": too few items"_s;
        if (s.contains(u"maxItems"_s) && a.size() > s.value(u"maxItems"_s).toInt()) out << where + u": too many items"_s;
        // Every item is checked against items, with its index added to the path.
        for (qsizetype i = 0; i < a.size(); ++i)
            check(s.value(u"items"_s).toObject(), a.at(i), where + u"["_s + QString::number(i) + u"]"_s, out);
    } else if (type == u"string"_s) {
        if (!v.isString()) {
            out << where + u": not a string"_s;
            return;
        }
        const QString t = v.toString();
        if (s.contains(u"minLength"_s) && t.size() < s.value(u"minLength"_s).toInt()) out << where + u": too short"_s;
        if (s.contains(u"maxLength"_s) && t.size() > s.value(u"maxLength"_s).toInt()) out << where + u": too long"_s;
        // The pattern is compiled on each call and matched without anchoring, so it may match
        // anywhere in the string.
        if (s.contains(u"pattern"_s) && !QRegularExpression(s.value(u"pattern"_s).toString()).match(t).hasMatch())
            out << where + u": does not match its pattern"_s;
        // Date-times must parse as ISO with optional milliseconds.
        if (format == u"date-time"_s && !QDateTime::fromString(t, Qt::ISODateWithMs).isValid())
            out << where + u": not a date-time"_s;
        if (format == u"byte"_s && !isBase64(t)) out << where + u": not Base64"_s;
        // Only a loose URI test: the string must contain "://" or start with '/'.
        if (format == u"uri"_s && !t.contains(u"://"_s) && !t.startsWith(u'/')) out << where + u": not a URI"_s;
        const QJsonArray e = s.value(u"enum"_s).toArray();
        if (!e.isEmpty() && !e.contains(QJsonValue(t))) out << where + u": \""_s + t + u"\" not among the allowed values"_s;
    } else if (type == u"integer"_s || type == u"number"_s) {
        if (!v.isDouble()) {
            out << where + u": not a number"_s;
            return;
        }
        const double d = v.toDouble();
        // An integer must survive the round trip through qint64, so 2.5 is refused.
        if (type == u"integer"_s && d != static_cast<double>(static_cast<qint64>(d))) out << where + u": not an integer"_s;
        if (format == u"int32"_s && (d > 2147483647.0 || d < -2147483648.0)) out << where + u": beyond int32"_s;
        if (s.contains(u"minimum"_s) && d < s.value(u"minimum"_s).toDouble()) out << where + u": below its minimum"_s;
        if (s.contains(u"maximum"_s) && d > s.value(u"maximum"_s).toDouble()) out << where + u": above its maximum"_s;
    } else if (type == u"boolean"_s) {
        if (!v.isBool()) out << where + u": not a boolean"_s;
    }
}

// The method is lowercased to match the keys under paths.
QJsonObject operation(const QString& method, const QString& path) {
    return description().value(u"paths"_s).toObject().value(path).toObject().value(method.toLower()).toObject();
}

}  // namespace

// The path must be written exactly as its key in the description. An unknown operation gives one
// message; an operation with no JSON request schema yields no problems.
QStringList checkRequest(const QString& method, const QString& pathTemplate, const QJsonValue& body) {
    QStringList out;
    const QJsonObject op = operation(method, pathTemplate);
    if (op.isEmpty()) return {u"no operation "_s + method + u" "_s + pathTemplate};
    const QJsonObject schema =
        op.value(u"requestBody"_s).toObject().value(u"content"_s).toObject().value(u"application/json"_s).toObject().value(u"schema"_s).toObject();
    if (schema.isEmpty()) return out;
    check(schema, body, method + u" "_s + pathTemplate, out);
    return out;
}

QStringList checkResponse(const QString& method, const QString& pathTemplate, int status, const QJsonValue& body) {
    QStringList out;
    const QJsonObject op = operation(method, pathTemplate);
    if (op.isEmpty()) return {u"no operation "_s + method + u" "_s + pathTemplate};
    // The status is looked up as a text key, and an undescribed status is itself a problem; an
    // answer with no JSON schema is not checked.
    const QJsonObject resp = op.value(u"responses"_s).toObject().value(QString::number(status)).toObject();
    if (resp.isEmpty()) return {method + u" "_s + pathTemplate + u": answer "_s + QString::number(status) + u" not described"_s};
    const QJsonObject content = resp.value(u"content"_s).toObject();
    const QJsonObject schema = content.value(u"application/json"_s).toObject().value(u"schema"_s).toObject();
    if (schema.isEmpty()) return out;
    check(schema, body, method + u" "_s + pathTemplate + u" → "_s + QString::number(status), out);
    return out;
}

}  // namespace ksef_test
