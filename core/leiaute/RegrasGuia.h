#pragma once
// As regras entre campos que o validador da Receita aplica além do leiaute (Guia Prático da EFD
// ICMS/IPI): dígitos de CNPJ, CPF e chaves; documentos e os seus analíticos; apuração do ICMS;
// inventário; presença de registros e blocos; cadastros sem uso.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>

#include "core/leiaute/VerificadorInterno.h"

namespace leiaute::interno {

class Regras {
public:
    explicit Regras(Verificador::Estado& e);
    ~Regras();

    // Uma linha de nível conhecido começa: fecha os documentos e grupos que ela encerra.
    void AbrirNivel(int nivel, std::string_view reg, int64_t linha);
    // Uma linha não pôde ser lida (delimitadores, quantidade de campos): somas que a incluiriam
    // não são comparadas.
    void Quebrada();
    // Uma linha com a quantidade certa de campos.
    void Linha(std::string_view reg, int64_t linha, const Campos& p, const Especie& especie);
    // Fim do arquivo: regras do arquivo inteiro.
    void Fim();

    int codVer = 0;

private:
    struct Documento;
    struct Grupo;
    struct Aberto {
        int nivel;
        std::unique_ptr<Documento> doc;
        std::unique_ptr<Grupo> grupo;
    };

    void Problema(std::string_view tipo, int64_t linha, std::string_view reg,
                  std::string_view campo, std::string_view valor, std::string regra,
                  std::string documento = {});
    bool Depois(int ano, int mes = 1, int dia = 1) const;
    std::pair<int, std::string> Datado(std::string_view origem);
    void Fechar(Aberto& a);
    void Identificacoes(const Especie& e, int64_t i, std::string_view reg, const Campos& p);
    // A chave confere com o modelo (mod vazio: não compara), a série (nullopt: não compara), o
    // número e, na emissão própria (emit "0"), com a raiz do CNPJ e a UF do 0000.
    void ChaveConfere(int64_t i, std::string_view reg, std::string_view chave, std::string_view mod,
                      std::optional<std::string_view> ser, std::string_view num,
                      std::string_view emit, std::string_view nome, const std::string& rotulo);
    // Chave de um documento citado (1105, 1110, E313): obrigatória na NF-e, com o número dela.
    void ChaveCitada(int64_t i, std::string_view reg, const Campos& p);

    void Tabelas(const Especie& e, int64_t i, std::string_view reg, const Campos& p);
    void RegrasDeTabela(const Especie& e, int64_t i, std::string_view reg, const Campos& p);
    void R0000(int64_t i, const Campos& p);
    void R0150(int64_t i, const Campos& p);
    void R0200(int64_t i, const Campos& p);
    void R0210(int64_t i, const Campos& p);
    void R0220(int64_t i, const Campos& p);
    void R0205(int64_t i, const Campos& p);
    void R0175(int64_t i, const Campos& p);
    void RE313(int64_t i, const Campos& p);
    void R1400(int64_t i, const Campos& p);
    void RDocumento(int64_t i, const Campos& p, std::string_view reg);
    void FecharDocumento(Documento& d);
    void RItem(int64_t i, const Campos& p);
    // Itens da conta de energia (C510) e da nota de comunicação (D510) nos totais do documento.
    void RItemServico(const Campos& p, std::string_view reg);
    void RD500(int64_t i, const Campos& p);
    void RC500(int64_t i, const Campos& p, const Especie& e, const Documento& d);
    void RD100(int64_t i, const Campos& p, const Especie& e, const Documento& d);
    // Analíticos (C190, C590, D590) iguais às somas dos itens (C170, C510, D510) de mesmo CST,
    // CFOP e alíquota, nos primeiros 'campos' valores (base, ICMS, base do ST, ICMS-ST); com
    // 'itemSemAnalitico', também o item sem o seu analítico.
    void AnaliticosItens(const Documento& d, std::string_view tipo, std::string_view an,
                         std::string_view item, size_t campos, bool itemSemAnalitico);
    void RAnalitico(int64_t i, const Campos& p, std::string_view reg);
    void Apuracao(std::string_view reg, std::string_view origem, std::string_view cfop,
                  int64_t icms);
    void RAjuste(const Campos& p, std::string_view reg);
    void ChaveUnica(int64_t i, const Campos& p, const Especie& e, const Documento& d);
    // ICMS-ST de um analítico (C190, C590, D590) nos campos do E210 da UF do documento.
    void SomarSt(std::string_view uf, std::string_view reg, std::string_view sit, int data,
                 std::string_view cfop, int64_t icmsSt);
    void SomarSt(const Documento& d, std::string_view cfop, int64_t icmsSt);
    // Soma por UF e campo: a data do documento, ou o primeiro período para os extemporâneos.
    void SomarUf(bool st, const std::string& uf, char campo, std::string_view sit, int data,
                 int64_t v);
    void RDifal(int64_t i, const Campos& p);
    void RGrupo(int64_t i, const Campos& p, std::string_view reg);
    void RFilhoApuracao(int64_t i, const Campos& p, std::string_view reg);
    void FecharE110(Grupo& g);
    void RE200(int64_t i, const Campos& p, std::string_view reg);
    // Período de apuração (E100, E200, E300, E500, K100) dentro do período do arquivo.
    std::pair<int, int> ConferirPeriodo(int64_t i, std::string_view reg, std::string_view ini,
                                        std::string_view fin);
    void FecharE210(Grupo& g);
    void FecharE310(Grupo& g);
    void RE500(int64_t i, const Campos& p);
    void RE510(int64_t i, const Campos& p);
    void FecharE520(Grupo& g);
    std::optional<int64_t> SomaUf(bool st, const std::string& uf, char campo, const Grupo& g);
    void RK100(int64_t i, const Campos& p);
    void R1900(const Campos& p);
    void R1910(int64_t i, const Campos& p);
    void Fechar1920(Grupo& g);
    std::optional<int64_t> SomaSub(const std::string& ind, char terceiro, const Grupo& g);
    void RC113(int64_t i, const Campos& p);
    void RD590(int64_t i, const Campos& p);
    void RC14x(int64_t i, const Campos& p, std::string_view reg);
    void FecharC140();
    void RK2xx(int64_t i, const Campos& p, std::string_view reg);
    void RH005(int64_t i, const Campos& p);
    void RH010(int64_t i, const Campos& p);
    void FecharH005(Grupo& g);
    // Fim do arquivo: o inventário do ST (MOT_INV 06) quando há registros de ressarcimento.
    void ConferirInventarioSt();
    void CfopDirecao(int64_t i, std::string_view reg, std::string_view cfop, const Documento& d);
    void ValoresCst(int64_t i, std::string_view reg, const Campos& p, const Especie& e,
                    const Documento& d);
    Grupo* Topo(std::string_view reg);

    Verificador::Estado& e_;
    std::vector<Aberto> abertos_;
    Documento* doc_ = nullptr;
    Grupo* h005_ = nullptr;

    int dtIni_ = 0, dtFin_ = 0;
    std::string uf_, cnpj_, indAtiv_;
    std::string item0200_;
    std::set<std::string> componentes0210_;
    std::set<std::pair<std::string, std::string>> fichas0210_;  // (produto, componente) dos 0210
    // Períodos das alterações do item do 0200 aberto: campo alterado ('D' descrição, 'C'
    // código), início e fim.
    std::vector<std::tuple<char, int, int>> alteracoes0205_;
    bool inventarioSt_ = false;  // H005 de MOT_INV 06 na véspera do período
    struct Item {
        std::string unidInv, tipo;
        std::set<std::string> conversoes;
    };
    MapaTexto<Item> itens_;
    MapaTexto<std::string> ufParticipante_;
    MapaTexto<std::optional<std::pair<int, std::string>>>
        origens_;  // data e COD_SIT do documento aberto
    bool semData_ = false;
    std::map<int, int64_t> debitos_, creditos_, ajDebitos_, ajCreditos_, deducoes_;
    int64_t creditosExt_ = 0, ajCreditosExt_ = 0, deducoesExt_ = 0;
    std::vector<std::pair<int, int>> e100_;
    int64_t stTotal_ = 0;
    bool stAjuste_ = false;
    int64_t linhaSt_ = 0;
    // Campos do E210 ('v' VL_DEVOL_ST, 'r' VL_RESSARC_ST, 'o' VL_OUT_CRED_ST, 'c'
    // VL_AJ_CREDITOS_ST, 't' VL_RETENCAO_ST, 'd' VL_AJ_DEBITOS_ST, 'x' VL_DEDUCOES_ST, 'e'
    // DEB_ESP_ST) e do E310 ('d' débitos, 'c' créditos, 'f' débitos do FCP, 'g' créditos do FCP,
    // 'e' DEB_ESP_DIFAL, 'h' DEB_ESP_FCP) somados dos documentos: UF e campo → data → valor.
    using ChaveUf = std::pair<std::string, char>;
    std::map<ChaveUf, std::map<int, int64_t>> st_, difal_;
    std::map<ChaveUf, int64_t> stExt_, difalExt_;
    // Saldo credor que o último E310 de cada UF transportou: (UF, '2' DIFAL ou '3' FCP) → valor.
    std::map<ChaveUf, int64_t> transportadoE310_;  // extemporâneos: no primeiro período da UF
    std::set<ChaveUf> stIncerto_;                  // o guia não diz onde entram
    int64_t debEspExt_ = 0;                       // E110 DEB_ESP dos documentos extemporâneos
    std::map<int, int64_t> debEsp_;               // ajustes 7/0 dos documentos, por data
    std::string ufD500_;
    std::unordered_set<uint64_t> chavesC100_, chavesC100Avisos_;
    struct Periodo {
        std::string uf;
        int ini = 0, fin = 0;
        bool primeiro = false;
    };
    std::optional<Periodo> e200_, e300_, e1910_;
    std::string sub1900_;
    struct {
        int64_t linha = 0, parcelas = 0, vistas = 0;
        std::string qtd;
    } c140_;  // IND_APUR_ICMS do 1900 aberto
    // Ajustes dos documentos da sub-apuração: (indicador, 3º caractere) → data → valor.
    std::map<ChaveUf, std::map<int, int64_t>> sub_;
    std::map<ChaveUf, int64_t> subExt_;
    std::map<std::string, int> periodosUf_;  // "E200 SP" → quantos
    struct E500 {
        int64_t deb = 0, cred = 0;
        std::set<std::pair<std::string, std::string>> chaves;
    };
    std::optional<E500> e500_;
    int k100Ini_ = 0, k100Fin_ = 0;
    struct OrdemK230 {
        int ini = 0, fin = 0;
        std::string item;
        bool aberta = false;
    } k230_;
    std::map<std::string, int64_t> difalUfs_;  // UF → linha ("" UF desconhecida)
    std::set<std::string> e300Ufs_, e200Ufs_;
    std::map<std::string, int64_t> stUfs_;
    // Chaves já vistas de cada registro sob o pai aberto: registro → (linha do pai, chaves).
    std::map<std::string, std::pair<int64_t, std::unordered_set<uint64_t>>, std::less<>> chavesRegistro_;  // UF com ICMS-ST nos analíticos → primeira linha
    int64_t quebradas_ = 0;
    MapaTexto<int64_t> primeiraLinha_;
    std::map<std::string, int64_t> paiAberto_;  // E100/E200/E300/E500 → linha do aberto
    std::map<int64_t, std::string> semFilho_;   // linha → registro, até vir o filho
};

}  // namespace leiaute::interno
