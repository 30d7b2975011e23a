#pragma once
// Validation of e-invoice XML against the official FA(3) schema with libxml2, offline: the schema
// files ship with the program (folder "ksef" beside it) and the locations named inside the schema
// are resolved through the XML catalogue there; nothing is fetched from the network.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace invoices::ksef {

// The folder holding the schema and its catalogue: $ROGAL_KSEF_SCHEMA when set, else "ksef"
// beside the program, else the copy in the source tree the program was built from.
QString schemaDirectory();
// The schema file in that folder.
QString schemaFile();

// One finding of the validation, in Polish, with the element and the line it is on.
struct XmlProblem {
    int line = 0;
    QString element;
    QString text;
    QString toString() const;
};

// Validates the XML; empty when it is valid. The schema is loaded once per program run; when it
// cannot be loaded, store::DbError says why.
std::vector<XmlProblem> validateXml(const QByteArray& xml);
// The same for a receipt (UPO) of the national system, against the receipt schema shipped beside
// the e-invoice's (upo-v4-3.xsd).
std::vector<XmlProblem> validateUpo(const QByteArray& xml);

}  // namespace invoices::ksef
