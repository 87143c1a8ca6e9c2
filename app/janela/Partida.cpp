/*
 * Starts the window program: builds the data module, checks that the launcher exists, lets the
 * updater run, then shows the main window until the Qt event loop ends and saves the parameters.
 * The data module is shared with the updater through a lambda that saves the parameters and
 * destroys the module. A true answer from AtualizarPrograma ends the program at once.
 * IniciarAplicacao picks the executable folder and turns any std::exception from startup into an
 * error box and exit code 1.
 */
#include "app/janela/Partida.h"

#include <QApplication>
#include <memory>

#include "app/atualizacao/AtualizarPrograma.h"
#include "app/atualizacao/ComandosLauncher.h"
#include "app/janela/CaixaMensagemQt.h"
#include "app/janela/FPrinc.h"
#include "util/Executavel.h"
#include "util/Texto1252.h"

namespace janela {

namespace {

constexpr int kFalhaNaPartida = 1;

int Partir(const std::filesystem::path& pastaExecutavel, const app::OpcoesInicio& inicio,
           CaixaMensagemQt& mensagens) {
    // A unique_ptr, so that the update lambda can destroy the module early with dm.reset().
    std::unique_ptr<app::TdmPrinc> dm;
    try {
        dm = std::make_unique<app::TdmPrinc>(inicio, mensagens);
    } catch (const app::EncerrarPrograma& e) {
        // The constructor ends the program with the exit code carried by EncerrarPrograma, without
        // showing a message here.
        return e.codigoSaida;
    }

    if (!std::filesystem::exists(app::CaminhoLauncher(pastaExecutavel))) {
        mensagens.Exclamacao(util::W("Não foi possível encontrar o VastelLauncher"), "Vastel EFD");
        // A missing launcher shows a warning and ends with code 0, not kFalhaNaPartida.
        return 0;
    }

    const app::OpcoesAtualizacao atualizacao{dm->Instalacao().URL, pastaExecutavel, dm->Versao()};
    const auto fecharModuloDados = [&dm] {
        dm->SalvarParametros();
        dm.reset();
    };
    // On true the program ends here, and dm may already have been reset by the lambda.
    if (app::AtualizarPrograma(atualizacao, fecharModuloDados)) return 0;

    {
        // O arquivo vai para o SPED_EFD da instalação aberta, que pode não ser a do executável.
        TfrmSped janela(*dm, mensagens, inicio.pastaInstalacao.empty() ? pastaExecutavel : inicio.pastaInstalacao);
        janela.show();
        // exec blocks until the event loop ends, and the inner scope destroys the window before
        // the parameters are saved below.
        QApplication::exec();
    }
    dm->SalvarParametros();
    return 0;
}

}  // namespace

int IniciarAplicacao(const OpcoesPartida& opcoes, CaixaMensagemQt& mensagens) {
    const std::filesystem::path pastaExecutavel =
        opcoes.pastaExecutavel.empty() ? std::filesystem::path(util::PastaExecutavel())
                                       : opcoes.pastaExecutavel;
    // Uma falha fora das ações da janela não pode fechar o programa sem dizer nada.
    try {
        return Partir(pastaExecutavel, opcoes.inicio, mensagens);
    } catch (const std::exception& e) {
        mensagens.Erro(e.what());
        return kFalhaNaPartida;
    }
}

}  // namespace janela
