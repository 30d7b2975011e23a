// Validation of e-invoice XML against the FA(3) schema with libxml2.
#include "invoices/ksef_schema.h"

#include "store/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace invoices::ksef {

namespace {

// Both file names are resolved inside schemaDirectory().
constexpr char kSchemaName[] = "schemat_FA(3)_v1-0E.xsd";
constexpr char kUpoSchemaName[] = "upo-v4-3.xsd";

// The schema parsed once; libxml2's validation context is made per document.
struct LoadedSchema {
    // Null when loading failed. In that case error holds the reason, and validateAgainst throws it
    // on every call.
    xmlSchemaPtr schema = nullptr;
    QString error;
};

// libxml2 structured-error callback; ctx is the problems vector registered together with this
// function. Common validation codes are turned into Polish texts and any other code gets a generic
// one. libxml2's own message is added in parentheses, and the line and element name are taken from
// the error when present.
void collectError(void* ctx, xmlErrorPtr e) {
    auto* out = static_cast<std::vector<XmlProblem>*>(ctx);
    if (!e) return;
    XmlProblem p;
    p.line = e->line;
    if (e->node && static_cast<const xmlNode*>(e->node)->name)
        p.element = QString::fromUtf8(reinterpret_cast<const char*>(static_cast<const xmlNode*>(e->node)->name));
    const QString raw = QString::fromUtf8(e->message ? e->message : "").trimmed();
    switch (e->code) {
        case XML_SCHEMAV_CVC_PATTERN_VALID: p.text = u"wartość ma niedozwoloną postać"_s; break;
        case XML_SCHEMAV_CVC_ENUMERATION_VALID: p.text = u"wartość spoza listy dozwolonych"_s; break;
        case XML_SCHEMAV_CVC_MAXLENGTH_VALID: p.text = u"wartość za długa"_s; break;
        case XML_SCHEMAV_CVC_MINLENGTH_VALID: p.text = u"wartość pusta lub za krótka"_s; break;
        case XML_SCHEMAV_CVC_LENGTH_VALID: p.text = u"wartość ma niewłaściwą długość"_s; break;
        case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID: p.text = u"za dużo miejsc po przecinku"_s; break;
        case XML_SCHEMAV_CVC_TOTALDIGITS_VALID: p.text = u"za dużo cyfr"_s; break;
        case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
        case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID: p.text = u"wartość poza dozwolonym zakresem"_s; break;
        case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1: p.text = u"wartość niezgodna z typem (liczba, data)"_s; break;
        case XML_SCHEMAV_ELEMENT_CONTENT: p.text = u"element nieoczekiwany w tym miejscu lub brak elementu wymaganego"_s; break;
        case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4: p.text = u"niewłaściwa zawartość elementu"_s; break;
        case XML_SCHEMAV_CVC_ELT_1: p.text = u"nieznany element główny"_s; break;
        default: p.text = u"niezgodność ze schematem"_s; break;
    }
    if (!raw.isEmpty()) p.text += u" ("_s + raw + u")"_s;
    out->push_back(p);
}

// Records a missing or unparsable schema in error instead of throwing, so the failure is cached
// and reported by every later validation.
LoadedSchema load(const QString& file) {
    LoadedSchema l;
    const QString dir = schemaDirectory();
    const QString catalog = QDir(dir).filePath(u"catalog.xml"_s);
    if (!QFileInfo::exists(file)) {
        l.error = u"Brak pliku schematu: %1"_s.arg(file);
        return l;
    }
    xmlInitParser();
    // The schema's imports are found through the catalogue only; the network is never asked.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    // The catalogue is optional; without catalog.xml, the schema's imports must resolve without
    // the network.
    if (QFileInfo::exists(catalog)) xmlLoadCatalog(QFile::encodeName(catalog).constData());
    std::vector<XmlProblem> problems;
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(QFile::encodeName(file).constData());
    // Problems raised while parsing the schema itself go into the local list, which only builds
    // the error text.
    xmlSchemaSetParserStructuredErrors(ctx, collectError, &problems);
    l.schema = xmlSchemaParse(ctx);
    xmlSchemaFreeParserCtxt(ctx);
    if (!l.schema) {
        QStringList why;
        for (const XmlProblem& p : problems) why << p.toString();
        l.error = u"Nie można wczytać schematu %1: %2"_s.arg(file, why.join(u"; "_s));
    }
    return l;
}

// The schemas parsed once per program run (the e-invoice's and the receipt's), each on first use.
QMutex& loadMutex() {
    static QMutex mutex;
    return mutex;
}

const LoadedSchema& schema() {
    // The first result, success or failure, is kept for the rest of the run; a replaced or newly
    // added schema file is seen only after a restart.
    static std::optional<LoadedSchema> loaded;
    QMutexLocker lock(&loadMutex());
    if (!loaded) loaded = load(schemaFile());
    return *loaded;
}

const LoadedSchema& upoSchema() {
    static std::optional<LoadedSchema> loaded;
    QMutexLocker lock(&loadMutex());
    if (!loaded) loaded = load(QDir(schemaDirectory()).filePath(QString::fromLatin1(kUpoSchemaName)));
    return *loaded;
}

std::vector<XmlProblem> validateAgainst(const LoadedSchema& s, const QByteArray& xml) {
    if (!s.schema) throw store::DbError(s.error);
    std::vector<XmlProblem> problems;
    // The document is parsed from memory with network access off and libxml2's own error printing
    // silenced. A document that is not well-formed gets a single problem and is not validated
    // against the schema.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "dokument.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlErrorPtr e = xmlGetLastError();
        problems.push_back({e ? e->line : 0, {}, u"plik nie jest poprawnym XML"_s +
                                                     (e && e->message ? u" ("_s + QString::fromUtf8(e->message).trimmed() + u")"_s : QString())});
        return problems;
    }
    // A validation context is created for each call, while the parsed schema is shared.
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(s.schema);
    xmlSchemaSetValidStructuredErrors(v, collectError, &problems);
    const int rc = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(doc);
    // A failing result with no collected error still yields an entry, so an empty list means the
    // document is valid.
    if (rc != 0 && problems.empty()) problems.push_back({0, {}, u"niezgodność ze schematem"_s});
    return problems;
}

}  // namespace

// Lookup order: the ROGAL_KSEF_SCHEMA variable; then a "ksef" folder beside the executable, if it
// holds the FA(3) schema; then the ROGAL_KSEF_SCHEMA_DIR macro.
QString schemaDirectory() {
    const QString env = qEnvironmentVariable("ROGAL_KSEF_SCHEMA");
    if (!env.isEmpty()) return env;
    // applicationDirPath needs a QCoreApplication, so without one the folder beside the executable
    // is not checked.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(u"ksef"_s);
        if (QFileInfo::exists(QDir(beside).filePath(QString::fromLatin1(kSchemaName)))) return beside;
    }
    return QStringLiteral(ROGAL_KSEF_SCHEMA_DIR);
}

QString schemaFile() { return QDir(schemaDirectory()).filePath(QString::fromLatin1(kSchemaName)); }

QString XmlProblem::toString() const {
    QString s;
    if (!element.isEmpty()) s += u"Element <%1>"_s.arg(element);
    if (line > 0) s += (s.isEmpty() ? u"Wiersz %1"_s : u" (wiersz %1)"_s).arg(line);
    return s.isEmpty() ? text : s + u": "_s + text;
}

// Throws store::DbError when the schema failed to load; otherwise an empty result means the XML is
// valid.
std::vector<XmlProblem> validateXml(const QByteArray& xml) { return validateAgainst(schema(), xml); }

// The same as validateXml, but against the receipt schema, which is cached separately and loaded
// on its first use.
std::vector<XmlProblem> validateUpo(const QByteArray& xml) { return validateAgainst(upoSchema(), xml); }

}  // namespace invoices::ksef
