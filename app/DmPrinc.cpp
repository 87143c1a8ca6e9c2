/*
 * Builds the data module. The constructor reads Parametros.Ini, warns when the secrets file looks
 * exposed and connects to the ERP database. It connects either through the connection server or
 * directly, via the access database that stores the ERP path encrypted. It then loads branches,
 * parameters, inventory fiscal types and ERP settings in one transaction. Two flags record how far
 * startup got: parametrosCriados_ allows the saved copy to be written, and iniciado_ allows a
 * generation. Banco() throws whenever no ERP connection exists, so every later database call stops
 * with a message that says what to do.
 */
#include "app/DmPrinc.h"

#include "app/Cifra.h"
#include "app/ConexaoBroker.h"
#include "app/CopiaSalva.h"
#include "app/CriarParametros.h"
#include "app/ParametrosSped.h"
#include "app/ReacoesParametros.h"
#include "app/Segredos.h"
#include "blocks/EtapasGeracao.h"
#include "core/Geracao.h"
#include "core/ParametrosErp.h"
#include "db/Erro.h"
#include "util/Executavel.h"
#include "util/Texto1252.h"

namespace app {

namespace {

// Title used when the connection server cannot be reached or listed.
constexpr const char* kTituloFalhaBroker = "Falha ao conectar.";

// Decifrado com a chave errada, o caminho sai com caracteres de controle.
bool CaminhoLegivel(const std::string& caminho) {
    // Any control byte (below 0x20) or DEL marks the decrypted text as garbage. An empty result is
    // refused as well.
    for (const unsigned char c : caminho)
        if (c < 0x20 || c == 0x7F) return false;
    return !caminho.empty();
}

// Um arquivo local de caminho relativo ("ERP.FDB", "dados/ERP.FDB") é da pasta da instalação, não
// da pasta de onde o programa foi chamado: assim a pasta copiada inteira funciona sozinha. Um
// caminho com servidor ("host:/banco.fdb") segue como está.
std::string CaminhoNaInstalacao(const std::string& caminho, const std::filesystem::path& pastaInstalacao) {
    // Any colon keeps the path as it is. That covers "host:/banco.fdb" and also drive-letter
    // paths. For example, "dados/ERP.FDB" with installation folder "/opt/efd" becomes
    // "/opt/efd/dados/ERP.FDB".
    if (caminho.empty() || caminho.find(':') != std::string::npos || std::filesystem::path(caminho).is_absolute())
        return caminho;
    return (pastaInstalacao / caminho).lexically_normal().string();
}

}  // namespace

TdmPrinc::TdmPrinc(OpcoesInicio opcoes, util::CaixaMensagem& mensagens)
    : opcoes_(std::move(opcoes)), mensagens_(mensagens), driver_(&EscolherDriver("")) {
    // An empty folder is replaced by the executable's folder before any file under it is read.
    if (opcoes_.pastaInstalacao.empty()) opcoes_.pastaInstalacao = util::PastaExecutavel();
    DataModuleCreate();
}

TdmPrinc::~TdmPrinc() = default;

std::filesystem::path TdmPrinc::ArquivoCopiaSalva() const {
    return opcoes_.pastaInstalacao / kArquivoCopiaSalva;
}

void TdmPrinc::DataModuleCreate() {
    versao_ = kVersao;
    ini_ = LerParametrosIni(opcoes_.pastaInstalacao / "Parametros.Ini");
    if (const std::string aviso = AvisoSegredosExpostos(opcoes_.pastaInstalacao / kArquivoSegredos); !aviso.empty())
        mensagens_.Alerta(aviso);
    // In server mode a failure throws EncerrarPrograma out of the constructor. In direct mode a
    // failure returns false and the module stays unconnected.
    const bool conectou = ini_.ModoServidor() ? ConectarModoServidor() : ConectarDireto();
    // Without a connection nothing is loaded, so iniciado_ and parametrosCriados_ stay false.
    if (!conectou) return;
    try {
        CarregarDadosErp();
    } catch (const db::ErroBanco& e) {
        // Firebird's "Table unknown" means the database opened but lacks the ERP tables. The
        // message is rewritten to point at the configured paths; any other database error is shown
        // as it is.
        const bool semTabelasErp = e.MensagemFirebird().find("Table unknown") != std::string::npos;
        mensagens_.Erro(!semTabelasErp ? std::string(e.what())
                                       : util::W("O banco de dados ") + sqlCon->Caminho() +
                                             util::W(" não é o banco do ERP: não tem as tabelas do ERP (") +
                                             e.MensagemFirebird() +
                                             util::W("). Confira o caminho do banco do ERP no banco de acesso ou "
                                                     "em [Paths] DB de Parametros.Ini."));
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what());
    }
}

// Passo do servidor de conexões: qualquer falha encerra o programa.
bool TdmPrinc::ConectarModoServidor() {
    BancosEmpresa bancos;
    try {
        const Segredos segredos = LerSegredos(opcoes_.pastaInstalacao / kArquivoSegredos);
        // Every step from reading the secrets to listing the databases sits in this try. Any
        // failure there is shown and then ends the program with exit code 0.
        vex_ = std::make_unique<TVEXConnection>(segredos.usuarioBroker, segredos.chaveSistema, segredos.tabelaChave);
        vex_->DefinirEndereco(ini_.HOST);
        bancos = SelecionarBancos(vex_->ListarBancos());
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what(), kTituloFalhaBroker);
        throw EncerrarPrograma(e.what(), 0);
    }
    // Sem banco de tipo "A" a conexão do ERP falha como no modo direto: avisa e segue sem banco.
    try {
        // A missing ERP database is not fatal. It is reported and the module goes on unconnected,
        // just as in direct mode.
        if (!bancos.erp)
            throw std::runtime_error(util::W("O servidor de conexões não informou o banco do ERP (tipo \"A\") da "
                                             "empresa. Confira o cadastro da instalação no servidor de conexões."));
        sqlCon.emplace(AbrirConexao(ConfigurarConexao(bancos.erp->host, bancos.erp->password)));
        return true;
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what());
        return false;
    }
}

bool TdmPrinc::ConectarDireto() {
    // The driver follows the Firebird version in the ini and is chosen before any connection
    // opens.
    driver_ = &EscolherDriver(ini_.VersaoFirebird);
    try {
        const Segredos segredos = LerSegredos(opcoes_.pastaInstalacao / kArquivoSegredos);
        // Both connections use the password that the ini's Chave index selects from the secrets.
        const std::string senha = SenhaPorIndice(segredos, ini_.Chave);
        sqlAcesso.emplace(
            AbrirConexao(ConfigurarConexao(CaminhoNaInstalacao(ini_.ACESSO, opcoes_.pastaInstalacao), senha)));
        const std::string cifrado = LerCaminhoBancoPrincipal(*sqlAcesso);
        // An empty stored path falls back to [Paths] DB of the ini. A stored path is decrypted
        // with the installation's cipher.
        const std::string caminho = cifrado.empty() ? ini_.DB : DecifrarTexto(cifrado, segredos.cifra);
        // A wrong cipher shows up as unreadable text, which is reported here instead of as an
        // obscure open failure.
        if (!cifrado.empty() && !CaminhoLegivel(caminho))
            throw std::runtime_error(
                util::W("O caminho do banco do ERP guardado no banco de acesso ") + ini_.ACESSO +
                util::W(" não pôde ser decifrado: a seção [Cifra] de ") +
                std::filesystem::absolute(opcoes_.pastaInstalacao / kArquivoSegredos).string() +
                util::W(" não é a desta instalação. Copie para a pasta o Segredos.ini da instalação."));
        sqlCon.emplace(
            AbrirConexao(ConfigurarConexao(CaminhoNaInstalacao(caminho, opcoes_.pastaInstalacao), senha)));
        return true;
    } catch (const std::exception& e) {
        mensagens_.Erro(e.what());
        return false;
    }
}

void TdmPrinc::CarregarDadosErp() {
    db::Transacao tr(*sqlCon);
    cdsFil.Carregar(tr);
    // This flag is set before CriarParametros runs, so a failure in it or in the later loads still
    // lets SalvarParametros write the copy. iniciado_, by contrast, is set only after the commit.
    parametrosCriados_ = true;
    CriarParametros(cdsParams, cdsFil, tr, ArquivoCopiaSalva(), opcoes_.hoje(), mensagens_);
    // The fiscal types depend on TIPOS_FISCAIS_INV_SELEC, which CriarParametros has just filled.
    // That is why this call must come after it.
    cdsTiposFisc = CarregarTiposFiscais(tr, cdsParams.TIPOS_FISCAIS_INV_SELEC);
    configuracoes = core::LerConfiguracoesErp(tr);
    tr.Commit();
    // Reached only when every load and the commit succeeded.
    iniciado_ = true;
}

db::Banco& TdmPrinc::Banco() {
    if (!sqlCon)
        throw std::runtime_error(util::W("Não há conexão com o banco de dados do ERP: a conexão falhou ao abrir o "
                                         "programa (veja a mensagem mostrada então). Corrija Parametros.Ini ou o "
                                         "servidor e abra o programa de novo."));
    return *sqlCon;
}

std::string TdmPrinc::LerParametro(std::string_view grupo, std::string_view param) {
    // Each read runs in its own short transaction. Banco() throws first when there is no
    // connection.
    db::Transacao tr(Banco());
    std::string valor = core::LerParametro(tr, grupo, param);
    tr.Commit();
    return valor;
}

void TdmPrinc::GravarParametro(std::string_view grupo, std::string_view param, std::string_view valor) {
    core::GravarParametro(Banco(), grupo, param, valor);
}

void TdmPrinc::CarregarParametrosSped() {
    db::Transacao tr(Banco());
    app::CarregarParametrosSped(tr, cdsParams);
    tr.Commit();
}

void TdmPrinc::DefinirFilial(int codigo) { app::DefinirFilial(cdsParams, cdsFil, codigo); }

void TdmPrinc::DefinirGerarBlocoK(std::string_view valor) { app::DefinirGerarBlocoK(cdsParams, valor); }

void TdmPrinc::DefinirMesAnoInventario(std::string_view mesAno) { app::DefinirMesAnoInventario(cdsParams, mesAno); }

// TIPOS_FISCAIS_INV_SELEC: os códigos separados por "-".
static std::string SelecaoTiposFiscais(const std::vector<std::string>& selecionados) {
    std::string tipos;
    // The codes are joined with "-": {"01","04","07"} gives "01-04-07", and an empty list gives
    // "".
    for (const std::string& codigo : selecionados) tipos += (tipos.empty() ? "" : "-") + codigo;
    // The result is cut to the declared size of the TIPOS_FISCAIS_INV_SELEC field.
    return tipos.substr(0, core::LocalizarCampoParametro("TIPOS_FISCAIS_INV_SELEC")->tamanho);
}

static std::vector<std::string> TiposMarcados(const ListaTiposFiscais& tipos) {
    std::vector<std::string> selecionados;
    // Codes are kept in list order, only for entries whose SELEC flag is set.
    for (const TTipoFiscal& t : tipos)
        if (t.SELEC) selecionados.push_back(t.COD_TA);
    return selecionados;
}

void TdmPrinc::SalvarParametros(const std::vector<std::string>& tiposFiscaisSelecionados) {
    // Without a startup load, the saved copy on disk is left untouched.
    if (!parametrosCriados_) return;
    cdsParams.TIPOS_FISCAIS_INV_SELEC = SelecaoTiposFiscais(tiposFiscaisSelecionados);
    GravarCopiaSalva(ArquivoCopiaSalva(), cdsParams);
}

void TdmPrinc::SalvarParametros() { SalvarParametros(TiposMarcados(cdsTiposFisc)); }

TFiltroTiposFiscais TdmPrinc::FiltroTiposFiscais() {
    db::Transacao tr(Banco());
    TFiltroTiposFiscais filtro = app::FiltroTiposFiscais(tr, cdsTiposFisc);
    tr.Commit();
    return filtro;
}

int64_t TdmPrinc::GerarArquivoSped(const std::string& arquivoUnificar) {
    // Banco() is called first, so a missing connection is reported before the incomplete-startup
    // message.
    db::Banco& banco = Banco();
    if (!iniciado_)
        throw std::runtime_error(util::W("A abertura do programa não terminou (veja a mensagem mostrada então): "
                                         "corrija o problema e abra o programa de novo antes de gerar."));
    // The SPED_EFD store is created on the first generation and reused by later ones.
    if (!armazem_) armazem_ = std::make_unique<core::ArmazemSped>(banco, mensagens_);
    // O inventário lê os tipos fiscais marcados agora na janela (ou na linha de comando).
    cdsParams.TIPOS_FISCAIS_INV_SELEC = SelecaoTiposFiscais(TiposMarcados(cdsTiposFisc));
    core::Geracao g{banco, cdsParams, cdsFil, *armazem_, cdsErros, progresso, mensagens_, configuracoes};
    // The ERP caches are shared across generations, so data loaded once stays loaded.
    g.caches = caches_;
    // The summaries are cleared before generating. If the generation throws, no summary from an
    // earlier run remains.
    resumoApuracao = {};
    resumoUnificacao.clear();
    const int64_t linhas = core::GerarArquivoSped(g, arquivoUnificar, blocks::EtapasGeracao());
    resumoApuracao = g.estado.resumoApuracao;
    // The unification summary is filled only when a file was actually merged.
    if (g.estado.unificacao.unificou) resumoUnificacao = g.estado.unificacao.resumo.Texto();
    return linhas;
}

}  // namespace app
