#pragma once
// Every directory of the installation, resolved from one installation root.
// The documented c:\tarn\... tree is the root itself; c:\install, c:\program files\app_tz
// and c:\Novix are directories under the root; a database drive letter maps to the root.
#include <QString>

namespace store {

class Paths {
public:
    // The root: --root DIR on the command line, else ROGAL_ROOT, else c:\tarn on Windows
    // and ~/tarn elsewhere. Call once at program start (tests call setRoot).
    static void initFromArguments(const QStringList& args);
    static void setRoot(const QString& root);
    static QString root();

    static QString bin();          // c:\tarn\bin
    static QString bazaRoot();     // drive:\tarn\baza
    static QString bazatmp();      // c:\tarn\bazatmp
    static QString bazaback();     // c:\tarn\bazaback
    static QString bazatxt();      // c:\tarn\bazatxt
    static QString archiwum();     // c:\tarn\archiwum
    static QString install();      // c:\install
    static QString installTemp();  // c:\install\temp
    static QString appTz();        // c:\program files\app_tz
    static QString novix();        // c:\Novix

    // drive:\tarn\baza\<skrot>\<year>; the drive letter has no meaning without drives.
    static QString companyYearDir(const QString& skrot, int year);
    // The drive letter of a path ("C" for c:\...); "C" on systems without drives.
    static QString driveOf(const QString& path);

    static QString iniFile(const QString& name) { return bin() + QLatin1Char('/') + name; }
};

}  // namespace store
