/*
 * Checks number and date formatting: comma decimals, half-away-from-zero rounding that survives
 * binary error, and ten-thousandth money values. Decimal15Algarismos is compared against parsing
 * the "{:.15g}" text over fixed and seeded random doubles.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Formatacao.h"

namespace {

TEST(Formatacao, ValoresComVirgulaEArredondamentoParaLongeDoZero) {
    struct Caso {
        double numero;
        int casas;
        const char* esperado;
    };
    // 2.675 and 1.005 are stored slightly below their written value, yet must round up. -0.004
    // must print "0,00" without a sign. 99999999999.995 carries into a twelfth integer digit.
    const Caso kCasos[] = {
        {0, 2, "0,00"},         {12, 0, "12"},           {1234567.891, 2, "1234567,89"},
        {2.675, 2, "2,68"},     {-2.675, 2, "-2,68"},    {0.005, 2, "0,01"},
        {-0.004, 2, "0,00"},    {267.49999999999997, 0, "268"}, {1.23456789, 6, "1,234568"},
        {0.1 + 0.2, 2, "0,30"}, {99999999999.995, 2, "100000000000,00"},
    };
    for (const Caso& c : kCasos) EXPECT_EQ(core::FormatarValor(c.numero, c.casas), c.esperado) << c.numero;
    // Decimal{12345, 4} is 1.2345, which rounds to "1,23". -15000 ten-thousandths is -1.5.
    EXPECT_EQ(core::FormatarValor(db::Decimal{12345, 4}, 2), "1,23");
    EXPECT_EQ(core::FormatarValorDecimilesimos(-15000, 2), "-1,50");
}

TEST(Formatacao, ArredondarDatasENumeros) {
    EXPECT_DOUBLE_EQ(core::Arredondar(267.49999999999997, 0), 268);
    EXPECT_DOUBLE_EQ(core::Arredondar(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(core::Arredondar(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(core::Arredondar(1.004, 2), 1.0);
    // Hours, minutes and seconds are ignored; the day and month are zero-padded as ddmmyyyy.
    EXPECT_EQ(core::FormatarDataEFD({2024, 3, 5, 23, 59, 59}), "05032024");
    EXPECT_EQ(core::SomenteNumeros("12.345.678/0001-95 a"), "12345678000195");
}

}  // namespace

// O caminho rápido de Decimal15Algarismos tem de dar o mesmo valor que o "{:.15g}".
TEST(Formatacao, Decimal15AlgarismosIgualAoFormatoDe15Algarismos) {
    // The reference yields nullopt when the 15-digit text uses exponent notation; otherwise it
    // parses that text into a Decimal.
    auto comoNoFormato = [](double x) -> std::optional<db::Decimal> {
        const std::string s = fmt::format("{:.15g}", x);
        if (s.find_first_of("eE") != std::string::npos) return std::nullopt;
        return db::Decimal::DeTexto(s);
    };
    std::vector<double> valores = {0,       -0.0,    2.675,   0.1 + 0.2, 1e14 + 0.3, 123456789012.345, 0.0001,
                                   0.00009, 1e15,    999999999999999.0, 1e15 - 0.5, 1.0 / 3, -2.5e-3, 7.0 / 9 * 1e10,
                                   0.0001,  0.00009999999999999999, 99999999999999.99, 9999999.99999999, 0.123456789};
    // Fixed seed, so a failing value comes out the same on every run.
    std::mt19937_64 gerador(20261210);
    for (int i = 0; i < 200000; ++i) {
        // Whole cents in [-5e10, 5e10), with the products after it giving more digits.
        const int64_t centavos = static_cast<int64_t>(gerador() % 100000000000ull) - 50000000000ll;
        valores.push_back(centavos / 100.0);                                // valores de NUMERIC(15,2)
        valores.push_back(centavos / 100.0 * 0.18);                         // produtos com muitos algarismos
        // A 53-bit mantissa scaled by 2^0 to 2^-79 reaches tiny values whose 15-digit text often
        // needs an exponent.
        valores.push_back(std::ldexp(static_cast<double>(gerador() >> 11), -static_cast<int>(gerador() % 80)));
        // Até 15 algarismos com 0 a 9 casas: o caminho sem texto e a sua fronteira.
        valores.push_back(static_cast<double>(gerador() % 1000000000000000ull) / std::pow(10.0, gerador() % 10));
    }
    for (const double x : valores) {
        const auto esperado = comoNoFormato(x);
        const auto obtido = core::Decimal15Algarismos(x);
        // Both must agree first on whether a value exists; the printed {:.17g} shows the exact
        // double that failed.
        ASSERT_EQ(obtido.has_value(), esperado.has_value()) << fmt::format("{:.17g}", x);
        if (esperado) {
            ASSERT_TRUE(*obtido == *esperado) << fmt::format("{:.17g}", x);
        }
    }
}

TEST(Dinheiro, ValorDoErpArredondadoNaQuartaCasaComEmpateParaOPar) {
    // Rounds to ten-thousandths with ties to even. 10.00005 gives 100000 because 0 is even,
    // 10.00015 gives 100002, and -1.00005 gives -10000. 0.00004999 is below half and gives 0.
    const std::pair<double, int64_t> kCasos[] = {
        {10.00005, 100000}, {10.00015, 100002}, {-1.00005, -10000}, {2.675, 26750}, {0.00004999, 0},
    };
    for (const auto& [valor, decimilesimos] : kCasos)
        EXPECT_EQ(core::Dinheiro::DeReal(valor).Decimilesimos(), decimilesimos) << fmt::format("{:.17g}", valor);
    EXPECT_EQ(core::FormatarValor(core::Dinheiro::DeDecimilesimos(-15000), 2), "-1,50");
}
