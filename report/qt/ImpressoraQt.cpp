/*
 * Draws report pages of fixed-width text lines on a Qt paged device, in a monospace font scaled so
 * that kColunasPagina columns and kLinhasPagina lines fill the page. It also offers a print
 * preview and a print dialog on a high-resolution A4 portrait QPrinter. ImpressoraQt owns its
 * printer and gives paginas_ two callbacks: one previews pages, the other shows the printer dialog
 * and reports whether it was accepted.
 */
#include "report/qt/ImpressoraQt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "util/Texto1252.h"

namespace report {

void DesenharPaginas(QPagedPaintDevice& dispositivo, const std::vector<Pagina>& paginas) {
    QPainter pintor(&dispositivo);
    QFont fonte(QStringLiteral("Courier"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    // Mede num tamanho grande e reduz na proporção: a largura das 136 colunas e a altura das 66
    // linhas têm de caber.
    fonte.setPixelSize(100);
    const qreal avanco100 = QFontMetricsF(fonte, &dispositivo).horizontalAdvance(QLatin1Char('M'));
    const qreal altura100 = QFontMetricsF(fonte, &dispositivo).height();
    // The smaller of the width ratio and the height ratio wins. For example, if 'M' measures 60 at
    // 100 px and the page is 4960 wide, 4960 / (136 × 60) ≈ 0.61, which gives about a 60 px font
    // if the height allows it.
    const qreal escala = std::min(dispositivo.width() / (kColunasPagina * avanco100),
                                  dispositivo.height() / (kLinhasPagina * altura100));
    // At least 1 px, so a very small device still gets a usable font size.
    fonte.setPixelSize(std::max(1, static_cast<int>(100 * escala)));
    pintor.setFont(fonte);
    const QFontMetricsF medida(fonte, &dispositivo);
    const qreal avanco = medida.horizontalAdvance(QLatin1Char('M'));
    // The line pitch divides the page height evenly rather than following the font height, so line
    // kLinhasPagina ends at the bottom of the page.
    const qreal entrelinha = dispositivo.height() / static_cast<qreal>(kLinhasPagina);
    // Centers the block of columns across the page width.
    const qreal esquerda = (dispositivo.width() - kColunasPagina * avanco) / 2;

    for (size_t p = 0; p < paginas.size(); ++p) {
        if (p > 0) dispositivo.newPage();
        const Pagina& pagina = paginas[p];
        for (int linha = 1; linha <= pagina.UltimaLinhaUsada(); ++linha) {
            // Text beyond the column count is cut, and empty lines are not drawn.
            const std::string texto = pagina.Linha(linha).substr(0, kColunasPagina);
            if (texto.empty()) continue;
            pintor.drawText(QPointF(esquerda, linha * entrelinha - medida.descent()),
                            QString::fromStdString(util::Cp1252ParaUtf8(texto)));
        }
    }
}

static void Previsualizar(QPrinter& impressora, const std::vector<Pagina>& paginas, QWidget* pai) {
    QPrintPreviewDialog previa(&impressora, pai);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested,
                     [&paginas](QPrinter* destino) { DesenharPaginas(*destino, paginas); });
    previa.exec();
}

static void FormatoRelatorio(QPrinter& impressora) {
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setPageSize(QPageSize(QPageSize::A4));
}

void PrevisualizarPaginas(const std::vector<Pagina>& paginas, QWidget* pai) {
    QPrinter impressora(QPrinter::HighResolution);
    FormatoRelatorio(impressora);
    Previsualizar(impressora, paginas, pai);
}

ImpressoraQt::ImpressoraQt(QWidget* pai)
    : pai_(pai),
      impressora_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      paginas_([this](const std::vector<Pagina>& p) { Previsualizar(p); },
               [this] { return DialogoImpressora(); }) {
    FormatoRelatorio(*impressora_);
}

ImpressoraQt::~ImpressoraQt() = default;

bool ImpressoraQt::DialogoImpressora() {
    QPrintDialog dialogo(impressora_.get(), pai_);
    // Only Accepted counts as confirmation; cancelling returns false.
    return dialogo.exec() == QDialog::Accepted;
}

void ImpressoraQt::Previsualizar(const std::vector<Pagina>& paginas) {
    report::Previsualizar(*impressora_, paginas, pai_);
}

}  // namespace report
