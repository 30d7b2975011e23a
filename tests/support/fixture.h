#pragma once
// A fresh installation root in a temporary directory, with the installation source laid down
// by the build copied to its install/ directory and the store open on it.
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_support {

// Points the program at a fresh root: aliases at their defaults, scratch and register
// databases created, and (with company) a blank company database for DEMO/2026 attached as tarn.
class TempRoot {
public:
    explicit TempRoot(bool company = true);
    ~TempRoot();
    QString root() const { return dir_.path(); }
    QString companyDir() const;

private:
    QTemporaryDir dir_;
};

// Opens the store for a child process on an existing root (the company database attached).
void openRootInChild(const QString& root);

class StoreTest : public ::testing::Test {
protected:
    TempRoot root_;
};

}  // namespace test_support
