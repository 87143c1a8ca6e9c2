/*
 * Keeps a record's fields as an ordered name/value list and finds names without regard to ASCII
 * case. Lookup goes through a small open-addressing index over the first 96 entries, and through a
 * linear scan once there are more. A single Buscar gives either the existing position or the free
 * slot where a new name would go, so SetCampo needs no second probe. Linha joins the trimmed
 * values between pipes.
 */
#include "core/RegistroEFD.h"

#include <stdexcept>

namespace core {

// Maiúsculas e minúsculas ASCII são o mesmo nome (os nomes dos campos do leiaute são ASCII).
static bool MesmoNome(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y) continue;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Folds lowercase the same way MesmoNome does, so names that MesmoNome treats as equal land in the
// same starting slot.
static size_t Espalhar(std::string_view nome) {
    uint32_t h = 2166136261u;
    for (char c : nome) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

TRegistroEFD::Busca TRegistroEFD::Buscar(std::string_view nome) const {
    // Past kIndexadas entries the index no longer covers every name, so a linear scan is used and
    // no slot is offered.
    if (campos_.size() > kIndexadas) {
        for (size_t p = 0; p < campos_.size(); ++p)
            if (MesmoNome(campos_[p].first, nome)) return {p, kSemVaga};
        return {campos_.size(), kSemVaga};
    }
    // Linear probing from the hashed slot. At most 96 of the 128 slots are ever taken, so a free
    // slot always ends the loop, and that slot is where the absent name would be indexed.
    for (size_t i = Espalhar(nome) % indice_.size();; i = (i + 1) % indice_.size()) {
        if (indice_[i] == 0) return {campos_.size(), i};
        if (MesmoNome(campos_[indice_[i] - 1].first, nome)) return {indice_[i] - 1u, kSemVaga};
    }
}

size_t TRegistroEFD::Procurar(std::string_view nome) const { return Buscar(nome).posicao; }

void TRegistroEFD::Acrescentar(std::string_view nome, std::string valor, size_t vaga) {
    // Só a primeira entrada de um nome é indexada: é a que SetCampo e GetCampo encontram.
    if (campos_.size() < kIndexadas && vaga != kSemVaga) indice_[vaga] = static_cast<uint8_t>(campos_.size() + 1);
    campos_.emplace_back(std::string(nome), std::move(valor));
}

void TRegistroEFD::SetCampo(std::string_view nome, std::string valor) {
    const Busca b = Buscar(nome);
    if (b.posicao < campos_.size())
        campos_[b.posicao].second = std::move(valor);
    else
        Acrescentar(nome, std::move(valor), b.vaga);
}

void TRegistroEFD::SetCampoPorPosicao(int posicao, std::string valor) {
    if (posicao < 0) {
        // Each unnamed entry searches for "". Only the first one gets an index slot, because later
        // searches find it and return kSemVaga.
        Acrescentar("", std::move(valor), Buscar("").vaga);
        return;
    }
    if (static_cast<size_t>(posicao) >= campos_.size())
        throw std::out_of_range("posição " + std::to_string(posicao) + " fora do registro");
    campos_[posicao].second = std::move(valor);
}

const std::string& TRegistroEFD::GetCampo(std::string_view nome) const {
    static const std::string vazio;
    const size_t p = Procurar(nome);
    return p < campos_.size() ? campos_[p].second : vazio;
}

std::string_view AparadoEFD(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

std::string TRegistroEFD::Linha() const {
    // Trimming happens only here; stored values stay as given. A record with no fields yields "|".
    std::string linha = "|";
    for (const auto& campo : campos_) {
        linha += AparadoEFD(campo.second);
        linha += '|';
    }
    return linha;
}

}  // namespace core
