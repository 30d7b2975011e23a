#pragma once
// A reader of Windows INI files as the point-of-sale system writes them (Novix.ini): Windows-1250
// text, sections and keys compared without regard to case, and the value taken raw after the
// first "=" — a server such as SERWER\SQLEXPRESS, a password with "," or ";" and a key spelled
// iSQLUser instead of iSQLuser all come through as written.
#include <QHash>
#include <QString>

namespace pos_link {

class IniFile {
public:
    // Reads the file; throws store::DbError when it is missing or cannot be read.
    static IniFile load(const QString& path);
    // Parses the bytes of a file (Windows-1250).
    static IniFile parse(const QByteArray& bytes);

    bool hasSection(const QString& section) const;
    // The value with surrounding blanks removed, and one pair of matching quotes around it; the
    // first occurrence wins when a key is repeated; `fallback` when the key is absent.
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool contains(const QString& section, const QString& key) const;

private:
    QHash<QString, QHash<QString, QString>> sections_;  // lower-case section -> lower-case key -> value
};

}  // namespace pos_link
