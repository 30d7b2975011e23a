#pragma once
// Reading the program's own sources for the tests that keep the house in order: which file
// includes what, and the text of the SQL the domain sends.
#include <QString>
#include <QStringList>
#include <vector>

namespace test_support {

// A source file of src/: its path relative to src/ ("catalog/forms/product_list.cpp") and text.
struct SourceFile {
    QString path;
    QString text;
    // The folder relative to src/: "catalog/forms" for the file above.
    QString folder() const;
};

// Every .cpp and .h file under src/ of the source tree, in path order.
const std::vector<SourceFile>& sourceFiles();

// The quoted includes of a file with their line numbers.
struct Include {
    QString path;  // as written: "store/connection.h"
    int line = 0;
};
std::vector<Include> includesOf(const SourceFile& f);

// The string literals of a file, each run of adjacent literals joined into one text (so that a
// statement split over several lines reads whole), with the line on which it starts. Comments
// are skipped; escapes are kept as written.
struct Literal {
    QString text;
    int line = 0;
};
std::vector<Literal> literalsOf(const QString& source);

}  // namespace test_support
