#pragma once
// As inserções do gravador em SPED_EFD. As linhas vão ao banco em grupos, cada grupo num só
// execute block: no motor embutido, um comando para dez linhas custa cerca de um quinto a menos de
// CPU por linha que um insert por linha (a execução de cada comando tem custo fixo). O grupo
// incompleto, e a linha longa demais para os parâmetros do grupo, vão pelo insert simples.
#include <optional>
#include <vector>

#include "core/LinhaSped.h"
#include "db/Banco.h"

namespace core {

class InsercaoSped {
public:
    InsercaoSped(db::Transacao& tr, int chave);

    // Passa a inserir em outra transação; chamar com o grupo descarregado.
    void TrocarTransacao(db::Transacao& tr);
    // Guarda a linha no grupo; o grupo completo vai ao banco.
    void Inserir(const LinhaSped& linha);
    // Leva ao banco as linhas guardadas (antes de confirmar a transação).
    void Descarregar();
    // A linha cuja gravação falhou.
    const std::optional<LinhaSped>& LinhaComFalha() const { return linhaComFalha_; }

private:
    void InserirGrupo();
    void InserirUma(const LinhaSped& linha);

    db::Consulta umaLinha_, grupo_;
    std::vector<LinhaSped> guardadas_;
    std::optional<LinhaSped> linhaComFalha_;
};

}  // namespace core
