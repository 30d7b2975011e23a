#pragma once
// RAII write transaction: BEGIN IMMEDIATE at construction, COMMIT on commit(), ROLLBACK when
// destroyed without commit (an exception on the way). Nested guards become savepoints, so an
// operation that saves in a transaction can be called from one that already holds one.
#include <QString>

namespace store {

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    static bool active();
    // Outermost transactions committed by this process (the benchmarks compare with it).
    static long long committed();

private:
    int depth_ = 0;
    bool done_ = false;
};

}  // namespace store
