/*
 * Checks the parameters before a generation. The first failing check (branch, its required fields,
 * the period, then the block K and H options) is shown as an alert and stops the generation. After
 * that come confirmations for a period ending after today and for February without block H.
 * Message lines are separated by \r.
 */
#include "app/validacao/ValidarGeracao.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "util/Texto1252.h"

namespace app {

using util::W;

static const util::DataHora kInicioEfd = util::DataHora::Data(2009, 1, 1);

// Só brancos também é vazio: nada ali serve ao arquivo.
static bool Vazio(std::string_view texto) {
    // An empty string counts as empty too.
    return texto.find_first_not_of(' ') == std::string_view::npos;
}

// O arquivo é mensal e a EFD ICMS/IPI começou em janeiro de 2009: o validador oficial recusa um
// período que atravesse meses ou anterior a isso.
static std::string ProblemaPeriodo(const util::DataHora& inicio, const util::DataHora& fim) {
    // The checks run in order: missing date, reversed dates, different months, before 2009.
    // Example: 15/01 to 10/02 of the same year fails the month check.
    if (inicio.Vazia() || fim.Vazia()) return W("Informe o início e o fim do período.");
    if (fim < inicio)
        return W("O fim do período (") + fim.SoData().Texto() + W(") é anterior ao início (") +
               inicio.SoData().Texto() + ").";
    if (inicio.ano != fim.ano || inicio.mes != fim.mes)
        return W("O período de ") + inicio.SoData().Texto() + " a " + fim.SoData().Texto() +
               W(" não está dentro de um só mês: o arquivo da EFD ICMS/IPI é mensal. Escolha o "
                 "início e o fim no mesmo mês.");
    // Both dates are in the same month by now, so checking only the start is enough.
    if (inicio < kInicioEfd)
        return W("A EFD ICMS/IPI começou em janeiro de 2009: escolha um período a partir de "
                 "01/01/2009.");
    return {};
}

static bool NenhumTipoEscolhido(const TFiltroTiposFiscais& filtro) {
    return !filtro.TiposMateriaPrimaSelecionados && !filtro.TipoProdutoSelecionado;
}

// A primeira conferência que falha, ou texto vazio.
static std::string Problema(const core::TParametros& params, const core::ListaFiliais& cdsFil,
                            const TFiltroTiposFiscais& filtro) {
    const core::TFilial* filial = cdsFil.Localizar(params.FILIAL);
    // An unknown code returns here, so nothing below dereferences a null filial.
    if (!filial)
        return W(fmt::format("Filial {} inválida: não há filial com esse código no ERP.\rEscolha a filial na lista "
                             "\"Empresa\" (na linha de comando, efd filiais lista os códigos).",
                             params.FILIAL));
    if (Vazio(filial->FANTASIA_FI))
        return W(
            "O campo \"Nome Fantasia\" da filial é de preenchimento obrigatório.\r"
            "caso não possua nome de fantasia, preencher com parte da razão social pela qual é "
            "conhecida.");
    if (filial->DIAS_VENCTO_ICMS_AREC_FI == 0)
        return W(
            "O campo \"Número de dias para recolhimento do ICMS\" da filial é de preenchimento "
            "obrigatório.");
    if (Vazio(filial->COD_RECEITA_ICMS_AREC_FI))
        return W(
            "O campo \"Cód. Receita ICMS a Recolher\" da filial é de preenchimento obrigatório.");
    if (std::string periodo = ProblemaPeriodo(params.DATA_INI, params.DATA_FIM); !periodo.empty())
        return periodo;

    // Block K counts as requested for any value but "N", even an empty one, while block H needs
    // exactly "S".
    if (params.GERAR_BLOCO_K != "N") {
        if (NenhumTipoEscolhido(filtro))
            return W("Selecione os tipos fiscais que irão ser gerados no Estoque Escriturado.");
        if (Vazio(params.MES_ANO_INVENTARIO)) return W("Informe o Mês/Ano do Inventário.");
    }
    if (params.GERAR_REG_H == "S") {
        if (NenhumTipoEscolhido(filtro))
            return W("Selecione os tipos fiscais que irão ser gerados no inventário.");
        if (Vazio(params.MES_ANO_INVENTARIO)) return W("Informe o Mês/Ano do Inventário.");
        if (Vazio(params.MOTIVO_INVENTARIO)) return W("Selecione o motivo do inventário.");
    }
    return {};
}

bool ValidarGeracao(const core::TParametros& params, const core::ListaFiliais& cdsFil,
                    const TFiltroTiposFiscais& filtro, util::CaixaMensagem& mensagens,
                    const util::DataHora& hoje) {
    if (const std::string problema = Problema(params, cdsFil, filtro); !problema.empty()) {
        mensagens.Alerta(problema);
        return false;
    }
    // Dates are compared without time, so a period ending today asks nothing. The confirmation
    // defaults to No.
    if (params.DATA_FIM.SoData() > hoje.SoData() &&
        !mensagens.Confirmacao(
            W("O período termina depois de hoje: o mês ainda não foi encerrado e o arquivo pode "
              "sair sem documentos que ainda serão lançados.\r"
              "Confirma a geração do arquivo assim mesmo ?"),
            /*padraoNao=*/true))
        return false;
    // The answer to the February question is the result. With GERAR_REG_H other than "N", no
    // question is asked.
    if (params.DATA_INI.mes == 2 && params.GERAR_REG_H == "N")
        return mensagens.Confirmacao(
            W("No mês de Fevereiro é obrigatório a geração do Bloco H (Inventário).\r"
              "Confirma a geração do arquivo sem o registro do Bloco H ?"),
            /*padraoNao=*/true);
    return true;
}

}  // namespace app
