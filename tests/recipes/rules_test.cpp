// The arithmetic of recipes: the requirement rule for every kind of line and every value it
// depends on, the quantity of a line in its alternative unit and the piece count of a recipe.
#include "recipes/rules.h"

#include <gtest/gtest.h>

using recipes::Rounding;
using recipes::RequirementLine;

namespace {

struct NeedCase {
    const char* what;
    double quantity;  // pieces of the product
    double wskaznik;  // pieces per recipe
    RequirementLine line;
    Rounding rounding;
    double need;
};

class RequirementRule : public ::testing::TestWithParam<NeedCase> {};

TEST_P(RequirementRule, NeedOfOneLine) {
    const NeedCase& c = GetParam();
    EXPECT_DOUBLE_EQ(recipes::requirement(c.quantity, c.wskaznik, c.line, c.rounding), c.need) << c.what;
}

constexpr Rounding R = Rounding::LineDecimals;
constexpr Rounding U = Rounding::None;

INSTANTIATE_TEST_SUITE_P(
    Cases, RequirementRule,
    ::testing::Values(
        // Dough lines (raw material or semi-product of the dough) are divided by the piece count;
        // the line's ile_dod plays no part.
        NeedCase{"dough line 10 kg, 40 pieces, 100 products", 100, 40, {true, 10, 999, 2}, R, 25},
        NeedCase{"semi-product dough line (sourdough)", 60, 30, {true, 6, 0, 3}, R, 12},
        NeedCase{"dough line, 0 pieces counts as 1", 3, 0, {true, 2, 100, 2}, R, 6},
        // Per-piece raw-material lines and semi-product lines: consumption of ile_dod pieces;
        // the recipe's piece count plays no part.
        NeedCase{"per-piece line 2 kg per 100, 250 products", 250, 40, {false, 2, 100, 2}, R, 5},
        NeedCase{"semi-product line 10 kg per 100, 250 products", 250, 0, {false, 10, 100, 0}, R, 25},
        NeedCase{"seed mix 0.05 per piece, 120 rolls", 120, 830, {false, 0.05, 1, 3}, R, 6},
        NeedCase{"per-piece line, ile_dod 0 counts as 1", 4, 40, {false, 1.5, 0, 2}, R, 6},
        // The line's decimals: halves away from zero on the written value.
        NeedCase{"0.125 to 2 decimals", 1, 8, {true, 1, 0, 2}, R, 0.13},
        NeedCase{"1/3 to 3 decimals", 1, 3, {true, 1, 0, 3}, R, 0.333},
        NeedCase{"2.5 to 0 decimals", 5, 2, {true, 1, 0, 0}, R, 3},
        NeedCase{"-2.5 to 0 decimals (a return)", -5, 2, {true, 1, 0, 0}, R, -3},
        NeedCase{"negative decimals count as 0", 7, 2, {true, 1, 0, -2}, R, 4},
        NeedCase{"caraway 200 g per 100, 30 loaves", 30, 30, {false, 200, 100, 0}, R, 60},
        // Unrounded, for sums rounded once in total.
        NeedCase{"1/3 unrounded", 1, 3, {true, 1, 0, 0}, U, 1.0 / 3.0},
        NeedCase{"per-piece unrounded", 7, 0, {false, 1, 3, 0}, U, 7.0 / 3.0},
        NeedCase{"fractional quantity", 12.5, 0, {false, 2, 100, 4}, R, 0.25}));

struct LineCase {
    double iloscTmp, ileJm;
    int zaokragl;
    double ilosc;
};

TEST(LineQuantity, BaseUnitTimesFactorWithTheLineDecimals) {
    for (const LineCase& c : {LineCase{3, 0.5, 0, 2},  // 1.5 rounds away from zero
                              LineCase{0.75, 1000, 0, 750}, LineCase{0.3, 1, 3, 0.3}, LineCase{1.125, 1, 2, 1.13},
                              LineCase{1.2345, 1, 3, 1.234},  // stored as 1.23449999...: below the half
                              LineCase{2, 0, 2, 0},           // an empty factor counts as 0
                              LineCase{0, 1000, 0, 0}, LineCase{1.005, 1, 2, 1.0}})  // 1.005 is stored below the half
        EXPECT_DOUBLE_EQ(recipes::lineQuantity(c.iloscTmp, c.ileJm, c.zaokragl), c.ilosc)
            << c.iloscTmp << " x " << c.ileJm << " @" << c.zaokragl;
}

struct PieceCase {
    double weight, nawazka;
    qint64 pieces;
};

TEST(PieceCount, DoughWeightOverPieceWeightHalvesToEven) {
    for (const PieceCase& c : {PieceCase{12.5, 500, 25}, PieceCase{12.75, 500, 26}, PieceCase{12.25, 500, 24},
                               PieceCase{30, 600, 50}, PieceCase{24, 800, 30}, PieceCase{41.5, 50, 830},
                               PieceCase{0.3, 200, 2},  // 1.5 although 0.3 is stored below 0.3
                               PieceCase{0.5, 200, 2},  // 2.5 to even
                               PieceCase{10, 0, 0}, PieceCase{10, -5, 0}, PieceCase{0, 500, 0}})
        EXPECT_EQ(recipes::pieceCount(c.weight, c.nawazka), c.pieces) << c.weight << " kg / " << c.nawazka << " g";
}

}  // namespace
