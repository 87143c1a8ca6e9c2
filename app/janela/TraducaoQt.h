#pragma once
// Os diálogos do próprio Qt (impressão, pré-visualização, escolha de pasta e de arquivo, botões
// padrão) em português do Brasil, pelas traduções do Qt instaladas no sistema.
class QApplication;

namespace janela {

// Carrega a tradução qtbase_pt_BR da pasta de traduções do Qt; sem ela os diálogos ficam em inglês.
// Devolve true quando carregou.
bool TraduzirQt(QApplication& aplicacao);

}  // namespace janela
