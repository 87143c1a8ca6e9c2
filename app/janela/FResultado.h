#pragma once
// TfrmResultado: o resultado de uma geração, aberto ao lado da janela principal quando ela termina:
// o arquivo com as linhas, a apuração do mês, os problemas por tipo e os maiores grupos, e os
// botões para abrir o arquivo, o relatório e a pasta e para ver (e imprimir) os problemas.
#include <QDialog>

#include "app/ExecutarGeracao.h"
#include "core/ListaErros.h"

class QPushButton;

namespace janela {

class TfrmResultado : public QDialog {
public:
    TfrmResultado(const app::ResultadoGeracao& resultado, const core::ListaErros& erros, QWidget* pai = nullptr);

    // "Ver problemas": o relatório na pré-visualização, de onde se imprime.
    void VerProblemas();

private:
    app::ResultadoGeracao resultado_;
    QPushButton* btnVerProblemas_ = nullptr;
};

}  // namespace janela
