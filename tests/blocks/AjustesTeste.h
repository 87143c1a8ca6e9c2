#pragma once
// Banco de teste dos ajustes do ICMS: notas de saída e de entrada com as regras de CFOP, as
// observações fiscais e as transportadoras de cada tratamento do frete.
#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "tests/blocks/NotasEntradaTeste.h"

namespace teste {

class AjustesTeste : public NotasEntradaTeste {
public:
    AjustesTeste() {
        erp.Executar(R"(
INSERT INTO FORNECEDOR (CODIGO, NOME, CNPJ_FO, INSCRESTADUAL, PAIS_FO, CODMUNICIPIO_FO, RUA, ENDER_NUMERO_FO,
    ENDER_COMPL_FO, BAIRRO, UF, TIPO_TRANSPORTADOR_FO)
VALUES (9, 'JOSE CAMINHONEIRO', '529.982.247-25', '', '030', '3118601', 'RUA C', '5', '', 'CENTRO', 'MG', 'AUT');
INSERT INTO TIPO_DOCTO_FISCAL (COD_TD, MODELO_DOC_TD) VALUES ('NFD', '55');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('17', '1202', 'DEVOLUCAO DE VENDA');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('17', '1410', 'DEVOLUCAO DE VENDA COM ST');
)");
    }

    void RegraCfop(int filial, const std::string& cfop, const std::string& exigeC113, const std::string& repassado,
                   const std::string& obs, const std::string& ret) {
        erp.Executar(fmt::format(
            "INSERT INTO CFOP (FILIAL_CF, CFOP_CF, EXIGIR_GERACAO_REG_C113_CF, AJ_ICMS_REPASSADO_CF, "
            "COD_OBS_FISCAL_CF, "
            "CODCONTAB_SPED_CF, DESC_NATOPER_NFENT_SPED_CF, AJ_RECOLHIMENTO_RET_CF) VALUES ({}, '{}', '{}', '{}', "
            "'{}', '', 'N', '{}');",
            filial, cfop, exigeC113, repassado, obs, ret));
    }

    // A filial 1 no RET: e-PTA e alíquota.
    void FilialNoRet(double aliquota) {
        erp.Executar(fmt::format(
            "UPDATE FILIAL SET NUM_EPTA_FI = '45.000012345-67', ALIQ_RET_FI = {} WHERE COD_FI = 1;", aliquota));
        RecarregarFiliais();
    }

    // Os registros que seguem cada C100, pelo NUM_DOC do C100: "C195:OBDRET", "C197:...", "C113:...".
    static std::map<std::string, std::vector<std::string>> FilhosPorNota(const std::vector<std::string>& linhas) {
        std::map<std::string, std::vector<std::string>> filhos;
        std::vector<std::string>* atual = nullptr;
        for (const std::string& l : linhas) {
            const std::string reg = Campo(l, 1);
            if (reg == "C100")
                atual = &filhos[Campo(l, 8)];
            else if (reg.starts_with("C1") && atual)
                atual->push_back(l);
            else if (!reg.starts_with("C1"))
                atual = nullptr;
        }
        return filhos;
    }
};

}  // namespace teste
