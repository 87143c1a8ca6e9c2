#pragma once
// Arquivo EFD que outro sistema da empresa (o de obras) gerou para a filial 1 no mês da
// demonstração, para unificar na geração: documentos da série 9 (números a partir de 9001),
// clientes e transportadora em parte iguais aos do ERP, itens próprios com conversão de unidade,
// 1400, apuração do ICMS com um ajuste, e códigos de natureza, texto e observação que coincidem com
// os que a geração numera.
#include <filesystem>
#include <string>

#include "util/DataHora.h"

namespace demo {

// "SPED_OUTRO_SISTEMA_aaaa_mm.TXT" do mês de 'mes'.
std::string NomeArquivoOutroSistema(const util::DataHora& mes);

// Grava o arquivo do mês de 'mes' (qualquer dia dele) na pasta.
void GravarArquivoOutroSistema(const std::filesystem::path& pasta, const util::DataHora& mes);

}  // namespace demo
